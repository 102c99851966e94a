// The shadow map as the frame uses it: rendered from the sun around the
// ball, then looked up by the shipped model shader through unit 1.

#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // frame buffers and state queries

#include <algorithm>  // std::min, std::minmax_element
#include <cmath>      // std::fabs
#include <functional> // the casters of a shadow stage
#include <string>     // settings lines
#include <vector>     // brightness along a line

#include "BankGround.h"              // the ground's textures
#include "LogCapture.h"              // the frame buffer's log line
#include "ShadowStage.h"             // the frame's shadow and lit stages, brightness
#include "ShippedData.h"             // the shipped shaders and settings
#include "TempDataDir.h"             // a data folder with the scene
#include "TestImages.h"              // the ground's texture
#include "TestModels.h"              // boxes and their places
#include "engine/BinaryModelFile.h"  // the boxes' files
#include "engine/Engine.h"           // settings, renderer, managers
#include "engine/Model.h"            // the boxes with their texture
#include "game/Game.h"               // the lighting, the camera and the ball

namespace {

const char kShader[] = "shadowtest_model.shader";
const char kTerrainShader[] = "shadowtest_terrain.shader";
const float kGroundTop = 0.1f;
const Vector3 kCaster(0.0f, 3.0f, 0.0f);
const float kDayLength = 100.0f;
const float kMorning = 30.0f;
// Two spots of the lit ground differ by the sun's highlight alone.
const float kHighlightSpread = 0.08f;
const float kPlateHalf = 2.0f;
const float kPlateHalfHeight = 0.01f;
const float kPlateHeight = 8.0f;

// Where the sun casts a point onto the ground.
Vector3 castOnGround(const Vector3& point) {
    const Vector3 sun = Lighting::sunDirectionAt(kMorning, kDayLength);
    return point - sun * ((point.y - kGroundTop) / sun.y);
}

// The level direction across the sun's, and how far along it over the
// ground the shadow map around the ball at the origin reaches: the map's
// half size over the larger share of the direction on the light's two
// axes, as gluLookAt makes them.
Vector3 acrossTheSun() {
    const Vector3 sun = Lighting::sunDirectionAt(kMorning, kDayLength);
    Vector3 across(-sun.z, 0.0f, sun.x);
    across.normalize();
    return across;
}
float reachAcrossTheSun(float halfSize) {
    const Vector3 sun = Lighting::sunDirectionAt(kMorning, kDayLength);
    Vector3 first = (sun * -1.0f).cross(Lighting::lightUp(sun, Vector3(0, 0, 0)));
    first.normalize();
    Vector3 second = first.cross(sun * -1.0f);
    second.normalize();
    const Vector3 across = acrossTheSun();
    return halfSize / std::max(std::fabs(across.dot(first)), std::fabs(across.dot(second)));
}

// The brightness of the points from start to end, count of them evenly
// spaced.
std::vector<float> brightnessAlong(const Vector3& start, const Vector3& end, int count) {
    std::vector<float> values;
    for (int k = 0; k < count; ++k) {
        values.push_back(brightnessAt(start + (end - start) * (k / (count - 1.0f))));
    }
    return values;
}

// A flat ground slab and a box floating above it, both drawn with the
// shipped model shader: the box's shadow falls on the slab. The slabs are
// also drawn with the shipped terrain shader, which looks the shadow map up
// in its own copy of the lookup.
class ShadowMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempDataDir();
        ScopedWorkingDir inFolder(folder->path());
        folder->writeFile("data/shaders/" + std::string(kShader),
                          readShipped("shaders/model.shader"));
        folder->writeFile("data/shaders/" + std::string(kTerrainShader),
                          readShipped("shaders/terrain.shader"));
        folder->writeFile("data/textures/shadowtest_grey.ppm", solidPpmImage(2, 2, 180, 180, 180));
        for (const char* texture : {"grass.png", "rock.png", "sand.png"}) {
            folder->writeFile(std::string("data/textures/") + texture,
                              BankGround::solidPng(0.7f, 0.7f, 0.7f));
        }
        ground = loadBox("shadowtest_ground.qtz", 12.0f, kGroundTop, 12.0f);
        caster = loadBox("shadowtest_caster.qtz", 0.5f, 0.5f, 0.5f);
        wideGround = loadBox("shadowtest_wide_ground.qtz", 40.0f, kGroundTop, 40.0f);
        slabs = {{kShader, ground, wideGround},
                 {kTerrainShader,
                  loadBox("shadowtest_terrain_ground.qtz", 12.0f, kGroundTop, 12.0f, kTerrainShader),
                  loadBox("shadowtest_wide_terrain_ground.qtz", 40.0f, kGroundTop, 40.0f,
                          kTerrainShader)}};
        plate = loadBox("shadowtest_plate.qtz", kPlateHalf, kPlateHalfHeight, kPlateHalf);
        roof = loadBox("shadowtest_roof.qtz", 40.0f, kPlateHalfHeight, 40.0f);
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

