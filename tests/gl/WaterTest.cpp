// The water's two render targets and its surface in the pixels of the shared
// 256 x 256 window: a small scene of coloured boxes above and below the
// water, drawn through the frame's own water stages.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // frame buffer and texture queries

#include <algorithm>  // std::min, std::max
#include <cstdint>    // pixel bytes
#include <string>     // names
#include <utility>    // models with their places
#include <vector>     // pixels

#include "Bitmap.h"          // the wave map
#include "BlankSky.h"        // a sky behind the mirrored scene that shows nothing
#include "GlTestContext.h"   // the shared window
#include "JpegWriter.h"      // the wave map's file
#include "LogCapture.h"      // the frame buffer errors
#include "ShippedData.h"     // the shipped shaders
#include "TempDataDir.h"     // a data folder with models, textures and shaders
#include "TestImages.h"      // solid textures
#include "TestModels.h"      // boxes and their places
#include "engine/BinaryModelFile.h"  // the boxes' files
#include "engine/Engine.h"   // renderer, settings, resource managers
#include "engine/Model.h"    // the boxes' flags
#include "game/Game.h"       // the camera and the water

namespace {

const int kSize = GlTestContext::kWidth;
// The side of both render targets for the configured window of kSize.
const int kTarget = Water::targetSide(kSize);
const int kWaterHeight = 2;
const float kWater = static_cast<float>(kWaterHeight);

// The surface shows only one of the two targets, looked up where the
// surface lies on the screen, so that a pixel tells what that target holds.
std::string lookupShader(const char* target) {
    return std::string(
               "[PARAMETER]\n"
               "reflectionMap\ttex0\tvalue\tReflectionMap\n"
               "refractionMap\ttex1\tvalue\tRefractionMap\n"
               "waveMap\ttex2\tvalue\twaves.jpg\n"
               "waveTime\tfloat\tvalue\t0\n"
               "[VERTEX]\n"
               "varying vec4 screenCoord;\n"
               "void main()\n"
               "{\n"
               "    screenCoord = gl_TextureMatrix[0] * gl_Vertex;\n"
               "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
               "}\n"
               "[FRAGMENT]\n"
               "uniform sampler2D reflectionMap;\n"
               "uniform sampler2D refractionMap;\n"
               "varying vec4 screenCoord;\n"
               "void main()\n"
               "{\n"
               "    gl_FragColor = texture2D(") +
           target + ", screenCoord.xy / screenCoord.w);\n}\n";
}

struct Rgb {
    int red;
    int green;
    int blue;
};

// The boxes are lit by the shipped model shader, at least at its ambient share.
bool isRed(const Rgb& c) {
    return c.red > 60 && c.red > 2 * c.green && c.red > 2 * c.blue;
}
bool isGreen(const Rgb& c) {
    return c.green > 60 && c.green > 2 * c.red && c.green > 2 * c.blue;
}
bool isBlue(const Rgb& c) {
    return c.blue > 60 && c.blue > 2 * c.red && c.blue > 2 * c.green;
}
bool isYellow(const Rgb& c) {
    return c.red > 60 && c.green > 60 && c.red > 2 * c.blue && c.green > 2 * c.blue;
}

// RGB pixels, bottom row first, of a texture or of the window.
class Picture {
public:
    Picture(int w, int h, std::vector<uint8_t> bytes, int channels)
        : width(w), height(h), pixels(std::move(bytes)), stride(channels) {}

    static Picture ofTexture(const Texture& texture) {
        // The software GL may still be drawing into the target: reading it
        // back does not always wait for that.
        glFinish();
        GLint w = 0;
        GLint h = 0;
        glBindTexture(GL_TEXTURE_2D, texture.id);
        Texture::lastBoundId = texture.id;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        std::vector<uint8_t> bytes(static_cast<size_t>(w * h * 3));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
        return Picture(w, h, bytes, 3);
    }
    static Picture ofWindow() {
        return Picture(kSize, kSize, GlTestContext::readPixels(0, 0, kSize, kSize), 4);
    }

