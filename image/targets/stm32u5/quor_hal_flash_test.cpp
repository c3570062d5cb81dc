// The flash driver against the controller model on the virtual board:
// geometry, what erase and program leave in the array and how they drive
// the controller, the start-up option correction, and the fatal paths.
#include "targets/hal/quor_hal_flash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "harness/harness.h"
#include "mcu/flash_model.h"
#include "targets/stm32u5/reg.h"

namespace {

using mcu::FlashModel;

constexpr uint32_t kBase = 0x08000000u;
constexpr uint32_t kPage = 8192u;

FlashModel& model() {
    return mcu::flash_model();
}

// A fresh array of the given size register, every byte 0x00 so that an
// erase shows.
void fresh_flash(uint16_t size_register) {
    model().power_on_reset();
    model().set_flash_size_register(size_register);
    std::memset(model().array(), 0, model().array_size());
}

harness::Result run(std::function<void()> body, bool expect_stop = false) {
    harness::Options options;
    options.expect_stop = expect_stop;
    options.nvm_debug = true;  // a crash halts, so the report is the message
    return harness::run(body, options);
}

std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++) {
        v[i] = uint8_t(seed + i * 13 + i / 256);
    }
    return v;
}

TEST(QuorHalFlash, GeometryFollowsTheFlashSizeRegister) {
    struct Case {
        uint16_t size_register;
        uint32_t end;
    };
    const Case cases[] = {
        {4096, 0x08400000u}, {2048, 0x08200000u},          {0xFFFF, 0x08400000u},
        {0, 0x08400000u},    {1000, kBase + 992u * 1024u},  // whole 16 KiB units only
    };
    for (const Case& c : cases) {
        fresh_flash(c.size_register);
        run([&] {
            EXPECT_EQ(quor_hal_flash_get_base(), kBase);
            EXPECT_EQ(quor_hal_flash_get_page_size(), kPage);
            EXPECT_EQ(quor_hal_flash_get_free_end_address(), c.end) << c.size_register;
            EXPECT_EQ(quor_hal_flash_get_page_number(0x07FFFFFFu), -1);
            EXPECT_EQ(quor_hal_flash_get_page_number(kBase), 0);
            EXPECT_EQ(quor_hal_flash_get_page_number(kBase + kPage), 1);
            EXPECT_EQ(quor_hal_flash_get_page_number(kBase + kPage - 1), 0);
            EXPECT_EQ(quor_hal_flash_get_page_number(c.end - 1),
                      int16_t((c.end - 1 - kBase) / kPage));
            EXPECT_EQ(quor_hal_flash_get_page_number(c.end), -1);
            EXPECT_EQ(quor_hal_flash_get_page_number(0xFFFFFFFFu), -1);
        });
    }
}

TEST(QuorHalFlash, OtpBlocksHaveFixedAddresses) {
    fresh_flash(4096);
    run([] {
        EXPECT_EQ(quor_hal_flash_otp_get_block_address(QuorHalOtpBlockOtp1), 0x0BFA0000u);
        EXPECT_EQ(quor_hal_flash_otp_get_block_address(QuorHalOtpBlockOtp2), 0x0BFA0080u);
        EXPECT_EQ(quor_hal_flash_otp_get_block_address(QuorHalOtpBlockOtp3), 0x0BFA0100u);
        EXPECT_EQ(quor_hal_flash_otp_get_block_address(QuorHalOtpBlockOtp4), 0x0BFA0180u);
    });
    harness::Result r =
        run([] { quor_hal_flash_otp_get_block_address(QuorHalFlashOtpBlock(5)); }, true);
    EXPECT_EQ(r.stop, rtos_host::Stop::Halted);
    EXPECT_TRUE(harness::is_crash_report(r.report, "quor_check failed"));
}

// Bursts for every full 128 bytes, quad-words for the tail, 0xFF after the
// data up to the row's end and the rest of the page erased.
TEST(QuorHalFlash, ProgramWritesBurstsThenQuadWordsAndLeavesTheRestErased) {
    struct Case {
        uint16_t length;
        uint64_t bursts;
        uint64_t quad_words;
    };
    const Case cases[] = {{1, 0, 1},   {8, 0, 1},   {9, 0, 1},   {16, 0, 1},    {17, 0, 2},
                          {127, 0, 8}, {128, 1, 0}, {200, 1, 5}, {8191, 63, 8}, {8192, 64, 0}};
    for (const Case& c : cases) {
        fresh_flash(4096);
        const uint8_t page = 3;
        std::vector<uint8_t> data = pattern(c.length, uint8_t(c.length));
        uint64_t invalidations = mcu::icache_model().invalidations();
        run([&] {
            quor_hal_flash_program_page(page, data.data(), c.length);
            EXPECT_TRUE(quor_reg_read32(FlashModel::kBase + FlashModel::NSCR) &
                        FlashModel::CR_LOCK);
        });
        SCOPED_TRACE(c.length);
        EXPECT_EQ(model().counters().page_erases, 1u);
        EXPECT_EQ(model().counters().bursts, c.bursts);
        EXPECT_EQ(model().counters().quad_words, c.quad_words);
        EXPECT_GT(mcu::icache_model().invalidations(), invalidations);
        const uint8_t* at = model().array() + page * kPage;
        EXPECT_EQ(std::memcmp(at, data.data(), c.length), 0);
        for (uint32_t i = c.length; i < kPage; i++) {
            ASSERT_EQ(at[i], 0xFF) << "offset " << i;
        }
        // Neighbouring pages are untouched.
        EXPECT_EQ(at[-1], 0x00);
        EXPECT_EQ(at[kPage], 0x00);
    }
}

