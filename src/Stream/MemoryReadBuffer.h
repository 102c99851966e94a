#ifndef STREAM_MEMORYREADBUFFER_H
#define STREAM_MEMORYREADBUFFER_H

#include <cstddef>  // size_t
#include <cstdint>  // bytes and values

#include "platform/PhysicsStream.h"  // the stream interface meshes are read from

// Reads a cooked mesh back from a write buffer's block, which it does not
// own. It trusts the block: reading past the end is not detected, and mesh
// creation reads only what cooking wrote. Storing into it is a programming
// error: it fails an assertion, and without assertions does nothing.
class MemoryReadBuffer : public platform::PhysicsStream {
public:
    const uint8_t* buffer;  // the next byte to read

    explicit MemoryReadBuffer(const uint8_t* data);
    ~MemoryReadBuffer() override = default;

    // Each returns the value's bytes in memory order and moves on past them.
    uint8_t readByte() override;
    uint16_t readWord() override;
    uint32_t readDword() override;
    float readFloat() override;
    double readDouble() override;
    void readBuffer(void* destination, size_t size) override;

    PhysicsStream& storeByte(uint8_t value) override;
    PhysicsStream& storeWord(uint16_t value) override;
    PhysicsStream& storeDword(uint32_t value) override;
    PhysicsStream& storeFloat(float value) override;
    PhysicsStream& storeDouble(double value) override;
    PhysicsStream& storeBuffer(const void* source, size_t size) override;
};

#endif
