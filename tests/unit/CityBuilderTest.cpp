#include <gtest/gtest.h>  // GoogleTest

#include <cmath>   // the angle of a placement
#include <cstdio>  // describing pieces
#include <map>     // the test palette
#include <string>  // grids and descriptions
#include <vector>  // pixels and pieces

#include "LogCapture.h"                // refused images
#include "TempDataDir.h"               // model group files
#include "TestImages.h"                // the city map file
#include "TestWorld.h"                 // a ground to build on
#include "engine/Engine.h"             // images and settings
#include "engine/RandomGenerator.h"    // the shared draws
#include "game/CityBuilder.h"          // the builder under test
#include "game/Game.h"                 // the entity manager and the legend
#include "game/MapManager.h"           // the legend
#include "game/entities/BaseEntity.h"  // the pieces as entities

namespace {

const char kLegend[] =
    "[COLORS]\n"
    "STREET\tStrasse\t100,100,100\tstrasse.qtz\tNONE\n"
    "HOUSE\tHaus\t200,0,0\thaus.qtz\tMESH\n"
    "WALL\tMauer\t50,50,50\tmauer.qtz\tMESH\n"
    "WATER\tWasser\t0,0,200\tufer.qtz\tCONVEX\n"
    "WATER\tTeich\t0,0,100\tnone\tNONE\n"
    "GROUND\tWiese\t0,200,0\tnone\tNONE\n"
    "HOUSE\tGruppe\t200,0,200\thaeuser.mgf\tNONE\n"
    "HOUSE\tGruppe2\t200,200,0\thaeuser.mgf\tMESH\n"
    "WATER\tQuelle\t0,100,100\thaeuser.mgf\tMESH\n"
    "[CONNECTORS]\n"
    "Strasse\tStrasse\tfuge.qtz\tfuge_diagonal.qtz\tNONE\n"
    "Mauer\tMauer\tmauer_fuge.qtz\tmauer_ecke.qtz\tMESH\n"
    "Strasse\tWasser\tsteg.qtz\tsteg_diagonal.qtz\tNONE\n"
    "Wasser\tWasser\twelle.qtz\tnone\tNONE\n"
    "Gruppe\tGruppe2\thaeuser.mgf\tnone\tNONE\n";

// Two items that are always drawn the same way: a house at the group's
// origin and a roof one unit along the group's x.
const char kHouseGroup[] =
    "[ITEM]\nPosition\ttx=0\nModel\thaus_a.qtz\nPhysType\tMESH\n"
    "[ITEM]\nPosition\ttx=1\nModel\tdach.qtz\nPhysType\tCONVEX\n";

struct Rgba {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};

// One character per cell of a test map; lower case is the same colour
// with alpha 0.
const std::map<char, Rgba> kPalette = {
    {'S', {100, 100, 100, 255}}, {'s', {100, 100, 100, 0}}, {'H', {200, 0, 0, 255}},
    {'W', {50, 50, 50, 255}},    {'w', {50, 50, 50, 0}},    {'~', {0, 0, 200, 255}},
    {'o', {0, 0, 100, 255}},     {'G', {0, 200, 0, 255}},   {'M', {200, 0, 200, 255}},
    {'P', {200, 200, 0, 255}},   {'Q', {0, 100, 100, 255}}, {'.', {0, 0, 0, 0}},
    {'X', {9, 9, 9, 255}},       {'x', {9, 9, 9, 0}},       {'Y', {7, 8, 9, 255}},
};

// With a ground of W columns 2 (W - 1) units wide, cells are 2 units
// apart; height bytes are world heights. X and Y are not in the legend.
const float kCell = 2.0f;
const float kWhite = 255.0f;
const float kWater = 6.0f;
const uint8_t kDefaultHeight = 10;

struct Piece {
    std::string model;
    Matrix world;
    std::string physics;
};

// The turn of a placement about y in whole degrees, from its x axis.
long angleOf(const Matrix& world) {
    return std::lround(std::atan2(-world.m[2], world.m[0]) * 180.0 / 3.14159265358979);
}

// "model x,y,z angle physics", the place to hundredths: pi is 3.1415 in
// the rotations, so turned offsets are a little off.
std::string describe(const Piece& piece) {
    const auto rounded = [](float value) { return std::round(value * 100.0) / 100.0 + 0.0; };
    const float* m = piece.world.m;
    char text[160];
    std::snprintf(text, sizeof text, "%s %g,%g,%g r%ld %s", piece.model.c_str(), rounded(m[12]),
                  rounded(m[13]), rounded(m[14]), angleOf(piece.world), piece.physics.c_str());
    return text;
}

std::vector<std::string> describeAll(const std::vector<Piece>& pieces) {
    std::vector<std::string> texts;
    for (const Piece& piece : pieces) {
        texts.push_back(describe(piece));
    }
    return texts;
}

// An image record over pixel bytes that the test keeps, bottom row first.
Image imageOver(std::vector<uint8_t>& bytes, int width, int height, int bytesPerPixel) {
    Image image{};
    image.bytesPerPixel = bytesPerPixel;
    image.width = width;
    image.height = height;
    image.data = bytes.data();
    return image;
}

// Builds cities from maps drawn as text, with the legend above and the
// house group in a temporary data folder; the random sequence starts
// afresh for each test.
class CityBuilderTest : public ::testing::Test {
protected:
    CityBuilderTest() : inDir(dir.path()) {
        legend.readLines("map.ini", IoUtility::splitLines(kLegend));
        dir.writeFile("data/modelGroups/haeuser.mgf", kHouseGroup);
        RandomGenerator::reset();
    }

