/*
 * Reads a cooked mesh's values out of a borrowed byte block through the physics stream interface.
 * Every typed read goes through readValue, which copies into a local and advances the same cursor
 * that readBuffer moves, so values must be read in the order and sizes they were stored.
 */
#include "Stream/MemoryReadBuffer.h"

#include <cassert>  // unsupported operations
#include <cstring>  // std::memcpy

namespace {

// The value at the read position, copied out: the block has no alignment.
template <typename T>
T readValue(MemoryReadBuffer& stream) {
    T value;
    stream.readBuffer(&value, sizeof(value));
    return value;
}

}  // namespace

// The block must outlive this reader, which only moves a pointer through it.
MemoryReadBuffer::MemoryReadBuffer(const uint8_t* data) : buffer(data) {}

uint8_t MemoryReadBuffer::readByte() {
    return readValue<uint8_t>(*this);
}

uint16_t MemoryReadBuffer::readWord() {
    return readValue<uint16_t>(*this);
}

uint32_t MemoryReadBuffer::readDword() {
    return readValue<uint32_t>(*this);
}

float MemoryReadBuffer::readFloat() {
    return readValue<float>(*this);
}

double MemoryReadBuffer::readDouble() {
    return readValue<double>(*this);
}

// Copies size bytes at the cursor and then moves past them; size 0 leaves the cursor in place, and
// the caller's count alone keeps reads inside the block.
void MemoryReadBuffer::readBuffer(void* destination, size_t size) {
    std::memcpy(destination, buffer, size);
    buffer += size;
}

// Each store only fills the interface and returns this stream so that a chained call still has a
// target.
platform::PhysicsStream& MemoryReadBuffer::storeByte(uint8_t) {
    assert(0);
    return *this;
}

platform::PhysicsStream& MemoryReadBuffer::storeWord(uint16_t) {
    assert(0);
    return *this;
}

platform::PhysicsStream& MemoryReadBuffer::storeDword(uint32_t) {
    assert(0);
    return *this;
}

platform::PhysicsStream& MemoryReadBuffer::storeFloat(float) {
    assert(0);
    return *this;
}

platform::PhysicsStream& MemoryReadBuffer::storeDouble(double) {
    assert(0);
    return *this;
}

platform::PhysicsStream& MemoryReadBuffer::storeBuffer(const void*, size_t) {
    assert(0);
    return *this;
}
