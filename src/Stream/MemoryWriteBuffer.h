#ifndef STREAM_MEMORYWRITEBUFFER_H
#define STREAM_MEMORYWRITEBUFFER_H

#include <cstddef>  // size_t
#include <cstdint>  // sizes and bytes

#include "platform/PhysicsStream.h"  // the stream interface cooking writes to

// The block that mesh cooking writes into. It starts at 4096 bytes and
// doubles whenever a store does not fit, through the physics allocator, and
// is freed when the buffer is destroyed. Reading from it is a programming
// error: it fails an assertion, and without assertions returns 0.
class MemoryWriteBuffer : public platform::PhysicsStream {
public:
    uint32_t currentSize = 0;  // bytes stored so far
    uint32_t maxSize = 0;      // bytes allocated
    uint8_t* data = nullptr;   // null until the first store

    MemoryWriteBuffer() = default;
    ~MemoryWriteBuffer() override;
    MemoryWriteBuffer(const MemoryWriteBuffer&) = delete;
    MemoryWriteBuffer& operator=(const MemoryWriteBuffer&) = delete;

    uint8_t readByte() override;
    uint16_t readWord() override;
    uint32_t readDword() override;
    float readFloat() override;
    double readDouble() override;
    void readBuffer(void* buffer, size_t size) override;

    // Each stores the value's bytes in memory order and returns this buffer.
    PhysicsStream& storeByte(uint8_t value) override;
    PhysicsStream& storeWord(uint16_t value) override;
    PhysicsStream& storeDword(uint32_t value) override;
    PhysicsStream& storeFloat(float value) override;
    PhysicsStream& storeDouble(double value) override;
    // Appends size bytes. A store that cannot get its memory (or would pass
    // 4 GiB) is dropped whole and the stored bytes stay as they were.
    PhysicsStream& storeBuffer(const void* buffer, size_t size) override;
};

#endif
