#include <gtest/gtest.h>  // GoogleTest

#include <cmath>       // sqrt
#include <functional>  // pixel functions
#include <string>      // tile names
#include <vector>      // pixels and names

#include "Bitmap.h"                 // height images to write
#include "LogCapture.h"             // the failure lines
#include "PngWriter.h"              // their files
#include "TempDataDir.h"            // a data folder for the image
#include "engine/Engine.h"          // the model manager, settings, the queue
#include "engine/TerrainBuilder.h"  // the tile geometry

namespace {

// A one-byte-per-pixel image, bottom row first, whose pixel (row, column)
// is value(row, column). The image points into pixels.
Image greyImage(int width, int height, std::vector<unsigned char>& pixels,
                const std::function<int(int, int)>& value) {
    pixels.resize(static_cast<size_t>(width) * height);
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            pixels[static_cast<size_t>(i) * width + j] = static_cast<unsigned char>(value(i, j));
        }
    }
    return Image{0, 1, width, height, 0, pixels.data()};
}

const float* vertex(const GeometryBuffer& part, int index) {
    return &part.vertices[3 * static_cast<size_t>(index)];
}

const GeometryBuffer& tile(const std::vector<std::unique_ptr<Model>>& tiles, int tx, int tz) {
    return tiles[16 * tz + tx]->buffers.at(0);
}

// Every vertex of every tile gives its global (row, column) as texture
// coordinates, so the first and last of a tile tell the span it covers.
void expectSpan(const GeometryBuffer& part, int firstColumn, int firstRow, int lastColumn,
                int lastRow) {
    const float* first = &part.texCoords[0];
    const float* last = &part.texCoords[part.texCoords.size() - 2];
    EXPECT_FLOAT_EQ(first[0], firstColumn);
    EXPECT_FLOAT_EQ(first[1], firstRow);
    EXPECT_FLOAT_EQ(last[0], lastColumn);
    EXPECT_FLOAT_EQ(last[1], lastRow);
}

}  // namespace

TEST(TerrainBuilderTest, TileSizesFollowTheImageSize) {
    const struct {
        int width, height;
        int cellsX, cellsZ;
    } cases[] = {{257, 257, 16, 16}, {256, 256, 15, 15}, {257, 129, 16, 8}, {17, 17, 1, 1}};
    for (const auto& c : cases) {
        std::vector<unsigned char> pixels;
        const Image image = greyImage(c.width, c.height, pixels, [](int, int) { return 0; });
        const auto tiles = TerrainBuilder::buildTiles(image, 256.0f, 10.0f);
        ASSERT_EQ(tiles.size(), 256u);
        for (const auto& model : tiles) {
            ASSERT_EQ(model->buffers.size(), 1u);
            const GeometryBuffer& part = model->buffers[0];
            EXPECT_EQ(part.vertexCount, (c.cellsX + 1) * (c.cellsZ + 1));
            EXPECT_EQ(part.triangleCount, 2 * c.cellsX * c.cellsZ);
            EXPECT_EQ(part.vertices.size(), 3u * part.vertexCount);
            EXPECT_EQ(part.indices.size(), 3u * part.triangleCount);
            EXPECT_TRUE(part.indices.sharesListWith(tiles[0]->buffers[0].indices))
                << "the tiles number their vertices alike and hold one list";
            EXPECT_TRUE(part.textureName.empty());
        }
        // The first vertex of tile (tx, tz) sits at column tx cellsX and row
        // tz cellsZ; the last tile ends at 16 cells per tile.
        expectSpan(tile(tiles, 0, 0), 0, 0, c.cellsX, c.cellsZ);
        expectSpan(tile(tiles, 3, 12), 3 * c.cellsX, 12 * c.cellsZ, 4 * c.cellsX, 13 * c.cellsZ);
        expectSpan(tile(tiles, 15, 15), 15 * c.cellsX, 15 * c.cellsZ, 16 * c.cellsX,
                   16 * c.cellsZ);
    }
}