    Rgb at(int x, int y) const {
        const uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * stride)];
        return {p[0], p[1], p[2]};
    }
    // Pixels for which the test holds.
    template <typename Test>
    int count(Test test) const {
        int hits = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                hits += test(at(x, y)) ? 1 : 0;
            }
        }
        return hits;
    }

    // The smallest rectangle holding every pixel for which the test holds:
    // left, bottom, right, top.
    template <typename Test>
    std::vector<int> bounds(Test test) const {
        std::vector<int> box = {width, height, -1, -1};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (test(at(x, y))) {
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                           std::max(box[3], y)};
                }
            }
        }
        return box;
    }

    int width;
    int height;

private:
    std::vector<uint8_t> pixels;
    int stride;
};

struct Pixel {
    int x;
    int y;
};

// Window pixel (from the lower left) of a world point in the camera's last
// view and projection, for a viewport of width x height.
Pixel onScreen(const Vector3& p, int width = kSize, int height = kSize) {
    const Matrix clip = game.camera.projection.multiply(game.camera.modelview);
    const float* m = clip.m;
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return {static_cast<int>((x / w + 1.0f) * 0.5f * width),
            static_cast<int>((y / w + 1.0f) * 0.5f * height)};
}

// A red box standing above the water, a green one lying wholly below it and
// a tile of two faces lying exactly at the water height, seen from above the
// water looking along -z and a little down, the way the game's camera looks.
class WaterTest : public ::testing::Test {
protected:
    // The surface spans x 0..800 and z -800..0: the scene lies well inside.
    static constexpr float kMiddleX = 20.0f;
    static constexpr float kBoxZ = -25.0f;
    static const Vector3 kRedCentre;
    static const Vector3 kGreenCentre;
    static const Vector3 kTileCentre;

    WaterTest() : inDir(dir.path()) {
        // The shader manager keeps every shader under its name for the whole
        // program: the shipped ones get names of their own here.
        dir.writeFile("data/shaders/water_test_model.shader", readShipped("shaders/model.shader"));
        dir.writeFile("data/shaders/water_test_water.shader", readShipped("shaders/water.shader"));
        dir.writeFile("data/shaders/water_test_reflection.shader", lookupShader("reflectionMap"));
        dir.writeFile("data/shaders/water_test_refraction.shader", lookupShader("refractionMap"));
        // Flat waves: the surface looks up exactly where it lies.
        Bitmap flat(8, 8, 3);
        flat.fill({0.5f, 0.5f, 1.0f, 1.0f});
        dir.writeFile("data/textures/waves.jpg", JpegWriter::encode(flat, 95));
        dir.writeFile("data/textures/water_test_red.ppm", solidPpmImage(2, 2, 255, 0, 0));
        dir.writeFile("data/textures/water_test_green.ppm", solidPpmImage(2, 2, 0, 255, 0));
        dir.writeFile("data/textures/water_test_yellow.ppm", solidPpmImage(2, 2, 255, 255, 0));
        dir.writeFile("data/textures/water_test_blue.ppm", solidPpmImage(2, 2, 0, 0, 255));
        red = box("water_test_red.qtz", boxPart(1.5f, 1.5f, 0.5f), "water_test_red.ppm");
        green = box("water_test_green.qtz", boxPart(1.0f, 0.8f, 1.0f), "water_test_green.ppm");
        yellow = box("water_test_yellow.qtz", tile(), "water_test_yellow.ppm");
        blue = box("water_test_blue.qtz", tile(), "water_test_blue.ppm");

        engine.settingManager.loadLines({"water_height\t" + std::to_string(kWaterHeight),
                                         "water_shader\twater_test_reflection.shader"});
        engine.renderer.setRenderMode(1);
        engine.renderer.disableDisplayLists();
        game.stateManager.mode = GameMode::Game;
        game.camera.init();
        game.camera.target = Vector3(kMiddleX, kWater, -20);
        game.camera.distance = 20.0f;
        game.camera.pitch = -12.0f;
        game.camera.updateRotation();
    }

    ~WaterTest() override {
        engine.renderer.clearQueue();
        engine.renderer.setRenderMode(0);
        engine.settingManager.loadLines(
            {"window_width\t" + std::to_string(kSize), "window_height\t" + std::to_string(kSize)});
        game.water = Water();
        game.camera = Camera();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glViewport(0, 0, kSize, kSize);
        glLoadIdentity();
    }

