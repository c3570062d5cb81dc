// The whole image from the reset vector: what the boot log shows, and what
// the non-volatile record carries into it and across a reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harness/harness.h"
#include "mcu/mcu.h"
#include "platform/rtos/port_host/host.h"
#include "sim/board.h"
#include "targets/hal/quor_hal_nvm.h"
#include "targets/stm32u5/startup.h"

namespace {

struct Boot {
    rtos_host::RunResult result;
    std::string log;
};

Boot boot_image(uint64_t until_ms) {
    std::string error;
    EXPECT_TRUE(sim::board_setup({}, &error)) << error;
    mcu::usart6_set_sink([](uint8_t) {});
    mcu::usart6_capture_start();
    rtos_host::RunOptions options;
    options.until_ns = until_ms * 1'000'000ull;
    Boot boot;
    boot.result = rtos_host::run([](void*) { Reset_Handler(); }, nullptr, options);
    boot.log = mcu::usart6_captured();
    harness::forgive_leaks();
    mcu::usart6_set_sink(nullptr);
    // An idle image waits forever: that ends the run before the limit.
    EXPECT_TRUE(boot.result.stop == rtos_host::Stop::TimeLimit ||
                boot.result.stop == rtos_host::Stop::Deadlock)
        << boot.result.report << boot.log;
    return boot;
}

NvmData record() {
    NvmData data;
    std::memcpy(&data, mcu::bkpsram(), sizeof(data));
    return data;
}

TEST(Boot, LogShowsTheStartSequenceInOrder) {
    mcu::bkpsram_clear();
    Boot boot = boot_image(1000);
    const char* steps[] = {
        "Firmware version:",       "Git Commit:",     "Boot mode 0", "Starting 6 services",
        "Running 1 startup hooks", "Startup complete"};
    size_t at = 0;
    for (const char* step : steps) {
        size_t found = boot.log.find(step, at);
        ASSERT_NE(found, std::string::npos) << "'" << step << "' missing or out of order in\n"
                                            << boot.log;
        at = found;
    }
}

TEST(Boot, TheBootChainsRecordSetsBootModeAndDebug) {
    mcu::bkpsram_clear();
    sim::board_set_nvm(true, 1);
    Boot boot = boot_image(1000);
    EXPECT_NE(boot.log.find("Boot mode 1"), std::string::npos) << boot.log;
    // The debug flag keeps the debug unit alive in low-power modes.
    EXPECT_EQ(mcu::bus_read(0xE0044004u, 4) & 0x6u, 0x6u);
    EXPECT_EQ(boot.log.find("Data was reset"), std::string::npos) << boot.log;
}

TEST(Boot, ABlankRecordIsReset) {
    mcu::bkpsram_clear();
    Boot boot = boot_image(1000);
    EXPECT_EQ(mcu::bus_read(0xE0044004u, 4) & 0x6u, 0u);
    size_t reset = boot.log.find("[W][QuorHalNvm] \x1b[0mData was reset");
    ASSERT_NE(reset, std::string::npos) << boot.log;
    EXPECT_NE(boot.log.find("[I][QuorHalNvm] \x1b[0mInit OK", reset), std::string::npos);
    NvmData data = record();
    EXPECT_EQ(data.header.magic, QUOR_HAL_NVM_MAGIC);
    EXPECT_EQ(data.header.version, QUOR_HAL_NVM_VERSION);
    EXPECT_EQ(data.flags, 0u);
    EXPECT_EQ(data.boot_mode, 0);
    // The version field holds a device address inside the image's RAM.
    EXPECT_GE(data.version, 0x20000000u);
    EXPECT_LT(data.version, 0x20270000u);
}

// A record left by another image: version 1 is migrated, a newer layout than
// ours is left as it is, its image pointer included; either way nothing else
// in it changes.
void boot_with_record_version(uint32_t version, uint32_t expected) {
    mcu::bkpsram_clear();
    NvmData data = {};
    data.header.magic = QUOR_HAL_NVM_MAGIC;
    data.header.version = version;
    data.flags = 0xAu;  // other images' flags, debug off
    data.boot_mode = 1;
    data.fault_data = 0x20001234u;
    data.switch_pos = 0x55u;
    std::memcpy(mcu::bkpsram(), &data, sizeof(data));

    Boot boot = boot_image(500);
    NvmData after = record();
    EXPECT_EQ(after.header.version, expected);
    EXPECT_EQ(after.flags, 0xAu);
    EXPECT_EQ(after.boot_mode, 1);
    EXPECT_EQ(after.fault_data, 0x20001234u);
    EXPECT_EQ(after.switch_pos, 0x55u);
    if (version <= QUOR_HAL_NVM_VERSION) {
        EXPECT_GE(after.version, 0x20000000u);
    } else {
        EXPECT_EQ(after.version, 0u);
    }
    EXPECT_EQ(boot.log.find("Data was reset"), std::string::npos) << boot.log;
    EXPECT_NE(boot.log.find("Boot mode 1"), std::string::npos) << boot.log;
}

TEST(Boot, VersionOneRecordIsMigrated) {
    boot_with_record_version(1, QUOR_HAL_NVM_VERSION);
}

TEST(Boot, NewerRecordIsLeftAsItIs) {
    boot_with_record_version(3, 3);
}

}  // namespace
