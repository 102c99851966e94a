/*
 * Tests how the engine's input state turns character keys, GLUT special keys and mouse buttons
 * into flags that are read back by name. It also checks that releases are handed to the game's
 * input processor, and that pointer motion gives deltas and warps back to the window centre. Most
 * tests use a fresh InputState of their own. The GlutInputTest ones go through the GLUT callbacks
 * into the global input state, checking that a release ends, and acts as, the key that was
 * pressed.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <GL/freeglut.h>  // GLUT key and button codes

#include "GlutInputTest.h"          // events through GLUT into a running game
#include "HeldKeys.h"              // the keys held
#include "engine/Engine.h"         // the engine's input state
#include "engine/GlutCallbacks.h"  // events as GLUT delivers them
#include "game/Game.h"             // the input processor it hands events to

namespace {

class InputStateTest : public ::testing::Test {
protected:
    // The instance is fresh, but releases still reach the global game, so the game's state is set
    // to Running for each test.
    void SetUp() override {
        input = InputState();
        input.clear();
        game.stateManager.state = GameState::Running;
    }

    InputState input;
};

}  // namespace

TEST_F(InputStateTest, CharacterKeysAreFlaggedByTheirExactCode) {
    input.onKeyDown('w');
    EXPECT_TRUE(input.isKeyDown("w"));
    EXPECT_FALSE(input.isKeyDown("W"));
    input.onKeyUp('w');
    input.onKeyDown('W');
    EXPECT_FALSE(input.isKeyDown("w"));
    EXPECT_TRUE(input.isKeyDown("W"));
    // Code 27 is read by the name esc, not by its character.
    input.onKeyDown(27);
    EXPECT_TRUE(input.isKeyDown("esc"));
    input.onKeyDown('+');
    EXPECT_TRUE(input.isKeyDown("+"));
}

TEST_F(InputStateTest, SpecialKeyIndices) {
    // Each F key sits at 267 plus its GLUT code, so F1 is at 268 and F12 at 279. The arrows, page
    // keys, home and end take 260 to 267, and insert takes 280. A code not listed, such as 0, 13,
    // 109 or Delete, falls to 260, the left arrow's slot. Shift_L and Alt_R get kNoFlag.
    const struct {
        int glutCode;
        int index;
    } cases[] = {
        {GLUT_KEY_F1, 268},       {GLUT_KEY_F7, 274},        {GLUT_KEY_F12, 279},
        {GLUT_KEY_LEFT, 260},     {GLUT_KEY_UP, 262},        {GLUT_KEY_RIGHT, 261},
        {GLUT_KEY_DOWN, 263},     {GLUT_KEY_PAGE_UP, 264},   {GLUT_KEY_PAGE_DOWN, 265},
        {GLUT_KEY_HOME, 267},     {GLUT_KEY_END, 266},       {GLUT_KEY_INSERT, 280},
        {0, 260},                 {13, 260},                 {109, 260},
        {GLUT_KEY_DELETE, 260},   {GLUT_KEY_SHIFT_L, InputState::kNoFlag},
        {GLUT_KEY_ALT_R, InputState::kNoFlag},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InputState::specialKeyIndex(c.glutCode), c.index) << "GLUT code " << c.glutCode;
    }
}

TEST_F(InputStateTest, KeyNamesReadTheirFlags) {
    const struct {
        const char* name;
        int glutCode;
    } cases[] = {
        {"left", GLUT_KEY_LEFT},   {"right", GLUT_KEY_RIGHT},         {"up", GLUT_KEY_UP},
        {"down", GLUT_KEY_DOWN},   {"page_up", GLUT_KEY_PAGE_UP},     {"home", GLUT_KEY_HOME},
        {"end", GLUT_KEY_END},     {"page_down", GLUT_KEY_PAGE_DOWN}, {"insert", GLUT_KEY_INSERT},
        {"f1", GLUT_KEY_F1},       {"f10", GLUT_KEY_F10},             {"f12", GLUT_KEY_F12},
    };
    for (const auto& c : cases) {
        input.clear();
        input.onSpecialKeyDown(c.glutCode);
        EXPECT_TRUE(input.isKeyDown(c.name)) << c.name;
        input.onSpecialKeyUp(c.glutCode);
        EXPECT_FALSE(input.isKeyDown(c.name)) << c.name;
    }
}

TEST_F(InputStateTest, UnknownNamesAreNeverHeld) {
    // Every character code and every special code up to Insert is held first, so the names below
    // fail only because isKeyDown does not know them. Names must be lowercase and exact.
    for (int code = 0; code < 256; ++code) {
        input.onKeyDown(static_cast<unsigned char>(code));
    }
    for (int code = 1; code <= GLUT_KEY_INSERT; ++code) {
        input.onSpecialKeyDown(code);
    }
    for (const char* name : {"F1", "ESC", "Left", "f13", "f0", "", "space", "pageup"}) {
        EXPECT_FALSE(input.isKeyDown(name)) << '"' << name << '"';
    }
    input.clear();
    for (const char* name : {"w", "esc", "left", "f12", "insert"}) {
        EXPECT_FALSE(input.isKeyDown(name)) << name;
    }
}

TEST_F(InputStateTest, AnUnlistedSpecialKeyHoldsTheLeftArrow) {
    input.onSpecialKeyDown(GLUT_KEY_DELETE);
    EXPECT_TRUE(input.isKeyDown("left"));
    input.onSpecialKeyUp(GLUT_KEY_DELETE);
    EXPECT_FALSE(input.isKeyDown("left"));
}

TEST_F(InputStateTest, MouseButtonsAreRecordedByIndex) {
    const struct {
        int glutButton;
        int index;
    } cases[] = {{GLUT_LEFT_BUTTON, 0}, {GLUT_MIDDLE_BUTTON, 1}, {GLUT_RIGHT_BUTTON, 2}, {7, 2},
                 {8, 2}};
    for (const auto& c : cases) {
        input.onMouseButton(c.glutButton, GLUT_DOWN);
        EXPECT_EQ(input.mouseButton[c.index], 1) << "button " << c.glutButton;
        input.onMouseButton(c.glutButton, GLUT_UP);
        EXPECT_EQ(input.mouseButton[c.index], 0) << "button " << c.glutButton;
    }
}

TEST_F(InputStateTest, ReleasesReachTheInputProcessor) {
    game.stateManager.state = GameState::StartText;
    // Keys change the state only on release, while a mouse button does so on its press.
    input.onKeyDown('x');
    EXPECT_EQ(game.stateManager.state, GameState::StartText) << "a press alone does nothing";
    input.onKeyUp('x');
    EXPECT_EQ(game.stateManager.state, GameState::Running);

    game.stateManager.state = GameState::StartText;
    input.onSpecialKeyUp(GLUT_KEY_F5);
    EXPECT_EQ(game.stateManager.state, GameState::Running);

    game.stateManager.state = GameState::StartText;
    input.onMouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN);
    EXPECT_EQ(game.stateManager.state, GameState::Running);
}

TEST_F(InputStateTest, FirstPointerEventHasZeroDelta) {
    // The first call has no earlier position, so its delta is zero. The second measures from the
    // first: 610 - 600 = 10 and 395 - 400 = -5. Neither point is far enough from the centre (512,
    // 384) to warp.
    EXPECT_FALSE(input.trackPointer(600, 400, 512, 384));
    EXPECT_EQ(input.mouseDeltaX, 0);
    EXPECT_EQ(input.mouseDeltaY, 0);
    EXPECT_FALSE(input.trackPointer(610, 395, 512, 384));
    EXPECT_EQ(input.mouseDeltaX, 10);
    EXPECT_EQ(input.mouseDeltaY, -5);
}

// A window of 1024 x 768: the pointer is warped back beyond 250 pixels from
// the centre on either axis, after its delta has been recorded.
TEST_F(InputStateTest, PointerIsWarpedBeyond250Pixels) {
    const struct {
        int x;
        int y;
        bool warped;
    } cases[] = {
        {762, 384, false}, {763, 384, true}, {262, 384, false}, {261, 384, true},
        {512, 634, false}, {512, 635, true}, {512, 134, false}, {512, 133, true},
    };
    for (const auto& c : cases) {
        InputState fresh;
        fresh.clear();
        fresh.trackPointer(512, 384, 512, 384);
        // An offset of exactly 250 keeps the pointer, and 251 warps it. For example, 762 - 512 =
        // 250 returns false and 763 - 512 = 251 returns true; the same holds on the other side and
        // on y.
        EXPECT_EQ(fresh.trackPointer(c.x, c.y, 512, 384), c.warped) << c.x << "," << c.y;
        EXPECT_EQ(fresh.mouseDeltaX, c.x - 512) << "the delta is kept";
        EXPECT_EQ(fresh.mouseDeltaY, c.y - 384);
        // The next event is measured from the centre after a warp.
        fresh.trackPointer(512, 384, 512, 384);
        // After a warp the last position is the centre, so moving to the centre gives 0. Without a
        // warp it is the point just visited, so 762 gives 512 - 762 = -250.
        EXPECT_EQ(fresh.mouseDeltaX, c.warped ? 0 : 512 - c.x);
    }
}

// GLUT delivers a release as the modifiers stand at that moment: the key
// pressed ends however Shift or Ctrl changed while it was held.
TEST_F(GlutInputTest, AReleaseEndsTheKeyWhateverTheModifiersDid) {
    const struct {
        unsigned char pressed;
        unsigned char released;
        const char* name;
    } cases[] = {
        {'w', 'W', "w"}, {'W', 'w', "W"},       {'w', kControlW, "w"}, {'+', '=', "+"},
        {'=', '+', "="}, {'-', '_', "-"},       {'1', '!', "1"},       {'/', '?', "/"},
        {'~', '`', "~"}, {'q', 'q', "q"},
    };
    for (const auto& c : cases) {
        // The released character differs from the pressed one, yet no key may stay flagged, the
        // pressed one included.
        keyboardCallback(c.pressed, 0, 0);
        ASSERT_TRUE(engine.inputState.isKeyDown(c.name)) << c.name;
        keyboardUpCallback(c.released, 0, 0);
        EXPECT_FALSE(engine.inputState.isKeyDown(c.name)) << c.name << " released as " << c.released;
        EXPECT_EQ(heldKeyCodes(), "") << c.name;
    }
}

// The key acts as it was pressed: a letter let go with Ctrl held is no Enter.
TEST_F(GlutInputTest, AReleasedKeyActsAsItWasPressed) {
    game.stateManager.state = GameState::QuitDialog;
    game.inputProcessor.returnState = GameState::Won;
    // The release is matched to the press of m, so it acts as m and leaves the dialog open.
    keyboardCallback('m', 0, 0);
    keyboardUpCallback(kControlM, 0, 0);
    EXPECT_EQ(game.stateManager.state, GameState::QuitDialog);
    keyboardCallback(kControlM, 0, 0);
    keyboardUpCallback(kControlM, 0, 0);
    EXPECT_EQ(game.stateManager.state, GameState::Won) << "Enter itself, with the answer no";

    // p released as P pauses, recording Won as the state to resume.
    keyboardCallback('p', 0, 0);
    keyboardUpCallback('P', 0, 0);
    EXPECT_EQ(game.stateManager.state, GameState::Paused);
    // A release whose press came before the window had the keyboard.
    keyboardUpCallback('P', 0, 0);
    EXPECT_EQ(game.stateManager.state, GameState::Won);
}

TEST_F(GlutInputTest, ModifierKeysSetNoFlagAndTriggerNothing) {
    for (const int state : {GameState::StartText, GameState::Help, GameState::Running}) {
        // Each modifier is also tried in StartText and Help, where other keys change the state. An
        // unchanged state therefore shows that the modifiers are ignored.
        for (int code = GLUT_KEY_SHIFT_L; code <= GLUT_KEY_SUPER_R; ++code) {
            SetUp();
            game.stateManager.state = state;
            specialCallback(code, 0, 0);
            EXPECT_EQ(heldKeyCodes(), "") << "code " << code;
            specialUpCallback(code, 0, 0);
            EXPECT_EQ(game.stateManager.state, state) << "code " << code;
        }
    }
    // Beside a held key, a modifier lets it go on.
    keyboardCallback('w', 0, 0);
    specialCallback(GLUT_KEY_SHIFT_L, 0, 0);
    specialUpCallback(GLUT_KEY_SHIFT_L, 0, 0);
    EXPECT_TRUE(engine.inputState.isKeyDown("w"));
    // Unlike an unlisted special key, the modifier does not fall to the left arrow's flag.
    EXPECT_FALSE(engine.inputState.isKeyDown("left"));
}

TEST_F(GlutInputTest, WheelNotchesDoNothing) {
    Matrix placed;
    placed.setTranslation(5, 6, 7);
    const struct {
        int state;
        int mode;
    } cases[] = {
        {GameState::StartText, GameMode::Game},
        {GameState::Help, GameMode::Game},
        {GameState::Running, GameMode::Editor},  // where the right button places the ball
    };
    for (const auto& c : cases) {
        // Buttons 3 to 6 are tried in each setup. Unlike buttons 7 and 8 passed straight to
        // onMouseButton, they set no right-button flag, leave the state alone and do not move the
        // ball. Its m[12], which holds the x given to setTranslation, stays 5.
        for (int button = 3; button <= 6; ++button) {
            SetUp();
            game.stateManager.state = c.state;
            game.stateManager.mode = c.mode;
            game.prince.setWorldMatrix(placed);
            for (const int glutState : {GLUT_DOWN, GLUT_UP}) {
                mouseCallback(button, glutState, 0, 0);
                EXPECT_EQ(engine.inputState.mouseButton[2], 0) << "button " << button;
                EXPECT_EQ(game.stateManager.state, c.state) << "button " << button;
            }
            EXPECT_EQ(game.prince.getWorldMatrix().m[12], 5.0f) << "button " << button;
        }
    }
    // The right button itself still places the ball in the editor.
    mouseCallback(GLUT_RIGHT_BUTTON, GLUT_DOWN, 0, 0);
    // The editor's right press does move the ball, so m[12] leaves 5 and becomes 0.
    EXPECT_EQ(game.prince.getWorldMatrix().m[12], 0.0f);
}
