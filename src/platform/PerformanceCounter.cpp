/*
 * Reads the steady clock's tick count as the counter unless a replacement source has been set. The
 * frequency is always the steady clock's ticks per second, so a replacement source is read at that
 * same rate.
 */
#include "platform/PerformanceCounter.h"

#include <chrono>   // steady_clock
#include <utility>  // std::move

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// A function-local static, so it exists before the first call reads it.
std::function<int64_t()>& counterSource() {
    static std::function<int64_t()> source;
    return source;
}

}  // namespace

int64_t queryPerformanceCounter() {
    const std::function<int64_t()>& source = counterSource();
    if (source) {
        return source();
    }
    return Clock::now().time_since_epoch().count();
}

int64_t queryPerformanceFrequency() {
    // With nanosecond ticks (period 1/1000000000) this gives 1000000000.
    return Clock::period::den / Clock::period::num;
}

void setPerformanceCounterSource(std::function<int64_t()> source) {
    counterSource() = std::move(source);
}

}  // namespace platform
