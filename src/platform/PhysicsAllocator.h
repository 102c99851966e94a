#ifndef PLATFORM_PHYSICSALLOCATOR_H
#define PLATFORM_PHYSICSALLOCATOR_H

#include <cstddef>  // size_t

// The physics layer's memory source, shared with the streams that hand it
// cooked meshes: a block taken here goes back here.
namespace platform {

class PhysicsAllocator {
public:
    // Null when the memory is not there.
    void* malloc(size_t size);
    // Null is allowed and does nothing.
    void free(void* block);
};

// The one allocator of the process; safe to use from any thread.
PhysicsAllocator& getPhysicsSdkAllocator();

}  // namespace platform

#endif
