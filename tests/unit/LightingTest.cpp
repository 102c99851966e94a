#include <gtest/gtest.h>  // GoogleTest

#include <array>    // texel coordinates
#include <cmath>    // finite vectors, whole texels
#include <cstdint>  // counter values
#include <string>   // log lines
#include <vector>   // log lines

#include "LogCapture.h"                   // the size's log line
#include "engine/Engine.h"                // settings and the frame timer
#include "game/Game.h"                    // the lighting and the sky
#include "platform/PerformanceCounter.h"  // exact frame times

namespace {

const float kNight[3] = {0.25f, 0.30f, 0.55f};
const float kDawn[3] = {0.95f, 0.55f, 0.35f};

// A lighting whose clock and colour settings are set by hand: no GL.
Lighting clockAt(float dayTime, float dayPhase, float dayLength, float dawnLength) {
    Lighting lighting;
    lighting.dayTime = dayTime;
    lighting.dayPhase = dayPhase;
    lighting.dayLength = dayLength;
    lighting.dawnLength = dawnLength;
    return lighting;
}

void expectVector(const Vector3& actual, float x, float y, float z) {
    EXPECT_NEAR(actual.x, x, 1e-3);
    EXPECT_NEAR(actual.y, y, 1e-3);
    EXPECT_NEAR(actual.z, z, 1e-3);
}

class LightingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.settingManager.loadLines({"NightFactorR\t0.25", "NightFactorG\t0.30",
                                         "NightFactorB\t0.55", "DawnFactorR\t0.95",
                                         "DawnFactorG\t0.55", "DawnFactorB\t0.35"});
    }
};

}  // namespace

TEST_F(LightingTest, TheClockFlipsThePhaseOnceItPassesTheEndOfAPeriod) {
    const struct {
        float time;
        float phase;
        float step;
        float length;
        float expectedTime;
        float expectedPhase;
    } cases[] = {
        {10.0f, 0.0f, 5.0f, 300.0f, 15.0f, 0.0f},
        {299.5f, 0.0f, 0.5f, 300.0f, 300.0f, 0.0f},  // equal to the length: no flip yet
        {300.0f, 0.0f, 0.25f, 300.0f, 0.25f, 1.0f},  // the surplus carries over
        {299.0f, 1.0f, 3.0f, 300.0f, 2.0f, 0.0f},    // night turns into day
        {1.0f, 0.0f, 10.0f, 3.0f, 8.0f, 1.0f},       // one period only, however long the step
        {8.0f, 1.0f, 0.0f, 3.0f, 5.0f, 0.0f},        // and it catches up on the next steps
        {0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f},        // without a day length it stands still
    };
    for (const auto& c : cases) {
        Lighting lighting = clockAt(c.time, c.phase, c.length, 0.0f);
        lighting.advanceClock(c.step);
        EXPECT_FLOAT_EQ(lighting.dayTime, c.expectedTime) << c.time << " + " << c.step;
        EXPECT_EQ(lighting.dayPhase, c.expectedPhase) << c.time << " + " << c.step;
    }
}

TEST_F(LightingTest, UpdateAdvancesByTheFrameTimeAndTurnsTheSun) {
    int64_t counter = 0;
    platform::setPerformanceCounterSource([&counter] { return counter; });
    engine.timer.init();
    Lighting lighting = clockAt(50.0f, 0.0f, 100.0f, 10.0f);
    counter += platform::queryPerformanceFrequency() / 2;
    engine.timer.update();
    lighting.update();
    platform::setPerformanceCounterSource(nullptr);

    EXPECT_FLOAT_EQ(lighting.dayTime, 50.5f);
    const Vector3 sun = Lighting::sunDirectionAt(50.5f, 100.0f);
    EXPECT_EQ(lighting.sunDirection[0], sun.x);
    EXPECT_EQ(lighting.sunDirection[1], sun.y);
    EXPECT_EQ(lighting.sunDirection[2], sun.z);
    EXPECT_EQ(lighting.sunDirection[3], 1.0f);

    lighting.resetClock();
    EXPECT_FLOAT_EQ(lighting.dayTime, 25.0f);
    EXPECT_EQ(lighting.dayPhase, 0.0f);
}

