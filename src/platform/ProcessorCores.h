#ifndef PLATFORM_PROCESSORCORES_H
#define PLATFORM_PROCESSORCORES_H

#include <cstddef>  // size_t

namespace platform {

// The cores the calling thread may run on, at least 1: fewer than the
// machine's when the process is pinned to some (taskset, a container's CPU
// set), so that work spread over threads does not queue on a few cores.
size_t usableCoreCount();

}  // namespace platform

#endif
