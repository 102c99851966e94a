#ifndef ENGINE_TIMER_H
#define ENGINE_TIMER_H

#include <cstdint>  // int64_t counter readings

// The frame clock: seconds of the last frame, the frame parity and the
// profiling laps of the timing report, all from the performance counter.
class Timer {
public:
    // Takes the first counter reading, from which the first frame and the
    // first lap are measured.
    void init();
    // Once per frame: flips the parity and measures the frame. A frame longer
    // than 10 seconds (a stall, the long loading frame) counts as 0.
    void update();

    double getFrameTime() const;
    // Seconds since the previous lap; starts the next lap. Never clamped.
    double lap();
    // 0 or 1, flipped by every update.
    int getFrameParity() const;

private:
    int64_t previousCounter = 0;
    int64_t currentCounter = 0;
    int64_t frequency = 0;
    double frameTime = 0.0;
    int64_t lapStart = 0;
    int64_t lapNow = 0;
    int frameParity = 0;
};

#endif