TEST_F(LightingTest, TheSunRisesStandsOverheadAndSetsInATurnedPlane) {
    // Rotations take pi as 3.1415, so overhead is a hair off the vertical.
    expectVector(Lighting::sunDirectionAt(0.0f, 300.0f), 0.70711f, 0.0f, -0.70711f);
    expectVector(Lighting::sunDirectionAt(75.0f, 300.0f), 0.5f, 0.70711f, -0.5f);
    expectVector(Lighting::sunDirectionAt(150.0f, 300.0f), 0.0f, 1.0f, 0.0f);
    expectVector(Lighting::sunDirectionAt(300.0f, 300.0f), -0.70711f, 0.0f, 0.70711f);
    // A missing day length leaves the light overhead rather than nowhere.
    expectVector(Lighting::sunDirectionAt(0.0f, 0.0f), 0.0f, 1.0f, 0.0f);
    expectVector(Lighting::sunDirectionAt(7.0f, 0.0f), 0.0f, 1.0f, 0.0f);
}

TEST_F(LightingTest, TheLightColoursFollowThePhaseAndBlendFromTheDawnColour) {
    const auto blended = [](float f, float factor, float dawn) {
        return (1.0f - f) * dawn + f * factor;
    };
    const struct {
        const char* name;
        float time;
        float phase;
        float length;
        float dawnLength;
        float blend;  // f; 1 for no blend
    } cases[] = {
        {"mid-day", 150.0f, 0.0f, 300.0f, 40.0f, 1.0f},
        {"mid-night", 150.0f, 1.0f, 300.0f, 40.0f, 1.0f},
        {"start of the day", 0.0f, 0.0f, 300.0f, 40.0f, 0.0f},
        {"start of the night", 0.0f, 1.0f, 300.0f, 40.0f, 0.0f},
        {"early morning", 10.0f, 0.0f, 300.0f, 40.0f, 0.25f},
        {"evening", 280.0f, 0.0f, 300.0f, 40.0f, 0.5f},
        {"end of the day, no flip yet", 300.0f, 0.0f, 300.0f, 40.0f, 0.0f},
        {"no dawn at the turn", 0.0f, 0.0f, 300.0f, 0.0f, 1.0f},
        {"no dawn at the end", 300.0f, 1.0f, 300.0f, 0.0f, 1.0f},
        // Both windows overlap: the start of the period wins.
        {"overlapping windows", 25.0f, 0.0f, 60.0f, 40.0f, 25.0f / 40.0f},
        // A clock catching up past the end of the period stays at the turn.
        {"past the end", 305.0f, 0.0f, 300.0f, 40.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Lighting lighting = clockAt(c.time, c.phase, c.length, c.dawnLength);
        float ambient[4];
        float diffuse[4];
        lighting.lightColours(ambient, diffuse);
        for (int k = 0; k < 3; ++k) {
            const float factor = c.phase == 0.0f ? 1.0f : kNight[k];
            const float a = c.blend < 1.0f ? blended(c.blend, factor, kDawn[k]) : factor;
            const float d = c.blend < 1.0f ? c.blend * blended(c.blend, factor, kDawn[k]) : factor;
            EXPECT_NEAR(ambient[k], 0.3f * a, 1e-6) << "channel " << k;
            EXPECT_NEAR(diffuse[k], 0.7f * d, 1e-6) << "channel " << k;
        }
        EXPECT_EQ(ambient[3], 1.0f);
        EXPECT_EQ(diffuse[3], 1.0f);
    }
}

TEST_F(LightingTest, MidDayIsExactlyTheBaseColours) {
    const Lighting lighting = clockAt(150.0f, 0.0f, 300.0f, 40.0f);
    float ambient[4];
    float diffuse[4];
    lighting.lightColours(ambient, diffuse);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ambient[k], 0.3f);
        EXPECT_EQ(diffuse[k], 0.7f);
    }
}

TEST_F(LightingTest, TheLightsUpVectorFallsBackWhenItHasNoDirection) {
    const Vector3 target(400, 12, -400);
    // The offset minus the target, not the eye minus the target.
    Vector3 away = Vector3(50, 80, -60) - target;
    away.normalize();
    Vector3 expected = away.cross(Vector3(0, 0, -1));
    expected.normalize();
    const Vector3 up = Lighting::lightUp(Vector3(50, 80, -60), target);
    expectVector(up, expected.x, expected.y, expected.z);

    const struct {
        Vector3 offset;
        Vector3 target;
    } degenerate[] = {
        {Vector3(0, 0, -30), Vector3(0, 0, 0)},
        {Vector3(400, 12, 20), Vector3(400, 12, -400)},
        {Vector3(400, 12, -400), Vector3(400, 12, -400)},
    };
    for (const auto& c : degenerate) {
        const Vector3 fallback = Lighting::lightUp(c.offset, c.target);
        EXPECT_TRUE(std::isfinite(fallback.x) && std::isfinite(fallback.y) && std::isfinite(fallback.z));
        EXPECT_NEAR(fallback.length(), 1.0f, 1e-6);
        // Across every direction the sun can take.
        for (const float time : {0.0f, 37.5f, 75.0f, 150.0f, 250.0f, 300.0f}) {
            const Vector3 sun = Lighting::sunDirectionAt(time, 300.0f);
            EXPECT_GT(sun.cross(fallback).length(), 0.5f) << time;
        }
    }
}

