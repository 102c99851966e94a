/*
 * Checks where the water stages are skipped, the image for each game state, and which parts of
 * game.update advance in each state, the last on a counter the test sets itself.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <cstdint>  // counter values

#include "engine/Engine.h"                // the frame timer
#include "game/Game.h"                    // the game singleton
#include "platform/PerformanceCounter.h"  // exact frame times

TEST(GameTest, WaterStagesAreSkippedInsideTheDryStretch) {
    const struct {
        float x;
        float z;
        bool run;
    } cases[] = {
        {200, -400, false}, {200, -250, true},   {100, -300, true},  {300, -550, true},
        {200, -550, false}, {200, -260, false},  {200, -259.9f, true}, {200, -590, false},
        {200, -590.1f, true}, {170, -300, false},  {169, -300, true},  {169, -310, false},
        {250, -540, false}, {251, -540, true},   {251, -530, false}, {-1000, -400, false},
    };
    // From z -260 to -590, both ends counted, the stages are skipped even at x -1000; inside that
    // stretch the cases run only at x 169 and below for z -300, and at x 251 and above for z -540
    // and -550.
    for (const auto& c : cases) {
        EXPECT_EQ(Game::waterStagesRun(Vector3(c.x, 12.0f, c.z)), c.run) << c.x << ", " << c.z;
    }
}

TEST(GameTest, ScreenImageOfEachState) {
    const struct {
        int state;
        bool quitAnswer;
        const char* image;
    } cases[] = {
        {GameState::Loading, false, "states\\wirdgeladen.png"},
        {GameState::Running, false, nullptr},
        {GameState::Paused, false, "states\\pause.png"},
        {GameState::Won, false, "states\\gewonnen.png"},
        {GameState::QuitDialog, false, "states\\beenden_nein.png"},
        {GameState::QuitDialog, true, "states\\beenden_ja.png"},
        {GameState::StartText, true, "states\\start_text.png"},
        {GameState::Help, false, "states\\hilfetext.png"},
        {7, false, nullptr},
        {-1, false, nullptr},
    };
    // quitAnswer changes the image only in the quit dialog; Running and the values 7 and -1 give a
    // null pointer.
    for (const auto& c : cases) {
        const char* image = StateManager::screenImage(c.state, c.quitAnswer);
        if (c.image == nullptr) {
            EXPECT_EQ(image, nullptr) << "state " << c.state;
        } else {
            ASSERT_NE(image, nullptr) << "state " << c.state;
            EXPECT_STREQ(image, c.image);
        }
    }
}

TEST(GameTest, TheTimerTicksInEveryStateTheMessagesOnlyInRunning) {
    int64_t counter = 0;
    // The lambda reads counter by reference, so each step below moves time on; the timer starts
    // after it at 0, and a fresh Messenger makes "line" message 0.
    platform::setPerformanceCounterSource([&counter] { return counter; });
    engine.timer.init();
    game.messenger = Messenger();
    game.messenger.addMessage("line");
    const int64_t quarterSecond = platform::queryPerformanceFrequency() / 4;
    for (const int state : {GameState::Paused, GameState::Loading, GameState::Running}) {
        game.stateManager.state = state;
        counter += quarterSecond;
        game.update();
        EXPECT_DOUBLE_EQ(engine.timer.getFrameTime(), 0.25) << "state " << state;
    }
    // Three updates of 0.25 s each, but only the one in Running shortened the message's life.
    EXPECT_FLOAT_EQ(game.messenger.messages[0].timeLeft, Messenger::kMessageLifetime - 0.25f);
    platform::setPerformanceCounterSource(nullptr);
}
