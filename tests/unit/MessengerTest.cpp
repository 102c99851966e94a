/*
 * Checks the global game's messenger: text lines that count down while the game runs, hints that
 * are never shown twice at once, an image with its own countdown, and the fade and
 * frames-per-second helpers. Each test drives frames through a fake performance counter. The timer
 * therefore measures exactly the seconds asked for, and update then ages the messenger by them.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <array>    // frame time rings
#include <cstdint>  // counter values

#include "engine/Engine.h"                // the frame timer
#include "game/Game.h"                    // the messenger and the game state
#include "platform/PerformanceCounter.h"  // exact frame times

namespace {

// A fresh messenger in the global game, with frames of exact length.
class MessengerTest : public ::testing::Test {
protected:
    // The counter source has to be installed before the timer's init reads it. A fresh Messenger
    // is assigned before init because init keeps the lines and the image name. Running is set
    // because no other state ages anything.
    void SetUp() override {
        platform::setPerformanceCounterSource([this] { return counter; });
        engine.timer.init();
        game.messenger = Messenger();
        game.messenger.init();
        game.stateManager.state = GameState::Running;
    }
    // The installed lambda captures this, which dies with the fixture, so the source is removed
    // afterwards.
    void TearDown() override { platform::setPerformanceCounterSource(nullptr); }

    // One frame of this many seconds: the timer measures it, the messenger ages.
    void frame(double seconds) {
        // Seconds become counter ticks at the reported frequency, and the cast drops any fraction
        // of a tick.
        counter += static_cast<int64_t>(seconds * platform::queryPerformanceFrequency());
        engine.timer.update();
        game.messenger.update();
    }

    Messenger& messenger() { return game.messenger; }

    int64_t counter = 0;
};

}  // namespace

// After 1 s and 6.5 s, the first line has 8 - 7.5 = 0.5 s left and the second 8 - 6.5 = 1.5 s. One
// more 0.5 s brings the first to exactly 0, which already drops it.
TEST_F(MessengerTest, LinesLiveEightSecondsOfRunning) {
    messenger().addMessage("first");
    frame(1.0);
    messenger().addMessage("second");
    frame(6.5);
    ASSERT_EQ(messenger().messages.size(), 2u);
    EXPECT_FLOAT_EQ(messenger().messages[0].timeLeft, 0.5f);
    EXPECT_FLOAT_EQ(messenger().messages[1].timeLeft, 1.5f);
    frame(0.5);
    ASSERT_EQ(messenger().messages.size(), 1u) << "a line is dropped when its time reaches 0";
    EXPECT_EQ(messenger().messages[0].text, "second");
    frame(1.5);
    EXPECT_TRUE(messenger().messages.empty());
}

// After 5 s the hint has 3 s left, and adding it again resets it to the full lifetime instead of
// adding a copy. Other hints and repeated ordinary lines are appended. A full lifetime later all
// four lines are gone, so the hint is added anew.
TEST_F(MessengerTest, AHintStillShownIsRenewedNotRepeated) {
    messenger().addHint("Nothing to use here.");
    frame(5.0);
    messenger().addMessage("Wireframe: On");
    messenger().addHint("Nothing to use here.");
    ASSERT_EQ(messenger().messages.size(), 2u);
    EXPECT_FLOAT_EQ(messenger().messages[0].timeLeft, Messenger::kMessageLifetime);
    messenger().addHint("It opens.");
    messenger().addMessage("Wireframe: On");
    EXPECT_EQ(messenger().messages.size(), 4u) << "other lines, and the switches' lines, are added";
    frame(Messenger::kMessageLifetime);
    messenger().addHint("Nothing to use here.");
    ASSERT_EQ(messenger().messages.size(), 1u) << "a hint whose time ran out comes back";
}

// Both a and c run out, but only a, at the front, is dropped; c stays behind b, which still has 3
// s left.
TEST_F(MessengerTest, ExpiredLinesGoOnlyFromTheFront) {
    // Lines always age together; one that outlives the line before it (only
    // possible when set by hand) holds back the lines behind it.
    messenger().messages = {{1.0f, "a"}, {5.0f, "b"}, {0.5f, "c"}};
    frame(2.0);
    ASSERT_EQ(messenger().messages.size(), 2u);
    EXPECT_EQ(messenger().messages[0].text, "b");
    EXPECT_EQ(messenger().messages[1].text, "c");
}

TEST_F(MessengerTest, NothingAgesOutsideRunning) {
    messenger().addMessage("held");
    messenger().showImage("won.png");
    // Each 9 s frame is longer than both lifetimes, yet nothing counts down outside Running.
    for (const int state : {GameState::Won, GameState::StartText, GameState::Paused,
                            GameState::QuitDialog, GameState::Help, GameState::Loading}) {
        game.stateManager.state = state;
        frame(9.0);
        ASSERT_EQ(messenger().messages.size(), 1u) << "state " << state;
        EXPECT_EQ(messenger().messages[0].timeLeft, Messenger::kMessageLifetime);
        EXPECT_TRUE(messenger().imageActive);
        EXPECT_EQ(messenger().imageTimeLeft, Messenger::kImageLifetime);
    }
}

// Two 2.5 s frames bring the image's time to exactly 0. Unlike a line, the image is dropped only
// once its time falls below 0.
TEST_F(MessengerTest, ImageStaysFiveSecondsAndOneFrameAtZero) {
    messenger().showImage("door.png");
    EXPECT_TRUE(messenger().imageActive);
    EXPECT_EQ(messenger().imageName, "door.png");
    frame(2.5);
    frame(2.5);
    EXPECT_EQ(messenger().imageTimeLeft, 0.0f);
    EXPECT_TRUE(messenger().imageActive) << "a time of exactly 0 keeps the image";
    frame(0.01);
    EXPECT_FALSE(messenger().imageActive);
}

// The second image restarts the countdown, leaving 5 - 4 = 1 s.
TEST_F(MessengerTest, ShowingAnotherImageRestartsTheTime) {
    messenger().showImage("a.png");
    frame(4.0);
    messenger().showImage("b.png");
    frame(4.0);
    EXPECT_TRUE(messenger().imageActive);
    EXPECT_EQ(messenger().imageName, "b.png");
    EXPECT_FLOAT_EQ(messenger().imageTimeLeft, 1.0f);
}

// init clears the image flag, its time and debugInfo, but keeps the lines and the image name.
TEST_F(MessengerTest, InitLeavesTheLinesAndTheImageName) {
    messenger().addMessage("kept");
    messenger().showImage("kept.png");
    messenger().debugInfo = true;
    messenger().init();
    EXPECT_EQ(messenger().messages.size(), 1u);
    EXPECT_EQ(messenger().imageName, "kept.png");
    EXPECT_FALSE(messenger().imageActive);
    EXPECT_FALSE(messenger().debugInfo);
    EXPECT_EQ(messenger().imageTimeLeft, 0.0f);
}

// A line is fully opaque while 5 s or more remain, which is its first three of eight seconds.
// Below that, alpha is the remaining time over 5: 4 gives 0.8 and 0.25 gives 0.05.
TEST_F(MessengerTest, LinesAreOpaqueForThreeSecondsThenFade) {
    const struct {
        float timeLeft;
        float alpha;
    } cases[] = {{8.0f, 1.0f}, {5.0f, 1.0f}, {4.0f, 0.8f}, {2.5f, 0.5f}, {0.25f, 0.05f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Messenger::fadeAlpha(c.timeLeft), c.alpha) << c.timeLeft;
    }
}

// The rate is the ring's entry count over the sum of its frame times. One 0.05 s entry and nine
// zeros give 10 / 0.05 = 200, a full ring of 0.02 s gives 50, and a sum of 0 gives 0.
TEST_F(MessengerTest, FramesPerSecondOverTheRing) {
    std::array<float, Messenger::kFrameRingSize> ring{};
    EXPECT_EQ(Messenger::framesPerSecond(ring), 0.0f) << "an empty ring shows 0, not infinity";
    ring[0] = 0.05f;
    EXPECT_FLOAT_EQ(Messenger::framesPerSecond(ring), 200.0f)
        << "unwritten entries count as 0 frame time";
    ring.fill(0.02f);
    EXPECT_FLOAT_EQ(Messenger::framesPerSecond(ring), 50.0f);
}
