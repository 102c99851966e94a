#ifndef PLATFORM_HEAP_H
#define PLATFORM_HEAP_H

// How the process's heap gives memory back to the system. By default the C
// library hands the top of the heap back whenever enough of it is free, and
// the GL driver takes it again in the next frame: every frame then pays for
// fresh pages. The game keeps what it has freed while it plays, and gives
// back once what loading freed.
namespace platform {

// Keeps freed heap for reuse instead of returning it at once; blocks of at
// least kOwnMappingBytes get mappings of their own, which go back to the
// system when they are freed. Call once, before the first allocation that
// matters.
void keepFreedHeap();

// Returns the free heap of every arena to the system: once, when loading is
// done and its temporary memory has been freed.
void returnFreedHeap();

// The same, when kReturnPeriodSeconds have passed since the last return:
// memory that a passing peak (a render switch, a burst of draw calls) freed
// in the middle of the heap would otherwise stay resident for good, and
// long play would grow by such steps. Between returns the frames keep what
// they free. Call once per frame.
void returnFreedHeapNowAndThen();
constexpr double kReturnPeriodSeconds = 60.0;

// The size from which a block is mapped on its own.
constexpr int kOwnMappingBytes = 32 * 1024 * 1024;
// The free top of the heap kept for reuse, at most.
constexpr int kKeptTopBytes = 64 * 1024 * 1024;

}  // namespace platform

#endif
