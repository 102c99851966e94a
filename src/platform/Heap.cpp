/*
 * Sets glibc's malloc to keep freed memory instead of trimming it at once, and hands free memory
 * back to the system on request, either at once or at most once per period measured on a steady
 * clock.
 */
#include "platform/Heap.h"

#include <malloc.h>  // mallopt, malloc_trim (glibc)

#include <chrono>  // the time between returns

namespace platform {

void keepFreedHeap() {
    mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
}

void returnFreedHeap() {
    malloc_trim(0);
}

void returnFreedHeapNowAndThen() {
    using Clock = std::chrono::steady_clock;
    // Starts at the first call, so the first periodic return comes a full period after it.
    static Clock::time_point lastReturn = Clock::now();
    const Clock::time_point now = Clock::now();
    if (std::chrono::duration<double>(now - lastReturn).count() >= kReturnPeriodSeconds) {
        returnFreedHeap();
        lastReturn = now;
    }
}

}  // namespace platform
