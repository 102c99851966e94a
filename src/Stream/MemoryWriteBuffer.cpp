#include "Stream/MemoryWriteBuffer.h"

#include <cassert>  // unsupported operations
#include <cstring>  // std::memcpy
#include <limits>   // the 32-bit size limit

#include "platform/PhysicsAllocator.h"  // the physics layer's memory

namespace {

const uint32_t kGrowthSlack = 4096;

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
        if (needed > std::numeric_limits<uint32_t>::max() - kGrowthSlack) {
            return *this;
        }
        const uint32_t grownSize = static_cast<uint32_t>(needed) + kGrowthSlack;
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
