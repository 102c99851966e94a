/*
 * Measures frame and lap durations as counter-tick differences divided by the counter frequency;
 * init must run before update or lap, since frequency stays 0 until then.
 */
#include "engine/Timer.h"

#include "platform/PerformanceCounter.h"  // the high-resolution counter

namespace {

const double kLongestFrame = 10.0;

}  // namespace

void Timer::init() {
    frequency = platform::queryPerformanceFrequency();
    frameTime = 0.0;
    frameParity = 0;
    currentCounter = platform::queryPerformanceCounter();
    previousCounter = currentCounter;
    lapNow = currentCounter;
    lapStart = currentCounter;
}

void Timer::update() {
    frameParity = (frameParity + 1) % 2;
    previousCounter = currentCounter;
    currentCounter = platform::queryPerformanceCounter();
    // Example: 16,667 ticks at 1,000,000 ticks per second give about 0.0167 seconds.
    frameTime = static_cast<double>(currentCounter - previousCounter) / static_cast<double>(frequency);
    if (frameTime > kLongestFrame) {
        frameTime = 0.0;
    }
}

double Timer::getFrameTime() const {
    return frameTime;
}

double Timer::lap() {
    // The previous lap's end becomes this lap's start.
    lapStart = lapNow;
    lapNow = platform::queryPerformanceCounter();
    return static_cast<double>(lapNow - lapStart) / static_cast<double>(frequency);
}

int Timer::getFrameParity() const {
    return frameParity;
}
