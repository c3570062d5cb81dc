// The UCPD model's line code: its CRC-32 is zlib's, and its ordered sets are
// the K-code sequences the transmitter takes.
#include "mcu/ucpd_model.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace {

TEST(UcpdLine, CrcIsZlibs) {
    const std::vector<std::vector<uint8_t>> kPayloads = {
        {},
        {0x41, 0x00},                                                  // GoodCRC header
        {0xA1, 0x21, 0x2C, 0x91, 0x01, 0x00, 0xC8, 0xD0, 0x02, 0x00},  // two fixed objects
        std::vector<uint8_t>(30, 0xFF),                                // seven objects, all ones
    };
    for (const auto& p : kPayloads) {
        EXPECT_EQ(mcu::pd_crc32(p.data(), p.size()), uint32_t(crc32(0, p.data(), uInt(p.size()))))
            << p.size() << " bytes";
    }
}

TEST(UcpdLine, OrderedSetsAsTheTransmitterTakesThem) {
    // Sync-1 x3, Sync-2: the value the transmit register documents for SOP.
    EXPECT_EQ(mcu::pd_ordered_set_code(mcu::PdOrderedSet::Sop), 0x8E318u);
    // RST-1 x3, RST-2.
    EXPECT_EQ(mcu::pd_ordered_set_code(mcu::PdOrderedSet::HardReset), 0xC9CE7u);
    // A Hard Reset is preamble and ordered set only; a message adds payload,
    // CRC (ten bits a byte) and EOP.
    mcu::PdFrame reset;
    reset.set = mcu::PdOrderedSet::HardReset;
    EXPECT_EQ(mcu::pd_line_bits(reset).size(), 64u + 20u);
    mcu::PdFrame goodcrc;
    goodcrc.payload = {0x41, 0x00};
    EXPECT_EQ(mcu::pd_line_bits(goodcrc).size(), 64u + 20u + 60u + 5u);
}

}  // namespace