    // grid: one text per picture row, the top row first. heights: the
    // height bytes in the same layout (kDefaultHeight where left out).
    std::vector<Piece> build(const std::vector<std::string>& grid,
                             const std::vector<std::vector<int>>& heights = {}) {
        const int height = static_cast<int>(grid.size());
        const int width = static_cast<int>(grid[0].size());
        cityBytes.clear();
        heightBytes.clear();
        for (int row = 0; row < height; ++row) {
            const int line = height - 1 - row;  // bottom row first
            for (int column = 0; column < width; ++column) {
                const Rgba c = kPalette.at(grid[line][column]);
                cityBytes.insert(cityBytes.end(), {c.r, c.g, c.b, c.a});
                heightBytes.push_back(heights.empty()
                                          ? kDefaultHeight
                                          : static_cast<uint8_t>(heights[line][column]));
            }
        }
        const Image city = imageOver(cityBytes, width, height, 4);
        const Image ground = imageOver(heightBytes, width, height, 1);
        return buildImages(&city, &ground);
    }

    std::vector<Piece> buildImages(const Image* city, const Image* ground) {
        std::vector<Piece> pieces;
        CityBuilder builder(legend, [&pieces](const std::string& model, const Matrix& world,
                                              const std::string& physics) {
            pieces.push_back({model, world, physics});
        });
        // The map's extent is the ground's, as heightmap_width gives it.
        const int width = ground != nullptr ? ground->width : 1;
        const int placed = builder.build(city, ground, {kCell * (width - 1), kWhite, kWater},
                                         "city.png", "ground.png");
        EXPECT_EQ(placed, static_cast<int>(pieces.size()));
        return pieces;
    }

    // The angle of the first piece of the model.
    static long firstAngle(const std::vector<Piece>& pieces, const std::string& model) {
        for (const Piece& piece : pieces) {
            if (piece.model == model) {
                return angleOf(piece.world);
            }
        }
        ADD_FAILURE() << "no " << model;
        return 9999;
    }

    TempDataDir dir;
    ScopedWorkingDir inDir;
    MapManager legend;
    std::vector<uint8_t> cityBytes;
    std::vector<uint8_t> heightBytes;
};

}  // namespace

