// The sky drawn by the game's Skybox from domes written by the content
// generator's dome builder, with plain colours for its textures.

#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // blending and buffer state
#include <GL/glu.h>   // gluLookAt

#include <string>  // names
#include <vector>  // pixels

#include "Bitmap.h"                // the test textures
#include "BmpWriter.h"             // the glare images
#include "GlTestContext.h"         // the shared window
#include "PngWriter.h"             // the test textures' files
#include "SkyGenerator.h"          // the dome
#include "TempDataDir.h"           // the data folder of the sky
#include "engine/Engine.h"         // renderer and managers
#include "fbx/FbxRecordWriter.h"   // the domes' two encodings
#include "fbx/FbxSceneWriter.h"    // the domes' scenes
#include "game/Game.h"             // the sky and the lighting's clock

namespace {

const float kDayLength = 300.0f;
const float kDawnLength = 40.0f;
const Color kDay = {40 / 255.0f, 110 / 255.0f, 230 / 255.0f, 1.0f};
const Color kNight = {10 / 255.0f, 15 / 255.0f, 60 / 255.0f, 1.0f};
const Color kSun = {1.0f, 0.0f, 0.0f, 1.0f};
const Color kMoon = {0.0f, 1.0f, 0.0f, 1.0f};

Bitmap solid(const Color& color, int channels) {
    Bitmap picture(4, 4, channels);
    picture.fill(color);
    return picture;
}

std::string domeFile(const std::string& texture, int version) {
    FbxSceneWriter scene;
    scene.addMesh(SkyGenerator::dome(texture));
    const platform::FbxDocument document = scene.toDocument(version);
    return version >= 7000 ? FbxRecordWriter::toBinary(document, true)
                           : FbxRecordWriter::toAscii(document);
}

// The mean colour of the window's middle quarter, 0 to 255 per channel.
std::vector<float> meanOfMiddle() {
    const int size = GlTestContext::kWidth / 2;
    const std::vector<uint8_t> rgba =
        GlTestContext::readPixels(size / 2, size / 2, size, size);
    std::vector<float> mean(3, 0.0f);
    for (size_t k = 0; k < rgba.size(); k += 4) {
        for (int c = 0; c < 3; ++c) {
            mean[c] += rgba[k + c];
        }
    }
    for (float& channel : mean) {
        channel /= static_cast<float>(size * size);
    }
    return mean;
}

class SkyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempDataDir();
        folder->writeFile("data/models/skydome_day.fbx", domeFile("skytest_day.png", 7400));
        folder->writeFile("data/models/skydome_night.fbx", domeFile("skytest_night.png", 6100));
        folder->writeFile("data/textures/skytest_day.png", PngWriter::encode(solid(kDay, 3)));
        folder->writeFile("data/textures/skytest_night.png", PngWriter::encode(solid(kNight, 3)));
        folder->writeFile("data/textures/skybox/sun.png", PngWriter::encode(solid(kSun, 4)));
        folder->writeFile("data/textures/skybox/moon.png", PngWriter::encode(solid(kMoon, 4)));
        folder->writeFile("data/textures/shine_s2.bmp", BmpWriter::encode(solid(kSun, 3)));
        folder->writeFile("data/textures/shine.bmp", BmpWriter::encode(solid(kSun, 3)));
        ScopedWorkingDir inFolder(folder->path());
        game.skybox.init();
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override {
        Texture::lastBoundId = 0;
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        game.lighting.dayLength = kDayLength;
        game.lighting.dawnLength = kDawnLength;
    }
    void TearDown() override { glEnable(GL_BLEND); }

    // The sky at a time of the clock, seen from the origin along direction,
    // or mirrored in the water as the reflection pass sees it.
    static void drawSky(float dayTime, float dayPhase, const Vector3& direction,
                        bool mirrored = false) {
        game.lighting.dayTime = dayTime;
        game.lighting.dayPhase = dayPhase;
        engine.renderer.beginFrame();
        game.camera.setPerspective(45.0f, 1.0f, 0.1f, 1000.0f);
        gluLookAt(0, 0, 0, direction.x, direction.y, direction.z, 0, 1, 0);
        if (mirrored) {
            glScalef(1.0f, -1.0f, 1.0f);
        }
        game.skybox.render();
    }

    static TempDataDir* folder;
};

TempDataDir* SkyTest::folder = nullptr;

}  // namespace

TEST_F(SkyTest, TheSkyShowsTheDayDomeByDayTheNightDomeByNightAndFadesAtTheEnd) {
    // Up and across the sun's path, where neither the sun nor the moon is
    // at these times.
    const Vector3 across(0.707f, 0.5f, 0.707f);
    const struct {
        const char* name;
        float time;
        float phase;
        bool blending;
        float dayWeight;
    } cases[] = {
        {"mid-day", 150.0f, 0.0f, true, 1.0f},
        {"mid-night", 150.0f, 1.0f, true, 0.0f},
        {"end of the day", kDayLength - kDawnLength / 4, 0.0f, true, 0.25f},
        {"end of the night", kDayLength - kDawnLength / 4, 1.0f, true, 0.75f},
        {"mid-day without blending", 150.0f, 0.0f, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.blending) {
            glDisable(GL_BLEND);
        }
        drawSky(c.time, c.phase, across);
        glEnable(GL_BLEND);
        const std::vector<float> mean = meanOfMiddle();
        const float day[3] = {kDay.r, kDay.g, kDay.b};
        const float night[3] = {kNight.r, kNight.g, kNight.b};
        for (int k = 0; k < 3; ++k) {
            const float expected = 255.0f * (c.dayWeight * day[k] + (1.0f - c.dayWeight) * night[k]);
            EXPECT_NEAR(mean[k], expected, 3.0f) << "channel " << k;
        }
    }
}

TEST_F(SkyTest, TheSunByDayAndTheMoonByNightStandWhereTheLightComesFrom) {
    const struct {
        float time;
        float phase;
        Color body;
    } cases[] = {
        {0.1f * kDayLength, 0.0f, kSun},
        {0.35f * kDayLength, 0.0f, kSun},
        {0.1f * kDayLength, 1.0f, kMoon},
        {0.35f * kDayLength, 1.0f, kMoon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " in phase " << c.phase);
        drawSky(c.time, c.phase, Lighting::sunDirectionAt(c.time, kDayLength));
        const std::vector<uint8_t> middle = GlTestContext::readPixels(
            GlTestContext::kWidth / 2, GlTestContext::kHeight / 2, 1, 1);
        EXPECT_EQ(middle[0], toByte(c.body.r));
        EXPECT_EQ(middle[1], toByte(c.body.g));
        EXPECT_EQ(middle[2], toByte(c.body.b));
    }
}

TEST_F(SkyTest, TheWaterSeesTheSkyMirrored) {
    // Looking down at the water, the reflection shows the sky above.
    drawSky(150.0f, 0.0f, Vector3(0.707f, -0.5f, 0.707f), true);
    const std::vector<float> mean = meanOfMiddle();
    EXPECT_NEAR(mean[0], 255.0f * kDay.r, 3.0f);
    EXPECT_NEAR(mean[1], 255.0f * kDay.g, 3.0f);
    EXPECT_NEAR(mean[2], 255.0f * kDay.b, 3.0f);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << "culling as the frame had it";
}