TEST(TerrainBuilderTest, PositionsUseSquareCellsAndTheHeightScale) {
    // 257 x 129: cells of 512 / 256 = 2 units, the terrain 128 x 2 deep.
    std::vector<unsigned char> pixels;
    const Image image = greyImage(257, 129, pixels, [](int i, int j) {
        return (i == 128 && j == 256) ? 255 : (i == 0 && j == 0 ? 0 : 51);
    });
    const auto tiles = TerrainBuilder::buildTiles(image, 512.0f, 30.0f);
    const float* origin = vertex(tile(tiles, 0, 0), 0);
    EXPECT_FLOAT_EQ(origin[0], 0);
    EXPECT_FLOAT_EQ(origin[1], 0);
    EXPECT_FLOAT_EQ(origin[2], 0);
    const GeometryBuffer& far = tile(tiles, 15, 15);
    const float* corner = vertex(far, far.vertexCount - 1);
    EXPECT_FLOAT_EQ(corner[0], 512);
    EXPECT_FLOAT_EQ(corner[1], 30);
    EXPECT_FLOAT_EQ(corner[2], -256);
    EXPECT_FLOAT_EQ(vertex(far, 0)[1], 6);  // 51 of 255
}

TEST(TerrainBuilderTest, NeighbouringTilesShareTheirBorderPoints) {
    std::vector<unsigned char> pixels;
    const Image image =
        greyImage(257, 257, pixels, [](int i, int j) { return (i * 7 + j * 13) % 256; });
    const auto tiles = TerrainBuilder::buildTiles(image, 256.0f, 40.0f);
    const GeometryBuffer& left = tile(tiles, 4, 9);
    const GeometryBuffer& right = tile(tiles, 5, 9);
    const GeometryBuffer& upper = tile(tiles, 4, 10);
    for (int k = 0; k <= 16; ++k) {
        // Last column of the left tile, first column of the right one.
        const int leftIndex = k * 17 + 16;
        const int rightIndex = k * 17;
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(left.vertices[3 * leftIndex + a], right.vertices[3 * rightIndex + a]);
            EXPECT_EQ(left.normals[3 * leftIndex + a], right.normals[3 * rightIndex + a]);
        }
        // Last row of the tile below, first row of the one above it.
        EXPECT_EQ(left.vertices[3 * (16 * 17 + k) + 2], upper.vertices[3 * k + 2]);
    }
}

TEST(TerrainBuilderTest, NormalsAreUpOnFlatGroundAndFollowASlope) {
    std::vector<unsigned char> pixels;
    const Image flat = greyImage(33, 33, pixels, [](int, int) { return 77; });
    for (const auto& model : TerrainBuilder::buildTiles(flat, 32.0f, 50.0f)) {
        const std::vector<float>& normals = model->buffers[0].normals;
        for (size_t k = 0; k < normals.size(); k += 3) {
            EXPECT_EQ(normals[k], 0.0f);
            EXPECT_EQ(normals[k + 1], 1.0f);
            EXPECT_EQ(normals[k + 2], 0.0f);
        }
    }

    // Height equals x (one unit per pixel and per step of the value): every
    // inner point lies on the plane y = x, whose normal is (-1, 1, 0) / sqrt 2.
    std::vector<unsigned char> rampPixels;
    const Image ramp = greyImage(33, 33, rampPixels, [](int, int j) { return j; });
    const auto tiles = TerrainBuilder::buildTiles(ramp, 32.0f, 255.0f);
    const GeometryBuffer& part = tile(tiles, 0, 0);  // 2 x 2 cells, rows and columns 0 to 2
    const float* inner = &part.normals[3 * (1 * 3 + 1)];
    const float expected = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(inner[0], -expected, 1e-6);
    EXPECT_NEAR(inner[1], expected, 1e-6);
    EXPECT_NEAR(inner[2], 0.0f, 1e-6);
    const float* border = &part.normals[0];
    EXPECT_EQ(border[1], 1.0f);
}

