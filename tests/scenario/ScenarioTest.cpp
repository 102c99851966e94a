// The game as a player meets it: the real engine and game on the shipped
// data folder, driven frame by frame with exact frame times, keys pressed
// and released as GLUT delivers them.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>      // the viewport; must precede the other GL headers
#include <GL/freeglut.h>  // special keys, mouse buttons and the key-repeat setting

#include <algorithm>  // std::max, std::min
#include <fstream>    // a failing frame on disk
#include <string>     // log lines
#include <vector>     // the log's lines

#include "Bitmap.h"         // a failing frame as a picture
#include "PngWriter.h"      // its file
#include "ScenarioGame.h"   // the driven game
#include "engine/Engine.h"  // settings
#include "game/Game.h"      // the state, the camera and the ball

namespace {

// Lines with which the loaders report a file they could not open or read,
// and the game a setting or a place that it cannot use.
const char* const kMissingFileReports[] = {
    "Could not open file", "Could not load", "Could not read", "is not in the file",
    "no such setting", "the game can use", "left the world", "puts the ball at"};

Vector3 horizontal(Vector3 v) {
    v.y = 0.0f;
    return v;
}

float dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The ground is green grass or grey paving; most panels of the beach ball
// are bright or coloured.
bool notGround(const uint8_t* p) {
    const bool grass = p[1] > p[0] + 10 && p[1] > p[2] + 10;
    const int brightest = std::max({p[0], p[1], p[2]});
    const int darkest = std::min({p[0], p[1], p[2]});
    const bool paving = brightest - darkest < 25 && brightest < 200;
    return !grass && !paving;
}

// The share of pixels that are not ground in a square of the frame.
float notGroundShare(const Screenshot& shot, int left, int top, int size) {
    int hits = 0;
    for (int y = top; y < top + size; ++y) {
        for (int x = left; x < left + size; ++x) {
            hits += notGround(shot.pixel(x, y)) ? 1 : 0;
        }
    }
    return static_cast<float>(hits) / static_cast<float>(size * size);
}

// Writes a frame that failed its checks to a picture file and says where.
void keepFailedFrame(const Screenshot& shot, const std::string& name) {
    Bitmap frame(shot.width, shot.height, 3);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const uint8_t* p = shot.pixel(x, y);
            frame.set(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f});
        }
    }
    const std::string file = testing::TempDir() + name;
    std::ofstream(file, std::ios::binary) << PngWriter::encode(frame);
    ADD_FAILURE() << "the frame is in " << file;
}

// The ball in the middle of the frame, the ground in front and towards the
// horizon: the whole view, centred on the ball.
void expectTheBallInTheMiddle(const Screenshot& shot) {
    const int width = shot.width;
    const int height = shot.height;
    // About the ball's size on the screen, at the camera's distance.
    const int patch = height / 10;
    const float middle = notGroundShare(shot, width / 2 - patch / 2, height / 2 - patch / 2, patch);
    const float nearGround = notGroundShare(shot, width / 2 - patch / 2, height - 2 * patch, patch);
    const float farGround = notGroundShare(shot, patch, height / 2 - patch / 2, patch);
    // The ball's pale stripe in its own shade reads as paving, so a ball
    // that has turned it to the camera covers less of the patch; ground
    // alone stays under 0.02.
    EXPECT_GT(middle, 0.1f) << "the ball in the middle";
    EXPECT_LT(nearGround, 0.02f) << "ground in front of the camera";
    EXPECT_LT(farGround, 0.02f) << "ground towards the horizon";
    EXPECT_GT(shot.distinctColours(), 1000u) << "a textured, shaded scene, not a flat fill";
}

class ScenarioTest : public testing::Test {
protected:
    void SetUp() override { ScenarioGame::start(); }
};

}  // namespace

