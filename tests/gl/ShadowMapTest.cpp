// The shadow map as the frame uses it: rendered from the sun around the
// ball, then looked up by the shipped model shader through unit 1.

#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // frame buffers and state queries

#include <algorithm>  // std::min
#include <string>     // settings lines

#include "LogCapture.h"              // the frame buffer's log line
#include "ShadowStage.h"             // the frame's shadow and lit stages, brightness
#include "ShippedData.h"             // the shipped model shader and settings
#include "TempDataDir.h"             // a data folder with the scene
#include "TestImages.h"              // the ground's texture
#include "TestModels.h"              // boxes and their places
#include "engine/BinaryModelFile.h"  // the boxes' files
#include "engine/Engine.h"           // settings, renderer, managers
#include "engine/Model.h"            // the boxes with their texture
#include "game/Game.h"               // the lighting, the camera and the ball

namespace {

const char kShader[] = "shadowtest_model.shader";
const float kGroundTop = 0.1f;
const Vector3 kCaster(0.0f, 3.0f, 0.0f);
const float kDayLength = 100.0f;
const float kMorning = 30.0f;
// Two spots of the lit ground differ by the sun's highlight alone.
const float kHighlightSpread = 0.08f;

// A flat ground slab and a box floating above it, both drawn with the
// shipped model shader: the box's shadow falls on the slab.
class ShadowMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempDataDir();
        ScopedWorkingDir inFolder(folder->path());
        folder->writeFile("data/shaders/" + std::string(kShader),
                          readShipped("shaders/model.shader"));
        folder->writeFile("data/textures/shadowtest_grey.ppm", solidPpmImage(2, 2, 180, 180, 180));
        ground = loadBox("shadowtest_ground.qtz", 12.0f, kGroundTop, 12.0f);
        caster = loadBox("shadowtest_caster.qtz", 0.5f, 0.5f, 0.5f);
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
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        glLoadIdentity();
        game.camera = Camera();
        game.prince = Prince();
        game.lighting = Lighting();
    }
    void TearDown() override {
        engine.renderer.clearQueue();
        engine.renderer.setRenderMode(0);
        engine.shaderManager.setDayClock(nullptr, nullptr);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        engine.frustum = frustumBefore;
    }

    static Model* loadBox(const std::string& name, float halfX, float halfY, float halfZ) {
        Model box;
        box.buffers.push_back(boxPart(halfX, halfY, halfZ));
        box.buffers[0].textureName = "shadowtest_grey.ppm";
        folder->writeFile("data/models/" + name, BinaryModelFile::encode(box));
        Model* model = engine.modelManager.getModel(name);
        model->shaderName = kShader;
        return model;
    }

    // Settings of a clear morning, the lighting initialised with them and
    // the ball at the origin, below the floating box.
    static void startMorning(const std::string& resolution) {
        engine.settingManager.loadLines({"DayLength\t100", "DawnLength\t0", "SM1Resolution\t" + resolution,
                                         "SM1Size\t15", "SM1Distance\t40", "SM1FarPlane\t100"});
        ScopedWorkingDir inFolder(folder->path());
        game.lighting.init();
        game.lighting.dayTime = kMorning;
        const Vector3 sun = Lighting::sunDirectionAt(kMorning, kDayLength);
        game.lighting.sunDirection[0] = sun.x;
        game.lighting.sunDirection[1] = sun.y;
        game.lighting.sunDirection[2] = sun.z;
        game.prince.setWorldMatrix(Matrix());
    }

    static void queueScene() {
        engine.renderer.addInstance(ground, Matrix(), 30.0f);
        engine.renderer.addInstance(caster, placedAt(kCaster), 27.0f);
    }

    // The shadow stage and the final stage of the frame, with the camera
    // high above the origin looking straight down. With castersInMap false
    // the shadow map is cleared and nothing is drawn into it.
    static void drawFrame(bool castersInMap) {
        ScopedWorkingDir inFolder(folder->path());
        drawShadowedFrame(queueScene, castersInMap,
                          {Vector3(0, 0, 0), Vector3(0, 30, 0), Vector3(0, 0, -1), 200.0f});
    }

    // Where the sun casts the box's centre onto the ground, and the point
    // as far on the other side of the box.
    static Vector3 shadowSpot() {
        const Vector3 sun = Lighting::sunDirectionAt(kMorning, kDayLength);
        return kCaster - sun * ((kCaster.y - kGroundTop) / sun.y);
    }
    static Vector3 litSpot() {
        const Vector3 shadow = shadowSpot();
        return Vector3(-shadow.x, kGroundTop, -shadow.z);
    }

    // The camera's perspective here sets the engine's frustum, which the
    // tests after these expect as the window's start left it.
    const Frustum frustumBefore = engine.frustum;
    static TempDataDir* folder;
    static Model* ground;
    static Model* caster;
};

