/*
 * Polls holds, pausing between asks, until it is true or kHangSeconds of steady-clock time have
 * passed. The first ask comes without any pause.
 */
#include "Waiting.h"

#include <chrono>  // the hang's bound
#include <thread>  // the pause between asks

bool waitUntil(const std::function<bool()>& holds, int pauseMilliseconds) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::duration<double>(kHangSeconds);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > bound) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
    }
    return true;
}
