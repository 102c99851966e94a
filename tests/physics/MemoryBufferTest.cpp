/*
 * Tests the growing write block and the reader that walks it. MemoryWriteBuffer starts empty,
 * takes a 4096-byte block on its first store and doubles its capacity until each store fits.
 * MemoryReadBuffer reads values back from a bare pointer in the order they were stored. The tests
 * read the public fields currentSize, maxSize, data and buffer directly. The operation each class
 * does not offer is checked in two ways: in release builds it returns zero or the stream and
 * touches no memory, and in debug builds it fails an assertion.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <cstdint>  // stored values
#include <cstring>  // std::memcpy
#include <vector>   // payloads

#include "Stream/MemoryReadBuffer.h"   // reading a block back
#include "Stream/MemoryWriteBuffer.h"  // the growing block

TEST(MemoryWriteBufferTest, StartsAt4096AndDoublesWhenFull) {
    MemoryWriteBuffer buffer;
    EXPECT_EQ(buffer.currentSize, 0u);
    EXPECT_EQ(buffer.maxSize, 0u);
    EXPECT_EQ(buffer.data, nullptr);
    const std::vector<uint8_t> ones(10, 1);
    const std::vector<uint8_t> twos(5000, 2);
    buffer.storeBuffer(ones.data(), ones.size());
    EXPECT_EQ(buffer.currentSize, 10u);
    // The first store allocates 4096 bytes even though only 10 are needed.
    EXPECT_EQ(buffer.maxSize, 4096u);
    buffer.storeBuffer(twos.data(), twos.size());
    EXPECT_EQ(buffer.currentSize, 5010u);
    // 5010 bytes overflow 4096, so capacity doubles once to 8192 instead of growing to the exact
    // size asked for.
    EXPECT_EQ(buffer.maxSize, 8192u);
    EXPECT_EQ(buffer.data[9], 1) << "the old bytes move along";
    EXPECT_EQ(buffer.data[10], 2);
    EXPECT_EQ(buffer.data[5009], 2);

    const uint8_t* block = buffer.data;
    // 8192 - 5010 = 3182 bytes fill the block exactly, so growth must start only when a store goes
    // past maxSize, not when it reaches it.
    buffer.storeBuffer(twos.data(), 8192 - 5010);
    EXPECT_EQ(buffer.data, block) << "exactly full: no new block";
    EXPECT_EQ(buffer.maxSize, 8192u);
    buffer.storeByte(3);
    EXPECT_EQ(buffer.maxSize, 16384u);
    EXPECT_EQ(buffer.data[8192], 3);

    const std::vector<uint8_t> large(100000, 4);
    buffer.storeBuffer(large.data(), large.size());
    // With 8193 bytes held, storing 100000 more needs 108193; 16384 doubles three times to 131072,
    // the first size that holds them.
    EXPECT_EQ(buffer.maxSize, 131072u) << "doubled until the store fits";
    // 8193 + 99999 is the last byte of the large store.
    EXPECT_EQ(buffer.data[8193 + 99999], 4);
}

TEST(MemoryWriteBufferTest, ManySmallStoresMoveTheBlockRarely) {
    // Cooking stores a mesh a few bytes at a time: 16 MB in 4-byte stores
    // must not move the block once per few kilobytes.
    MemoryWriteBuffer buffer;
    const uint8_t* block = nullptr;
    int moves = 0;
    for (uint32_t k = 0; k < 4u * 1024u * 1024u; ++k) {
        buffer.storeDword(k);
        if (buffer.data != block) {
            block = buffer.data;
            ++moves;
        }
    }
    EXPECT_EQ(buffer.currentSize, 16u * 1024u * 1024u);
    // Doubling from 4096 to 16 MiB takes 12 steps, and the first allocation makes 13 moves; the
    // limit is an upper bound because a reallocation may keep the same address.
    EXPECT_LE(moves, 13);
    uint32_t last = 0;
    // memcpy reads the last dword without an unaligned, type-punned access.
    std::memcpy(&last, buffer.data + buffer.currentSize - 4, 4);
    EXPECT_EQ(last, 4u * 1024u * 1024u - 1u) << "every store kept";
}

TEST(MemoryBufferTest, ValuesRoundTripInMemoryOrder) {
    MemoryWriteBuffer written;
    // Each store returns the stream as PhysicsStream&, and the address check shows it is the same
    // object, so stores can be chained.
    platform::PhysicsStream& chained = written.storeByte(0xab).storeWord(0x1234).storeDword(0xdeadbeef);
    EXPECT_EQ(&chained, &written);
    written.storeFloat(-2.5f).storeDouble(1.0 / 3.0);
    const uint8_t tail[3] = {9, 8, 7};
    written.storeBuffer(tail, 3);
    // 1 + 2 + 4 + 4 + 8 + 3 = 22 bytes, with no padding between values.
    EXPECT_EQ(written.currentSize, 1u + 2 + 4 + 4 + 8 + 3);
    // Little-endian: the word's low byte comes first.
    EXPECT_EQ(written.data[1], 0x34);
    EXPECT_EQ(written.data[2], 0x12);

    // The reader takes a pointer with no length, so it is the caller who must not read past what
    // was written.
    MemoryReadBuffer read(written.data);
    EXPECT_EQ(read.readByte(), 0xab);
    EXPECT_EQ(read.readWord(), 0x1234);
    EXPECT_EQ(read.readDword(), 0xdeadbeefu);
    EXPECT_EQ(read.readFloat(), -2.5f);
    EXPECT_EQ(read.readDouble(), 1.0 / 3.0);
    uint8_t back[3] = {};
    read.readBuffer(back, 3);
    EXPECT_EQ(back[0], 9);
    EXPECT_EQ(back[2], 7);
    // After everything is read, the cursor sits one past the last written byte.
    EXPECT_EQ(read.buffer, written.data + written.currentSize);
}

#ifdef NDEBUG
TEST(MemoryBufferTest, UnsupportedOperationsReturnZeroOrTheStream) {
    MemoryWriteBuffer written;
    written.storeDword(5);
    EXPECT_EQ(written.readByte(), 0);
    EXPECT_EQ(written.readWord(), 0);
    EXPECT_EQ(written.readDword(), 0u);
    EXPECT_EQ(written.readFloat(), 0.0f);
    EXPECT_EQ(written.readDouble(), 0.0);
    uint8_t untouched = 3;
    written.readBuffer(&untouched, 1);
    EXPECT_EQ(untouched, 3);

    MemoryReadBuffer read(written.data);
    EXPECT_EQ(&read.storeByte(1), &read);
    EXPECT_EQ(&read.storeDouble(1.0), &read);
    EXPECT_EQ(&read.storeBuffer(&untouched, 1), &read);
    // The refused stores neither move the cursor nor write through it into the writer's block.
    EXPECT_EQ(read.buffer, written.data);
    EXPECT_EQ(written.data[0], 5);
}
#else
TEST(MemoryBufferDeathTest, UnsupportedOperationsFailTheAssertion) {
    MemoryWriteBuffer written;
    written.storeDword(5);
    // The death test only requires the failure output to match the pattern "0".
    EXPECT_DEATH(written.readDword(), "0");
    MemoryReadBuffer read(written.data);
    EXPECT_DEATH(read.storeByte(1), "0");
}
#endif