TEST_F(CityBuilderTest, HousesFaceTheirFirstStreetAndWallsRunAlongTheirWalls) {
    struct Case {
        std::vector<std::string> grid;
        const char* model;
        long angle;
    };
    const Case cases[] = {
        {{"...", "SHS", "..."}, "haus.qtz", -90},  // left before right
        {{"...", ".HS", "..."}, "haus.qtz", 90},
        {{"...", ".H.", ".S."}, "haus.qtz", 0},
        {{".S.", ".H.", "..."}, "haus.qtz", 180},
        {{"...", ".H.", "S.."}, "haus.qtz", -45},
        {{"...", ".H.", "..S"}, "haus.qtz", 45},
        {{"S..", ".H.", "..."}, "haus.qtz", -135},
        {{"..S", ".H.", "S.."}, "haus.qtz", -45},  // 0 is tried before 8
        {{"..S", ".H.", "..."}, "haus.qtz", 135},
        {{"GGG", "GHG", "GGG"}, "haus.qtz", 0},    // no street at all
        {{"...", ".Hs", "..."}, "haus.qtz", 90},   // a transparent street counts
        {{".W.", "WWW", ".W."}, "mauer.qtz", 0},   // the row comes first
        {{".W.", ".W.", ".W."}, "mauer.qtz", 90},
        {{"..W", ".W.", "W.."}, "mauer.qtz", 45},
        {{"W..", ".W.", "..W"}, "mauer.qtz", 135},
        {{"...", ".WW", "..."}, "mauer.qtz", 0},   // one wall neighbour is no line
        {{".w.", ".W.", ".w."}, "mauer.qtz", 90},  // transparent walls count
        {{"...", ".WS", "..."}, "mauer.qtz", 0},
    };
    for (const Case& c : cases) {
        const std::vector<Piece> pieces = build(c.grid);
        ASSERT_FALSE(pieces.empty()) << c.grid[0] << "/" << c.grid[1] << "/" << c.grid[2];
        EXPECT_EQ(firstAngle(pieces, c.model), c.angle)
            << c.grid[0] << "/" << c.grid[1] << "/" << c.grid[2];
        // The cell piece comes first and stands on its own cell.
        EXPECT_EQ(describe(pieces[0]).rfind(c.model + std::string(" 2,10,-2"), 0), 0u)
            << describe(pieces[0]);
    }
    // The model's +z then points to the street: here +x and -z.
    const std::vector<Piece> pieces = build({"..S", ".H.", "..."});
    const Vector3 front = pieces[0].world.transformPoint(Vector3(0, 0, 1)) -
                          pieces[0].world.getTranslation();
    EXPECT_NEAR(front.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(front.z, -0.7071f, 1e-3f);
}

TEST_F(CityBuilderTest, CellsBesideWaterGetTheShoreOfTheLastWaterNeighbour) {
    // The top row is water on the border; "o" is water without a model.
    const std::vector<Piece> pieces = build({"~~~~~",
                                             "..~o.",
                                             ".SGG.",
                                             "....."},
                                            {{1, 1, 1, 1, 1},
                                             {10, 10, 3, 10, 10},
                                             {10, 20, 10, 10, 10},
                                             {10, 10, 10, 10, 10}});
    EXPECT_EQ(describeAll(pieces), (std::vector<std::string>{
                                       // The street: its shore, itself, its join to the water.
                                       "ufer.qtz 2,6,-2 r0 NONE",
                                       "strasse.qtz 2,20,-2 r0 NONE",
                                       "steg_diagonal.qtz 4,3,-4 r-135 NONE",
                                       // The two meadows see "o" last: no shore.
                                       // A transparent cell gets its shore and nothing else.
                                       "ufer.qtz 2,6,-4 r0 NONE",
                                       // Water beside water: shore and cell piece, both
                                       // at the water; its join to the border at the ground.
                                       "ufer.qtz 4,6,-4 r0 NONE",
                                       "ufer.qtz 4,6,-4 r0 CONVEX",
                                       "welle.qtz 4,1,-6 r-90 NONE",
                                       // Water without a model still gets a shore.
                                       "ufer.qtz 6,6,-4 r0 NONE",
                                   }));
}

TEST_F(CityBuilderTest, JoiningPiecesStandOnTheNeighbourAtTheLowerGround) {
    const std::vector<Piece> pieces = build({"SSS",
                                             "SSS",
                                             "SSS"},
                                            {{10, 10, 250},
                                             {10, 200, 10},
                                             {10, 10, 200}});
    EXPECT_EQ(describeAll(pieces), (std::vector<std::string>{
                                       "strasse.qtz 2,200,-2 r0 NONE",
                                       "fuge.qtz 4,10,-2 r180 NONE",
                                       "fuge.qtz 2,10,-4 r-90 NONE",
                                       "fuge_diagonal.qtz 4,200,-4 r-135 NONE",
                                       "fuge_diagonal.qtz 4,200,0 r135 NONE",
                                   }));
    // Each piece's +x points from its neighbour back to the cell.
    for (size_t k = 1; k < pieces.size(); ++k) {
        const Vector3 at = pieces[k].world.getTranslation();
        Vector3 toCell = Vector3(2, 0, -2) - Vector3(at.x, 0, at.z);
        toCell.normalize();
        const Vector3 axis = pieces[k].world.transformPoint(Vector3(1, 0, 0)) - at;
        EXPECT_NEAR(axis.x, toCell.x, 1e-3f) << describe(pieces[k]);
        EXPECT_NEAR(axis.z, toCell.z, 1e-3f) << describe(pieces[k]);
    }
    // The last diagonal is turned by -225 degrees, not by 135.
    Matrix place;
    place.setTranslation(4, 200, 0);
    Matrix turn;
    turn.setRotationY(-225.0f);
    const Matrix expected = place.multiply(turn);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(pieces[4].world.m[k], expected.m[k]) << k;
    }

    // Transparent neighbours get no joins, whatever their colour.
    EXPECT_EQ(describeAll(build({"sss", "SSs", "SSS"})),
              (std::vector<std::string>{"strasse.qtz 2,10,-2 r0 NONE",
                                        "fuge_diagonal.qtz 4,10,0 r135 NONE"}));
}