    Model* box(const std::string& name, GeometryBuffer part, const std::string& texture) {
        part.textureName = texture;
        Model written;
        written.buffers.push_back(std::move(part));
        dir.writeFile("data/models/" + name, BinaryModelFile::encode(written));
        Model* model = engine.modelManager.getModel(name);
        model->shaderName = "water_test_model.shader";
        // Drawn in the refraction pass too, where the clip plane alone must
        // keep it out while it stands above the water.
        model->underwater = true;
        return model;
    }

    // A flat square of 2 x 2 units facing up, around the origin.
    static GeometryBuffer tile() {
        GeometryBuffer part;
        part.vertexCount = 4;
        part.triangleCount = 2;
        part.vertices = {-1, 0, 1, 1, 0, 1, 1, 0, -1, -1, 0, -1};
        part.normals = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
        part.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
        part.indices = {0, 1, 2, 0, 2, 3};
        return part;
    }

    // The collection stage: the scene's queue and the camera's view.
    void collect() {
        glLoadIdentity();
        game.camera.apply();
        game.camera.applyPerspective();
        engine.renderer.clearQueue();
        engine.renderer.addInstance(red, placedAt(kRedCentre), 25.0f);
        engine.renderer.addInstance(green, placedAt(kGreenCentre), 25.0f);
        // The tile's face up is yellow, seen from above; its face down is
        // blue, seen only by the mirrored view.
        engine.renderer.addInstance(yellow, placedAt(kTileCentre), 15.0f);
        Matrix upsideDown;
        upsideDown.setRotationX(180.0f);
        upsideDown.setTranslation(kTileCentre.x, kTileCentre.y, kTileCentre.z);
        engine.renderer.addInstance(blue, upsideDown, 15.0f);
    }

    // How many instances of the model the reflection (or else the
    // refraction) of water over wet queues; the whole queue comes back after.
    size_t queuedInPass(Model* model, const Water::WetGround& wet, bool reflection) {
        game.water.wetGround = {wet};
        collect();
        reflection ? game.water.beginReflection() : game.water.beginRefraction();
        const size_t during = engine.renderer.modelQueue[model].instances.size();
        reflection ? game.water.endReflection() : game.water.endRefraction();
        EXPECT_EQ(engine.renderer.modelQueue[model].instances.size(), 1u) << "the whole queue again";
        return during;
    }

    // The frame's two water stages over the collected queue.
    static void waterStages() {
        game.renderReflectionStage();
        game.renderRefractionStage();
    }

    // The final stage with the surface alone, so that every pixel below the
    // horizon shows the water.
    static void surfaceOnly() {
        beginFinalStage();
        game.water.render();
        glPopMatrix();
    }

    // The final stage's frame begun with the camera's view pushed; the
    // caller pops it.
    static void beginFinalStage() {
        engine.renderer.beginFrame();
        glLoadIdentity();
        game.camera.setViewport();
        game.camera.applyPerspective();
        glPushMatrix();
        game.camera.apply();
    }

    void frame() {
        collect();
        waterStages();
        surfaceOnly();
    }

    // The water stages and the surface alone over the models placed, with
    // the camera looking at target from distance at pitch.
    static Picture surfaceOver(const Vector3& target, float pitch, float distance,
                               const std::vector<std::pair<Model*, Vector3>>& placed) {
        game.camera.target = target;
        game.camera.pitch = pitch;
        game.camera.distance = distance;
        game.camera.updateRotation();
        glLoadIdentity();
        game.camera.apply();
        game.camera.applyPerspective();
        engine.renderer.clearQueue();
        for (const auto& [model, place] : placed) {
            engine.renderer.addInstance(model, placedAt(place), distance);
        }
        waterStages();
        surfaceOnly();
        return Picture::ofWindow();
    }

    TempDataDir dir;
    ScopedWorkingDir inDir;
    BlankSky blankSky;
    Model* red = nullptr;
    Model* green = nullptr;
    Model* yellow = nullptr;
    Model* blue = nullptr;
};

const Vector3 WaterTest::kRedCentre(kMiddleX, kWater + 2.0f, kBoxZ);
const Vector3 WaterTest::kGreenCentre(kMiddleX + 4.0f, kWater - 1.2f, kBoxZ);
const Vector3 WaterTest::kTileCentre(kMiddleX - 4.0f, kWater, -15.0f);

// The reflection of a point: mirrored about the water height.
Vector3 mirrored(const Vector3& p) {
    return Vector3(p.x, 2.0f * kWater - p.y, p.z);
}

}  // namespace

