#include <gtest/gtest.h>  // GoogleTest

#include <cmath>    // the expected eye offset
#include <cstdint>  // counter values
#include <functional>  // the distance kept at a pitch
#include <utility>     // window sizes

#include "engine/Engine.h"                // settings, keys and the frame timer
#include "game/Game.h"                    // the camera and the mode
#include "platform/PerformanceCounter.h"  // exact frame times

namespace {

// The game's camera after init, in game mode, with frames of a chosen
// length.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.settingManager.loadLines({"window_width\t800", "window_height\t600",
                                         "view_angle\t45", "farplane\t500"});
        game.stateManager.mode = GameMode::Game;
        game.stateManager.state = GameState::Running;
        engine.inputState.clear();
        camera.init();
        platform::setPerformanceCounterSource([this] { return counter; });
        engine.timer.init();
    }
    void TearDown() override {
        platform::setPerformanceCounterSource(nullptr);
        engine.inputState.clear();
        game.stateManager.mode = GameMode::Game;
    }

    // Ends a frame of the given length, so that the frame time is exact.
    void frame(double seconds) {
        counter += static_cast<int64_t>(seconds * platform::queryPerformanceFrequency());
        engine.timer.update();
    }

    // Rotations take pi as 3.1415, so a quarter turn is a little short.
    static void expectVector(const Vector3& actual, float x, float y, float z) {
        EXPECT_NEAR(actual.x, x, 2e-3);
        EXPECT_NEAR(actual.y, y, 2e-3);
        EXPECT_NEAR(actual.z, z, 2e-3);
    }

    Camera& camera = game.camera;
    int64_t counter = 1000;
};

}  // namespace

TEST_F(CameraTest, InitLooksDownAlongMinusZ) {
    EXPECT_EQ(camera.desiredDistance, 10.0f);
    EXPECT_EQ(camera.distance, 10.0f);
    EXPECT_EQ(camera.pitch, -20.0f);
    EXPECT_EQ(camera.yaw, 180.0f);
    EXPECT_FLOAT_EQ(camera.aspect, 800.0f / 600.0f);
    EXPECT_EQ(camera.nearPlane, 0.1f);
    EXPECT_EQ(camera.farPlane, 500.0f);
    EXPECT_EQ(camera.windowWidth, 800);
    // Forward along -z, side to the left of the view (-x).
    expectVector(camera.getForward(), 0, 0, -1);
    expectVector(camera.getSide(), -1, 0, 0);
    // The eye sits behind the target (+z) and above it, 20 degrees up.
    const Vector3 offset = camera.rotation.transformPoint(camera.baseDirection * camera.distance);
    EXPECT_NEAR(offset.y, 10 * std::sin(20 * 3.1415 / 180), 1e-4);
    EXPECT_NEAR(offset.z, 10 * std::cos(20 * 3.1415 / 180), 1e-3);
}

// Until GLUT reports the window, the view has the configured size.
TEST_F(CameraTest, ViewFollowsTheWindowButNotAMinimisedOne) {
    camera.resizeWindow(1000, 400);
    EXPECT_EQ(camera.windowWidth, 1000);
    EXPECT_EQ(camera.windowHeight, 400);
    EXPECT_FLOAT_EQ(camera.aspect, 2.5f);
    for (const auto& size : {std::make_pair(0, 0), std::make_pair(500, 0), std::make_pair(0, 300)}) {
        camera.resizeWindow(size.first, size.second);
        EXPECT_EQ(camera.windowWidth, 1000);
        EXPECT_FLOAT_EQ(camera.aspect, 2.5f);
    }
}

TEST_F(CameraTest, PitchStaysWithinTheLimitsOfTheMode) {
    const struct {
        int mode;
        float start;
        float change;
        float result;
    } cases[] = {
        {GameMode::Game, 44.5f, 0.4f, 44.9f},    // taken
        {GameMode::Game, 44.9f, 0.2f, 45.0f},    // up to the limit
        {GameMode::Game, 45.0f, 0.2f, 45.0f},    // and no further
        {GameMode::Editor, 44.9f, 0.2f, 45.1f},  // the editor goes on
        {GameMode::Editor, 88.5f, 0.4f, 88.9f},
        {GameMode::Editor, 88.9f, 0.2f, 89.0f},
        {GameMode::Game, -88.5f, -1.0f, -89.0f},
        {GameMode::Game, -88.5f, 1.0f, -87.5f},
        // A jump of the pointer turns as far as it may, not nothing.
        {GameMode::Game, -20.0f, 150.0f, 45.0f},
        {GameMode::Game, -20.0f, -150.0f, -89.0f},
        // Left over from the editor: back towards the range, not further out.
        {GameMode::Game, 70.0f, 1.0f, 70.0f},
        {GameMode::Game, 70.0f, -1.0f, 69.0f},
        {GameMode::Game, 10.0f, 0.0f, 10.0f},
    };
    for (const auto& c : cases) {
        game.stateManager.mode = c.mode;
        camera.pitch = c.start;
        camera.addPitch(c.change);
        EXPECT_NEAR(camera.pitch, c.result, 1e-4) << c.start << " + " << c.change;
    }
}

TEST_F(CameraTest, YawTurnsForwardAndSideAndIsNeverWrapped) {
    camera.yaw = 350.0f;
    camera.addYaw(100.0f);
    EXPECT_EQ(camera.yaw, 450.0f);
    // A yaw of 90 (mod 360) turns forward from +z to -x.
    expectVector(camera.getForward(), -1, 0, 0);
    expectVector(camera.getSide(), 0, 0, 1);
    // The pitch does not tilt the ball's directions.
    camera.addPitch(30.0f);
    expectVector(camera.getForward(), -1, 0, 0);
}

