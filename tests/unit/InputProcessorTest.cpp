/*
 * Drives the global game's input processor through the engine's input state, the same path the
 * GLUT callbacks use. It checks the resulting game state, the remembered return state, the quit
 * answer, the render switches and the posted messages. Every test starts from a reset processor
 * and messenger, in Running and Game mode with culling on. Table tests call SetUp again for each
 * case, because the fixture runs it only once per test.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>      // texture filter values
#include <GL/freeglut.h>  // GLUT key and button codes

#include <string>  // message texts
#include <vector>  // expected messages

#include "LogCapture.h"     // the log lines of the editor's ground pick
#include "engine/Engine.h"  // the input state the events come through
#include "game/Game.h"      // the state manager, processor and messenger

namespace {

// The four ways an event can reach the input state; send turns each one into the matching call or
// pair of calls.
enum class Kind { Key, Special, MouseDown, MouseUp };

struct Event {
    Kind kind;
    int code;  // the character, the GLUT special key or the GLUT button
};

Event key(int code) { return {Kind::Key, code}; }
Event special(int code) { return {Kind::Special, code}; }
Event press(int button) { return {Kind::MouseDown, button}; }
Event release(int button) { return {Kind::MouseUp, button}; }

const int kEscape = 27;
const int kEnter = 13;

// A fresh processor and messenger in the global game for every test; events
// arrive the way the GLUT callbacks deliver them, through the input state.
class InputProcessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.inputProcessor = InputProcessor();
        game.messenger = Messenger();
        game.stateManager.state = GameState::Running;
        game.stateManager.mode = GameMode::Game;
        // Culling starts on, so the first F8 press turns it off and posts the Disabled message
        // that the function-key tests expect.
        engine.frustum.enableCulling();
        // The input state is global, so flags left by an earlier test are cleared here.
        engine.inputState.clear();
    }

    // Key events arrive as a press followed by its release, because key state changes happen on
    // the release. A mouse event sends only the one button change it names, so a press and a
    // release can be tested apart.
    void send(const Event& event) {
        InputState& input = engine.inputState;
        switch (event.kind) {
            case Kind::Key:
                input.onKeyDown(static_cast<unsigned char>(event.code));
                input.onKeyUp(static_cast<unsigned char>(event.code));
                break;
            case Kind::Special:
                input.onSpecialKeyDown(event.code);
                input.onSpecialKeyUp(event.code);
                break;
            case Kind::MouseDown: input.onMouseButton(event.code, GLUT_DOWN); break;
            case Kind::MouseUp: input.onMouseButton(event.code, GLUT_UP); break;
        }
    }

    int state() const { return game.stateManager.state; }

    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const Message& message : game.messenger.messages) {
            texts.push_back(message.text);
        }
        return texts;
    }
};

// One row of the transition table: the state set before, the single event sent and the state
// expected after.
struct Transition {
    const char* what;
    int before;
    Event event;
    int after;
};

}  // namespace

// Every transition by input, and the events that must not change the state.
// Help and the quit dialog were opened from Won here, so going back is seen.
TEST_F(InputProcessorTest, StateTransitions) {
    using namespace GameState;
    // Rows that go back to a remembered state expect Won, which the loop stores as returnState.
    // F12 from Won goes to Running instead, so it does not use the remembered state.
    const Transition cases[] = {
        {"start text, any key", StartText, key('x'), Running},
        {"start text, a special key", StartText, special(GLUT_KEY_F5), Running},
        {"start text, a mouse press", StartText, press(GLUT_LEFT_BUTTON), Running},
        {"start text, a mouse release", StartText, release(GLUT_RIGHT_BUTTON), Running},
        {"running, Esc", Running, key(kEscape), QuitDialog},
        {"won, Esc", Won, key(kEscape), QuitDialog},
        {"paused, Esc", Paused, key(kEscape), QuitDialog},
        {"running, p", Running, key('p'), Paused},
        {"won, P", Won, key('P'), Paused},
        {"running, F1", Running, special(GLUT_KEY_F1), Help},
        {"won, F1", Won, special(GLUT_KEY_F1), Help},
        {"help, any key", Help, key('q'), Won},
        {"help, a special key", Help, special(GLUT_KEY_F1), Won},
        {"help, a mouse release", Help, release(GLUT_MIDDLE_BUTTON), Won},
        {"quit dialog, Esc", QuitDialog, key(kEscape), Won},
        {"quit dialog, Enter with no", QuitDialog, key(kEnter), Won},
        {"running, F12", Running, special(GLUT_KEY_F12), Running},
        {"won, F12", Won, special(GLUT_KEY_F12), Running},
        {"loading, a key", Loading, key(kEscape), Loading},
        {"loading, a special key", Loading, special(GLUT_KEY_F1), Loading},
        {"loading, a mouse press", Loading, press(GLUT_LEFT_BUTTON), Loading},
        {"paused, F1", Paused, special(GLUT_KEY_F1), Paused},
        {"paused, a mouse press", Paused, press(GLUT_LEFT_BUTTON), Paused},
        {"paused, another key", Paused, key('x'), Paused},
        {"quit dialog, a mouse press", QuitDialog, press(GLUT_LEFT_BUTTON), QuitDialog},
        {"quit dialog, F1", QuitDialog, special(GLUT_KEY_F1), QuitDialog},
        {"quit dialog, p", QuitDialog, key('p'), QuitDialog},
        {"running, an unbound key", Running, key('x'), Running},
        {"running, a key above 127", Running, key(200), Running},
        {"running, a mouse press", Running, press(GLUT_LEFT_BUTTON), Running},
        {"won, an arrow key", Won, special(GLUT_KEY_LEFT), Won},
    };
    // The fixture's SetUp ran only once for the whole test, so each case calls it again to start
    // from a reset processor and an empty messenger.
    for (const Transition& c : cases) {
        SetUp();
        game.stateManager.state = c.before;
        game.inputProcessor.returnState = Won;
        send(c.event);
        EXPECT_EQ(state(), c.after) << c.what;
        EXPECT_TRUE(messages().empty()) << c.what;
    }
}

TEST_F(InputProcessorTest, QuitDialogRemembersWhereItWasOpened) {
    for (const int from : {GameState::Running, GameState::Won, GameState::Paused}) {
        SetUp();
        game.stateManager.state = from;
        // The answer is set to yes first, so the check below shows that opening the dialog resets
        // it to no.
        game.inputProcessor.quitAnswer = true;
        send(key(kEscape));
        EXPECT_EQ(state(), GameState::QuitDialog);
        EXPECT_FALSE(game.inputProcessor.quitAnswer) << "the dialog opens on no";
        EXPECT_EQ(game.inputProcessor.returnState, from);
    }
}

TEST_F(InputProcessorTest, QuitAnswerSwitchesBetweenYesAndNo) {
    game.stateManager.state = GameState::QuitDialog;
    // The dialog opens with the answer no. d, a and the right arrow change no to yes, and their
    // capitals and the left arrow change it back. The up arrow and an unbound letter leave the
    // answer as it stands, and the state stays QuitDialog throughout.
    const struct {
        Event event;
        bool answer;
    } steps[] = {
        {key('d'), true},  {key('D'), false}, {key('a'), true},  {key('A'), false},
        {special(GLUT_KEY_RIGHT), true},      {special(GLUT_KEY_LEFT), false},
        {special(GLUT_KEY_UP), false},        {key('x'), false},
    };
    for (const auto& step : steps) {
        send(step.event);
        EXPECT_EQ(game.inputProcessor.quitAnswer, step.answer);
        EXPECT_EQ(state(), GameState::QuitDialog);
    }
}

TEST_F(InputProcessorTest, QuitDuringPauseReturnsToThePauseAndThenToThePausedState) {
    game.stateManager.state = GameState::Won;
    send(key('p'));
    EXPECT_EQ(state(), GameState::Paused);
    send(key(kEscape));
    EXPECT_EQ(state(), GameState::QuitDialog);
    send(key(kEscape));
    EXPECT_EQ(state(), GameState::Paused);
    // The dialog opens again on no. Two presses of d switch the answer to yes and back to no, so
    // Enter closes the dialog and returns to Paused.
    send(key(kEscape));
    send(key('d'));
    send(key('d'));
    send(key(kEnter));
    EXPECT_EQ(state(), GameState::Paused) << "Enter with the answer no";
    // The pause still holds Won as the state it paused from, even though the quit dialog was
    // opened and closed in between.
    send(key('P'));
    EXPECT_EQ(state(), GameState::Won) << "the pause resumes the state it paused";
}

TEST_F(InputProcessorTest, HelpReturnsToTheStateItWasOpenedFrom) {
    for (const int from : {GameState::Running, GameState::Won}) {
        SetUp();
        game.stateManager.state = from;
        send(special(GLUT_KEY_F1));
        EXPECT_EQ(state(), GameState::Help);
        // A right press in Help returns at once. The release that follows is then sent to the
        // state Help returned to, and it must change nothing.
        send(press(GLUT_RIGHT_BUTTON));
        EXPECT_EQ(state(), from);
        send(release(GLUT_RIGHT_BUTTON));
        EXPECT_EQ(state(), from) << "the release after the press stays put";
    }
}

TEST_F(InputProcessorTest, ToggleHelpClosesHelpAgain) {
    game.stateManager.state = GameState::Won;
    game.inputProcessor.toggleHelp();
    EXPECT_EQ(state(), GameState::Help);
    game.inputProcessor.toggleHelp();
    EXPECT_EQ(state(), GameState::Won);
}

TEST_F(InputProcessorTest, FunctionKeysPostTheirMessagesAfterTheChange) {
    const struct {
        int glutCode;
        std::vector<std::string> messages;  // one press each
    } cases[] = {
        {GLUT_KEY_F3, {"Wireframe: On", "Wireframe: Off"}},
        {GLUT_KEY_F4,
         {"Mip Mapping: Nearest Neighbor", "Mip Mapping: Linear", "Mip Mapping: Disabled"}},
        {GLUT_KEY_F5, {"Texture Quality: Nearest Neighbor", "Texture Quality: Linear"}},
        {GLUT_KEY_F6,
         {"Render Mode: Vertex Arrays", "Render Mode: Intermediate Mode",
          "Render Mode: Vertex Buffer Objects"}},
        {GLUT_KEY_F7, {"Display Lists: Enabled", "Display Lists: Disabled"}},
        {GLUT_KEY_F8, {"Frustum Culling: Disabled", "Frustum Culling: Enabled"}},
        {GLUT_KEY_F9, {"Transparency: Disabled", "Transparency: Enabled"}},
    };
    for (const auto& c : cases) {
        SetUp();
        // Each key is pressed once per expected message, so the list also shows where the setting
        // starts and the cycle it steps through; F4, for example, goes Nearest Neighbor, Linear,
        // then Disabled.
        for (size_t i = 0; i < c.messages.size(); ++i) {
            send(special(c.glutCode));
        }
        EXPECT_EQ(messages(), c.messages) << "F" << c.glutCode;
        EXPECT_EQ(state(), GameState::Running);
        for (const Message& message : game.messenger.messages) {
            // No update runs between posting and checking, so every message still holds its full
            // lifetime.
            EXPECT_EQ(message.timeLeft, Messenger::kMessageLifetime);
        }
    }
}

TEST_F(InputProcessorTest, FunctionKeysInWonActAsInRunning) {
    game.stateManager.state = GameState::Won;
    send(special(GLUT_KEY_F8));
    // Culling was on from SetUp, so the first F8 in Won turns it off and the second turns it back
    // on.
    EXPECT_FALSE(engine.frustum.enabled);
    EXPECT_EQ(messages(), std::vector<std::string>{"Frustum Culling: Disabled"});
    send(special(GLUT_KEY_F8));
    EXPECT_TRUE(engine.frustum.enabled);
}

TEST_F(InputProcessorTest, SwitchesWithoutMessages) {
    send(special(GLUT_KEY_F2));
    EXPECT_TRUE(game.messenger.debugInfo);
    send(special(GLUT_KEY_F11));
    EXPECT_EQ(game.stateManager.mode, GameMode::Editor);
    send(special(GLUT_KEY_F2));
    send(special(GLUT_KEY_F11));
    EXPECT_FALSE(game.messenger.debugInfo);
    EXPECT_EQ(game.stateManager.mode, GameMode::Game);
    EXPECT_TRUE(messages().empty());
}

TEST_F(InputProcessorTest, FunctionKeysDoNothingOutsideThePlay) {
    for (const int state : {GameState::Paused, GameState::QuitDialog, GameState::Loading}) {
        SetUp();
        game.stateManager.state = state;
        // GLUT numbers F2 to F12 as consecutive codes, so this loop sends every function key but
        // F1, which the transition table covers.
        for (int code = GLUT_KEY_F2; code <= GLUT_KEY_F12; ++code) {
            send(special(code));
        }
        EXPECT_TRUE(messages().empty()) << "state " << state;
        EXPECT_FALSE(game.messenger.debugInfo);
        EXPECT_EQ(game.stateManager.mode, GameMode::Game);
        EXPECT_TRUE(engine.frustum.enabled);
    }
}

TEST_F(InputProcessorTest, InitKeepsTheRenderSwitches) {
    send(special(GLUT_KEY_F8));
    send(special(GLUT_KEY_F4));
    // init resets the mip map mode from 1 to 0 and the return state to Running. It leaves the
    // culling switch as it was, so after the earlier F8 turned culling off, the next F8 turns it
    // on.
    game.inputProcessor.init();
    EXPECT_EQ(game.inputProcessor.mipMapMode, 0);
    EXPECT_EQ(game.inputProcessor.returnState, GameState::Running);
    send(special(GLUT_KEY_F8));
    EXPECT_EQ(messages().back(), "Frustum Culling: Enabled");
}

TEST_F(InputProcessorTest, TextureFilterTable) {
    // Mode 0, the Disabled start of the F4 cycle, gives plain GL_LINEAR for quality 0 and
    // GL_NEAREST for quality 1. Mode 1 gives a GL_NEAREST_MIPMAP_ filter and mode 2 a
    // GL_LINEAR_MIPMAP_ one, ending in LINEAR for quality 0 and NEAREST for quality 1. A texture
    // without mip maps gets the plain filter whatever the mode, so mode 2 with quality 1 gives
    // GL_NEAREST. Magnification follows the quality alone.
    const struct {
        int mipMode;
        int quality;
        bool mipmapped;
        int minification;
        int magnification;
    } cases[] = {
        {0, 0, true, GL_LINEAR, GL_LINEAR},
        {0, 1, true, GL_NEAREST, GL_NEAREST},
        {1, 0, true, GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR},
        {1, 1, true, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
        {2, 0, true, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {2, 1, true, GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST},
        {1, 0, false, GL_LINEAR, GL_LINEAR},
        {2, 1, false, GL_NEAREST, GL_NEAREST},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InputProcessor::minificationFilter(c.mipMode, c.quality, c.mipmapped),
                  c.minification)
            << c.mipMode << " " << c.quality << " " << c.mipmapped;
        EXPECT_EQ(InputProcessor::magnificationFilter(c.quality), c.magnification);
    }
}

// Without a physics scene the ray meets nothing: the pick gives the origin.
TEST_F(InputProcessorTest, EditorLeftClickLogsTheGroundPointInGameModeNothing) {
    // Only a left press in editor mode, while Running or Won, picks the ground and logs one hit
    // line. A release, the Paused state and game mode log none, and no case changes the state.
    const struct {
        int mode;
        int state;
        Event event;
        int hitLines;
    } cases[] = {
        {GameMode::Editor, GameState::Running, press(GLUT_LEFT_BUTTON), 1},
        {GameMode::Editor, GameState::Won, press(GLUT_LEFT_BUTTON), 1},
        {GameMode::Editor, GameState::Running, release(GLUT_LEFT_BUTTON), 0},
        {GameMode::Editor, GameState::Paused, press(GLUT_LEFT_BUTTON), 0},
        {GameMode::Game, GameState::Running, press(GLUT_LEFT_BUTTON), 0},
    };
    for (const auto& c : cases) {
        SetUp();
        game.stateManager.mode = c.mode;
        game.stateManager.state = c.state;
        LogCapture log;
        send(c.event);
        EXPECT_EQ(log.count("Hit:\ttx=0.000000,ty=0.000000,tz=0.000000"), c.hitLines)
            << "mode " << c.mode << ", state " << c.state;
        EXPECT_EQ(state(), c.state);
    }
}