    static Model* loadBox(const std::string& name, float halfX, float halfY, float halfZ,
                          const char* shader = kShader) {
        Model box;
        box.buffers.push_back(boxPart(halfX, halfY, halfZ));
        box.buffers[0].textureName = "shadowtest_grey.ppm";
        folder->writeFile("data/models/" + name, BinaryModelFile::encode(box));
        Model* model = engine.modelManager.getModel(name);
        model->shaderName = shader;
        return model;
    }

    // Settings of a clear morning (the shadow map's resolution and half
    // size), the lighting initialised with them and the ball at the origin,
    // below the floating box.
    static void startMorning(const std::string& resolution, const std::string& size = "15") {
        engine.settingManager.loadLines({"DayLength\t100", "DawnLength\t0", "SM1Resolution\t" + resolution,
                                         "SM1Size\t" + size, "SM1Distance\t40", "SM1FarPlane\t100"});
        ScopedWorkingDir inFolder(folder->path());
        startLightingAt(kMorning, kDayLength);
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

    // The shadow stage with the casters only, then the lit stage with the
    // ground only, seen from height units straight above target: the casters
    // stand in no one's way.
    static void drawShadeOnGround(const std::function<void()>& queueCasters, Model* groundModel,
                                  const Vector3& target, float height) {
        ScopedWorkingDir inFolder(folder->path());
        drawShadowStage(queueCasters);
        engine.renderer.beginFrame();
        game.camera.setPerspective(45.0f, 1.0f, 0.1f, 100.0f);
        game.camera.lookAt(target, Vector3(0.0f, height, 0.0f), Vector3(0, 0, -1));
        drawLitStage([groundModel] { engine.renderer.addInstance(groundModel, Matrix(), 30.0f); });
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
    static Model* wideGround;  // reaches beyond the shadow map
    static Model* plate;
    static Model* roof;  // shades all of the wide ground
    // The ground and the wide ground, drawn by each shader that looks up
    // the shadow map.
    struct Slabs {
        const char* shader;
        Model* ground;
        Model* wideGround;
    };
    static std::vector<Slabs> slabs;
};

TempDataDir* ShadowMapTest::folder = nullptr;
Model* ShadowMapTest::ground = nullptr;
Model* ShadowMapTest::caster = nullptr;
Model* ShadowMapTest::wideGround = nullptr;
Model* ShadowMapTest::plate = nullptr;
Model* ShadowMapTest::roof = nullptr;
std::vector<ShadowMapTest::Slabs> ShadowMapTest::slabs;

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

// A plate turned against the light's texels: the edge of its shadow runs
// across the texels of the map, which a lookup of the nearest few drew as
// steps, brighter and darker in turn along the edge.
TEST_F(ShadowMapTest, TheEdgeOfAShadowRunsStraightAcrossTheMapsTexels) {
    // Texels of about a quarter unit, a dozen window pixels each in this view.
    startMorning("512", "60");
    Matrix turn;
    turn.setRotationY(20.0f);
    const Matrix placement = placedAt(Vector3(0.0f, kPlateHeight, 0.0f)).multiply(turn);
    const auto corner = [&placement](float x, float z) {
        return castOnGround(placement.transformPoint(Vector3(x, 0.0f, z)));
    };
    const Vector3 edgeStart = corner(-kPlateHalf, kPlateHalf);
    const Vector3 edgeEnd = corner(kPlateHalf, kPlateHalf);
    const Vector3 middle = (edgeStart + edgeEnd) * 0.5f;
    Vector3 inward = castOnGround(Vector3(0.0f, kPlateHeight, 0.0f)) - middle;
    inward.normalize();
    for (const Slabs& slab : slabs) {
        SCOPED_TRACE(slab.shader);
        drawShadeOnGround([&placement] { engine.renderer.addInstance(plate, placement, 27.0f); },
                          slab.ground, middle, 6.0f);
        const float lit = brightnessAt(middle - inward * 1.0f);
        const float dark = brightnessAt(middle + inward * 1.0f);
        ASSERT_GT(lit - dark, 40.0f) << "the plate shadows the ground";
        const std::vector<float> edge = brightnessAlong(
            edgeStart + (edgeEnd - edgeStart) * 0.3f, edgeStart + (edgeEnd - edgeStart) * 0.7f, 60);
        const auto [least, most] = std::minmax_element(edge.begin(), edge.end());
        EXPECT_LT((*most - *least) / (lit - dark), 0.5f) << "along the edge from " << *least << " to "
                                                         << *most << ", lit " << lit << ", dark " << dark;
    }
}

// Under a roof wider than the map's reach the ground is shaded as far as
// the map reaches and lit beyond: the shade fades out towards the end of
// the reach instead of ending in a line.
TEST_F(ShadowMapTest, TheShadeFadesOutTowardsTheEndOfTheMapsReach) {
    startMorning("512");
    const Vector3 across = acrossTheSun();
    const float reach = reachAcrossTheSun(15.0f);
    const Vector3 end = across * reach + Vector3(0.0f, kGroundTop, 0.0f);
    for (const Slabs& slab : slabs) {
        SCOPED_TRACE(slab.shader);
        drawShadeOnGround(
            [] { engine.renderer.addInstance(roof, placedAt(Vector3(0.0f, kPlateHeight, 0.0f)), 27.0f); },
            slab.wideGround, end, 1.3f * reach);
        // Samples a fortieth of the reach apart from half of it to beyond its end.
        const std::vector<float> line =
            brightnessAlong(end - across * (0.5f * reach), end + across * (0.4f * reach), 37);
        const float dark = line.front();
        const float lit = line.back();
        ASSERT_GT(lit - dark, 40.0f) << "the roof shades the ground near the ball";
        EXPECT_NEAR(line[8], dark, 0.1f * (lit - dark)) << "shaded at 0.7 of the reach";
        float largestStep = 0.0f;
        for (size_t k = 1; k < line.size(); ++k) {
            largestStep = std::max(largestStep, std::fabs(line[k] - line[k - 1]));
        }
        EXPECT_LT(largestStep / (lit - dark), 0.3f) << "the largest step";
    }
}

// With the map fitted to the view, it covers the ground well ahead of the
// eye, where the map around the ball did not reach.
TEST_F(ShadowMapTest, AMapFittedToTheViewShadowsTheGroundFarAheadOfTheEye) {
    startMorning("512");
    const Vector3 across = acrossTheSun();
    const Vector3 eye = across * -1.0f + Vector3(0.0f, 3.0f, 0.0f);
    const Vector3 spot = across * (reachAcrossTheSun(15.0f) + 1.5f) + Vector3(0.0f, kGroundTop, 0.0f);
    const Vector3 sun = Lighting::sunDirectionAt(kMorning, kDayLength);
    const Vector3 above = spot + sun * ((kPlateHeight - kGroundTop) / sun.y);
    const auto queueCaster = [&above] { engine.renderer.addInstance(caster, placedAt(above), 27.0f); };
    drawShadeOnGround(queueCaster, wideGround, spot, 10.0f);
    const float aroundTheBall = brightnessAt(spot);
    const float lit = brightnessAt(spot + across * 2.0f);

    Frustum seen;
    seen.setPerspective(45.0f, 1.0f, 0.1f, 100.0f);
    seen.setCamera(eye, spot, Vector3(0, 1, 0));
    game.lighting.fitShadowToView(seen);
    drawShadeOnGround(queueCaster, wideGround, spot, 10.0f);
    EXPECT_GT(lit, 80.0f);
    EXPECT_NEAR(aroundTheBall, lit, kHighlightSpread * lit) << "beyond the map around the ball";
    EXPECT_LT(brightnessAt(spot), 0.6f * lit) << "in the map ahead of the eye";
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
