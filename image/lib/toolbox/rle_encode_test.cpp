#include "lib/toolbox/rle_encode.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Decodes from an exact-size copy of the input into an exact-size output,
// so that the sanitizer sees any access one byte too far.
bool decode(const Bytes& src, size_t dest_len, size_t blk_size, Bytes* out) {
    uint8_t* input = new uint8_t[src.size() ? src.size() : 1];
    std::copy(src.begin(), src.end(), input);
    uint8_t* output = new uint8_t[dest_len ? dest_len : 1];
    size_t result_len = 0xBAD;
    bool ok = rle_decompress(input, src.size(), output, dest_len, blk_size, &result_len);
    if (ok) {
        out->assign(output, output + result_len);
    } else {
        EXPECT_EQ(0xBADu, result_len);
    }
    delete[] output;
    delete[] input;
    return ok;
}

TEST(Rle, RunsOfBlocks) {
    struct Case {
        Bytes src;
        size_t blk_size;
        Bytes expected;
    };
    const Case cases[] = {
        {{0x82, 1, 2, 3, 4, 5, 6}, 3, {1, 2, 3, 4, 5, 6}},
        {{0x03, 7, 8, 9}, 3, {7, 8, 9, 7, 8, 9, 7, 8, 9}},
        {{0x04, 0xEE}, 1, {0xEE, 0xEE, 0xEE, 0xEE}},
        {{0x81, 0x11, 0x02, 0x22, 0x80}, 1, {0x11, 0x22, 0x22}},
        // A repeat of count 0 still carries its block.
        {{0x00, 0x33, 0x81, 0x44}, 1, {0x44}},
        {{}, 4, {}},
    };
    for (const Case& c : cases) {
        Bytes out;
        ASSERT_TRUE(decode(c.src, 64, c.blk_size, &out));
        EXPECT_EQ(c.expected, out);
    }
}

TEST(Rle, OutputExactlyFullAndOneTooSmall) {
    Bytes src = {0x03, 7, 8, 9};
    Bytes out;
    EXPECT_TRUE(decode(src, 9, 3, &out));
    EXPECT_EQ(9u, out.size());
    EXPECT_FALSE(decode(src, 8, 3, &out));
    EXPECT_FALSE(decode({0x85, 1, 2, 3, 4, 5}, 4, 1, &out));
}

TEST(Rle, RunsCutShortByTheEndOfInputFail) {
    const Bytes truncated[] = {
        {0x82, 1, 2, 3, 4, 5},  // literal needs 6 bytes
        {0x03, 7, 8},           // repeated block needs 3
        {0x00},                 // even a count of 0 needs its block
        {0x81},
    };
    for (const Bytes& src : truncated) {
        Bytes out;
        EXPECT_FALSE(decode(src, 64, 3, &out)) << "input of " << src.size() << " bytes";
    }
}

TEST(Rle, ArbitraryInputNeverReadsOrWritesOutOfBounds) {
    std::mt19937 rng(11);
    for (int round = 0; round < 3000; round++) {
        Bytes src(rng() % 40);
        for (uint8_t& b : src)
            b = (uint8_t)rng();
        size_t blk_size = 1 + rng() % 4;
        size_t dest_len = rng() % 200;
        Bytes out;
        if (decode(src, dest_len, blk_size, &out)) {
            EXPECT_LE(out.size(), dest_len);
        }
    }
}

}  // namespace
