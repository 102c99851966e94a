/*
 * Builds the city by first reading every cell's legend entry into pixelColors, then walking the
 * interior cells row by row and asking each for its shore, cell and joining pieces. All of these
 * end in place, the one step that counts pieces and calls the place function. The row-and-column
 * helpers read the two images directly, each with its own stride, so a cell finds its own pixel in
 * both even when the images differ in width. Joining pieces are looked up once per ordered pair of
 * legend entries and kept in connectorCache for the rest of the build.
 */
#include "game/CityBuilder.h"

#include <algorithm>  // std::min, std::stable_sort
#include <utility>    // std::move

#include "engine/Engine.h"    // the logger, the model groups, the name test, file faults
#include "game/Color.h"       // legend entries
#include "game/Connector.h"   // joining pieces
#include "game/MapManager.h"  // the legend

namespace {

// The kinds of cell with rules of their own.
const char kWater[] = "WATER";
const char kWall[] = "WALL";
const char kHouse[] = "HOUSE";
const char kStreet[] = "STREET";
// The model word for no piece; physics uses the upper-case "NONE" instead, as place tests.
const char kNone[] = "none";
const int kCityBytesPerPixel = 4;
const int kHeightBytesPerPixel = 1;
const int kAlpha = 3;
// A height byte b stands at b * whiteHeight / 255: byte 255 at whiteHeight, byte 0 at 0.
const float kMaxHeightByte = 255.0f;
// Colours outside the legend named one by one; the rest are counted.
const size_t kNamedMissingColors = 5;

// A neighbour by its number 0 to 8: three rows of three, starting one row
// below and one column left of the cell (number 4).
int rowOffset(int neighbour) {
    // Row -1 for 0 to 2, 0 for 3 to 5 and +1 for 6 to 8; rows count from the bottom, so +1 is the
    // row above.
    return neighbour / 3 - 1;
}

// Column -1, 0 or +1 as the number is 0, 1 or 2 modulo 3: 3 is left, 5 right, 1 below and 7 above.
int columnOffset(int neighbour) {
    return neighbour % 3 - 1;
}

// A wall runs along the line through the first pair of wall neighbours.
struct WallTest {
    int first;
    int second;
    float angle;
};
// Left and right (3, 5) give 0, below and above (1, 7) give 90, below-left and above-right give
// 45, and below-right and above-left give 135; a wall with none of these pairs keeps 0.
const WallTest kWallTests[] = {{3, 5, 0.0f}, {1, 7, 90.0f}, {0, 8, 45.0f}, {2, 6, 135.0f}};

// A house faces the first street neighbour: straight ones before diagonal.
struct HouseTest {
    int neighbour;
    float angle;
};
// A street to the left turns the house by -90, to the right by 90, below by 0 and above by 180.
const HouseTest kHouseTests[] = {{3, -90.0f}, {5, 90.0f},   {1, 0.0f},    {7, 180.0f},
                                 {0, -45.0f}, {2, 45.0f},   {6, -135.0f}, {8, 135.0f}};

// The neighbours a cell joins: each pair of neighbouring cells once, from
// the cell with the smaller column (or row). The joining piece stands on
// the neighbour, its +x pointing back to the cell. -225 and 135 are the
// same turn, but the matrices they make differ in the last bits.
struct JoinStep {
    int neighbour;
    float angle;
    bool diagonal;
};
// 5 is the cell to the right, 7 the one above, 8 above-right and 2 below-right, so every pair of
// neighbours is met from its left or lower cell.
const JoinStep kJoinSteps[] = {
    {5, 180.0f, false}, {7, -90.0f, false}, {8, -135.0f, true}, {2, -225.0f, true}};

}  // namespace

CityBuilder::CityBuilder(const MapManager& legendTables, PlaceFunction place)
    : legend(legendTables), placeFunction(std::move(place)) {}

