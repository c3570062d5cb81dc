/*
 * Checks crc32_calc_buffer against fixed values and against a slow bit-by-bit CRC kept in this
 * file. With QUOR_TEST_WITH_ZLIB defined, that slow CRC is itself compared with zlib on each use,
 * so the two references vouch for each other. The random test then takes the CRC of a buffer
 * whole, in chained pieces and from an arbitrary starting value.
 */
#include "lib/toolbox/crc32_calc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#if defined(QUOR_TEST_WITH_ZLIB)
#include <zlib.h>
#endif

namespace {

// Bit at a time, straight from the definition.
uint32_t crc32_bitwise(uint32_t crc, const uint8_t* data, size_t size) {
    crc = ~crc;
    for (size_t i = 0; i < size; i++) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; bit++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

uint32_t reference(uint32_t crc, const uint8_t* data, size_t size) {
#if defined(QUOR_TEST_WITH_ZLIB)
    uint32_t z = (uint32_t)crc32(crc, data, (uInt)size);
    EXPECT_EQ(crc32_bitwise(crc, data, size), z);
    return z;
#else
    return crc32_bitwise(crc, data, size);
#endif
}

TEST(Crc32, KnownValues) {
    EXPECT_EQ(0x352441C2u, crc32_calc_buffer(0, "abc", 3));
    EXPECT_EQ(0xCBF43926u, crc32_calc_buffer(0, "123456789", 9));
    EXPECT_EQ(0u, crc32_calc_buffer(0, nullptr, 0));
    EXPECT_EQ(0x12345678u, crc32_calc_buffer(0x12345678u, "", 0));
    const uint8_t zeros[4] = {0, 0, 0, 0};
    EXPECT_EQ(0x2144DF1Cu, crc32_calc_buffer(0, zeros, sizeof(zeros)));
}

TEST(Crc32, MatchesTheReferenceOnRandomBuffersAndChains) {
    // A fixed seed makes a failing round repeat on the next run.
    std::mt19937 rng(32);
    for (int round = 0; round < 300; round++) {
        size_t size = rng() % 5000;
        std::vector<uint8_t> data(size);
        for (uint8_t& b : data)
            b = (uint8_t)rng();
        uint32_t whole = crc32_calc_buffer(0, data.data(), size);
        ASSERT_EQ(reference(0, data.data(), size), whole) << "size " << size;

        // Split at random points: chained calls give the CRC of the whole.
        uint32_t chained = 0;
        size_t at = 0;
        while (at < size) {
            // A draw of 0 gives an empty piece, which must leave the CRC unchanged.
            size_t piece = std::min(size - at, (size_t)(rng() % 700));
            chained = crc32_calc_buffer(chained, data.data() + at, piece);
            at += piece;
        }
        ASSERT_EQ(whole, chained) << "size " << size;

        // Continuing from an arbitrary register value, too.
        uint32_t seed = rng();
        ASSERT_EQ(reference(seed, data.data(), size), crc32_calc_buffer(seed, data.data(), size));
    }
}

}  // namespace
