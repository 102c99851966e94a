// The shipped city map as the game reads it: its legend covers it and names
// models that exist, the height image fits it, and it keeps to the places
// the world leaves for the city.
#include <gtest/gtest.h>  // GoogleTest

#include <cmath>       // distances, the pieces of the shore
#include <filesystem>  // files the legend names
#include <set>         // names met
#include <string>      // names and paths
#include <utility>     // pieces of the shore
#include <vector>      // lines and fields

#include "engine/IoUtility.h"       // images and lines as the game reads them
#include "engine/SettingManager.h"  // the levels of the world
#include "engine/StringUtility.h"   // tabs and transform texts
#include "game/Color.h"             // legend entries
#include "game/Connector.h"         // joining pieces
#include "game/Game.h"              // the area the water passes skip
#include "game/MapManager.h"        // the legend

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(ROLLCITY_SOURCE_DIR) / "data";

// The shipped map, height image, legend and settings, read once.
class CityMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        io.init();
        city = io.loadImage((kData / "city.png").string());
        heights = io.loadImage((kData / "heightmap.png").string());
        legend.readLines("map.ini", io.readLines((kData / "map.ini").string()));
        settings.loadLines(io.readLines((kData / "settings.ini").string()));
    }
    static void TearDownTestSuite() {
        for (Image* image : {city, heights}) {
            if (image != nullptr) {
                io.freeImage(image);
            }
        }
        legend.clear();
    }

    void SetUp() override {
        ASSERT_NE(city, nullptr);
        ASSERT_NE(heights, nullptr);
        ASSERT_EQ(city->bytesPerPixel, 4);
        ASSERT_EQ(heights->bytesPerPixel, 1);
        ASSERT_EQ(city->width, heights->width);
        ASSERT_EQ(city->height, heights->height);
    }

    // Calls visit(row, column, colour) for every cell that is not
    // transparent; rows count from the bottom.
    template <typename Visit>
    static void forEachCell(Visit visit) {
        for (int row = 0; row < city->height; ++row) {
            for (int column = 0; column < city->width; ++column) {
                const uint8_t* p = city->data + 4 * (static_cast<size_t>(row) * city->width + column);
                if (p[3] != 0) {
                    visit(row, column, legend.getColor(p[0], p[1], p[2]));
                }
            }
        }
    }

    static float cellSize() { return 800.0f / static_cast<float>(city->width - 1); }
    static float groundAt(int row, int column) {
        return heights->data[static_cast<size_t>(row) * heights->width + column] *
               static_cast<float>(settings.getFloat("heightmap_height")) / 255.0f;
    }

    static IoUtility io;
    static Image* city;
    static Image* heights;
    static MapManager legend;
    static SettingManager settings;
};

IoUtility CityMapTest::io;
Image* CityMapTest::city = nullptr;
Image* CityMapTest::heights = nullptr;
MapManager CityMapTest::legend;
SettingManager CityMapTest::settings;

// A model the game can load: a file of data/models/, or a model group whose
// every model is one.
bool loadable(const std::string& name, IoUtility& io) {
    if (name == "none") {
        return true;
    }
    if (!StringUtility::isModelGroupName(name)) {
        return fs::is_regular_file(kData / "models" / name);
    }
    const std::vector<std::string> lines = io.readLines((kData / "modelGroups" / name).string());
    bool any = false;
    for (const std::string& line : lines) {
        std::vector<std::string> fields;
        StringUtility::split(line, fields, "\t");
        if (fields.size() >= 2 && fields[0] == "Model") {
            any = true;
            if (!fs::is_regular_file(kData / "models" / fields[1])) {
                return false;
            }
        }
    }
    return any;
}

}  // namespace

TEST_F(CityMapTest, TheLegendCoversTheMapAndNamesModelsThatExist) {
    std::set<std::string> used;
    forEachCell([&](int row, int column, const Color& color) {
        EXPECT_NE(color.name, "-") << "no legend for the cell at row " << row << ", column " << column;
        used.insert(color.name);
    });
    std::set<std::string> named;
    for (const auto& entry : legend.colors) {
        named.insert(entry.second->name);
        EXPECT_TRUE(loadable(entry.second->model, io)) << entry.second->model;
    }
    EXPECT_EQ(used, named) << "every colour of the legend is painted";
    for (const auto& entry : legend.connectors) {
        EXPECT_TRUE(loadable(entry.second->model, io)) << entry.first;
        EXPECT_TRUE(loadable(entry.second->diagonalModel, io)) << entry.first;
    }
    // The kinds with rules of their own are all painted.
    std::set<std::string> kinds;
    forEachCell([&](int, int, const Color& color) { kinds.insert(color.kind); });
    for (const char* kind : {"WATER", "WALL", "HOUSE", "STREET"}) {
        EXPECT_EQ(kinds.count(kind), 1u) << kind;
    }
}

