// Shadows seen in the water: the reflection and the refraction look up the
// shadow map at the places in the world of what they draw, as the frame
// runs its passes.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // frame buffers, texture read-back

#include <cstdint>  // pixel bytes
#include <string>   // names
#include <utility>  // placed models
#include <vector>   // pixels

#include "Bitmap.h"                  // the wave map
#include "BlankSky.h"                // a sky behind the mirrored scene that shows nothing
#include "GlTestContext.h"           // the shared window
#include "JpegWriter.h"              // the wave map's file
#include "ShadowStage.h"             // the frame's shadow stage
#include "ShippedData.h"             // the shipped model shader
#include "TempDataDir.h"             // a data folder with the scene
#include "TestImages.h"              // the boxes' texture
#include "TestModels.h"              // boxes and their places
#include "engine/BinaryModelFile.h"  // the boxes' files
#include "engine/Engine.h"           // settings, renderer, managers
#include "engine/Model.h"            // the boxes' flags
#include "game/Game.h"               // the lighting, the camera and the water

namespace {

const char kShader[] = "watershadow_model.shader";
const int kWaterHeight = 2;
const float kDayLength = 100.0f;
// An evening sun, from -x and +z: it lights the wall's face towards +z.
const float kEvening = 70.0f;
// The scene lies well inside the surface, which spans x 0..800 and z -800..0.
const float kMiddleX = 20.0f;
const float kWallFace = -25.0f;
// On the wall's face: a spot in the shadow of the caster above the water,
// one in the shadow of the caster below it, and the spots at the other's
// place, which lie in the sun. Each shadowed spot lies where the other's
// mirror image would be, so a lookup at mirrored places swaps them.
const Vector3 kShadowAbove(kMiddleX + 1.5f, 4.0f, kWallFace);
const Vector3 kShadowBelow(kMiddleX - 2.5f, 0.0f, kWallFace);
const Vector3 kSunAbove(kMiddleX - 2.5f, 4.0f, kWallFace);
const Vector3 kSunBelow(kMiddleX + 1.5f, 0.0f, kWallFace);

Vector3 sun() {
    return Lighting::sunDirectionAt(kEvening, kDayLength);
}

// The centre of a caster whose centre's shadow falls on the spot.
Vector3 casterFor(const Vector3& spot, float towardsSun) {
    return spot + sun() * towardsSun;
}

Vector3 mirrored(const Vector3& p) {
    return Vector3(p.x, 2.0f * kWaterHeight - p.y, p.z);
}

// The mean brightness of the 3 x 3 texels of a target around the place
// where the camera's last view shows the point.
float brightnessInTarget(const Texture& target, const Vector3& point) {
    glFinish();
    const int size = Water::targetSide(GlTestContext::kWidth);
    std::vector<uint8_t> rgb(static_cast<size_t>(size * size * 3));
    glBindTexture(GL_TEXTURE_2D, target.id);
    Texture::lastBoundId = target.id;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const Matrix clip = game.camera.projection.multiply(game.camera.modelview);
    const float* m = clip.m;
    const float w = m[3] * point.x + m[7] * point.y + m[11] * point.z + m[15];
    const int x = static_cast<int>(
        ((m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12]) / w + 1.0f) * 0.5f * size);
    const int y = static_cast<int>(
        ((m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13]) / w + 1.0f) * 0.5f * size);
    float sum = 0.0f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const uint8_t* p = &rgb[static_cast<size_t>(((y + dy) * size + x + dx) * 3)];
            sum += (p[0] + p[1] + p[2]) / 3.0f;
        }
    }
    return sum / 9.0f;
}

// A grey wall standing in the water with its face towards the camera, and
// two small casters between it and the evening sun: one above the water,
// one below it. Everything is drawn with the shipped model shader.
class WaterShadowTest : public ::testing::Test {
protected:
    WaterShadowTest() : inDir(dir.path()) {
        dir.writeFile("data/shaders/" + std::string(kShader), readShipped("shaders/model.shader"));
        dir.writeFile("data/textures/watershadow_grey.ppm", solidPpmImage(2, 2, 180, 180, 180));
        Bitmap flat(8, 8, 3);
        flat.fill({0.5f, 0.5f, 1.0f, 1.0f});
        dir.writeFile("data/textures/waves.jpg", JpegWriter::encode(flat, 95));
        wall = box("watershadow_wall.qtz", 6.0f, 4.0f, 0.5f);
        caster = box("watershadow_caster.qtz", 0.3f, 0.3f, 0.3f);

        engine.settingManager.loadLines(
            {"DayLength\t100", "DawnLength\t0", "SM1Resolution\t512", "SM1Size\t15",
             "SM1Distance\t40", "SM1FarPlane\t100", "water_height\t" + std::to_string(kWaterHeight),
             "water_shader\t" + std::string(kShader)});
        engine.renderer.clearQueue();
        engine.renderer.setRenderMode(1);
        engine.renderer.disableDisplayLists();
        engine.frustum.enableCulling();
        Texture::lastBoundId = 0;
        game.stateManager.mode = GameMode::Game;
        // Without ground the whole surface counts as water the view can see.
        game.terrain = Terrain();
        game.prince = Prince();
        // The shadow map is drawn around the ball.
        game.prince.setWorldMatrix(placedAt(Vector3(kMiddleX, kWaterHeight, kWallFace)));
        startLightingAt(kEvening, kDayLength);
        game.water.init();
        game.camera.init();
        game.camera.target = Vector3(kMiddleX - 0.5f, kWaterHeight, kWallFace);
        game.camera.distance = 18.0f;
        game.camera.pitch = -12.0f;
        game.camera.updateRotation();
    }