TEST(ShadowCasterTest, OnlyCastersWhoseShadowCanFallIntoTheViewAreKept) {
    // The eye 2 above the ground (lowest at 0), looking along -z.
    Frustum view;
    view.setPerspective(90.0f, 1.0f, 0.1f, 100.0f);
    view.setCamera(Vector3(0, 2, 0), Vector3(0, 2, -1), Vector3(0, 1, 0));
    Vector3 lowBehind(0, 1, 1);  // low, behind the eye: shadows point into the view
    lowBehind.normalize();
    Vector3 lowAhead(0, 1, -1);
    lowAhead.normalize();
    const Vector3 overhead(0, 1, 0);
    const Vector3 tower(0, 20, 10);  // 10 behind the eye
    const struct {
        const char* what;
        Vector3 sun;
        Vector3 centre;
        float longestShadow;
        bool kept;
    } cases[] = {
        {"in the view itself", overhead, Vector3(0, 1, -20), 250.0f, true},
        {"behind, sun overhead", overhead, tower, 250.0f, false},
        {"behind, low sun behind", lowBehind, tower, 250.0f, true},
        {"behind, low sun ahead", lowAhead, tower, 250.0f, false},
        {"behind, shadow ends before the view", lowBehind, tower, 5.0f, false},
        // Swept down to the ground only, the shadow of a low caster behind
        // stays behind the eye even under a low sun.
        {"low caster behind, low sun behind", lowBehind, Vector3(0, 1, 10), 250.0f, false},
        {"below the lowest ground", lowBehind, Vector3(0, -5, 10), 250.0f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lighting::shadowReachesView(view, c.sun, c.centre, 1.0f, 0.0f, c.longestShadow),
                  c.kept)
            << c.what;
    }
}

// The shadow map's box stands ahead of the eye, so that what the camera
// sees lies inside it, from the ground below the eye to well ahead.
TEST(ShadowFocusTest, TheBoxStandsAheadOfTheEyeAlongTheLevelView) {
    const float halfSize = 45.0f;
    const float ahead = Lighting::kShadowAhead * halfSize;
    const struct {
        const char* what;
        Vector3 eye;
        Vector3 direction;
        Vector3 focus;
    } cases[] = {
        {"looking north, down a little", Vector3(400, 15, -390), Vector3(0, -0.34f, -0.94f),
         Vector3(400, 11, -390 - ahead)},
        {"looking east, level", Vector3(10, 30, -20), Vector3(1, 0, 0), Vector3(10 + ahead, 11, -20)},
        {"looking up and to the south-west", Vector3(0, 2, 0), Vector3(-0.5f, 0.7071f, 0.5f),
         Vector3(-ahead * 0.7071f, 11, ahead * 0.7071f)},
        {"straight down: below the eye", Vector3(5, 80, -5), Vector3(0, -1, 0), Vector3(5, 11, -5)},
    };
    for (const auto& c : cases) {
        const Vector3 focus = Lighting::shadowFocus(c.eye, c.direction, 11.0f, halfSize);
        EXPECT_NEAR(focus.x, c.focus.x, 1e-3) << c.what;
        EXPECT_NEAR(focus.y, c.focus.y, 1e-3) << c.what;
        EXPECT_NEAR(focus.z, c.focus.z, 1e-3) << c.what;
        // The ground below the eye stays well inside the box, away from the
        // edge where the shadows fade out.
        const Vector3 below(c.eye.x, 11.0f, c.eye.z);
        EXPECT_LT((focus - below).length(), 0.7f * halfSize) << c.what;
    }
}

