// The ground in the sun: ground tiles built from a height image with one
// steep bank, drawn with the shipped terrain shader through the shadow map,
// as the frame's shadow and final stages draw them.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // frame buffers

#include <string>  // names
#include <vector>  // tile names

#include "Bitmap.h"                  // the height image
#include "PngWriter.h"               // the height image's and the textures' files
#include "ShadowStage.h"             // the frame's shadow and lit stages, brightness
#include "ShippedData.h"             // the shipped terrain shader
#include "TempDataDir.h"             // a data folder with the ground
#include "TestModels.h"              // the box above the ground, placed
#include "engine/BinaryModelFile.h"  // the box's file
#include "engine/Engine.h"           // settings, renderer, managers
#include "engine/Model.h"            // the tiles and the box
#include "game/Game.h"               // the lighting, the camera and the ball

namespace {

const char kShader[] = "groundshadow_terrain.shader";
// The height image: 33 x 33 pixels over 64 units, 2 units a cell. Its rows
// up to kBankRow lie at the foot, the rows beyond at the top, kBankHeight
// higher: a bank of one cell, as steep as the river's, that falls towards +z.
const int kBankRow = 16;
const float kBankHeight = 4.0f;
const float kWhiteHeight = 10.0f;
const float kCell = 2.0f;
const float kFootZ = -kBankRow * kCell;
const float kDayLength = 100.0f;
// A morning sun, from +x and -z, 36 degrees high: behind the bank, whose
// slope is steeper than that.
const float kMorning = 20.0f;
const Vector3 kCaster(40.0f, 3.0f, -25.0f);

std::string solidPng(float r, float g, float b) {
    Bitmap picture(4, 4, 3);
    picture.fill({r, g, b, 1.0f});
    return PngWriter::encode(picture);
}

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
        Bitmap ground(33, 33, 1);
        for (int row = 0; row < 33; ++row) {
            // Picture rows run down; the height image's rows count up from z = 0.
            const float grey = 33 - 1 - row > kBankRow ? kBankHeight / kWhiteHeight : 0.0f;
            for (int column = 0; column < 33; ++column) {
                ground.set(column, row, {grey, grey, grey, 1.0f});
            }
        }
        folder->writeFile("data/groundshadow.png", PngWriter::encode(ground));
        Model box;
        box.buffers.push_back(boxPart(0.5f, 0.5f, 0.5f));
        folder->writeFile("data/models/groundshadow_box.qtz", BinaryModelFile::encode(box));
        engine.settingManager.loadLines({"heightmap_width\t64", "heightmap_height\t" + std::to_string(kWhiteHeight),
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
        engine.renderer.clearQueue();
        engine.renderer.setRenderMode(1);
        engine.renderer.disableDisplayLists();
        engine.frustum.enableCulling();
        Texture::lastBoundId = 0;
        glLoadIdentity();
        engine.settingManager.loadLines({"DayLength\t100", "DawnLength\t0", "SM1Resolution\t1024",
                                         "SM1Size\t45", "SM1Distance\t120", "SM1FarPlane\t250"});
        ScopedWorkingDir inFolder(folder->path());
        game.camera = Camera();
        game.prince = Prince();
        Matrix middle;
        middle.setTranslation(32.0f, 0.0f, -32.0f);
        game.prince.setWorldMatrix(middle);
        game.lighting = Lighting();
        game.lighting.init();
        game.lighting.dayTime = kMorning;
        const Vector3 light = sun();
        game.lighting.sunDirection[0] = light.x;
        game.lighting.sunDirection[1] = light.y;
        game.lighting.sunDirection[2] = light.z;
    }
    void TearDown() override {
        engine.renderer.clearQueue();
        engine.renderer.setRenderMode(0);
        engine.shaderManager.setDayClock(nullptr, nullptr);
        game.lighting = Lighting();
        game.camera = Camera();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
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