TEST(TerrainBuilderTest, TrianglesFaceUpAndCoverEachCellOnce) {
    std::vector<unsigned char> pixels;
    const Image image = greyImage(17, 17, pixels, [](int, int) { return 0; });
    const auto tiles = TerrainBuilder::buildTiles(image, 16.0f, 1.0f);
    const GeometryBuffer& part = tile(tiles, 0, 0);  // one cell
    EXPECT_EQ(part.indices, (std::vector<unsigned int>{0, 1, 3, 3, 2, 0}));
    for (int t = 0; t < part.triangleCount; ++t) {
        const float* a = vertex(part, part.indices[3 * t]);
        const float* b = vertex(part, part.indices[3 * t + 1]);
        const float* c = vertex(part, part.indices[3 * t + 2]);
        const Vector3 n = (Vector3(b[0], b[1], b[2]) - Vector3(a[0], a[1], a[2]))
                              .cross(Vector3(c[0], c[1], c[2]) - Vector3(a[0], a[1], a[2]));
        EXPECT_GT(n.y, 0.0f) << "triangle " << t;
    }
}

TEST(TerrainBuilderTest, TileNames) {
    EXPECT_EQ(TerrainBuilder::tileName(3, 12), "terrain_03_12");
    EXPECT_EQ(TerrainBuilder::tileName(0, 0), "terrain_00_00");
    EXPECT_EQ(TerrainBuilder::tileName(15, 15), "terrain_15_15");
}

namespace {

// The engine's model manager building tiles from an image on disk.
class BuildTerrainTest : public ::testing::Test {
protected:
    BuildTerrainTest() : inDir(dir.path()) {
        engine.ioUtility.init();
        engine.settingManager.loadLines(
            {"heightmap_width\t64", "heightmap_height\t8", "terrain_shader\tterrain.shader"});
    }

    TempDataDir dir;
    ScopedWorkingDir inDir;
};

}  // namespace

TEST_F(BuildTerrainTest, StoresFlagsAndRegistersTheTilesInOrder) {
    // Colour pixels are read through their first channel: red.
    Bitmap image(33, 33, 3);
    image.fill({1.0f, 0.04f, 0.0f, 1.0f});
    dir.writeFile("data/height.png", PngWriter::encode(image));
    LogCapture log;
    const std::vector<std::string> names = engine.modelManager.buildTerrain("height.png");
    EXPECT_TRUE(log.lines().empty());
    ASSERT_EQ(names.size(), 256u);
    EXPECT_EQ(names[0], "terrain_00_00");
    EXPECT_EQ(names[1], "terrain_01_00");
    EXPECT_EQ(names[16], "terrain_00_01");
    EXPECT_EQ(names[255], "terrain_15_15");
    for (const std::string& name : names) {
        ASSERT_TRUE(engine.modelManager.exists(name)) << name;
        Model* tile = engine.modelManager.getModel(name);
        EXPECT_TRUE(tile->underwater);
        EXPECT_FALSE(tile->specialTextures);
        EXPECT_FALSE(tile->transparent);
        EXPECT_TRUE(tile->castsShadow);
        EXPECT_EQ(tile->shaderName, "terrain.shader");
        EXPECT_EQ(tile->buffers[0].tangents.size(), tile->buffers[0].vertices.size());
        EXPECT_EQ(engine.renderer.modelQueue.count(tile), 1u);
    }
    const BoundingVolume* bounds = engine.modelManager.getModel("terrain_15_15")->getBoundingVolume();
    EXPECT_FLOAT_EQ(bounds->max.x, 64);
    EXPECT_FLOAT_EQ(bounds->min.z, -64);
    EXPECT_FLOAT_EQ(bounds->max.y, 8);
}

TEST_F(BuildTerrainTest, GreyImageHeightsScaleTo255) {
    Bitmap image(17, 17, 1);
    image.fill({0.0f, 0.0f, 0.0f, 1.0f});
    image.set(16, 0, {1.0f, 1.0f, 1.0f, 1.0f});  // top right: the far corner
    dir.writeFile("data/grey.png", PngWriter::encode(image));
    const std::vector<std::string> names = engine.modelManager.buildTerrain("grey.png");
    const GeometryBuffer& far = engine.modelManager.getModel(names[255])->buffers[0];
    EXPECT_FLOAT_EQ(far.vertices[3 * (far.vertexCount - 1) + 1], 8);
    EXPECT_FLOAT_EQ(far.vertices[1], 0);
}