int CityBuilder::build(const Image* city, const Image* heights, const Levels& groundLevels,
                       const std::string& cityFile, const std::string& heightFile) {
    // Reset first, so the count returned is that of this build only.
    pieces = 0;
    Logger& logger = engine.logger;
    // Both images are checked before either is read; a null one ends the build with nothing
    // placed.
    for (const auto& image : {std::make_pair(city, &cityFile), std::make_pair(heights, &heightFile)}) {
        if (image.first == nullptr) {
            const std::string cause =
                IoUtility::loadFault(*image.second, "it is no image the game can decode");
            logger.logMessage("... %s cannot be read (%s): no city is built",
                              image.second->c_str(), cause.c_str());
            return 0;
        }
    }
    if (city->bytesPerPixel != kCityBytesPerPixel || heights->bytesPerPixel != kHeightBytesPerPixel) {
        logger.logMessage("... %s has %d bytes per pixel and %s %d, not 4 (RGBA) and 1 (grey): "
                          "no city is built",
                          cityFile.c_str(), city->bytesPerPixel, heightFile.c_str(),
                          heights->bytesPerPixel);
        return 0;
    }
    if (city->width != heights->width || city->height != heights->height) {
        logger.logMessage("... %s is %d x %d pixels, %s %d x %d: only the cells inside both are "
                          "built, each on its pixel of the ground",
                          cityFile.c_str(), city->width, city->height, heightFile.c_str(),
                          heights->width, heights->height);
    }
    cityImage = city;
    heightImage = heights;
    // Cells exist only where both images have pixels: a city of 300 x 200 over heights of 257 x
    // 257 gives 257 x 200 cells.
    width = std::min(city->width, heights->width);
    height = std::min(city->height, heights->height);
    levels = groundLevels;
    // Cells stand on the ground's grid, where their heights are: a map of
    // another size is not stretched over the ground.
    cellSize =
        heights->width > 1 ? levels.mapWidth / static_cast<float>(heights->width - 1) : 0.0f;
    pixelColors.clear();
    connectorCache.clear();
    // Every cell, edge cells included, gets its entry, since interior cells read their neighbours'
    // kinds and connectors.
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const uint8_t* rgba = pixel(row, column);
            pixelColors.push_back(&legend.getColor(rgba[0], rgba[1], rgba[2]));
        }
    }
    reportColorsOutsideTheLegend(cityFile);
    // Each built cell needs all eight neighbours, so the outer rows and columns are read only as
    // neighbours. With fewer than 3 x 3 cells, nothing is built.
    for (int row = 1; row < height - 1; ++row) {
        for (int column = 1; column < width - 1; ++column) {
            buildCell(row, column);
        }
    }
    return pieces;
}

