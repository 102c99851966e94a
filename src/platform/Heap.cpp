#include "platform/Heap.h"

#include <malloc.h>  // mallopt, malloc_trim (glibc)

namespace platform {

void keepFreedHeap() {
    mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
}

void returnFreedHeap() {
    malloc_trim(0);
}

}  // namespace platform