TEST_F(BuildTerrainTest, SixteenBitAndPaletteHeightsReadTheirTopByte) {
    // Every pixel 0x80 in its top byte and 0xff below: the heights must not
    // come from the low bytes, which turn a smooth 16-bit ramp into a
    // saw-tooth. A palette image reads its colours, not its indices.
    std::string sixteenBit;
    for (int k = 0; k < 17 * 17; ++k) {
        sixteenBit += "\x80\xff";
    }
    const std::string palette = std::string("\x00\x00\x00", 3) + "\x80\x80\x80";
    const struct {
        const char* kind;
        std::string png;
    } cases[] = {
        {"16-bit grey", PngWriter::encodeRaw(17, 17, 16, 0, sixteenBit, {})},
        {"palette", PngWriter::encodeRaw(17, 17, 8, 3, std::string(17 * 17, '\x01'),
                                         {{"PLTE", palette}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        dir.writeFile("data/deep.png", c.png);
        const std::vector<std::string> names = engine.modelManager.buildTerrain("deep.png");
        const GeometryBuffer& tile = engine.modelManager.getModel(names[0])->buffers[0];
        EXPECT_FLOAT_EQ(tile.vertices[1], 128.0f * 8.0f / 255.0f);
    }
}

TEST_F(BuildTerrainTest, AnUnusableImageGivesEveryNameAndNoGround) {
    Bitmap narrow(16, 40, 1);
    narrow.fill({0.5f, 0.5f, 0.5f, 1.0f});
    dir.writeFile("data/narrow.png", PngWriter::encode(narrow));
    const struct {
        const char* image;
        const char* logLine;
    } cases[] = {
        {"missing.png", "... Could not load height image data/missing.png (No such file or "
                        "directory): the terrain has no ground"},
        {"narrow.png", "... Height image data/narrow.png has 16 x 40 pixels, fewer than 17 in a "
                       "direction: the terrain has no ground"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const std::vector<std::string> names = engine.modelManager.buildTerrain(c.image);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.logLine});
        ASSERT_EQ(names.size(), 256u);
        for (const std::string& name : names) {
            Model* tile = engine.modelManager.getModel(name);
            EXPECT_TRUE(tile->buffers.empty());
            EXPECT_EQ(tile->shaderName, "terrain.shader");
        }
    }
}

// The terrain's cells, the render queue and the physics keep the tiles of a
// first build: a second build stores new tiles without freeing those.
TEST_F(BuildTerrainTest, ASecondBuildLeavesTheFirstTilesWhole) {
    Bitmap low(17, 17, 1);
    low.fill({0.0f, 0.0f, 0.0f, 1.0f});
    Bitmap high(17, 17, 1);
    high.fill({1.0f, 1.0f, 1.0f, 1.0f});
    dir.writeFile("data/low.png", PngWriter::encode(low));
    dir.writeFile("data/high.png", PngWriter::encode(high));
    const std::vector<std::string> names = engine.modelManager.buildTerrain("low.png");
    std::vector<Model*> first;
    for (const std::string& name : names) {
        first.push_back(engine.modelManager.getModel(name));
    }
    engine.modelManager.buildTerrain("high.png");
    for (size_t n = 0; n < names.size(); ++n) {
        SCOPED_TRACE(names[n]);
        Model* now = engine.modelManager.getModel(names[n]);
        ASSERT_NE(now, first[n]);
        EXPECT_FLOAT_EQ(now->buffers[0].vertices[1], 8);
        ASSERT_EQ(first[n]->buffers.size(), 1u);
        ASSERT_EQ(first[n]->buffers[0].vertexCount, 4);
        EXPECT_FLOAT_EQ(first[n]->buffers[0].vertices[1], 0);
        EXPECT_EQ(engine.renderer.modelQueue.count(first[n]), 1u);
    }
}
