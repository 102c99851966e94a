// The ground in the sun: ground tiles built from a height image with a
// steep bank, drawn with the shipped terrain shader through the shadow map,
// as the frame's shadow and final stages draw them.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // frame buffers

#include <string>  // names
#include <vector>  // tile names

#include "BankGround.h"              // the ground with a bank, the frame in the sun
#include "ShadowStage.h"             // the frame's shadow and lit stages, brightness
#include "ShippedData.h"             // the shipped terrain shader
#include "TempDataDir.h"             // a data folder with the ground
#include "TestModels.h"              // the box above the ground, placed
#include "engine/BinaryModelFile.h"  // the box's file
#include "engine/Engine.h"           // settings, renderer, managers
#include "engine/Model.h"            // the tiles and the box
#include "game/Game.h"               // the lighting, the camera and the ball

namespace {

using namespace BankGround;

const char kShader[] = "groundshadow_terrain.shader";
const float kDayLength = 100.0f;
// A morning sun, from +x and -z, 36 degrees high: behind the bank, whose
// slope is steeper than that.
const float kMorning = 20.0f;
const Vector3 kCaster(40.0f, 3.0f, -25.0f);

Vector3 sun() {
    return Lighting::sunDirectionAt(kMorning, kDayLength);
}

class GroundShadowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempDataDir();
        ScopedWorkingDir inFolder(folder->path());
        folder->writeFile("data/shaders/" + std::string(kShader), readShipped("shaders/terrain.shader"));
        for (const char* texture : {"grass.png", "rock.png", "sand.png"}) {
            folder->writeFile(std::string("data/textures/") + texture, solidPng(0.7f, 0.7f, 0.7f));
        }
        folder->writeFile("data/groundshadow.png", heightImage());
        Model box;
        box.buffers.push_back(boxPart(0.5f, 0.5f, 0.5f));
        folder->writeFile("data/models/groundshadow_box.qtz", BinaryModelFile::encode(box));
        engine.settingManager.loadLines({"heightmap_width\t" + std::to_string(kWidth),
                                         "heightmap_height\t" + std::to_string(kWhiteHeight),
                                         "terrain_shader\t" + std::string(kShader),
                                         "water_height\t-5"});
        engine.ioUtility.init();
        tiles = engine.modelManager.buildTerrain("groundshadow.png");
        caster = engine.modelManager.getModel("groundshadow_box.qtz");
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override {
        ScopedWorkingDir inFolder(folder->path());
        startSunnyFrame(kMorning, kDayLength);
    }
    void TearDown() override {
        endSunnyFrame();
        engine.frustum = frustumBefore;
    }

    static void queueScene() {
        for (const std::string& tile : tiles) {
            engine.renderer.addInstance(engine.modelManager.getModel(tile), Matrix(), 40.0f);
        }
        engine.renderer.addInstance(caster, placedAt(kCaster), 30.0f);
    }

    // The shadow stage (empty when castersInMap is false) and the final
    // stage, looking at the bank from the foot's side.
    static void drawFrame(bool castersInMap) {
        ScopedWorkingDir inFolder(folder->path());
        const CameraView fromTheFoot = {Vector3(34.0f, 1.0f, kFootZ), Vector3(0, 22, 26),
                                        Vector3(0, 1, 0), 300.0f};
        drawShadowedFrame(queueScene, castersInMap, fromTheFoot);
    }

    // The camera's perspective here sets the engine's frustum, which the
    // tests after these expect as the window's start left it.
    const Frustum frustumBefore = engine.frustum;
    static TempDataDir* folder;
    static std::vector<std::string> tiles;
    static Model* caster;
};

TempDataDir* GroundShadowTest::folder = nullptr;
std::vector<std::string> GroundShadowTest::tiles;
Model* GroundShadowTest::caster = nullptr;

}  // namespace

// The bank's slope turns away from the sun, but its smooth normals, shared
// with the flat ground above and below, still face it: the slope is shaded
// by them alone, the same with and without the ground in the shadow map.
TEST_F(GroundShadowTest, ASlopeTurnedFromTheSunIsNotBandedByTheGroundsOwnShadow) {
    std::vector<Vector3> slope;
    for (float x = 24.0f; x <= 44.0f; x += 2.5f) {
        for (const float along : {0.25f, 0.5f, 0.75f}) {
            slope.push_back(Vector3(x, kBankHeight * along, kFootZ - kCell * along));
        }
    }
    drawFrame(false);
    std::vector<float> unshadowed;
    for (const Vector3& point : slope) {
        unshadowed.push_back(brightnessAt(point));
    }
    drawFrame(true);
    for (size_t k = 0; k < slope.size(); ++k) {
        EXPECT_NEAR(brightnessAt(slope[k]), unshadowed[k], 0.05f * unshadowed[k] + 2.0f)
            << "on the slope at " << slope[k].x << ", " << slope[k].y << ", " << slope[k].z;
    }
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

// What faces the sun keeps the shadows of what stands in its light.
TEST_F(GroundShadowTest, TheFlatGroundInTheSunKeepsTheShadowOfTheBoxAboveIt) {
    const Vector3 light = sun();
    const Vector3 shadow = kCaster - light * (kCaster.y / light.y);
    const Vector3 beside(shadow.x - 4.0f, 0.0f, shadow.z + 4.0f);
    drawFrame(true);
    const float lit = brightnessAt(beside);
    EXPECT_GT(lit, 80.0f);
    EXPECT_LT(brightnessAt(shadow), 0.7f * lit);
}