TEST_F(CityBuilderTest, ModelGroupItemsKeepTheirPhysicsUnlessTheRuleSaysNone) {
    // "M" and "P" place the house group with "NONE" and "MESH"; their join
    // places it with "NONE"; "Q" is water whose shore is the group.
    const std::vector<Piece> pieces = build({"....",
                                             ".MP.",
                                             ".Q.."});
    EXPECT_EQ(describeAll(pieces), (std::vector<std::string>{
                                       "haus_a.qtz 2,6,-2 r0 NONE",
                                       "dach.qtz 3,6,-2 r0 NONE",
                                       "haus_a.qtz 2,10,-2 r0 NONE",
                                       "dach.qtz 3,10,-2 r0 NONE",
                                       // The join is turned: its roof lies towards the cell.
                                       "haus_a.qtz 4,10,-2 r180 NONE",
                                       "dach.qtz 3,10,-2 r180 NONE",
                                       "haus_a.qtz 4,6,-2 r0 NONE",
                                       "dach.qtz 5,6,-2 r0 NONE",
                                       "haus_a.qtz 4,10,-2 r0 MESH",
                                       "dach.qtz 5,10,-2 r0 CONVEX",
                                   }));
}

TEST_F(CityBuilderTest, ImagesThatDoNotFitBuildNothingOrOnlyWhatLiesInBoth) {
    // Fewer than three rows or columns: no interior cell, no shore.
    EXPECT_TRUE(build({"~~~~", "SSSS"}).empty());
    EXPECT_TRUE(build({"~S", "~S", "~S"}).empty());

    std::vector<uint8_t> city(4 * 4 * 4, 255);  // four white rows of four
    std::vector<uint8_t> grey(3 * 4, kDefaultHeight);
    std::vector<uint8_t> rgb(3 * 4 * 4, 255);
    const Image wide = imageOver(city, 4, 4, 4);
    const Image narrow = imageOver(grey, 3, 4, 1);
    const Image greyAsCity = imageOver(grey, 3, 4, 1);
    const Image rgbGround = imageOver(rgb, 4, 4, 3);
    legend.readLines("map.ini", {"[COLORS]", "PLAIN\tWeiss\t255,255,255\tweiss.qtz\tNONE"});

    std::vector<uint8_t> large(7 * 7 * 4, 255);  // seven white rows of seven
    std::vector<uint8_t> square(4 * 4, kDefaultHeight);
    const Image largeCity = imageOver(large, 7, 7, 4);
    const Image smallGround = imageOver(square, 4, 4, 1);

    LogCapture log;
    // Only the columns the height image has: one interior column, on the
    // ground's grid.
    EXPECT_EQ(describeAll(buildImages(&wide, &narrow)),
              (std::vector<std::string>{"weiss.qtz 2,10,-2 r0 NONE", "weiss.qtz 2,10,-4 r0 NONE"}));
    // A map larger than the ground is not stretched over it: its cells
    // inside the ground stand on the ground's pixels, two units apart, and
    // do not overlap (they stood one unit apart).
    EXPECT_EQ(describeAll(buildImages(&largeCity, &smallGround)),
              (std::vector<std::string>{"weiss.qtz 2,10,-2 r0 NONE", "weiss.qtz 4,10,-2 r0 NONE",
                                        "weiss.qtz 2,10,-4 r0 NONE", "weiss.qtz 4,10,-4 r0 NONE"}));
    EXPECT_TRUE(buildImages(&greyAsCity, &narrow).empty());
    EXPECT_TRUE(buildImages(&wide, &rgbGround).empty());
    EXPECT_TRUE(buildImages(nullptr, &narrow).empty());
    EXPECT_TRUE(buildImages(&wide, nullptr).empty());
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "... city.png is 4 x 4 pixels, ground.png 3 x 4: only the cells inside both "
                  "are built, each on its pixel of the ground",
                  "... city.png is 7 x 7 pixels, ground.png 4 x 4: only the cells inside both "
                  "are built, each on its pixel of the ground",
                  "... city.png has 1 bytes per pixel and ground.png 1, not 4 (RGBA) and 1 "
                  "(grey): no city is built",
                  "... city.png has 4 bytes per pixel and ground.png 3, not 4 (RGBA) and 1 "
                  "(grey): no city is built",
                  "... city.png cannot be read (No such file or directory): no city is built",
                  "... ground.png cannot be read (No such file or directory): no city is "
                  "built",
              }));
}

