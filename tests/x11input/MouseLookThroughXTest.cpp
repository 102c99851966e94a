// The camera turned by the mouse through the X server: one pixel is one
// degree of pitch (down turns the eye below) and of yaw, within the pitch
// limits of the mode, and the warp that keeps the pointer in the window
// neither loses nor repeats any movement.
#include <gtest/gtest.h>  // GoogleTest

#include <utility>  // pointer steps
#include <vector>   // lists of steps

#include "InputWindow.h"    // the window and the mouse
#include "engine/Engine.h"  // the input state
#include "game/Game.h"      // the camera, the game state and the mode

namespace {

using Steps = std::vector<std::pair<int, int>>;

Steps repeated(int count, int dx, int dy) {
    return Steps(static_cast<size_t>(count), {dx, dy});
}

// The mouse moved by the steps, each its own pointer event.
void moveMouse(const Steps& steps) {
    InputWindow::movePointer(steps);
    InputWindow::deliver();
}

// F11 through the keyboard: the editor on or off.
void switchEditor() {
    InputWindow::press("F11");
    InputWindow::release("F11");
}

class MouseLookThroughXTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InputWindow::open()) << "needs a display with XTest of its own";
        game.stateManager.state = GameState::Running;
        game.stateManager.mode = GameMode::Game;
        InputWindow::centrePointer();
        game.camera.init();
        ASSERT_FLOAT_EQ(game.camera.pitch, -20.0f);
        ASSERT_FLOAT_EQ(game.camera.yaw, 180.0f);
    }
};

}  // namespace

TEST_F(MouseLookThroughXTest, OnePixelIsOneDegree) {
    const struct {
        Steps steps;
        float pitch;
        float yaw;
    } moves[] = {
        {repeated(3, 0, 1), -17.0f, 180.0f},
        {{{0, -2}}, -19.0f, 180.0f},
        {{{5, 0}}, -19.0f, 185.0f},
        {{{-3, -4}, {0, 7}}, -16.0f, 182.0f},
        {repeated(10, -1, -1), -26.0f, 172.0f},
    };
    for (const auto& move : moves) {
        moveMouse(move.steps);
        EXPECT_FLOAT_EQ(game.camera.pitch, move.pitch);
        EXPECT_FLOAT_EQ(game.camera.yaw, move.yaw);
    }
}

// A move turns the view by its pixels as far as the limits allow: -89
// going up, 45 going down (89 in the editor); a move past a limit, also
// one long jump of the pointer, stops at it.
TEST_F(MouseLookThroughXTest, ThePitchStopsAtItsLimits) {
    const struct {
        const char* name;
        bool editor;
        Steps steps;
        float pitch;
    } cases[] = {
        {"down in game mode", false, repeated(8, 0, 10), 45.0f},
        {"up in game mode", false, repeated(8, 0, -10), -89.0f},
        {"one long move down", false, {{0, 150}}, 45.0f},
        {"down in the editor", true, repeated(12, 0, 10), 89.0f},
        {"up in the editor", true, repeated(8, 0, -10), -89.0f},
    };
    for (const auto& c : cases) {
        SetUp();
        game.stateManager.mode = c.editor ? GameMode::Editor : GameMode::Game;
        moveMouse(c.steps);
        EXPECT_FLOAT_EQ(game.camera.pitch, c.pitch) << c.name;
    }
}

// Left steep in the editor, the view comes back into the game's range with
// the mouse and goes no further out.
TEST_F(MouseLookThroughXTest, AfterTheEditorTheMouseBringsThePitchBack) {
    switchEditor();
    ASSERT_EQ(game.stateManager.mode, GameMode::Editor);
    moveMouse(repeated(10, 0, 10));
    ASSERT_FLOAT_EQ(game.camera.pitch, 80.0f);
    switchEditor();
    ASSERT_EQ(game.stateManager.mode, GameMode::Game);
    moveMouse({{0, 5}});
    EXPECT_FLOAT_EQ(game.camera.pitch, 80.0f) << "no further out";
    moveMouse(repeated(5, 0, -10));
    EXPECT_FLOAT_EQ(game.camera.pitch, 30.0f);

    // Nearly top-down in the editor, then back in the game.
    switchEditor();
    moveMouse(repeated(11, 0, -10));
    ASSERT_FLOAT_EQ(game.camera.pitch, -80.0f);
    switchEditor();
    ASSERT_EQ(game.stateManager.mode, GameMode::Game);
    moveMouse(repeated(6, 0, 10));
    EXPECT_FLOAT_EQ(game.camera.pitch, -20.0f);
}

// The events that X sent before the warp back to the middle took effect
// arrive after it, far from the middle; they count as the moves they were,
// and the warp's own event counts as none.
TEST_F(MouseLookThroughXTest, MovementAcrossTheWarpCountsOnce) {
    // 400 pixels to the right in one go: the pointer strays beyond 250
    // pixels at the 26th step, while the rest are already on their way.
    moveMouse(repeated(40, 10, 1));
    EXPECT_FLOAT_EQ(game.camera.yaw, 580.0f);
    EXPECT_FLOAT_EQ(game.camera.pitch, 20.0f);
    // Warped back, the pointer has room to go on as far again.
    moveMouse(repeated(40, 10, -1));
    EXPECT_FLOAT_EQ(game.camera.yaw, 980.0f);
    EXPECT_FLOAT_EQ(game.camera.pitch, -20.0f);
    moveMouse(repeated(30, -10, 0));
    EXPECT_FLOAT_EQ(game.camera.yaw, 680.0f);
}