void CityBuilder::reportColorsOutsideTheLegend(const std::string& cityFile) const {
    // Without any colour the legend has said that no city is built.
    if (legend.colors.empty()) {
        return;
    }
    // Counts per colour key, in the order the cells are built.
    std::vector<std::pair<std::string, int>> missing;
    std::map<std::string, size_t> index;
    for (int row = 1; row < height - 1; ++row) {
        for (int column = 1; column < width - 1; ++column) {
            // Transparent cells and cells the legend knows are skipped; an unknown colour shows
            // itself by getting the shared fallback entry, compared by address.
            if (alphaAt(row, column) == 0 ||
                &colorAt(row, column) != &MapManager::fallbackColor()) {
                continue;
            }
            const uint8_t* rgba = pixel(row, column);
            const std::string key = MapManager::colorKey(rgba[0], rgba[1], rgba[2]);
            // index maps a key to its slot in missing, so each cell costs one lookup while missing
            // keeps the order in which colours were first met.
            const auto found = index.find(key);
            if (found == index.end()) {
                index[key] = missing.size();
                missing.emplace_back(key, 1);
            } else {
                ++missing[found->second].second;
            }
        }
    }
    // The colours of most cells first: a forgotten legend row rather than
    // the blend of a smoothed edge.
    std::stable_sort(missing.begin(), missing.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // Seven missing colours, for example, give five named lines and one line for the other two,
    // with their cells summed.
    const size_t named = std::min(missing.size(), kNamedMissingColors);
    for (size_t k = 0; k < named; ++k) {
        engine.logger.logMessage("... %s: %d cells of the colour %s, which the legend does not "
                                 "give, are not built",
                                 cityFile.c_str(), missing[k].second, missing[k].first.c_str());
    }
    if (missing.size() > named) {
        int cells = 0;
        for (size_t k = named; k < missing.size(); ++k) {
            cells += missing[k].second;
        }
        engine.logger.logMessage("... %s: %d cells of %d more colours, which the legend does not "
                                 "give, are not built",
                                 cityFile.c_str(), cells, static_cast<int>(missing.size() - named));
    }
}

void CityBuilder::buildCell(int row, int column) {
    // The shore comes before the alpha test, so a transparent cell beside water still gets its
    // shore piece.
    placeShore(row, column);
    if (alphaAt(row, column) == 0) {
        return;
    }
    const Color& color = colorAt(row, column);
    // Water cells stand at the water level whatever their height byte; all others stand on their
    // own ground.
    const float y = color.kind == kWater ? levels.waterHeight : groundAt(row, column);
    if (color.model != kNone) {
        // Rows become -z: row 3 with a cellSize of 2 stands at z -6, and column 5 at x 10.
        place(color.model, column * cellSize, y, -(row * cellSize), cellAngle(row, column, color),
              color.physics);
    }
    placeJoins(row, column);
}

void CityBuilder::placeShore(int row, int column) {
    const std::string* shoreModel = nullptr;
    // Each water neighbour overwrites the one before, so the highest-numbered one decides the
    // shore model.
    for (int neighbour = 0; neighbour < 9; ++neighbour) {
        if (neighbour == 4) {
            continue;
        }
        const Color& color = colorAt(row + rowOffset(neighbour), column + columnOffset(neighbour));
        if (color.kind == kWater) {
            shoreModel = &color.model;
        }
    }
    if (shoreModel != nullptr && *shoreModel != kNone) {
        // The shore piece is the water colour's own model, unturned, at the water level and
        // without physics.
        place(*shoreModel, column * cellSize, levels.waterHeight, -(row * cellSize), 0.0f, "NONE");
    }
}

void CityBuilder::placeJoins(int row, int column) {
    for (const JoinStep& step : kJoinSteps) {
        const int otherRow = row + rowOffset(step.neighbour);
        const int otherColumn = column + columnOffset(step.neighbour);
        // Transparent neighbours get no joining piece; the cell itself is opaque, since buildCell
        // returned earlier otherwise.
        if (alphaAt(otherRow, otherColumn) == 0) {
            continue;
        }
        const Connector& connector = connectorBetween(row, column, otherRow, otherColumn);
        const std::string& model = step.diagonal ? connector.diagonalModel : connector.model;
        if (model == kNone) {
            continue;
        }
        // Joins sit on the lower ground: height bytes 100 and 60 with a whiteHeight of 51 place
        // the piece at 60 * 51 / 255 = 12.
        const uint8_t lower =
            std::min(heightByteAt(row, column), heightByteAt(otherRow, otherColumn));
        // The piece stands on the neighbour, not on the cell, turned by the step's angle.
        place(model, otherColumn * cellSize, lower * levels.whiteHeight / kMaxHeightByte,
              -(otherRow * cellSize), step.angle, connector.physics);
    }
}

float CityBuilder::cellAngle(int row, int column, const Color& color) const {
    const auto kindOf = [&](int neighbour) -> const std::string& {
        return colorAt(row + rowOffset(neighbour), column + columnOffset(neighbour)).kind;
    };
    // Kinds are compared as the legend writes them; any other kind, and a wall or house without a
    // matching neighbour, gets 0.
    if (color.kind == kWall) {
        for (const WallTest& test : kWallTests) {
            if (kindOf(test.first) == kWall && kindOf(test.second) == kWall) {
                return test.angle;
            }
        }
    } else if (color.kind == kHouse) {
        for (const HouseTest& test : kHouseTests) {
            if (kindOf(test.neighbour) == kStreet) {
                return test.angle;
            }
        }
    }
    return 0.0f;
}

void CityBuilder::place(const std::string& model, float x, float y, float z, float angle,
                        const std::string& physics) {
    Matrix translation;
    translation.setTranslation(x, y, z);
    Matrix rotation;
    rotation.setRotationY(angle);
    // Translation times rotation: the piece turns about its own origin, then moves to the point.
    const Matrix placement = translation.multiply(rotation);
    // A plain model is one piece; a group name expands into one counted piece per item.
    if (!StringUtility::isModelGroupName(model)) {
        placeFunction(model, placement, physics);
        ++pieces;
        return;
    }
    for (const ModelListItem& item : engine.modelGroupManager.getModelList(model)) {
        // Each item's matrix applies inside the placement, so items keep their layout around the
        // cell and turn with it. "NONE" from the caller silences every item; any other value gives
        // way to the item's own physType.
        placeFunction(item.model, placement.multiply(item.matrix),
                      physics == "NONE" ? physics : item.physType);
        ++pieces;
    }
}

const Color& CityBuilder::colorAt(int row, int column) const {
    // pixelColors is laid out with the built width, not the city image's, matching the fill loop
    // in build.
    return *pixelColors[static_cast<size_t>(row) * width + column];
}

const Connector& CityBuilder::connectorBetween(int row, int column, int otherRow,
                                               int otherColumn) {
    // Keyed by the ordered pair of legend entries, so pixels of different bytes that map to the
    // same entries share one lookup, and (a, b) is cached apart from (b, a).
    const auto key = std::make_pair(&colorAt(row, column), &colorAt(otherRow, otherColumn));
    const auto cached = connectorCache.find(key);
    if (cached != connectorCache.end()) {
        return *cached->second;
    }
    const uint8_t* first = pixel(row, column);
    const uint8_t* second = pixel(otherRow, otherColumn);
    const Connector& connector =
        legend.getConnector(first[0], first[1], first[2], second[0], second[1], second[2]);
    connectorCache[key] = &connector;
    return connector;
}

const uint8_t* CityBuilder::pixel(int row, int column) const {
    // The stride is the city image's own width, so a city image wider than the heights still
    // addresses each cell's pixel.
    return cityImage->data + (static_cast<size_t>(row) * cityImage->width + column) * kCityBytesPerPixel;
}

uint8_t CityBuilder::alphaAt(int row, int column) const {
    return pixel(row, column)[kAlpha];
}

float CityBuilder::groundAt(int row, int column) const {
    return heightByteAt(row, column) * levels.whiteHeight / kMaxHeightByte;
}

uint8_t CityBuilder::heightByteAt(int row, int column) const {
    // One byte per pixel, with the height image's own width as the stride.
    return heightImage->data[static_cast<size_t>(row) * heightImage->width + column];
}
