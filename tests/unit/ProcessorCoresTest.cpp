#include <gtest/gtest.h>  // GoogleTest

#include <sched.h>  // pinning the test's thread

#include <algorithm>  // std::max
#include <thread>     // the machine's cores

#include "platform/ProcessorCores.h"  // the function under test

// A thread pinned to some cores counts those, not the machine's: work
// spread over more threads than that would queue on the pinned cores.
TEST(ProcessorCoresTest, APinnedThreadCountsOnlyItsCores) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(platform::usableCoreCount(), static_cast<size_t>(CPU_COUNT(&before)));
    EXPECT_LE(platform::usableCoreCount(), std::max(1u, std::thread::hardware_concurrency()));

    int first = 0;
    while (!CPU_ISSET(first, &before)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const size_t pinned = platform::usableCoreCount();
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(pinned, 1u);
}