// Opaque cells of a colour the legend does not give are lost: one line per
// colour says how many; border and transparent cells are never built.
TEST_F(CityBuilderTest, CellsOfColoursOutsideTheLegendAreCountedPerColour) {
    LogCapture log;
    EXPECT_EQ(describeAll(build({"XXXXX", "XSXYX", "XXxYX", "XXXXX"})),
              (std::vector<std::string>{"strasse.qtz 2,10,-4 r0 NONE"}));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "... city.png: 2 cells of the colour 9,9,9, which the legend does not give, "
                  "are not built",
                  "... city.png: 2 cells of the colour 7,8,9, which the legend does not give, "
                  "are not built",
              }));

    // A legend without colours has said that no city is built.
    legend.clear();
    LogCapture quiet;
    EXPECT_TRUE(build({"XXX", "XSX", "XXX"}).empty());
    EXPECT_TRUE(quiet.lines().empty());
}

// A map saved smoothed holds many colours that the legend lacks: the five
// of most cells are named, the others counted in one line.
TEST_F(CityBuilderTest, ManyColoursOutsideTheLegendGiveSixLines) {
    // The 16 interior cells of a 10 x 4 map, bottom row first; colour k is
    // k,k,k: 1 has 4 cells, 2 has 3, 3 and 4 have 2, 5 to 9 one each.
    const uint8_t interior[16] = {1, 1, 2, 3, 1, 2, 4, 5, 1, 2, 3, 4, 6, 7, 8, 9};
    cityBytes.assign(10 * 4 * 4, 0);
    for (int k = 0; k < 16; ++k) {
        const size_t p = 4 * static_cast<size_t>((1 + k / 8) * 10 + 1 + k % 8);
        cityBytes[p] = cityBytes[p + 1] = cityBytes[p + 2] = interior[k];
        cityBytes[p + 3] = 255;
    }
    heightBytes.assign(10 * 4, kDefaultHeight);
    const Image city = imageOver(cityBytes, 10, 4, 4);
    const Image ground = imageOver(heightBytes, 10, 4, 1);
    LogCapture log;
    EXPECT_TRUE(buildImages(&city, &ground).empty());
    const char* const colours[] = {"1,1,1", "2,2,2", "3,3,3", "4,4,4", "5,5,5"};
    const int cells[] = {4, 3, 2, 2, 1};
    std::vector<std::string> expected;
    for (int k = 0; k < 5; ++k) {
        expected.push_back("... city.png: " + std::to_string(cells[k]) + " cells of the colour " +
                           colours[k] + ", which the legend does not give, are not built");
    }
    expected.push_back(
        "... city.png: 4 cells of 4 more colours, which the legend does not give, are not built");
    EXPECT_EQ(log.lines(), expected);
}

