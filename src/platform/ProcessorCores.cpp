#include "platform/ProcessorCores.h"

#include <sched.h>  // the cores the process may run on

#include <algorithm>  // std::max
#include <thread>     // the machine's cores, where the system does not say

namespace platform {

size_t usableCoreCount() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        return std::max<size_t>(1, static_cast<size_t>(CPU_COUNT(&cores)));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace platform
