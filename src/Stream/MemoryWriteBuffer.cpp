#include "Stream/MemoryWriteBuffer.h"

#include <algorithm>  // std::max, std::min
#include <cassert>    // unsupported operations
#include <cstring>    // std::memcpy
#include <limits>     // the 32-bit size limit

#include "platform/PhysicsAllocator.h"  // the physics layer's memory

namespace {

// The first block; later blocks double, so that cooking a large mesh copies
// each stored byte about once instead of once per 4 KB stored after it.
const uint32_t kFirstBlockSize = 4096;
const uint32_t kLargestBlockSize = std::numeric_limits<uint32_t>::max();

// At least needed bytes: twice the old block, or the first block size.
uint32_t grownBlockSize(uint32_t oldSize, size_t needed) {
    size_t size = std::max<size_t>(oldSize, kFirstBlockSize);
    while (size < needed) {
        size *= 2;
    }
    return static_cast<uint32_t>(std::min<size_t>(size, kLargestBlockSize));
}

}  // namespace

MemoryWriteBuffer::~MemoryWriteBuffer() {
    platform::getPhysicsSdkAllocator().free(data);
}

uint8_t MemoryWriteBuffer::readByte() {
    assert(0);
    return 0;
}

uint16_t MemoryWriteBuffer::readWord() {
    assert(0);
    return 0;
}

uint32_t MemoryWriteBuffer::readDword() {
    assert(0);
    return 0;
}

float MemoryWriteBuffer::readFloat() {
    assert(0);
    return 0.0f;
}

double MemoryWriteBuffer::readDouble() {
    assert(0);
    return 0.0;
}

void MemoryWriteBuffer::readBuffer(void*, size_t) {
    assert(0);
}

platform::PhysicsStream& MemoryWriteBuffer::storeByte(uint8_t value) {
    return storeBuffer(&value, sizeof(value));
}

platform::PhysicsStream& MemoryWriteBuffer::storeWord(uint16_t value) {
    return storeBuffer(&value, sizeof(value));
}

platform::PhysicsStream& MemoryWriteBuffer::storeDword(uint32_t value) {
    return storeBuffer(&value, sizeof(value));
}

platform::PhysicsStream& MemoryWriteBuffer::storeFloat(float value) {
    return storeBuffer(&value, sizeof(value));
}

platform::PhysicsStream& MemoryWriteBuffer::storeDouble(double value) {
    return storeBuffer(&value, sizeof(value));
}

platform::PhysicsStream& MemoryWriteBuffer::storeBuffer(const void* buffer, size_t size) {
    const size_t needed = static_cast<size_t>(currentSize) + size;
    if (needed > maxSize) {
        if (needed > kLargestBlockSize) {
            return *this;
        }
        const uint32_t grownSize = grownBlockSize(maxSize, needed);
        platform::PhysicsAllocator& allocator = platform::getPhysicsSdkAllocator();
        uint8_t* grown = static_cast<uint8_t*>(allocator.malloc(grownSize));
        if (grown == nullptr) {
            return *this;
        }
        if (data != nullptr) {
            std::memcpy(grown, data, currentSize);
            allocator.free(data);
        }
        data = grown;
        maxSize = grownSize;
    }
    std::memcpy(data + currentSize, buffer, size);
    currentSize = static_cast<uint32_t>(needed);
    return *this;
}