TEST_F(WaterTest, BothTargetsAreCompleteAtHalfTheConfiguredSizeAndTheWindowIsBoundAfterInit) {
    LogCapture log;
    game.water.init();
    EXPECT_EQ(log.count("... Framebuffer error"), 0);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(bound, 0) << "frames that draw no water pass draw into the window";
    for (const unsigned int framebuffer :
         {game.water.reflectionFramebuffer, game.water.refractionFramebuffer}) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        EXPECT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT),
                  static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT));
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    for (const Texture* texture : {game.water.reflectionTexture, game.water.refractionTexture}) {
        const Picture target = Picture::ofTexture(*texture);
        EXPECT_EQ(target.width, kTarget);
        EXPECT_EQ(target.height, kTarget);
        EXPECT_FALSE(texture->mipmapped);
    }
    EXPECT_EQ(game.water.reflectionTexture, engine.textureManager.getTexture("ReflectionMap"));
    EXPECT_EQ(game.water.refractionTexture, engine.textureManager.getTexture("RefractionMap"));
    // The refraction's depths, for the shader to tell how deep the water is.
    ASSERT_EQ(game.water.refractionDepthTexture, engine.textureManager.getTexture("RefractionDepth"));
    glBindTexture(GL_TEXTURE_2D, game.water.refractionDepthTexture->id);
    Texture::lastBoundId = game.water.refractionDepthTexture->id;
    GLint width = 0;
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(width, kTarget);
    EXPECT_EQ(format, GL_DEPTH_COMPONENT24);
}

TEST_F(WaterTest, WithoutThePassesTheTargetsShowASkyAndDeepWaterInTheLightOfTheMoment) {
    // The same colour everywhere, so that the lake looks right from any view
    // while the passes do not run: a light sky above, dark water below.
    const auto plain = [](const Picture& picture) {
        const Rgb first = picture.at(0, 0);
        const int same = picture.count([&first](const Rgb& c) {
            return c.red == first.red && c.green == first.green && c.blue == first.blue;
        });
        EXPECT_EQ(same, picture.width * picture.height);
        return first;
    };
    game.water.init();
    const Rgb sky = plain(Picture::ofTexture(*game.water.reflectionTexture));
    const Rgb deep = plain(Picture::ofTexture(*game.water.refractionTexture));
    EXPECT_GT(sky.blue, 150);
    EXPECT_GT(sky.blue, sky.red);
    EXPECT_LT(deep.red + deep.green + deep.blue, 200);

    // The passes draw the world into the targets; a frame without them
    // brings the plain images back, as the last ones no longer fit the view.
    frame();
    const Pixel mirror = onScreen(mirrored(kRedCentre));
    ASSERT_TRUE(isRed(Picture::ofWindow().at(mirror.x, mirror.y)));
    game.water.showPlainImages();
    surfaceOnly();
    const Rgb shown = Picture::ofWindow().at(mirror.x, mirror.y);
    EXPECT_NEAR(shown.blue, sky.blue, 2);
    EXPECT_NEAR(shown.red, sky.red, 2);
    EXPECT_EQ(plain(Picture::ofTexture(*game.water.reflectionTexture)).blue, sky.blue);
    EXPECT_EQ(plain(Picture::ofTexture(*game.water.refractionTexture)).blue, deep.blue);

    // By night the plain sky and water are the night light's.
    engine.settingManager.loadLines({"NightFactorR\t0.25", "NightFactorG\t0.3", "NightFactorB\t0.5"});
    game.lighting.dayPhase = 1.0f;
    game.water.showPlainImages();
    game.lighting.dayPhase = 0.0f;
    const Rgb night = plain(Picture::ofTexture(*game.water.reflectionTexture));
    EXPECT_NEAR(night.blue, sky.blue / 2, 3);
    EXPECT_NEAR(night.red, sky.red / 4, 3);
}