TEST_F(CameraTest, ZoomKeysMoveThreeUnitsPerSecondBetweenTwoAndFifteen) {
    frame(0.1);
    const struct {
        const char* key;
        float start;
        float result;
    } cases[] = {{"+", 2.01f, 2.0f}, {"+", 10.0f, 9.7f}, {"-", 14.9f, 15.0f}, {"-", 5.0f, 5.3f}};
    for (const auto& c : cases) {
        camera.desiredDistance = c.start;
        engine.inputState.onKeyDown(static_cast<unsigned char>(c.key[0]));
        camera.update();
        engine.inputState.clear();
        EXPECT_FLOAT_EQ(camera.desiredDistance, c.result) << c.key << " from " << c.start;
    }
}

TEST_F(CameraTest, EditorTargetFliesAlongTheViewAndSideways) {
    game.stateManager.mode = GameMode::Editor;
    frame(0.1);
    const Vector3 view = camera.rotation.transformPoint(Vector3(0, 0, 1));
    engine.inputState.onKeyDown('w');
    camera.update();
    expectVector(camera.getTarget(), view.x * 5, view.y * 5, view.z * 5);
    engine.inputState.clear();
    engine.inputState.onKeyDown('a');
    camera.target = Vector3(0, 0, 0);
    camera.update();
    expectVector(camera.getTarget(), -5, 0, 0);  // the side is -x at a yaw of 180
    engine.inputState.clear();
    engine.inputState.onKeyDown('d');
    engine.inputState.onKeyDown('s');
    camera.target = Vector3(0, 0, 0);
    camera.update();
    expectVector(camera.getTarget(), 5 - view.x * 5, -view.y * 5, -view.z * 5);
}

TEST(CameraObstructionTest, AnObstacleBetweenBallAndEyePullsTheEyeIn) {
    const Vector3 ball(10, 2, 10);
    const struct {
        Vector3 hit;
        float desired;
        float result;
    } cases[] = {
        {Vector3(13, 2, 10), 10, 2.7f},   // 3 units away: 0.9 of it
        {Vector3(10.6f, 2, 10), 10, 0.6f},
        {Vector3(10.1f, 2, 10), 10, 0.6f},  // never nearer than the clearance
        {Vector3(30, 2, 10), 10, 10},     // beyond the eye
        {Vector3(0, 0, 0), 10, 10},       // the origin means nothing was hit
        {Vector3(14, 2, 10), 3, 3},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Camera::obstructedDistance(ball, c.hit, c.desired), c.result)
            << c.hit.x << " " << c.desired;
    }
}

TEST(CameraObstructionTest, OnlyWhatStopsAllButOneOfTheFiveRaysIsAnObstacle) {
    const float none = -1.0f;
    const struct {
        const char* name;
        float hits[5];
        float along;
    } cases[] = {
        {"open view", {none, none, none, none, none}, none},
        {"a post through the middle", {3.0f, none, none, none, none}, none},
        {"a rail across the view", {3.0f, 3.1f, 2.9f, none, none}, none},
        {"the edge of a wall", {4.0f, 4.2f, none, 3.8f, 3.9f}, 4.2f},
        {"a wall", {5.0f, 5.5f, 4.5f, 6.0f, 4.0f}, 5.5f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Camera::broadObstacle(c.hits), c.along) << c.name;
    }
}

TEST(CameraObstructionTest, TheEyeRisesOverWhatItCanAndNoHigher) {
    const float desired = 10.0f;
    // A wall behind the ball that the eye clears from 45 degrees down.
    const auto wall = [desired](float pitch) { return pitch <= -45.0f ? desired : 2.0f; };
    // A house it never clears; the steeper, the more room.
    const auto house = [](float pitch) { return 1.0f - 0.02f * pitch; };
    const auto open = [desired](float) { return desired; };
    const struct {
        const char* name;
        float pitch;
        std::function<float(float)> kept;
        float rise;
    } cases[] = {
        {"an open view", -20.0f, open, 0.0f},
        {"over a wall", -20.0f, wall, -30.0f},
        {"from a raised view", 30.0f, wall, -80.0f},
        {"steepest against a house", -20.0f, house, Camera::kSteepestRise + 20.0f},
        {"already steeper than the steepest rise", -85.0f, house, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Camera::wantedRise(c.pitch, desired, c.kept), c.rise) << c.name;
    }
}

TEST(CameraObstructionTest, TheEyeGoesUpAtOnceAndSettlesBackGently) {
    EXPECT_FLOAT_EQ(Camera::settleRise(0.0f, -40.0f, 0.1f), -40.0f);
    EXPECT_FLOAT_EQ(Camera::settleRise(-40.0f, 0.0f, 0.1f), -40.0f + Camera::kSettleSpeed * 0.1f);
    EXPECT_FLOAT_EQ(Camera::settleRise(-4.0f, 0.0f, 0.1f), 0.0f);
    EXPECT_FLOAT_EQ(Camera::settleRise(-40.0f, -35.0f, 1.0f), -35.0f);
}

TEST_F(CameraTest, MouseMovementTurnsTheCameraOnlyWhileTheWorldIsPlayed) {
    const struct {
        int state;
        bool turns;
    } cases[] = {{GameState::Running, true},    {GameState::Won, true},
                 {GameState::Paused, false},    {GameState::Help, false},
                 {GameState::QuitDialog, false}, {GameState::StartText, false}};
    for (const auto& c : cases) {
        camera.init();
        game.stateManager.state = c.state;
        game.inputProcessor.onMouseMotion(7, -3);
        EXPECT_EQ(camera.yaw, c.turns ? 187.0f : 180.0f) << "state " << c.state;
        EXPECT_EQ(camera.pitch, c.turns ? -23.0f : -20.0f) << "state " << c.state;
    }
}