    ~WaterShadowTest() override {
        engine.renderer.clearQueue();
        engine.renderer.setRenderMode(0);
        engine.shaderManager.setDayClock(nullptr, nullptr);
        game.water = Water();
        game.camera = Camera();
        game.lighting = Lighting();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glViewport(0, 0, GlTestContext::kWidth, GlTestContext::kHeight);
        glLoadIdentity();
    }

    Model* box(const std::string& name, float halfX, float halfY, float halfZ) {
        Model written;
        written.buffers.push_back(boxPart(halfX, halfY, halfZ));
        written.buffers[0].textureName = "watershadow_grey.ppm";
        dir.writeFile("data/models/" + name, BinaryModelFile::encode(written));
        Model* model = engine.modelManager.getModel(name);
        model->shaderName = kShader;
        model->underwater = true;
        return model;
    }

    // A long wall above the water on a bank that reaches under it: the
    // mirror image of the wall's face lies inside the bank.
    void useBank() {
        Model* bank = box("watershadow_bank.qtz", 60.0f, 10.0f, 30.0f);
        Model* longWall = box("watershadow_long_wall.qtz", 60.0f, 5.0f, 0.5f);
        bankScene = {{bank, placedAt(Vector3(kMiddleX, kWaterHeight - 10.0f, kWallFace))},
                     {longWall, placedAt(Vector3(kMiddleX, kWaterHeight + 5.0f, kWallFace - 0.5f))}};
        game.camera.distance = 40.0f;
        game.camera.pitch = -8.0f;
        game.camera.updateRotation();
    }

    void queueScene() {
        if (!bankScene.empty()) {
            for (const std::pair<Model*, Matrix>& placed : bankScene) {
                engine.renderer.addInstance(placed.first, placed.second, 30.0f);
            }
            return;
        }
        engine.renderer.addInstance(wall, placedAt(Vector3(kMiddleX, 2.0f, kWallFace - 0.5f)), 20.0f);
        engine.renderer.addInstance(caster, placedAt(casterFor(kShadowAbove, 5.0f)), 15.0f);
        engine.renderer.addInstance(caster, placedAt(casterFor(kShadowBelow, 2.0f)), 15.0f);
    }

    // The shadow and collection stages with the test's scene, then the
    // frame's own water stages.
    void drawFrame() {
        drawShadowStage([this] { queueScene(); });

        glLoadIdentity();
        game.camera.apply();
        game.camera.applyPerspective();
        game.lighting.setShadowTextureMatrix();
        engine.renderer.clearQueue();
        queueScene();

        game.renderReflectionStage();
        game.renderRefractionStage();
    }

    TempDataDir dir;
    ScopedWorkingDir inDir;
    BlankSky blankSky;
    Model* wall = nullptr;
    Model* caster = nullptr;
    std::vector<std::pair<Model*, Matrix>> bankScene;
};

}  // namespace

TEST_F(WaterShadowTest, TheReflectionShowsEachShadowWhereItFallsMirrored) {
    drawFrame();
    const Texture& reflection = *game.water.reflectionTexture;
    const float lit = brightnessInTarget(reflection, mirrored(kSunAbove));
    EXPECT_GT(lit, 60.0f) << "the wall in the sun, mirrored";
    EXPECT_LT(brightnessInTarget(reflection, mirrored(kShadowAbove)), 0.6f * lit)
        << "the caster's shadow on the wall, mirrored";
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

TEST_F(WaterShadowTest, TheRefractionAfterTheReflectionShowsTheShadowsBelowTheWater) {
    drawFrame();
    const Texture& refraction = *game.water.refractionTexture;
    const float lit = brightnessInTarget(refraction, kSunBelow);
    EXPECT_GT(lit, 60.0f) << "the wall under water in the sun";
    EXPECT_LT(brightnessInTarget(refraction, kShadowBelow), 0.6f * lit)
        << "the shadow of the caster under water";
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

// Looked up at the places of the mirror images, the face of a wall on the
// bank would lie inside the bank, and the reflection would be dark wherever
// the shadow map reaches and lit beyond it.
TEST_F(WaterShadowTest, TheReflectionOfASunlitWallOnABankIsLitAlongTheWall) {
    useBank();
    drawFrame();
    const Texture& reflection = *game.water.reflectionTexture;
    for (const float along : {-12.0f, -6.0f, 0.0f, 6.0f, 12.0f}) {
        const Vector3 onTheWall(kMiddleX + along, 7.0f, kWallFace);
        EXPECT_GT(brightnessInTarget(reflection, mirrored(onTheWall)), 80.0f)
            << "the wall in the sun, mirrored, " << along << " units along it";
    }
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}
