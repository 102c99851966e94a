// The pointer warped back to the middle of a 1024 x 768 window, with the
// events as X delivers them: those it sent before the warp took effect come
// after it, and the warp itself makes an event at the middle.
#include <gtest/gtest.h>  // GoogleTest

#include <vector>  // event sequences

#include "engine/InputState.h"  // the pointer's tracking

namespace {

const int kCentreX = 512;
const int kCentreY = 384;

struct PointerEvent {
    int x;
    int y;
    int deltaX;  // what the input processor is handed
    int deltaY;
    bool warps;
};

}  // namespace

TEST(PointerWarpTest, EveryMoveCountsOnceAroundAWarp) {
    const struct {
        const char* name;
        std::vector<PointerEvent> events;
    } cases[] = {
        {"the warp's event comes next",
         {{763, 384, 251, 0, true}, {512, 384, 0, 0, false}, {520, 380, 8, -4, false}}},
        {"two moves were on their way",
         {{763, 390, 251, 6, true},
          {773, 391, 10, 1, true},
          {783, 392, 10, 1, true},
          {512, 384, 0, 0, false},
          {512, 384, 0, 0, false},
          {512, 384, 0, 0, false},
          {522, 385, 10, 1, false}}},
        {"the mouse moved between two warps",
         {{763, 384, 251, 0, true},
          {765, 384, 2, 0, true},
          {512, 384, 0, 0, false},
          {515, 384, 3, 0, false},
          {512, 384, 0, 0, false},
          {512, 380, 0, -4, false}}},
        {"up and back across the middle without a warp",
         {{512, 300, 0, -84, false}, {512, 384, 0, 84, false}}},
        {"a stray upwards",
         {{512, 133, 0, -251, true}, {512, 120, 0, -13, true}, {512, 384, 0, 0, false},
          {512, 384, 0, 0, false}, {512, 394, 0, 10, false}}},
    };
    for (const auto& c : cases) {
        InputState input;
        input.clear();
        input.trackPointer(kCentreX, kCentreY, kCentreX, kCentreY);
        int number = 0;
        for (const PointerEvent& event : c.events) {
            ++number;
            EXPECT_EQ(input.trackPointer(event.x, event.y, kCentreX, kCentreY), event.warps)
                << c.name << ", event " << number;
            EXPECT_EQ(input.mouseDeltaX, event.deltaX) << c.name << ", event " << number;
            EXPECT_EQ(input.mouseDeltaY, event.deltaY) << c.name << ", event " << number;
        }
    }
}