TEST_F(WaterTest, TheReflectionHoldsWhatStandsAboveTheWaterMirroredAndNothingBelowIt) {
    game.water.init();
    frame();
    const Picture reflection = Picture::ofTexture(*game.water.reflectionTexture);
    const Pixel mirror = onScreen(mirrored(kRedCentre), kTarget, kTarget);
    EXPECT_TRUE(isRed(reflection.at(mirror.x, mirror.y)))
        << "the red box, upside down below itself";
    const Pixel unmirrored = onScreen(kRedCentre, kTarget, kTarget);
    EXPECT_FALSE(isRed(reflection.at(unmirrored.x, unmirrored.y)));
    EXPECT_EQ(reflection.count(isGreen), 0) << "the box below the water is clipped away";
    // Seen at a glance, the tile is a line a texel or two high.
    EXPECT_GT(reflection.count(isBlue), 0)
        << "what lies at the water height is kept, seen from below";
}

TEST_F(WaterTest, TheRefractionHoldsWhatLiesBelowTheWaterAndNothingAboveIt) {
    game.water.init();
    frame();
    const Picture refraction = Picture::ofTexture(*game.water.refractionTexture);
    const Pixel below = onScreen(kGreenCentre, kTarget, kTarget);
    EXPECT_TRUE(isGreen(refraction.at(below.x, below.y)));
    EXPECT_EQ(refraction.count(isRed), 0) << "the box above the water is clipped away";
    const Pixel tile = onScreen(kTileCentre, kTarget, kTarget);
    EXPECT_TRUE(isYellow(refraction.at(tile.x, tile.y)))
        << "what lies at the water height is kept, seen from above";
}

TEST_F(WaterTest, TheSurfaceBelowAnObjectShowsItsMirrorImage) {
    game.water.init();
    frame();
    const Pixel mirror = onScreen(mirrored(kRedCentre));
    EXPECT_TRUE(isRed(Picture::ofWindow().at(mirror.x, mirror.y)));

    engine.settingManager.loadLines({"water_shader\twater_test_refraction.shader"});
    game.water.init();
    frame();
    const Pixel below = onScreen(kGreenCentre);
    EXPECT_TRUE(isGreen(Picture::ofWindow().at(below.x, below.y))) << "seen through the surface";
}

TEST_F(WaterTest, WaterIsDrawnOnlyAboveGroundThatLiesBelowIt) {
    // Ground reaches below the water only around the green box and in
    // front of it, where the camera looks through the water at it.
    const std::vector<Water::WetGround> aroundGreen = {
        {kGreenCentre.x - 2.0f, kGreenCentre.z - 2.0f, kGreenCentre.x + 2.0f,
         kGreenCentre.z + 12.0f}};
    game.water.init();
    game.water.wetGround = aroundGreen;
    frame();
    const Pixel inTarget = onScreen(mirrored(kRedCentre), kTarget, kTarget);
    EXPECT_FALSE(
        isRed(Picture::ofTexture(*game.water.reflectionTexture).at(inTarget.x, inTarget.y)))
        << "no reflection is drawn where no water can be seen";
    const Pixel mirror = onScreen(mirrored(kRedCentre));
    const Rgb window = Picture::ofWindow().at(mirror.x, mirror.y);
    EXPECT_LT(window.red + window.green + window.blue, 30) << "no surface is drawn over dry ground";

    engine.settingManager.loadLines({"water_shader\twater_test_refraction.shader"});
    game.water.init();
    game.water.wetGround = aroundGreen;
    frame();
    const Pixel below = onScreen(kGreenCentre);
    EXPECT_TRUE(isGreen(Picture::ofWindow().at(below.x, below.y)));
}

TEST_F(WaterTest, TheReflectionDrawsOnlyWhatItsWaterCanMirror) {
    game.water.init();
    const auto redDuringReflection = [&](const Water::WetGround& wet) {
        return queuedInPass(red, wet, true);
    };
    // Water in front of the red box, where the camera sees its mirror image
    // but not the box itself, mirrors it.
    EXPECT_EQ(redDuringReflection({kMiddleX - 3.0f, kBoxZ + 5.0f, kMiddleX + 3.0f, kBoxZ + 13.0f}),
              1u);
    // A pond off to the side cannot.
    EXPECT_EQ(redDuringReflection({kMiddleX + 7.0f, kBoxZ - 2.0f, kMiddleX + 9.0f, kBoxZ + 2.0f}),
              0u);
}