TEST_F(ScenarioTest, TheShippedWorldComesUpRunningWithEveryFileItNames) {
    EXPECT_EQ(game.stateManager.state, GameState::Running);
    const std::vector<std::string> log = ScenarioGame::logLines();
    bool running = false;
    for (const std::string& line : log) {
        running = running || line.find("G A M E   R U N N I N G") != std::string::npos;
        for (const char* report : kMissingFileReports) {
            EXPECT_EQ(line.find(report), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(running);
    EXPECT_NE(game.entityManager.getEntity("Fussball"), nullptr);
    // The ball rests on the flat ground of the city.
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_NEAR(ball.y, 48.0f * 60.0f / 255.0f + 0.5f, 0.05f);
    EXPECT_LT(ScenarioGame::ballVelocity().length(), 0.05f);
}

TEST_F(ScenarioTest, HoldingWRollsTheBallAlongTheCameraWithTheCameraBehind) {
    const Vector3 forward = horizontal(game.camera.getForward());
    const Vector3 before = ScenarioGame::ballPosition();
    ScenarioGame::press('w');
    ScenarioGame::play(2.0);
    ScenarioGame::release('w');
    const Vector3 moved = horizontal(ScenarioGame::ballPosition() - before);

    const float along = dot(moved, forward);
    EXPECT_GT(along, 4.0f) << "a brisk roll";
    EXPECT_LT(along, 25.0f) << "not a shot";
    EXPECT_LT((moved - forward * along).length(), 0.1f * along) << "straight ahead";

    // The camera follows at its distance, behind the ball and above it.
    const Vector3 ball = ScenarioGame::ballPosition();
    const Vector3 eye = game.camera.getEye();
    Vector3 back = horizontal(eye - ball);
    back.normalize();
    EXPECT_LT(dot(back, forward), -0.99f);
    EXPECT_NEAR((eye - ball).length(), 10.0f, 0.5f);
    EXPECT_GT(eye.y, ball.y);
}

TEST_F(ScenarioTest, HoldingQBrakesTheBallWhileItRollsOnOtherwise) {
    ScenarioGame::press('w');
    ScenarioGame::play(1.0);
    ScenarioGame::release('w');
    const float rolling = horizontal(ScenarioGame::ballVelocity()).length();
    ASSERT_GT(rolling, 1.0f);

    ScenarioGame::play(0.5);
    const float coasting = horizontal(ScenarioGame::ballVelocity()).length();
    EXPECT_GT(coasting, 0.6f * rolling) << "rolling on without a key";

    ScenarioGame::press('q');
    ScenarioGame::play(0.5);
    ScenarioGame::release('q');
    EXPECT_LT(horizontal(ScenarioGame::ballVelocity()).length(), 0.1f * coasting);
}

TEST_F(ScenarioTest, TheFrameShowsTheGroundAndTheBallInTheMiddle) {
    ScenarioGame::frames(1);
    const Screenshot shot = ScenarioGame::shownFrame();
    ASSERT_EQ(shot.width, engine.settingManager.getInt("window_width"));
    ASSERT_EQ(shot.height, engine.settingManager.getInt("window_height"));
    expectTheBallInTheMiddle(shot);
    if (HasFailure()) {
        keepFailedFrame(shot, "scenario_frame.png");
    }
}

// A window made smaller and wider than configured shows the whole view, not
// a corner of the configured one.
TEST_F(ScenarioTest, AResizedWindowShowsTheWholeViewAroundTheBall) {
    const int width = 720;
    const int height = 360;
    ASSERT_TRUE(ScenarioGame::resizeWindow(width, height));
    ScenarioGame::frames(1);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);
    // gluPerspective divides the vertical scale by the aspect ratio.
    EXPECT_NEAR(game.camera.projection.m[5] / game.camera.projection.m[0], 2.0f, 1e-4f);
    const Screenshot shot = ScenarioGame::shownFrame();
    ASSERT_EQ(shot.width, width);
    expectTheBallInTheMiddle(shot);
    if (HasFailure()) {
        keepFailedFrame(shot, "scenario_resized_frame.png");
    }
    ASSERT_TRUE(ScenarioGame::resizeWindow(engine.settingManager.getInt("window_width"),
                                           engine.settingManager.getInt("window_height")));
}

// Keys come as a player types them: held keys arrive once, without the
// keyboard's repeats, and a key ends even when Shift changed while it was down.
TEST_F(ScenarioTest, HeldKeysEndWhenLetGoWhateverShiftDid) {
    EXPECT_EQ(glutDeviceGet(GLUT_DEVICE_IGNORE_KEY_REPEAT), 1);

    ScenarioGame::press('w');
    ScenarioGame::play(1.0);
    ScenarioGame::pressSpecial(GLUT_KEY_SHIFT_L);
    ScenarioGame::release('W');
    ScenarioGame::releaseSpecial(GLUT_KEY_SHIFT_L);
    const float rolling = horizontal(ScenarioGame::ballVelocity()).length();
    ASSERT_GT(rolling, 1.0f);
    ScenarioGame::play(1.0);
    EXPECT_LT(horizontal(ScenarioGame::ballVelocity()).length(), rolling) << "nothing pushes on";

    // "+" typed as Shift and "=", Shift let go first.
    ScenarioGame::pressSpecial(GLUT_KEY_SHIFT_R);
    ScenarioGame::press('+');
    ScenarioGame::releaseSpecial(GLUT_KEY_SHIFT_R);
    ScenarioGame::play(0.5);
    ScenarioGame::release('=');
    const float zoomed = game.camera.desiredDistance;
    EXPECT_LT(zoomed, 10.0f) << "zoomed in while held";
    ScenarioGame::play(1.0);
    EXPECT_EQ(game.camera.desiredDistance, zoomed) << "no zoom after the release";
}

// The save-point keys and the editor's ball placement come between frames,
// while the step that the last frame started is in flight: each lands with
// the next frame, and the ray cast of the placement sees the ground.
TEST_F(ScenarioTest, SavePointKeysAndEditorPlacementMoveTheBallWhileItsStepRuns) {
    ScenarioGame::press('1');
    ScenarioGame::release('1');
    const Vector3 saved = ScenarioGame::ballPosition();
    ScenarioGame::press('w');
    ScenarioGame::play(1.0);
    ScenarioGame::release('w');
    ASSERT_GT((ScenarioGame::ballPosition() - saved).length(), 2.0f);
    ScenarioGame::press('2');
    ScenarioGame::release('2');
    ScenarioGame::frames(1);
    EXPECT_LT((ScenarioGame::ballPosition() - saved).length(), 1e-3f);
    EXPECT_EQ(ScenarioGame::ballVelocity().length(), 0.0f) << "back at rest";

    // In the editor the camera's target flies ahead; a right click puts the
    // ball on the ground below it.
    ScenarioGame::pressSpecial(GLUT_KEY_F11);
    ScenarioGame::releaseSpecial(GLUT_KEY_F11);
    ScenarioGame::press('w');
    ScenarioGame::play(0.5);
    ScenarioGame::release('w');
    const Vector3 target = game.camera.getTarget();
    ASSERT_GT(horizontal(target - saved).length(), 2.0f);
    const Vector3 ground =
        engine.physicEngine.raycast(Vector3(target.x, 1000.0f, target.z), Vector3(0, -1, 0));
    ASSERT_GT(ground.y, 0.0f);
    ScenarioGame::click(GLUT_RIGHT_BUTTON);
    ScenarioGame::frames(1);
    const Vector3 placed = ScenarioGame::ballPosition();
    EXPECT_NEAR(placed.x, target.x, 1e-3f);
    EXPECT_NEAR(placed.y, ground.y + 0.5f, 1e-3f) << "resting on it, a radius above";
    EXPECT_NEAR(placed.z, target.z, 1e-3f);
    ScenarioGame::pressSpecial(GLUT_KEY_F11);
    ScenarioGame::releaseSpecial(GLUT_KEY_F11);
}