// The box moves across the light's view in whole texels, so that the texels
// stay where they were in the world and the edges of the shadows do not
// crawl while the view turns.
TEST(ShadowFocusTest, TheBoxMovesAcrossTheLightInWholeTexels) {
    const Vector3 sun = Lighting::sunDirectionAt(700.0f, 1200.0f);
    const Vector3 towardsLight = sun * 250.0f;
    const Vector3 up = Lighting::lightUp(towardsLight, Vector3(400, 11, -400));
    const float texel = 90.0f / 1024.0f;
    // The light's axes as gluLookAt makes them.
    Vector3 across = (sun * -1.0f).cross(up);
    across.normalize();
    const Vector3 upward = across.cross(sun * -1.0f);
    const auto texels = [&](const Vector3& point) {
        return std::array<float, 2>{point.dot(across) / texel, point.dot(upward) / texel};
    };
    const Vector3 first = Lighting::snapToTexels(Vector3(400.0f, 11.0f, -400.0f), towardsLight, up, texel);
    for (const Vector3& point : {Vector3(400.03f, 11.0f, -400.01f), Vector3(371.7f, 11.2f, -433.9f),
                                 Vector3(12.34f, 3.0f, -56.78f)}) {
        const Vector3 snapped = Lighting::snapToTexels(point, towardsLight, up, texel);
        // Moved less than a texel on each axis, and none along the light.
        EXPECT_LE((snapped - point).length(), texel * 0.7072f) << point.x;
        EXPECT_NEAR((snapped - point).dot(sun), 0.0f, 1e-3) << point.x;
        for (const float along : {texels(snapped - first)[0], texels(snapped - first)[1]}) {
            EXPECT_NEAR(along, std::round(along), 0.02f) << point.x;
        }
    }
    const Vector3 unsnapped(1.5f, 2.5f, 3.5f);
    const Vector3 same = Lighting::snapToTexels(unsnapped, towardsLight, up, 0.0f);
    expectVector(same, unsnapped.x, unsnapped.y, unsnapped.z);
}

TEST(ShadowMapSizeTest, TheSettingsWholePartWithinOneTexelAndTheLargest) {
    const struct {
        const char* setting;
        int side;
        const char* line;  // null: none
    } cases[] = {
        {"1024", 1024, nullptr},
        {"4096.9", 4096, nullptr},
        {"1", 1, nullptr},
        {"4097", 4096, "... SM1Resolution 4097 is above 4096 texels, the largest shadow map here: "
                       "the map is 4096 x 4096"},
        {"33554432", 4096, "... SM1Resolution 33554432 is above 4096 texels, the largest shadow "
                           "map here: the map is 4096 x 4096"},
        {"0.5", 0, "... SM1Resolution 0.5 is below 1 texel: the world is drawn without shadows"},
        {"-5", 0, "... SM1Resolution -5 is below 1 texel: the world is drawn without shadows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        engine.settingManager.set("SM1Resolution", c.setting);
        LogCapture log;
        EXPECT_EQ(Lighting::shadowMapSide(engine.settingManager.getFloat("SM1Resolution"), 4096),
                  c.side);
        const std::vector<std::string> expected =
            c.line == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.line};
        EXPECT_EQ(log.lines(), expected);
    }
}

TEST(SkyboxTest, TheDomesCrossFadeOnlyInTheLastDawnOfEachPeriod) {
    const struct {
        float time;
        float phase;
        float dawnLength;
        float weight;
    } cases[] = {
        {150.0f, 0.0f, 40.0f, 1.0f},   // mid-day: the day dome alone
        {150.0f, 1.0f, 40.0f, 0.0f},   // mid-night: the night dome alone
        {10.0f, 0.0f, 40.0f, 1.0f},    // no fade at the start of a period
        {10.0f, 1.0f, 40.0f, 0.0f},
        {260.0f, 0.0f, 40.0f, 1.0f},   // the fade starts strictly after L - D
        {290.0f, 0.0f, 40.0f, 0.25f},  // the night dome fades in
        {300.0f, 0.0f, 40.0f, 0.0f},
        {290.0f, 1.0f, 40.0f, 0.75f},  // and out again at the end of the night
        {300.0f, 1.0f, 40.0f, 1.0f},
        {299.0f, 0.0f, 0.0f, 1.0f},    // without a dawn the domes switch at the turn
        {299.0f, 1.0f, 0.0f, 0.0f},
        {310.0f, 0.0f, 40.0f, 0.0f},   // a clock catching up stays at the turn
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Skybox::dayWeight(c.time, 300.0f, c.phase, c.dawnLength), c.weight)
            << c.time << " in phase " << c.phase << " with dawn " << c.dawnLength;
    }
}
