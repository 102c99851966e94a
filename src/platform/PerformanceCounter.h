#ifndef PLATFORM_PERFORMANCECOUNTER_H
#define PLATFORM_PERFORMANCECOUNTER_H

#include <cstdint>     // int64_t
#include <functional>  // std::function for the test seam

// The high-resolution performance counter the frame timer reads: a steadily
// increasing count and the number of counts per second.
namespace platform {

// Current reading of the counter.
int64_t queryPerformanceCounter();

// Counts per second of queryPerformanceCounter.
int64_t queryPerformanceFrequency();

// Replaces the steady clock by the given source, so that tests decide the
// exact frame times; an empty function restores the steady clock.
void setPerformanceCounterSource(std::function<int64_t()> source);

}  // namespace platform

#endif
