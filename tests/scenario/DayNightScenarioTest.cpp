// Day and night in the shipped world: the sky the player sees at noon and
// at midnight, the key that resets the clock, and the save-point marker,
// which turns with every drawing of the ball.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/freeglut.h>  // special key codes

#include <cmath>   // angles and distances
#include <string>  // texture names
#include <vector>  // mean colours

#include "ScenarioGame.h"   // the driven game
#include "engine/Engine.h"  // settings and the image reader
#include "game/Game.h"      // the lighting, the camera, the ball

namespace {

using Rgb = std::vector<float>;

// The mean colour of a shipped sky texture inside its dome's circle.
Rgb textureMean(const std::string& name) {
    Image* image = engine.ioUtility.loadImage("data/textures/" + name);
    Rgb mean(3, 0.0f);
    if (image == nullptr) {
        ADD_FAILURE() << "cannot read " << name;
        return mean;
    }
    int count = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const float dx = (x + 0.5f) / image->width * 2.0f - 1.0f;
            const float dy = (y + 0.5f) / image->height * 2.0f - 1.0f;
            if (dx * dx + dy * dy > 1.0f) {
                continue;
            }
            const unsigned char* p = image->data + (y * image->width + x) * image->bytesPerPixel;
            for (int c = 0; c < 3; ++c) {
                mean[c] += p[c];
            }
            ++count;
        }
    }
    engine.ioUtility.freeImage(image);
    for (float& channel : mean) {
        channel /= static_cast<float>(count);
    }
    return mean;
}

Rgb frameMean(const Screenshot& shot) {
    Rgb mean(3, 0.0f);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                mean[c] += shot.pixel(x, y)[c];
            }
        }
    }
    for (float& channel : mean) {
        channel /= static_cast<float>(shot.width * shot.height);
    }
    return mean;
}

float distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// The marker's turn about the vertical, in degrees.
float markerAngle() {
    const Matrix m = game.prince.savePointMarker->getWorldMatrix();
    return std::atan2(m.m[8], m.m[0]) * 180.0f / 3.14159265f;
}

class DayNightScenarioTest : public testing::Test {
protected:
    void SetUp() override { ScenarioGame::start(); }
    void TearDown() override {
        game.stateManager.mode = GameMode::Game;
        game.lighting.resetClock();
    }
};

}  // namespace

TEST_F(DayNightScenarioTest, TheSkyShowsTheDayDomeAtNoonAndTheNightDomeAtMidnight) {
    // The editor's camera high above the city, looking up past the hills;
    // the sun and the moon stand overhead, out of the view.
    game.stateManager.mode = GameMode::Editor;
    game.camera.target = Vector3(400, 80, -400);
    game.camera.pitch = 40.0f;
    game.camera.updateRotation();
    const float length = game.lighting.dayLength;
    const Rgb day = textureMean("skydome_day.png");
    const Rgb night = textureMean("skydome_night.png");

    game.lighting.dayTime = length / 2;
    game.lighting.dayPhase = 0.0f;
    ScenarioGame::frames(1);
    const Rgb noon = frameMean(ScenarioGame::shownFrame());
    game.lighting.dayTime = length / 2;
    game.lighting.dayPhase = 1.0f;
    ScenarioGame::frames(1);
    const Rgb midnight = frameMean(ScenarioGame::shownFrame());

    EXPECT_LT(distance(noon, day), 0.5f * distance(noon, night))
        << "noon " << noon[0] << ", " << noon[1] << ", " << noon[2];
    EXPECT_LT(distance(midnight, night), 0.5f * distance(midnight, day))
        << "midnight " << midnight[0] << ", " << midnight[1] << ", " << midnight[2];
    EXPECT_GT(noon[2], noon[0] + 40.0f) << "a blue sky by day";
}

TEST_F(DayNightScenarioTest, F10PutsTheClockBackToAQuarterIntoTheDay) {
    const float length = static_cast<float>(engine.settingManager.getFloat("DayLength"));
    game.lighting.dayTime = 0.8f * length;
    game.lighting.dayPhase = 1.0f;
    ScenarioGame::pressSpecial(GLUT_KEY_F10);
    ScenarioGame::releaseSpecial(GLUT_KEY_F10);
    EXPECT_FLOAT_EQ(game.lighting.dayTime, 0.25f * length);
    EXPECT_EQ(game.lighting.dayPhase, 0.0f);
    // And the clock runs on from there.
    ScenarioGame::play(1.0);
    EXPECT_NEAR(game.lighting.dayTime, 0.25f * length + 1.0f, 1e-3);
}

// A new player's first play-through takes twenty minutes: from the start
// (and from F10, which puts the clock where the start does) all of it is
// lit by a sun at least as high as a player still calls day (22.5 degrees,
// where players saw the light go) and at least half as bright as at noon.
TEST_F(DayNightScenarioTest, TwentyMinutesOfPlayStayInDaylight) {
    const int seconds = 20 * 60;
    const float lowestDaySun = std::sin(22.5f * 3.14159265f / 180.0f);
    game.lighting.resetClock();
    const float noon = game.lighting.diffuseBase[0];
    int firstDark = -1;
    for (int second = 0; second < seconds && firstDark < 0; ++second) {
        float ambient[4];
        float diffuse[4];
        game.lighting.lightColours(ambient, diffuse);
        const Vector3 sun = Lighting::sunDirectionAt(game.lighting.dayTime, game.lighting.dayLength);
        const bool day = game.lighting.dayPhase == 0.0f && diffuse[0] >= 0.5f * noon && sun.y >= lowestDaySun;
        firstDark = day ? -1 : second;
        game.lighting.advanceClock(1.0f);
    }
    EXPECT_EQ(firstDark, -1) << "the light went after " << firstDark << " seconds";
}

TEST_F(DayNightScenarioTest, TheSavePointMarkerTurnsAThirdOfATurnPerSecond) {
    ScenarioGame::press('1');
    ScenarioGame::release('1');
    ScenarioGame::frames(1);
    const float before = markerAngle();
    ScenarioGame::play(1.0);
    // The ball, marker included, is drawn twice a frame: in the shadow pass
    // and in the collection pass; each drawing turns the marker.
    const float turned = std::remainder(markerAngle() - before, 360.0f);
    EXPECT_NEAR(turned, 120.0f, 0.1f);
}