// Each pass leaves out what its clip plane would take away whole; what lies
// exactly at the water height belongs to both sides, from above and below.
TEST_F(WaterTest, EachPassDrawsOnlyWhatLiesOnItsSideOfTheWater) {
    game.water.init();
    game.water.wetGround = {{0.0f, -Water::kExtent, Water::kExtent, 0.0f}};
    collect();
    const auto queued = [](Model* model) {
        return engine.renderer.modelQueue[model].instances.size();
    };
    struct Case {
        const char* name;
        Model* model;
        size_t reflected;
        size_t refracted;
    };
    const Case cases[] = {{"red, above the water", red, 1, 0},
                          {"green, below the water", green, 0, 1},
                          {"yellow, at the water height", yellow, 1, 1},
                          {"blue, upside down at the water height", blue, 1, 1}};
    game.water.beginReflection();
    for (const Case& c : cases) {
        EXPECT_EQ(queued(c.model), c.reflected) << c.name << " in the reflection";
    }
    game.water.endReflection();
    game.water.beginRefraction();
    for (const Case& c : cases) {
        EXPECT_EQ(queued(c.model), c.refracted) << c.name << " in the refraction";
    }
    game.water.endRefraction();
    for (const Case& c : cases) {
        EXPECT_EQ(queued(c.model), 1u) << c.name << ": the whole queue again";
    }
}

// The refraction, like the reflection, draws only what can be seen through
// the water's part of the screen.
TEST_F(WaterTest, TheRefractionDrawsOnlyWhatItsWaterCanShow) {
    game.water.init();
    const auto greenDuringRefraction = [&](const Water::WetGround& wet) {
        return queuedInPass(green, wet, false);
    };
    EXPECT_EQ(greenDuringRefraction({kGreenCentre.x - 2.0f, kGreenCentre.z - 2.0f,
                                     kGreenCentre.x + 2.0f, kGreenCentre.z + 2.0f}),
              1u);
    EXPECT_EQ(greenDuringRefraction({kMiddleX - 12.0f, kBoxZ - 2.0f, kMiddleX - 9.0f, kBoxZ + 2.0f}),
              0u)
        << "a pond off to the side";
}

TEST_F(WaterTest, AResizedWindowKeepsTheTargetsAndItsScreenStillMapsOntoThemWhole) {
    game.water.init();
    // The window became wide and low; the camera's viewport and aspect
    // ratio follow it, the targets keep their size.
    const int width = kSize / 2;
    const int height = kSize / 4;
    game.camera.resizeWindow(width, height);
    frame();
    EXPECT_EQ(Picture::ofTexture(*game.water.reflectionTexture).width, kTarget);
    EXPECT_EQ(Picture::ofTexture(*game.water.reflectionTexture).height, kTarget);
    const Picture window = Picture::ofWindow();
    const Pixel mirror = onScreen(mirrored(kRedCentre), width, height);
    EXPECT_TRUE(isRed(window.at(mirror.x, mirror.y)));
    // The whole target is drawn and looked up: the mirrored box takes the
    // same place in the window as in the target, scaled down.
    const std::vector<int> shown = window.bounds(isRed);
    const std::vector<int> rendered = Picture::ofTexture(*game.water.reflectionTexture).bounds(isRed);
    ASSERT_GE(rendered[2], rendered[0]);
    for (int side = 0; side < 4; ++side) {
        const float scale = static_cast<float>(side % 2 == 0 ? width : height) / kTarget;
        EXPECT_NEAR(shown[side], rendered[side] * scale, 2.0f) << "side " << side;
    }
}

TEST_F(WaterTest, TheShippedShaderLooksIntoTheWaterFromAboveAndMirrorsAtAGlance) {
    engine.settingManager.loadLines({"water_shader\twater_test_water.shader"});
    game.water.init();
    // A wide green floor below the water and a wide red wall behind it.
    Model* floor = box("water_test_floor.qtz", boxPart(40.0f, 0.5f, 40.0f), "water_test_green.ppm");
    Model* wall = box("water_test_wall.qtz", boxPart(60.0f, 20.0f, 1.0f), "water_test_red.ppm");
    const auto look = [&](float pitch, float distance) {
        return surfaceOver(Vector3(kMiddleX, kWater, -30), pitch, distance,
                           {{floor, Vector3(kMiddleX, kWater - 3.0f, -30)},
                            {wall, Vector3(kMiddleX, kWater + 19.0f, -90)}})
            .at(kSize / 2, kSize / 2);
    };
    const Rgb fromAbove = look(-80.0f, 10.0f);
    EXPECT_GT(fromAbove.green, fromAbove.red) << "the floor shows through";
    const Rgb atAGlance = look(-3.0f, 10.0f);
    EXPECT_GT(atAGlance.red, atAGlance.green) << "the wall is mirrored";
}

