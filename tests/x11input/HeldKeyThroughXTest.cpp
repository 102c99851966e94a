// A key held while Shift goes down or up, sent through the X server as a
// keyboard sends it: freeglut hands the repeats over as the other code of
// the key, and the release as Shift stands at that moment.
#include <gtest/gtest.h>  // GoogleTest

#include <string>  // key names
#include <vector>  // the releases in order

#include "HeldKeys.h"       // the keys held
#include "InputWindow.h"    // the window and the keyboard
#include "engine/Engine.h"  // the engine's input state
#include "game/Game.h"      // the game state the input processor reads

namespace {

class HeldKeyThroughXTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InputWindow::open()) << "needs a display with XTest of its own";
        engine.inputState.clear();
        game.inputProcessor = InputProcessor();
        game.stateManager.state = GameState::Running;
        game.stateManager.mode = GameMode::Game;
    }
};

}  // namespace

TEST_F(HeldKeyThroughXTest, ShiftWhileAKeyRepeatsLeavesNothingHeld) {
    const struct {
        const char* key;        // X key name
        const char* unshifted;  // the code the game reads before Shift
        const char* shifted;    // and while Shift is down
        bool shiftLetGoFirst;
    } cases[] = {
        {"w", "w", "W", true},
        {"w", "w", "W", false},
        {"equal", "=", "+", true},
        {"equal", "=", "+", false},
    };
    for (const auto& c : cases) {
        SetUp();
        const std::string name = std::string(c.key) + (c.shiftLetGoFirst ? ", Shift let go first"
                                                                        : ", key let go first");
        InputWindow::press(c.key);
        EXPECT_TRUE(engine.inputState.isKeyDown(c.unshifted)) << name;
        InputWindow::press("Shift_L");
        const auto repeatedShifted = [&c] { return engine.inputState.isKeyDown(c.shifted); };
        EXPECT_TRUE(InputWindow::deliverUntil(repeatedShifted)) << name << ": repeated under Shift";
        const std::vector<std::string> letGo = c.shiftLetGoFirst
                                                   ? std::vector<std::string>{"Shift_L", c.key}
                                                   : std::vector<std::string>{c.key, "Shift_L"};
        for (const std::string& key : letGo) {
            InputWindow::release(key);
        }
        EXPECT_EQ(heldKeyCodes(), "") << name;
    }
}

// Shift first, then the key, then Shift let go while the key repeats:
// "+" zooms until the key is let go as "=".
TEST_F(HeldKeyThroughXTest, ShiftLetGoWhileAKeyRepeatsLeavesNothingHeld) {
    InputWindow::press("Shift_L");
    InputWindow::press("equal");
    EXPECT_TRUE(engine.inputState.isKeyDown("+"));
    InputWindow::release("Shift_L");
    EXPECT_TRUE(InputWindow::deliverUntil([] { return engine.inputState.isKeyDown("="); }))
        << "the repeat without Shift";
    EXPECT_TRUE(engine.inputState.isKeyDown("+")) << "the key is still down";
    InputWindow::release("equal");
    EXPECT_EQ(heldKeyCodes(), "");
}
