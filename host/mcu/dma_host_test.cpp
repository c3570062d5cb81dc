// DMA addresses for host buffers: what a DMA model reads back for an address
// the seam handed out, and what it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mcu/mcu.h"

namespace {

TEST(DmaAddress, MapsBackToTheBufferAtEveryOffsetOfItsSpan) {
    std::vector<uint8_t> buffer(4096);
    const uint32_t address = mcu::dma_address(buffer.data());
    EXPECT_EQ(mcu::dma_address(buffer.data()), address) << "one buffer, one address";
    EXPECT_EQ(mcu::dma_pointer(address, buffer.size()), buffer.data());
    EXPECT_EQ(mcu::dma_pointer(address + 512, 512), buffer.data() + 512);

    std::vector<uint8_t> other(16);
    const uint32_t other_address = mcu::dma_address(other.data());
    EXPECT_NE(other_address, address);
    EXPECT_EQ(mcu::dma_pointer(other_address, other.size()), other.data());
}

struct Refused {
    const char* name;
    bool in_window;  // address is an offset into a window handed out
    uint32_t address;
    size_t len;
};

class DmaAddressRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(DmaAddressRefuses, AnAddressNobodyGaveOutOrASpanLeavingItsWindow) {
    static uint8_t buffer[64];
    const uint32_t base = mcu::dma_address(buffer);
    const Refused& c = GetParam();
    const uint32_t address = c.in_window ? base + c.address : c.address;
    EXPECT_EQ(mcu::dma_pointer(address, c.len), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DmaAddressRefuses,
    ::testing::Values(Refused{"DeviceRam", false, 0x20001000u, 4},
                      Refused{"Flash", false, 0x08000000u, 4},
                      Refused{"BelowTheRange", false, 0x5FFFFFFCu, 4},
                      Refused{"AboveTheRange", false, 0xA0000000u, 4},
                      Refused{"SpanLeavesTheWindow", true, (1u << 24) - 8, 16}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST(DmaAddress, WindowsAreReusedOldestFirst) {
    static uint8_t first[8];
    const uint32_t address = mcu::dma_address(first);
    std::vector<std::vector<uint8_t>> later(64, std::vector<uint8_t>(8));
    for (auto& b : later) {
        mcu::dma_address(b.data());
    }
    // The first buffer's window now belongs to a later one.
    EXPECT_NE(mcu::dma_pointer(address, 8), first);
    EXPECT_NE(mcu::dma_pointer(address, 8), nullptr);
}

}  // namespace
