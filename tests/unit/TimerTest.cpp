/*
 * Tests the frame timer against a performance counter that each test moves by hand, so every frame
 * length is exact. The fixture installs its counter as the source before each test and removes it
 * afterwards. advanceSeconds turns seconds into ticks at the reported frequency. The last test
 * reads the real counter instead.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <cstdint>  // counter values

#include "engine/Timer.h"                 // the frame clock
#include "platform/PerformanceCounter.h"  // the counter seam

namespace {

// Drives the performance counter by hand for the lifetime of the fixture.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Timer reads the counter through this source, so init and update see only the ticks that
        // advanceSeconds added.
        platform::setPerformanceCounterSource([this] { return counter; });
    }
    void TearDown() override { platform::setPerformanceCounterSource(nullptr); }

    void advanceSeconds(double seconds) {
        counter += static_cast<int64_t>(seconds * platform::queryPerformanceFrequency());
    }

    int64_t counter = 1000;
};

}  // namespace

TEST_F(TimerTest, FrameTimeAndParity) {
    Timer timer;
    timer.init();
    EXPECT_EQ(timer.getFrameParity(), 0);
    EXPECT_EQ(timer.getFrameTime(), 0.0);
    advanceSeconds(0.25);
    timer.update();
    EXPECT_EQ(timer.getFrameParity(), 1);
    EXPECT_DOUBLE_EQ(timer.getFrameTime(), 0.25);
    advanceSeconds(0.5);
    timer.update();
    EXPECT_EQ(timer.getFrameParity(), 0);
    EXPECT_DOUBLE_EQ(timer.getFrameTime(), 0.5);
    // With no ticks between updates, the frame time is 0 and the parity still flips.
    timer.update();
    EXPECT_EQ(timer.getFrameParity(), 1);
    EXPECT_EQ(timer.getFrameTime(), 0.0);
}

TEST_F(TimerTest, LongFramesCountAsZero) {
    Timer timer;
    timer.init();
    advanceSeconds(10.0);
    timer.update();
    EXPECT_DOUBLE_EQ(timer.getFrameTime(), 10.0);
    advanceSeconds(10.5);
    timer.update();
    // A 10.5-second frame counts as 0 where a 10-second one was kept, so the cut-off lies between
    // them.
    EXPECT_EQ(timer.getFrameTime(), 0.0);
}

TEST_F(TimerTest, LapsAreMeasuredFromInitAndNotClamped) {
    Timer timer;
    timer.init();
    advanceSeconds(1.5);
    EXPECT_DOUBLE_EQ(timer.lap(), 1.5);
    advanceSeconds(12.0);
    EXPECT_DOUBLE_EQ(timer.lap(), 12.0);
    EXPECT_EQ(timer.lap(), 0.0);
}

TEST(PerformanceCounterTest, SteadyClockAdvances) {
    const int64_t first = platform::queryPerformanceCounter();
    const int64_t second = platform::queryPerformanceCounter();
    EXPECT_GE(second, first);
    EXPECT_GE(platform::queryPerformanceFrequency(), 1000000);
}
