// A key held while Shift or Ctrl goes down or up, as freeglut hands over what
// X sends: the game asks for repeats as presses alone, and each repeat and
// the release come as the modifiers stand at that moment.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/freeglut.h>  // GLUT modifier key codes

#include <string>  // names of the cases
#include <vector>  // event sequences

#include "GlutInputTest.h"          // events through GLUT into a running game
#include "HeldKeys.h"              // the keys held
#include "engine/Engine.h"         // the engine's input state
#include "engine/GlutCallbacks.h"  // events as GLUT delivers them
#include "game/Game.h"             // the input processor and the game state

namespace {

enum class Kind { Press, Release, ModifierDown, ModifierUp };

struct Event {
    Kind kind;
    int code;  // a character code, or a GLUT special key for modifiers
};

Event press(unsigned char code) {
    return {Kind::Press, code};
}

Event release(unsigned char code) {
    return {Kind::Release, code};
}

Event modifierDown(int glutKey) {
    return {Kind::ModifierDown, glutKey};
}

Event modifierUp(int glutKey) {
    return {Kind::ModifierUp, glutKey};
}

void send(const std::vector<Event>& events) {
    for (const Event& event : events) {
        switch (event.kind) {
            case Kind::Press:
                keyboardCallback(static_cast<unsigned char>(event.code), 0, 0);
                break;
            case Kind::Release:
                keyboardUpCallback(static_cast<unsigned char>(event.code), 0, 0);
                break;
            case Kind::ModifierDown: specialCallback(event.code, 0, 0); break;
            case Kind::ModifierUp: specialUpCallback(event.code, 0, 0); break;
        }
    }
}

using HeldKeyModifierTest = GlutInputTest;

const int kShift = GLUT_KEY_SHIFT_L;
const int kCtrl = GLUT_KEY_CTRL_L;

}  // namespace

// Press, a modifier changes, the repeats come as the other code, then the
// releases in either order: nothing stays held.
TEST_F(HeldKeyModifierTest, AReleaseEndsEveryCodeTheKeyRepeatedAs) {
    const struct {
        const char* name;
        const char* polled;  // the key the game reads while it is held
        std::vector<Event> hold;
        std::vector<Event> letGo;
    } cases[] = {
        {"w, Shift down, let go of Shift first", "w",
         {press('w'), modifierDown(kShift), press('W'), press('W')},
         {modifierUp(kShift), press('w'), release('w')}},
        {"w, Shift down, let go of w first", "w",
         {press('w'), modifierDown(kShift), press('W'), press('W')},
         {release('W'), modifierUp(kShift)}},
        {"=, Shift down, let go of Shift first", "=",
         {press('='), modifierDown(kShift), press('+'), press('+')},
         {modifierUp(kShift), release('=')}},
        {"=, Shift down, let go of = first", "=",
         {press('='), modifierDown(kShift), press('+'), press('+')},
         {release('+'), modifierUp(kShift)}},
        {"Shift and =, Shift up while held", "+",
         {modifierDown(kShift), press('+'), modifierUp(kShift), press('='), press('=')},
         {release('=')}},
        {"Shift and w, Shift up while held", "W",
         {modifierDown(kShift), press('W'), modifierUp(kShift), press('w')},
         {release('w')}},
        {"w, Ctrl down, let go of w first", "w",
         {press('w'), modifierDown(kCtrl), press(kControlW)},
         {release(kControlW), modifierUp(kCtrl)}},
        {"w, Ctrl down, let go of Ctrl first", "w",
         {press('w'), modifierDown(kCtrl), press(kControlW), modifierUp(kCtrl), press('w')},
         {release('w')}},
    };
    for (const auto& c : cases) {
        SetUp();
        send(c.hold);
        EXPECT_TRUE(engine.inputState.isKeyDown(c.polled)) << c.name << ": held until let go";
        send(c.letGo);
        EXPECT_EQ(heldKeyCodes(), "") << c.name;
    }
}

// The key the game reads ("+" zooms, "w" rolls) stops with the release,
// while another key held beside it goes on.
TEST_F(HeldKeyModifierTest, OnlyTheReleasedKeyEnds) {
    send({press('d'), press('+'), modifierDown(kShift), press('+'), modifierUp(kShift),
          press('='), press('=')});
    ASSERT_TRUE(engine.inputState.isKeyDown("+"));
    send({release('=')});
    EXPECT_FALSE(engine.inputState.isKeyDown("+"));
    EXPECT_FALSE(engine.inputState.isKeyDown("="));
    EXPECT_TRUE(engine.inputState.isKeyDown("d"));
    send({modifierDown(kShift), release('D'), modifierUp(kShift)});
    EXPECT_EQ(heldKeyCodes(), "");
}

// However many codes the key came as, it acts once, as it was first pressed.
TEST_F(HeldKeyModifierTest, TheReleaseActsOnceAsTheFirstPress) {
    game.stateManager.state = GameState::QuitDialog;
    send({press('a'), modifierDown(kShift), press('A'), press('A'), release('A'),
          modifierUp(kShift)});
    EXPECT_TRUE(game.inputProcessor.quitAnswer) << "the answer turned once";

    // Ctrl-M is Enter's code: "m" repeated and let go under Ctrl is no Enter.
    send({press('m'), modifierDown(kCtrl), press(kControlM), release(kControlM),
          modifierUp(kCtrl)});
    EXPECT_EQ(game.stateManager.state, GameState::QuitDialog);

    game.stateManager.state = GameState::Running;
    send({press('p'), modifierDown(kShift), press('P'), modifierUp(kShift), press('p'),
          release('p')});
    EXPECT_EQ(game.stateManager.state, GameState::Paused) << "paused once, not resumed";
}
