// The LED chain's stream as the chain itself decodes it: register writes
// byte for byte, and frames back out of the chips' grey memory.
#include "applications/services/front_display/front_display_encode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "devices/led_chain_model.h"
#include "harness/front_display_test_support.h"

namespace {

using board::LedChainModel;
using front_display_test::pattern;

// Plays one burst into the model. The second argument rises by 200 a byte and starts again from 0
// on each call; the closing idle call marks the end of the burst.
void feed(LedChainModel& chain, const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        chain.dclk_byte(bytes[i], i * 200);
    }
    chain.stream_idle();
}

TEST(FrontDisplayGamma, EndsBrightnessAndClamp) {
    std::array<uint16_t, 256> lut{}, full{}, over{};
    front_display_gamma_lut_generate(lut.data(), 0);
    EXPECT_TRUE(std::all_of(lut.begin(), lut.end(), [](uint16_t v) { return v == 0; }));
    front_display_gamma_lut_generate(full.data(), 100);
    EXPECT_EQ(full[0], 0);
    EXPECT_EQ(full[255], 65535);
    EXPECT_EQ(full[128], 9514);  // ceil(65535 * (128/255)^2.8)
    // The encoder relies on no order in the table, but a dip here would make a brighter input show
    // darker.
    EXPECT_TRUE(std::is_sorted(full.begin(), full.end()));
    front_display_gamma_lut_generate(over.data(), 150);
    // 150 must give the very table of 100, which shows the clamp acts on both the exponent and the
    // scale.
    EXPECT_EQ(over, full);
    front_display_gamma_lut_generate(lut.data(), 50);
    EXPECT_EQ(lut[255], 32768);  // ceil(50 * 65535 / 100)
    EXPECT_LT(lut[128], full[128]);
}

TEST(FrontDisplayIndex, StreamOrderIsAPermutation) {
    std::vector<uint16_t> lut(1152);
    front_display_index_lut_generate(lut.data());
    EXPECT_EQ(lut[0], 1128);  // column 48, row 15
    EXPECT_EQ(lut[24], 48);   // column 48, row 0
    EXPECT_EQ(lut[2], 1080);  // column 0, row 15
    // The last entry has c = 23, p = 2 and k = 15, so column 23 of row 7.
    EXPECT_EQ(lut[1151], 23 + 72 * 7);
    std::vector<uint16_t> sorted = lut;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, entry i must equal i: no pixel is sent twice and none is left out.
    for (unsigned i = 0; i < sorted.size(); ++i) {
        ASSERT_EQ(sorted[i], i);
    }
}

TEST(FrontDisplayRegWrite, Cfg1BytesAndLatchOnlyInTheLastFourClocks) {
    const uint16_t data[3] = {0x1730, 0x1730, 0x1730};
    uint8_t out[FRONT_DISPLAY_REG_WRITE_SIZE];
    led_driver_encode_reg(out, LedDriverCmdWriteCfg1, data);
    // Preactive: LE over the last 14 clocks of a zero word.
    const uint8_t preactive[4] = {0x0A, 0xAA, 0xAA, 0xAA};
    // Each nibble spreads over the even bits of one byte: 1 becomes 0x01, 7 becomes 0x15, 3
    // becomes 0x05 and 0 stays 0x00.
    const uint8_t word[4] = {0x01, 0x15, 0x05, 0x00};  // 0x1730 on SDI
    EXPECT_EQ(0, memcmp(out, preactive, 4));
    // Words 1 to 8 must have all LE bits clear, since a stray one would end a command early. The
    // three data values are equal here, so chip order is left to the next test.
    for (unsigned w = 1; w < 9; ++w) {
        EXPECT_EQ(0, memcmp(out + 4 * w, word, 4)) << "word " << w;
    }
    // The low nibble of 0x1730 is 0, so the last byte shows the four LE bits alone: 0xAA.
    const uint8_t last[4] = {0x01, 0x15, 0x05, 0xAA};
    EXPECT_EQ(0, memcmp(out + 36, last, 4));
}

