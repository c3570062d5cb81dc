#include "lib/toolbox/bit_queue.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(BitQueue, ReadsMostSignificantFirst) {
    const uint8_t byte[] = {0b10110010};
    BitQ q;
    bit_queue_init(&q, byte, 8);
    EXPECT_EQ(1u, q.size_bytes);
    EXPECT_EQ(5u, bit_queue_read(&q, 3));
    EXPECT_EQ(4u, bit_queue_read(&q, 3));
    EXPECT_FALSE(bit_queue_end(&q));
    // Only two bits remain: the result is not padded.
    EXPECT_EQ(2u, bit_queue_read(&q, 3));
    EXPECT_TRUE(bit_queue_end(&q));
    EXPECT_EQ(0u, bit_queue_read(&q, 3));
}

TEST(BitQueue, FieldsAcrossBytes) {
    const uint8_t data[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    BitQ q;
    bit_queue_init(&q, data, 40);
    EXPECT_EQ(0x1u, bit_queue_read(&q, 4));
    EXPECT_EQ(0x234u, bit_queue_read(&q, 12));
    EXPECT_EQ(0u, bit_queue_read(&q, 0));
    EXPECT_EQ(0x56789Au, bit_queue_read(&q, 24));
    EXPECT_TRUE(bit_queue_end(&q));

    bit_queue_init(&q, data, 40);
    EXPECT_EQ(0x12345678u, bit_queue_read(&q, 32));
    EXPECT_EQ(0x9Au, bit_queue_read(&q, 32));
}

TEST(BitQueue, AgreesWithBitByBitReading) {
    std::mt19937 rng(7);
    std::vector<uint8_t> data(64);
    for (uint8_t& b : data)
        b = (uint8_t)rng();
    auto bit = [&](size_t i) { return (data[i / 8] >> (7 - i % 8)) & 1u; };
    for (int round = 0; round < 200; round++) {
        BitQ q;
        bit_queue_init(&q, data.data(), data.size() * 8);
        size_t pos = 0;
        while (!bit_queue_end(&q)) {
            size_t width = rng() % 33;
            size_t expected = 0;
            size_t n = std::min(width, data.size() * 8 - pos);
            for (size_t i = 0; i < n; i++)
                expected = (expected << 1) | bit(pos + i);
            pos += n;
            ASSERT_EQ(expected, bit_queue_read(&q, width)) << "at bit " << pos;
            ASSERT_EQ(pos, q.bit_pos_total);
        }
    }
}

TEST(BitQueue, LastReadTakesWholePiecesOfTheFinalByte) {
    // 10 bits: the third read of 4 takes bits 8-11, two of them beyond the end.
    const uint8_t data[] = {0xA5, 0xF0};
    BitQ q;
    bit_queue_init(&q, data, 10);
    EXPECT_EQ(2u, q.size_bytes);
    EXPECT_EQ(0xAu, bit_queue_read(&q, 4));
    EXPECT_EQ(0x5u, bit_queue_read(&q, 4));
    EXPECT_EQ(0xFu, bit_queue_read(&q, 4));
    EXPECT_TRUE(bit_queue_end(&q));
    EXPECT_EQ(12u, q.bit_pos_total);
}

}  // namespace