// What lies below the water fades into deep water with the water in between,
// as the plain images show it while the passes do not run: a floor just
// below the surface shows through, one far below hardly does.
TEST_F(WaterTest, TheShippedShaderFadesWhatLiesBelowIntoDeepWaterWithTheWaterInBetween) {
    engine.settingManager.loadLines({"water_shader\twater_test_water.shader"});
    game.water.init();
    Model* floor =
        box("water_test_small_floor.qtz", boxPart(10.0f, 0.5f, 10.0f), "water_test_green.ppm");
    const Vector3 shallow(kMiddleX - 10.0f, kWater - 1.0f, -30.0f);
    const Vector3 deep(kMiddleX + 10.0f, kWater - 12.5f, -30.0f);
    const Picture window =
        surfaceOver(Vector3(kMiddleX, kWater, -30), -85.0f, 40.0f, {{floor, shallow}, {floor, deep}});
    const auto above = [&window](const Vector3& floorCentre) {
        const Pixel pixel = onScreen(Vector3(floorCentre.x, kWater, floorCentre.z));
        return window.at(pixel.x, pixel.y);
    };
    const Rgb overShallow = above(shallow);
    const Rgb overDeep = above(deep);
    // The floor is green; deep water a dark blue-green, bluer than green.
    EXPECT_GT(overShallow.green, 4 * std::max(overShallow.red, overShallow.blue))
        << "the shallow floor shows through";
    EXPECT_GT(overDeep.blue, overDeep.green) << "the deep floor fades into deep water";
    EXPECT_GT(overDeep.blue, 2 * overDeep.red);
    EXPECT_LT(overDeep.blue, 80) << "deep water is dark";
}

// The final stage lays the surface's depth before the land, without its
// shader: what lies below the water is then not drawn at all, and the
// surface drawn after the land still shows on every pixel it covers, from
// above and at a glance, however the two draws round the depth.
TEST_F(WaterTest, TheSurfaceDepthLaidFirstHidesWhatLiesBelowAndLeavesTheSurfaceWhole) {
    engine.settingManager.loadLines({"water_shader\twater_test_water.shader"});
    game.water.init();
    // Well inside the surface, whose edge at x 0 would show a floor there
    // from the side.
    Model* floor =
        box("water_test_depth_floor.qtz", boxPart(10.0f, 0.5f, 10.0f), "water_test_green.ppm");
    const Vector3 target(kMiddleX, kWater, -30);
    const Vector3 below(kMiddleX, kWater - 1.0f, -30);
    for (const float pitch : {-80.0f, -30.0f, -3.0f}) {
        const Picture alone = surfaceOver(target, pitch, 20.0f, {});

        beginFinalStage();
        game.water.renderDepth();
        engine.renderer.clearQueue();
        engine.renderer.addInstance(floor, placedAt(below), 20.0f);
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_SAMPLES_PASSED, query);
        engine.renderer.renderModels(0);
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint floorSamples = 1;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &floorSamples);
        glDeleteQueries(1, &query);
        game.water.render();
        glPopMatrix();
        const Picture layered = Picture::ofWindow();

        EXPECT_EQ(floorSamples, 0u) << "pitch " << pitch << ": the floor below is drawn";
        int differing = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Rgb a = alone.at(x, y);
                const Rgb b = layered.at(x, y);
                differing += a.red != b.red || a.green != b.green || a.blue != b.blue ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << "pitch " << pitch << ": pixels where the surface is missing";
    }
}

TEST_F(WaterTest, AnIncompleteFramebufferIsLoggedOnceAndTheFrameGoesOn) {
    engine.settingManager.loadLines({"window_width\t0", "window_height\t0"});
    LogCapture log;
    game.water.init();
    game.camera.windowWidth = kSize;
    game.camera.windowHeight = kSize;
    for (int k = 0; k < 3; ++k) {
        frame();
        game.water.update();
    }
    EXPECT_EQ(log.count("... Framebuffer error: Reflection Map"), 1);
    EXPECT_EQ(log.count("... Framebuffer error: Refraction Map"), 1);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(bound, 0);
}