TempDataDir* ShadowMapTest::folder = nullptr;
Model* ShadowMapTest::ground = nullptr;
Model* ShadowMapTest::caster = nullptr;

std::string shippedResolution() {
    SettingManager shipped;
    shipped.loadLines(IoUtility::splitLines(readShipped("settings.ini")));
    return shipped.getString("SM1Resolution");
}

}  // namespace

TEST_F(ShadowMapTest, TheShadowFrameBufferIsCompleteAtTheShippedResolution) {
    const std::string resolution = shippedResolution();
    ASSERT_FALSE(resolution.empty());
    LogCapture log;
    startMorning(resolution);
    EXPECT_EQ(log.count("... Framebuffer error"), 0);
    EXPECT_TRUE(game.lighting.shadowMapUsable);
    EXPECT_EQ(game.lighting.shadowMapWidth, std::stoi(resolution));

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, game.lighting.shadowFramebuffer);
    EXPECT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), GLenum{GL_FRAMEBUFFER_COMPLETE_EXT});
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glBindTexture(GL_TEXTURE_2D, game.lighting.shadowTexture->id);
    GLint width = 0;
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    Texture::lastBoundId = 0;
    EXPECT_EQ(width, std::stoi(resolution));
    EXPECT_EQ(format, GL_DEPTH_COMPONENT24);
    EXPECT_EQ(engine.textureManager.getTexture(Lighting::kShadowMapName), game.lighting.shadowTexture);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

// Binds go through one cache of the last texture bound, whatever the unit:
// when init leaves the map there, the shaders' first bind of it to unit 1
// is skipped, so unit 1 must hold it already.
TEST_F(ShadowMapTest, TheShadowMapIsOnUnit1WhenTheBindCacheNamesIt) {
    startMorning("512");
    ASSERT_EQ(Texture::lastBoundId, game.lighting.shadowTexture->id);
    glActiveTexture(GL_TEXTURE1);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(static_cast<unsigned int>(bound), game.lighting.shadowTexture->id);
}

TEST_F(ShadowMapTest, TheBoxShadowsTheGroundWhereTheSunCastsIt) {
    startMorning("512");
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);

    drawFrame(true);
    const float shadowed = brightnessAt(shadowSpot());
    const float lit = brightnessAt(litSpot());
    EXPECT_GT(lit, 100.0f) << "the ground in the sun";
    EXPECT_LT(shadowed, 0.6f * lit) << "ground in the box's shadow";

    // The shadow pass kept the window's viewport and frame buffer.
    GLint after[4];
    glGetIntegerv(GL_VIEWPORT, after);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(after[k], viewport[k]);
    }
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    EXPECT_EQ(framebuffer, 0);

    // With nothing in the shadow map the lookup reads lit everywhere; what
    // differs is the sun's highlight, which moves with the view.
    drawFrame(false);
    EXPECT_NEAR(brightnessAt(shadowSpot()), brightnessAt(litSpot()), kHighlightSpread * lit);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

