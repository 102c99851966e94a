#include <gtest/gtest.h>  // GoogleTest

#include <cstdint>  // stored values
#include <vector>   // payloads

#include "Stream/MemoryReadBuffer.h"   // reading a block back
#include "Stream/MemoryWriteBuffer.h"  // the growing block

TEST(MemoryWriteBufferTest, GrowsByTheNeedPlus4096WhenFull) {
    MemoryWriteBuffer buffer;
    EXPECT_EQ(buffer.currentSize, 0u);
    EXPECT_EQ(buffer.maxSize, 0u);
    EXPECT_EQ(buffer.data, nullptr);
    const std::vector<uint8_t> ones(10, 1);
    const std::vector<uint8_t> twos(5000, 2);
    buffer.storeBuffer(ones.data(), ones.size());
    EXPECT_EQ(buffer.currentSize, 10u);
    EXPECT_EQ(buffer.maxSize, 4106u);
    buffer.storeBuffer(twos.data(), twos.size());
    EXPECT_EQ(buffer.currentSize, 5010u);
    EXPECT_EQ(buffer.maxSize, 9106u);
    EXPECT_EQ(buffer.data[9], 1) << "the old bytes move along";
    EXPECT_EQ(buffer.data[10], 2);
    EXPECT_EQ(buffer.data[5009], 2);

    const uint8_t* block = buffer.data;
    buffer.storeBuffer(twos.data(), 4096);
    EXPECT_EQ(buffer.data, block) << "exactly full: no new block";
    EXPECT_EQ(buffer.maxSize, 9106u);
    buffer.storeByte(3);
    EXPECT_EQ(buffer.maxSize, 9107u + 4096u);
    EXPECT_EQ(buffer.data[9106], 3);
}

TEST(MemoryBufferTest, ValuesRoundTripInMemoryOrder) {
    MemoryWriteBuffer written;
    platform::PhysicsStream& chained = written.storeByte(0xab).storeWord(0x1234).storeDword(0xdeadbeef);
    EXPECT_EQ(&chained, &written);
    written.storeFloat(-2.5f).storeDouble(1.0 / 3.0);
    const uint8_t tail[3] = {9, 8, 7};
    written.storeBuffer(tail, 3);
    EXPECT_EQ(written.currentSize, 1u + 2 + 4 + 4 + 8 + 3);
    // Little-endian: the word's low byte comes first.
    EXPECT_EQ(written.data[1], 0x34);
    EXPECT_EQ(written.data[2], 0x12);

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
    EXPECT_EQ(read.buffer, written.data);
    EXPECT_EQ(written.data[0], 5);
}
#else
TEST(MemoryBufferDeathTest, UnsupportedOperationsFailTheAssertion) {
    MemoryWriteBuffer written;
    written.storeDword(5);
    EXPECT_DEATH(written.readDword(), "0");
    MemoryReadBuffer read(written.data);
    EXPECT_DEATH(read.storeByte(1), "0");
}
#endif