// Programming erases first, so the same page can be written again; the
// model refuses a second programming of an unerased row, which would crash.
TEST(QuorHalFlash, ReprogrammingAPageErasesItFirst) {
    fresh_flash(4096);
    std::vector<uint8_t> first = pattern(kPage, 1), second = pattern(300, 7);
    run([&] {
        quor_hal_flash_program_page(0, first.data(), kPage);
        quor_hal_flash_program_page(0, second.data(), 300);
    });
    EXPECT_EQ(std::memcmp(model().array(), second.data(), 300), 0);
    EXPECT_EQ(model().array()[300], 0xFF);
    EXPECT_EQ(model().array()[kPage - 1], 0xFF);
}

TEST(QuorHalFlash, ErasePicksTheBankFromThePagesPerBank) {
    struct Case {
        uint16_t size_register;
        uint8_t page;
        uint32_t erased_page;  // index into the array
    };
    // 2048 KiB: 128 pages per bank, page 128 is page 0 of bank 2, which is
    // array page 128. Without a size the first bank is always selected.
    const Case cases[] = {
        {2048, 127, 127}, {2048, 128, 128}, {2048, 255, 255}, {4096, 200, 200}, {0xFFFF, 255, 255}};
    for (const Case& c : cases) {
        fresh_flash(c.size_register);
        run([&] { quor_hal_flash_erase(c.page); });
        SCOPED_TRACE(c.page);
        const uint8_t* at = model().array() + c.erased_page * kPage;
        EXPECT_EQ(at[0], 0xFF);
        EXPECT_EQ(at[kPage - 1], 0xFF);
        if ((c.erased_page + 1) * kPage < model().array_size()) {
            EXPECT_EQ(at[kPage], 0x00);
        }
        EXPECT_EQ(at[-1], 0x00);
        EXPECT_EQ(model().array()[0], 0x00);  // a wrong bank bit erases page 0 of bank 1
    }
}

TEST(QuorHalFlash, ContractViolationsStopTheSystem) {
    struct Case {
        const char* name;
        uint16_t size_register;
        void (*body)();
    };
    static const uint8_t data[16] = {};
    const Case cases[] = {
        {"page beyond a 1 MiB part", 1024, [] { quor_hal_flash_erase(128); }},
        {"program beyond a 1 MiB part", 1024, [] { quor_hal_flash_program_page(200, data, 16); }},
        {"null data", 4096, [] { quor_hal_flash_program_page(0, nullptr, 16); }},
        {"zero length", 4096, [] { quor_hal_flash_program_page(0, data, 0); }},
        {"length above a page", 4096, [] { quor_hal_flash_program_page(0, data, 8193); }},
        {"unlock twice", 4096,
         [] {
             quor_hal_flash_unlock();
             quor_hal_flash_unlock();
         }},
        {"option unlock while locked", 4096, [] { quor_hal_flash_ob_unlock(); }},
    };
    for (const Case& c : cases) {
        fresh_flash(c.size_register);
        static void (*body)();
        body = c.body;
        harness::Result r = run([] { body(); }, true);
        EXPECT_EQ(r.stop, rtos_host::Stop::Halted) << c.name;
        EXPECT_TRUE(harness::is_crash_report(r.report, "quor_check failed")) << c.name;
    }
}

TEST(QuorHalFlash, AControllerThatNeverFinishesIsFatalWithTheStep) {
    fresh_flash(4096);
    model().set_stuck_busy(true);
    harness::Result r = run([] { quor_hal_flash_erase(0); }, true);
    model().set_stuck_busy(false);
    EXPECT_EQ(r.stop, rtos_host::Stop::Halted);
    EXPECT_TRUE(harness::is_crash_report(r.report, "erase timeout"));
    // The erase wait is 3 s of virtual time.
    EXPECT_GE(r.end_ns, 3'000'000'000ull);
    EXPECT_LT(r.end_ns, 4'000'000'000ull);
}

TEST(QuorHalFlash, ProgrammingTakesTheControllersTime) {
    fresh_flash(4096);
    std::vector<uint8_t> data = pattern(kPage, 3);
    uint64_t start = 0, end = 0;
    run([&] {
        start = harness::now_ms();
        quor_hal_flash_program_page(1, data.data(), kPage);
        end = harness::now_ms();
    });
    // One erase and 64 bursts: 1.5 ms + 64 x 338 us = 23.1 ms.
    EXPECT_EQ(model().counters().busy_ns, FlashModel::kPageEraseNs + 64 * FlashModel::kBurstNs);
    EXPECT_GE(end - start, 23u);
    EXPECT_LE(end - start, 25u);
}

// The start-up correction: PA15_PUPEN set is cleared through the option
// bytes and the reload resets the device; the next start finds it clear.
TEST(QuorHalFlash, StartUpClearsThePa15PullUpOptionAndReloads) {
    fresh_flash(4096);
    model().set_option_bytes(FlashModel::kOptrDefault | FlashModel::kOptrPa15Pupen);
    harness::Result first = run([] {}, true);
    EXPECT_EQ(first.stop, rtos_host::Stop::Reset) << first.report;
    EXPECT_EQ(model().counters().option_programs, 1u);
    EXPECT_EQ(model().option_bytes(), FlashModel::kOptrDefault);

    harness::Result second = run([] {
        EXPECT_FALSE(quor_reg_read32(FlashModel::kBase + FlashModel::OPTR) &
                     FlashModel::kOptrPa15Pupen);
    });
    EXPECT_EQ(second.stop, rtos_host::Stop::Finished);
    EXPECT_EQ(model().counters().option_programs, 1u);
}

}  // namespace