TEST_F(CityMapTest, WaterLiesInABedBelowTheWaterAndStreetsAreFlat) {
    const float water = static_cast<float>(settings.getFloat("water_height"));
    const float cityLevel = groundAt(city->height / 2, city->width / 2);
    int streets = 0;
    forEachCell([&](int row, int column, const Color& color) {
        if (color.kind == "WATER") {
            EXPECT_LT(groundAt(row, column), water - 2.0f) << row << "," << column;
        }
        // Inside the walls and along the quay; the road out of the north
        // gate leaves the flat ground.
        const float z = row * cellSize();
        if (color.kind == "STREET" && z > 255.0f) {
            EXPECT_FLOAT_EQ(groundAt(row, column), cityLevel) << row << "," << column;
            ++streets;
        }
    });
    EXPECT_GT(streets, 1000);
}

// Where the ground meets the water, its triangles (two per cell, split
// along the diagonal from (row, column) to (row + 1, column + 1)) cut the
// water's edge out of the surface. A bed dug cell by cell along a diagonal
// bank gives an edge of steps: a piece along a row of cells, then one along
// a column, then one along a row again.
TEST_F(CityMapTest, TheWatersEdgeRunsWithoutSteps) {
    const float water = static_cast<float>(settings.getFloat("water_height"));
    struct Point {
        float column;
        float row;
    };
    std::vector<std::pair<Point, Point>> edge;
    for (int row = 0; row + 1 < heights->height; ++row) {
        for (int column = 0; column + 1 < heights->width; ++column) {
            const int triangles[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {0, 1}, {0, 0}}};
            for (const auto& triangle : triangles) {
                std::vector<Point> cut;
                for (int k = 0; k < 3; ++k) {
                    const int* a = triangle[k];
                    const int* b = triangle[(k + 1) % 3];
                    const float ha = groundAt(row + a[1], column + a[0]);
                    const float hb = groundAt(row + b[1], column + b[0]);
                    if ((ha < water) != (hb < water)) {
                        const float t = (water - ha) / (hb - ha);
                        cut.push_back({column + a[0] + t * (b[0] - a[0]), row + a[1] + t * (b[1] - a[1])});
                    }
                }
                if (cut.size() == 2) {
                    edge.push_back({cut[0], cut[1]});
                }
            }
        }
    }
    // A piece runs along a row (1), along a column (2), or across (0).
    const auto alignment = [](const std::pair<Point, Point>& piece) {
        const float across = std::fabs(piece.second.column - piece.first.column);
        const float down = std::fabs(piece.second.row - piece.first.row);
        const float straight = 0.02f;
        if (down <= straight * across) {
            return 1;
        }
        return across <= straight * down ? 2 : 0;
    };
    const auto same = [](const Point& a, const Point& b) {
        return std::fabs(a.column - b.column) < 1e-4f && std::fabs(a.row - b.row) < 1e-4f;
    };
    int steps = 0;
    for (size_t i = 0; i < edge.size(); ++i) {
        const int first = alignment(edge[i]);
        for (size_t j = i + 1; first != 0 && j < edge.size(); ++j) {
            const int second = alignment(edge[j]);
            const bool meet = same(edge[i].first, edge[j].first) || same(edge[i].first, edge[j].second) ||
                              same(edge[i].second, edge[j].first) || same(edge[i].second, edge[j].second);
            steps += meet && second != 0 && second != first ? 1 : 0;
        }
    }
    EXPECT_GT(edge.size(), 200u) << "the lake and the river have shores";
    // A square corner of a basin turns once; the shipped world has none.
    EXPECT_LE(steps, 2);
}

// The frame skips the water passes while the ball is in the middle of the
// city, and water seen from there would show stale reflections.
TEST_F(CityMapTest, WaterLiesOnlyWhereTheFrameDrawsTheWaterPasses) {
    forEachCell([&](int row, int column, const Color& color) {
        if (color.kind == "WATER") {
            EXPECT_TRUE(Game::waterStagesRun(Vector3(column * cellSize(), 0, -row * cellSize())))
                << row << "," << column;
        }
    });
}

TEST_F(CityMapTest, TheBallStartsOnAnOpenSquare) {
    const Vector3 start =
        StringUtility::parseTransform(settings.getString("PrinceStartPos")).getTranslation();
    int cells = 0;
    forEachCell([&](int row, int column, const Color& color) {
        const float dx = column * cellSize() - start.x;
        const float dz = -row * cellSize() - start.z;
        if (std::sqrt(dx * dx + dz * dz) < 20.0f) {
            EXPECT_EQ(color.kind, "STREET") << color.name << " at " << row << "," << column;
            ++cells;
        }
    });
    EXPECT_GT(cells, 100);
}
