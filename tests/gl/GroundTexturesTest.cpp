// The ground's textures on its banks: ground tiles built from a height image
// with a bank one cell wide and one across the cells, drawn with the shipped
// terrain shader whose grass, rock and sand each have a colour of their own.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // the GL's errors

#include <algorithm>  // std::minmax_element
#include <array>      // colours
#include <string>     // names and the shader's text
#include <vector>     // tile names

#include "BankGround.h"     // the ground with its banks, the frame in the sun
#include "Bitmap.h"         // the striped rock
#include "PngWriter.h"      // its file
#include "ShadowStage.h"    // the frame's stages, colours
#include "ShippedData.h"    // the shipped terrain shader
#include "TempDataDir.h"    // a data folder with the ground
#include "engine/Engine.h"  // settings, renderer, managers
#include "game/Game.h"      // the lighting, the camera and the ball

namespace {

using namespace BankGround;

const char kShader[] = "groundtextures_terrain.shader";
// An afternoon sun, from -x and +z: it lights the bank's face.
const float kDayLength = 100.0f;
const float kAfternoon = 70.0f;

// Rock in stripes across its height: bright red in the lower half of the
// picture, dark red in the upper.
std::string stripedPng() {
    Bitmap picture(8, 8, 3);
    for (int row = 0; row < 8; ++row) {
        const float red = row < 4 ? 0.4f : 1.0f;
        for (int column = 0; column < 8; ++column) {
            picture.set(column, row, {red, 0.1f, 0.1f, 1.0f});
        }
    }
    return PngWriter::encode(picture);
}

// The shipped shader with the test's own textures, so that the texture
// manager's copies of the shipped names stay as other tests left them.
std::string shaderWithOwnTextures() {
    std::string text = readShipped("shaders/terrain.shader");
    for (const std::string name : {"grass", "rock", "sand"}) {
        const std::string shipped = "\t" + name + ".png";
        text.replace(text.find(shipped), shipped.size(), "\tgroundtextures_" + name + ".png");
    }
    return text;
}

class GroundTexturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempDataDir();
        ScopedWorkingDir inFolder(folder->path());
        folder->writeFile("data/shaders/" + std::string(kShader), shaderWithOwnTextures());
        folder->writeFile("data/textures/groundtextures_grass.png", solidPng(0.1f, 0.9f, 0.1f));
        folder->writeFile("data/textures/groundtextures_rock.png", stripedPng());
        folder->writeFile("data/textures/groundtextures_sand.png", solidPng(0.1f, 0.1f, 0.9f));
        folder->writeFile("data/groundtextures.png", heightImage());
        // The water far below: no sand along a shore.
        engine.settingManager.loadLines({"heightmap_width\t" + std::to_string(kWidth),
                                         "heightmap_height\t" + std::to_string(kWhiteHeight),
                                         "terrain_shader\t" + std::string(kShader), "water_height\t-50"});
        engine.ioUtility.init();
        tiles = engine.modelManager.buildTerrain("groundtextures.png");
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override {
        ScopedWorkingDir inFolder(folder->path());
        startSunnyFrame(kAfternoon, kDayLength);
    }
    void TearDown() override {
        endSunnyFrame();
        engine.frustum = frustumBefore;
    }

    // The ground in the sun, looking at target from target + offset.
    static void drawFrame(const Vector3& target, const Vector3& offset) {
        ScopedWorkingDir inFolder(folder->path());
        const CameraView view = {target, offset, Vector3(0, 1, 0), 300.0f};
        drawShadowedFrame(
            [] {
                for (const std::string& tile : tiles) {
                    engine.renderer.addInstance(engine.modelManager.getModel(tile), Matrix(), 40.0f);
                }
            },
            true, view);
    }

    // The camera's perspective here sets the engine's frustum, which the
    // tests after these expect as the window's start left it.
    const Frustum frustumBefore = engine.frustum;
    static TempDataDir* folder;
    static std::vector<std::string> tiles;
};

TempDataDir* GroundTexturesTest::folder = nullptr;
std::vector<std::string> GroundTexturesTest::tiles;

bool redDominates(const std::array<float, 3>& colour) {
    return colour[0] > 2.0f * colour[1] && colour[0] > 2.0f * colour[2];
}

bool greenDominates(const std::array<float, 3>& colour) {
    return colour[1] > 2.0f * colour[0] && colour[1] > 2.0f * colour[2];
}

}  // namespace

// The smooth normals at the bank's edges, shared with the flat ground above
// and below, hardly lean: judged by them alone the bank was grass, its
// texture stretched up the slope into streaks. Its own triangles are steep:
// it is rock, laid upright, so that the rock's stripes run across the slope.
TEST_F(GroundTexturesTest, AOneCellBankIsRockLaidUprightInsteadOfGrassStretchedUpIt) {
    // From the foot's side.
    drawFrame(Vector3(34.0f, 2.0f, kFootZ), Vector3(0, 6, 12));
    EXPECT_TRUE(greenDominates(colourAt(Vector3(34.0f, 0.0f, kFootZ + 4.0f)))) << "the foot is grass";
    EXPECT_TRUE(greenDominates(colourAt(Vector3(34.0f, kBankHeight, kFootZ - kCell - 3.0f))))
        << "the top is grass";
    std::vector<float> reds;
    for (const float along : {0.3f, 0.45f, 0.6f, 0.75f}) {
        const Vector3 onTheSlope(34.0f, kBankHeight * along, kFootZ - kCell * along);
        const std::array<float, 3> colour = colourAt(onTheSlope);
        EXPECT_TRUE(redDominates(colour))
            << "rock at " << along << " up the bank: " << colour[0] << ", " << colour[1] << ", "
            << colour[2];
        reds.push_back(colour[0]);
    }
    const auto [least, most] = std::minmax_element(reds.begin(), reds.end());
    EXPECT_GT(*most, 1.5f * *least) << "the rock's stripes change up the slope";
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

// Across the cells the triangles of a bank lean each its own way, steep and
// gentle in turn: judged by its triangles alone, such a bank would be teeth
// of rock. Only a cliff is rock; this bank keeps the grass.
TEST_F(GroundTexturesTest, ABankAcrossTheCellsKeepsItsGrassWithoutTeethOfRock) {
    const auto pointOnTheSlope = [](float row) {
        const float column = kSlopeStart + 1.0f - row;
        return Vector3(column * kCell, kBankHeight - 0.5f * kSlopeDrop, -row * kCell);
    };
    // From above, across the slope.
    drawFrame(pointOnTheSlope(26.0f), Vector3(8, 14, 8));
    for (float row = 24.0f; row <= 28.0f; row += 0.25f) {
        const std::array<float, 3> colour = colourAt(pointOnTheSlope(row));
        EXPECT_TRUE(greenDominates(colour)) << "grass at row " << row << ": " << colour[0] << ", "
                                            << colour[1] << ", " << colour[2];
    }
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}
