#ifndef TESTS_WAITING_H
#define TESTS_WAITING_H

#include <functional>  // the condition waited for

// How long a test waits for something that must come (a line of output, a
// window, a frame, the end of a program): so long that only a hang reaches
// it, also on a small machine busy with other work. No test counts on
// anything arriving sooner.
constexpr double kHangSeconds = 180.0;

// Asks holds again and again, pausing pauseMilliseconds between asks, until
// it is true; false when kHangSeconds passed first.
bool waitUntil(const std::function<bool()>& holds, int pauseMilliseconds = 20);

#endif
