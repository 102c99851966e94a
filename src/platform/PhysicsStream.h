#ifndef PLATFORM_PHYSICSSTREAM_H
#define PLATFORM_PHYSICSSTREAM_H

#include <cstddef>  // size_t
#include <cstdint>  // fixed-size values

// The byte stream that cooking writes a mesh into and mesh creation reads it
// back from. Values travel in memory order (little-endian here). A stream
// that only writes or only reads treats the other half as a programming
// error; stores return the stream so that calls can be chained.
namespace platform {

class PhysicsStream {
public:
    virtual ~PhysicsStream() = default;

    virtual uint8_t readByte() = 0;
    virtual uint16_t readWord() = 0;
    virtual uint32_t readDword() = 0;
    virtual float readFloat() = 0;
    virtual double readDouble() = 0;
    virtual void readBuffer(void* buffer, size_t size) = 0;

    virtual PhysicsStream& storeByte(uint8_t value) = 0;
    virtual PhysicsStream& storeWord(uint16_t value) = 0;
    virtual PhysicsStream& storeDword(uint32_t value) = 0;
    virtual PhysicsStream& storeFloat(float value) = 0;
    virtual PhysicsStream& storeDouble(double value) = 0;
    virtual PhysicsStream& storeBuffer(const void* buffer, size_t size) = 0;
};

}  // namespace platform

#endif