TEST_F(ShadowMapTest, ASizeBelowOneTexelIsLoggedOnceAndLeavesTheWorldLit) {
    for (const std::string resolution : {"0", "-5"}) {
        SCOPED_TRACE(resolution);
        LogCapture log;
        startMorning(resolution);
        drawFrame(true);
        drawFrame(true);
        EXPECT_EQ(log.count("... SM1Resolution " + resolution +
                            " is below 1 texel: the world is drawn without shadows"),
                  1);
        EXPECT_EQ(log.count("... Framebuffer error"), 0) << "said once, not twice";
        EXPECT_FALSE(game.lighting.shadowMapUsable);
        const float lit = brightnessAt(litSpot());
        EXPECT_NEAR(brightnessAt(shadowSpot()), lit, kHighlightSpread * lit);
        GLint framebuffer = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
        EXPECT_EQ(framebuffer, 0);
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
}

// From 2^25 the GL's texture upload aborted the game; a size the GL holds
// but no player needs cost gigabytes and minutes to start.
TEST_F(ShadowMapTest, ASizeAboveTheLargestMapIsLoggedOnceAndTakesTheLargest) {
    GLint textureLimit = 0;
    GLint viewportLimit[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureLimit);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportLimit);
    const int largest = std::min({4096, static_cast<int>(textureLimit),
                                  static_cast<int>(viewportLimit[0]),
                                  static_cast<int>(viewportLimit[1])});
    const std::string side = std::to_string(largest);
    LogCapture log;
    startMorning("33554432");
    EXPECT_EQ(log.count("... SM1Resolution 33554432 is above " + side +
                        " texels, the largest shadow map here: the map is " + side + " x " + side),
              1);
    EXPECT_TRUE(game.lighting.shadowMapUsable);
    EXPECT_EQ(game.lighting.shadowMapWidth, largest);
    EXPECT_EQ(game.lighting.shadowMapHeight, largest);
    glBindTexture(GL_TEXTURE_2D, game.lighting.shadowTexture->id);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    Texture::lastBoundId = 0;
    EXPECT_EQ(width, largest);
    drawFrame(true);
    EXPECT_LT(brightnessAt(shadowSpot()), 0.6f * brightnessAt(litSpot())) << "it still shadows";
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

// With "DayLength" misspelled the log said the light stands overhead while
// the dawn of a clock at 0 drew the scene dark under the night dome.
TEST_F(ShadowMapTest, WithoutADayLengthTheSceneStandsInTheFullLightOfDayAsTheLogSays) {
    engine.settingManager.loadLines({"DawnLength\t40", "SM1Resolution\t512", "SM1Size\t15",
                                     "SM1Distance\t40", "SM1FarPlane\t100"});
    engine.settingManager.set("DayLength", "");
    LogCapture log;
    {
        ScopedWorkingDir inFolder(folder->path());
        game.lighting.init();
    }
    game.lighting.update();
    game.prince.setWorldMatrix(Matrix());
    EXPECT_EQ(log.count("... DayLength is not above 0: the light stands still overhead, in the "
                        "full light of day"),
              1);
    const Lighting& lighting = game.lighting;
    EXPECT_NEAR(lighting.sunDirection[1], 1.0f, 1e-3f) << "overhead";
    float ambient[4];
    float diffuse[4];
    lighting.lightColours(ambient, diffuse);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(ambient[c], 0.3f);
        EXPECT_FLOAT_EQ(diffuse[c], 0.7f);
    }
    EXPECT_EQ(Skybox::dayWeight(lighting.dayTime, lighting.dayLength, lighting.dayPhase,
                                lighting.dawnLength),
              1.0f)
        << "the day dome";
    drawFrame(false);
    EXPECT_GT(brightnessAt(litSpot()), 100.0f) << "the ground in the light of noon";
}

// Only the shadow map's first level is rendered: the mip-mapping key must
// not make the lookups read the others.
TEST_F(ShadowMapTest, MipMappingLeavesTheShadowMapAtItsOneLevel) {
    startMorning("512");
    const bool mipmapped = game.lighting.shadowTexture->mipmapped;
    for (const int mode : {1, 2}) {
        EXPECT_EQ(InputProcessor::minificationFilter(mode, 0, mipmapped), GL_LINEAR);
    }
}

TEST_F(ShadowMapTest, TheShadersDayParametersReadTheLightingsClock) {
    startMorning("512");
    game.lighting.dayTime = 42.5f;
    game.lighting.dayPhase = 1.0f;
    EXPECT_EQ(engine.shaderManager.getDayTime(), 42.5f);
    EXPECT_EQ(engine.shaderManager.getDayPhase(), 1.0f);
}