TEST(FrontDisplayRegWrite, ChainTakesTheStartUpConfiguration) {
    LedChainModel chain;
    chain.set_power(true);
    struct Row {
        LedDriverCommand cmd;
        uint16_t data[3];  // red, green, blue chips
    };
    // Cfg2 is the only row whose three values differ, so it is the one that catches a swapped chip
    // order.
    const Row rows[] = {
        {LedDriverCmdWriteCfg1, {0x1730, 0x1730, 0x1730}},
        {LedDriverCmdWriteCfg2, {0x7FFF, 0x73FF, 0x5FFF}},
        {LedDriverCmdWriteCfg3, {0x41F7, 0x41F7, 0x41F7}},
        {LedDriverCmdWriteCfg4, {0x4001, 0x4001, 0x4001}},
        {LedDriverCmdEnOp, {0, 0, 0}},
    };
    uint8_t out[FRONT_DISPLAY_REG_WRITE_SIZE];
    for (const Row& r : rows) {
        led_driver_encode_reg(out, r.cmd, r.data);
        feed(chain, out, sizeof out);
    }
    // Each write is Preactive (14 clocks) then its own command.
    ASSERT_EQ(chain.commands().size(), 10u);
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_EQ(chain.commands()[2 * i].le_clocks, 14u);
        EXPECT_EQ(chain.commands()[2 * i + 1].le_clocks, unsigned(rows[i].cmd));
    }
    for (unsigned chip = 0; chip < LedChainModel::kChips; ++chip) {
        // Chips are numbered in the order their words are sent. The encoder sends data[2] first,
        // so chip 0 holds the blue value, chip 1 the green and chip 2 the red.
        unsigned colour = chip % 3;  // blue, green, red along each section
        EXPECT_EQ(chain.cfg(chip, 1), 0x1730);
        EXPECT_EQ(chain.cfg(chip, 2), rows[1].data[2 - colour]) << "chip " << chip;
        EXPECT_EQ(chain.cfg(chip, 3), 0x41F7);
        EXPECT_EQ(chain.cfg(chip, 4), 0x4001);
        EXPECT_TRUE(chain.operating(chip));
    }
    EXPECT_EQ(chain.bad_commands(), 0u);
}

TEST(FrontDisplayFrame, ChipsHoldTheGammaOfEveryPixel) {
    std::vector<uint16_t> index(1152);
    std::array<uint16_t, 256> gamma{};
    front_display_index_lut_generate(index.data());
    front_display_gamma_lut_generate(gamma.data(), 100);
    std::vector<uint8_t> stream(FRONT_DISPLAY_STREAM_SIZE);
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        // A new chain for each pattern starts the latch and frame counts from zero, so the exact
        // counts below hold on every pass.
        LedChainModel chain;
        chain.set_power(true);
        const uint16_t cfg1[3] = {0x1730, 0x1730, 0x1730};
        uint8_t reg[FRONT_DISPLAY_REG_WRITE_SIZE];
        led_driver_encode_reg(reg, LedDriverCmdWriteCfg1, cfg1);
        feed(chain, reg, sizeof reg);
        std::vector<uint8_t> frame = pattern(kind);
        led_driver_encode_buffer(stream.data(), frame.data(), gamma.data(), index.data());
        feed(chain, stream.data(), stream.size());
        // 1152 pixels in groups of three make 384 latches; the chain must take them as exactly one
        // frame.
        EXPECT_EQ(chain.data_latches(), 384u);
        EXPECT_EQ(chain.frames_loaded(), 1u);
        for (unsigned y = 0; y < 16; ++y) {
            for (unsigned x = 0; x < 72; ++x) {
                // Undoes the index table independently of it. Columns 48 to 71 are sent first and
                // land in group 0, columns 0 to 23 in group 2.
                unsigned group = 2 - x / 24;
                // Row 15 is channel 0 and row 8 is channel 7; row 0 is channel 8 and row 7 is
                // channel 15.
                unsigned channel = y >= 8 ? 15 - y : y + 8;
                for (unsigned c = 0; c < 3; ++c) {
                    // The byte offset c also picks the chip within the group, so a swap of colours
                    // fails even when the pixel position is right.
                    uint16_t want = gamma[frame[(y * 72 + x) * 3 + c]];
                    ASSERT_EQ(chain.grey(group * 3 + c, x % 24, channel), want)
                        << "x " << x << " y " << y << " byte " << c;
                }
            }
        }
    }
}

TEST(FrontDisplayFrame, EmptyBufferIsBlackWithALatchPerGroup) {
    // The 0xEE fill makes any byte the encoder leaves unwritten show up in the check below.
    std::vector<uint8_t> stream(FRONT_DISPLAY_STREAM_SIZE, 0xEE);
    led_driver_encode_empty_buffer(stream.data());
    LedChainModel chain;
    chain.set_power(true);
    feed(chain, stream.data(), stream.size());
    EXPECT_EQ(chain.data_latches(), 384u);
    // A one-clock latch counts as data, not as a command.
    EXPECT_TRUE(chain.commands().empty());
    for (unsigned i = 0; i < stream.size(); ++i) {
        // A group is nine words of four bytes, so its last clock is in byte 35, where LE is bit 1.
        ASSERT_EQ(stream[i], i % 36 == 35 ? 0x02 : 0x00) << i;
    }
}

}  // namespace