// The city of the game's files: every piece a static entity without an
// image, named from the empty name in the order of placement.
TEST(BuildCityTest, PiecesBecomeNamedStaticEntitiesFiledInTheTerrain) {
    TestWorld world;
    world.arrangeTerrain();
    // The ground is 33 x 33 pixels at height 2 over 64 units: cells 2 apart.
    std::vector<uint8_t> rgba(33 * 33 * 4, 0);
    const auto paint = [&rgba](int column, int rowFromTop, Rgba c) {
        const size_t p = 4 * (static_cast<size_t>(rowFromTop) * 33 + column);
        rgba[p] = c.r;
        rgba[p + 1] = c.g;
        rgba[p + 2] = c.b;
        rgba[p + 3] = c.a;
    };
    paint(10, 32 - 5, kPalette.at('H'));
    paint(11, 32 - 5, kPalette.at('S'));
    world.dir.writeFile("data/city.png", rgbaPngImage(33, 33, rgba));
    engine.settingManager.loadLines({"water_height\t1"});
    game.mapManager.readLines("map.ini", {"[COLORS]", "HOUSE\tHaus\t200,0,0\tbox.qtz\tNONE",
                                          "STREET\tStrasse\t100,100,100\tbox.qtz\tNONE",
                                          "[CONNECTORS]", "Haus\tStrasse\tbox.qtz\tnone\tNONE"});
    EntityManager& manager = game.entityManager;
    manager.buildCity();
    game.mapManager.clear();

    ASSERT_EQ(manager.entities.size(), 3u);
    const char* const names[] = {"Entity", "Entity_1", "Entity_2"};
    // The house faces the street at +x; the join stands on the street.
    const float expected[][3] = {{20, 2, -10}, {22, 2, -10}, {22, 2, -10}};
    for (int k = 0; k < 3; ++k) {
        BaseEntity* piece = manager.getEntity(names[k]);
        ASSERT_NE(piece, nullptr) << names[k];
        EXPECT_EQ(piece->getModel(), engine.modelManager.getModel("box.qtz"));
        const Vector3 at = piece->getPosition();
        EXPECT_FLOAT_EQ(at.x, expected[k][0]) << names[k];
        EXPECT_FLOAT_EQ(at.y, expected[k][1]) << names[k];
        EXPECT_FLOAT_EQ(at.z, expected[k][2]) << names[k];
        EXPECT_FALSE(piece->isInteractable());
        EXPECT_EQ(TestWorld::leavesHolding(names[k]), std::vector<std::string>{"5,2"});
    }
    EXPECT_NEAR(manager.getEntity("Entity")->getWorldMatrix().m[8], 1.0f, 1e-3f);  // +z to +x
    EXPECT_TRUE(manager.updateList.empty());
}
