/*
 * Passes allocations straight to the C library's malloc and free. getPhysicsSdkAllocator returns
 * one function-local static instance shared by every caller.
 */
#include "platform/PhysicsAllocator.h"

#include <cstdlib>  // std::malloc, std::free

namespace platform {

void* PhysicsAllocator::malloc(size_t size) {
    return std::malloc(size);
}

void PhysicsAllocator::free(void* block) {
    std::free(block);
}

PhysicsAllocator& getPhysicsSdkAllocator() {
    static PhysicsAllocator allocator;
    return allocator;
}

}  // namespace platform
