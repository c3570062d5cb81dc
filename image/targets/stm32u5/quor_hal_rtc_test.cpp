// The calendar in the RTC: first date, reading and setting with
// milliseconds and shifts, keeping time across a reset, and the failures of
// a stopped LSE. The random generator: words, and its error paths.
#include "targets/stm32u5/quor_hal_rtc.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/kernel.h"
#include "core/thread_test.h"
#include "harness/harness.h"
#include "mcu/rcc_model.h"
#include "mcu/rng_model.h"
#include "mcu/rtc_model.h"
#include "targets/hal/quor_hal_power.h"
#include "targets/hal/quor_hal_random.h"
#include "targets/stm32u5/reg.h"

namespace {

// The early step, unless the start-up has taken it (its bus clock is on).
void rtc_start_early() {
    if (!(quor_reg_read32(0x46020C00u + 0x0A8u) & (1u << 21))) {
        quor_hal_rtc_init_early();
    }
}

void rtc_start() {
    rtc_start_early();
    quor_hal_rtc_init();
}

DateTimeMs at(uint16_t y, uint8_t mo, uint8_t d, uint8_t h, uint8_t mi, uint8_t s,
              uint16_t ms = 0) {
    DateTimeMs v = {};
    v.dt.date = utz_date_init(y, mo, d);
    v.dt.hour = h;
    v.dt.minute = mi;
    v.dt.second = s;
    v.millis = ms;
    return v;
}

// Seconds since 1970 with the milliseconds, for comparisons.
int64_t ms_of(const DateTimeMs& v) {
    return int64_t(datetime_datetime_to_timestamp(&v.dt)) * 1000 + v.millis;
}

TEST(QuorHalRtc, FirstStartWritesTheDefaultDate) {
    harness::run([] {
        // An empty backup domain, whatever the start-up did with it.
        mcu::bkpsram_clear();
        quor_hal_rtc_start_clock_and_switch();
        quor_reg_set(0x46020C00u + 0x0F0u, 1u << 15);  // RTCEN, lost with the domain
        rtc_start();
        DateTimeMs now = quor_hal_rtc_get_datetime();
        EXPECT_EQ(now.dt.year, 2026);
        EXPECT_EQ(now.dt.month, 1);
        EXPECT_EQ(now.dt.dayofmonth, 1);
        EXPECT_EQ(now.dt.dayofweek, 4);  // Thursday
        EXPECT_EQ(now.dt.hour, 0);
        EXPECT_EQ(now.dt.minute, 0);
        EXPECT_EQ(now.dt.second, 0);
        EXPECT_EQ(quor_hal_rtc_get_timestamp(), 1767225600);
        EXPECT_EQ(mcu::rtc_model().backup_register(0), QUOR_HAL_RTC_CALENDAR_MARKER);
        // It runs in virtual time.
        quor_delay_ms(2500);
        now = quor_hal_rtc_get_datetime();
        EXPECT_EQ(now.dt.second, 2);
        EXPECT_NEAR(now.millis, 500, 10);
    });
}

TEST(QuorHalRtc, SettingWithMillisecondsShiftsTheCalendar) {
    harness::run([] {
        rtc_start();
        const DateTimeMs set = at(2030, 6, 15, 12, 34, 56, 500);
        quor_hal_rtc_set_datetime(&set);
        DateTimeMs now = quor_hal_rtc_get_datetime();
        EXPECT_EQ(now.dt.dayofweek, 6);  // Saturday, as written
        EXPECT_GE(ms_of(now), ms_of(set));
        EXPECT_LT(ms_of(now), ms_of(set) + 20);

        // Nearly a second forward: the shift leaves the counter above its
        // reload value, and the second it shows is one too far.
        const DateTimeMs late = at(2030, 6, 15, 11, 59, 59, 993);
        quor_hal_rtc_set_datetime(&late);
        EXPECT_EQ(mcu::rtc_model().subseconds(), 256u);
        now = quor_hal_rtc_get_datetime();
        EXPECT_EQ(now.dt.hour, 11);
        EXPECT_EQ(now.dt.minute, 59);
        EXPECT_EQ(now.dt.second, 59);
        EXPECT_EQ(now.millis, 996);
        // The end of the year rolls over as the calendar counts.
        const DateTimeMs eve = at(2030, 12, 31, 23, 59, 59, 0);
        quor_hal_rtc_set_datetime(&eve);
        quor_delay_ms(1500);
        now = quor_hal_rtc_get_datetime();
        EXPECT_EQ(now.dt.year, 2031);
        EXPECT_EQ(now.dt.month, 1);
        EXPECT_EQ(now.dt.dayofmonth, 1);
        EXPECT_EQ(now.dt.second, 0);
        EXPECT_EQ(now.dt.dayofweek, 3);  // the weekday counts on too
    });
}

TEST(QuorHalRtc, TheDateOutlivesAReset) {
    harness::Options options;
    options.expect_stop = true;
    harness::Result first = harness::run(
        [] {
            rtc_start();
            const DateTimeMs set = at(2031, 2, 3, 4, 5, 6);
            quor_hal_rtc_set_datetime(&set);
            quor_delay_ms(5000);
            quor_hal_power_reset();
        },
        options);
    ASSERT_EQ(first.stop, rtos_host::Stop::Reset) << first.report;

    harness::Options again;
    again.resume = true;
    harness::Result second = harness::run(
        [] {
            rtc_start();
            DateTimeMs now = quor_hal_rtc_get_datetime();
            const int64_t expected = ms_of(at(2031, 2, 3, 4, 5, 11));
            EXPECT_GE(ms_of(now), expected);
            EXPECT_LT(ms_of(now), expected + 1000);
            EXPECT_EQ(now.dt.dayofweek, 1);  // Monday
        },
        again);
    EXPECT_EQ(second.stop, rtos_host::Stop::Finished);

    // A battery loss takes the calendar with it: the first date again.
    harness::run([] {
        rtc_start();
        const time_t now = quor_hal_rtc_get_timestamp();
        EXPECT_GE(now, 1767225600);
        EXPECT_LT(now, 1767225600 + 5);
    });
}

// As the simulator keeps the backup domain in a file between runs: a new
// run's clock starts at 0, and the image finds its calendar where it was.
TEST(QuorHalRtc, TheDateOutlivesASavedBackupDomain) {
    static std::vector<uint8_t> saved;
    harness::run([] {
        rtc_start();
        const DateTimeMs set = at(2032, 2, 29, 23, 59, 58);
        quor_hal_rtc_set_datetime(&set);
        quor_delay_ms(1000);
        saved = mcu::rtc_model().save_state();
    });
    harness::run([] {
        // The fresh run lost the domain; the file brings it back.
        ASSERT_TRUE(mcu::rtc_model().load_state(saved.data(), saved.size()));
        rtc_start();
        quor_delay_ms(1500);
        DateTimeMs now = quor_hal_rtc_get_datetime();
        EXPECT_EQ(now.dt.year, 2032);
        EXPECT_EQ(now.dt.month, 3);
        EXPECT_EQ(now.dt.dayofmonth, 1);
        EXPECT_EQ(now.dt.second, 0);
        EXPECT_EQ(now.dt.dayofweek, 1);  // Monday
        EXPECT_FALSE(mcu::rtc_model().load_state(saved.data(), saved.size() - 1));
    });
}

TEST(QuorHalRtc, AStoppedLseHangsTheEarlyStart) {
    harness::Options options;
    options.expect_stop = true;
    mcu::rcc_model().set_lse_failed(true);
    harness::Result result = harness::run([] { quor_hal_rtc_init_early(); }, options);
    mcu::rcc_model().set_lse_failed(false);
    EXPECT_EQ(result.stop, rtos_host::Stop::Livelock) << result.report;
    EXPECT_NE(result.report.find("0x46020cf0"), std::string::npos) << result.report;
}

// Without RTCCLK initialisation mode never comes: the configuration is
// skipped after a second, and the request does not stay behind to stop the
// calendar once the clock is back.
TEST(QuorHalRtc, ConfigurationGivesUpAfterASecond) {
    harness::run([] {
        rtc_start_early();
        // A calendar never set up (the marker alone keeps the first date
        // from being written).
        mcu::rtc_model().clear_backup_domain();
        mcu::rtc_model().set_backup_register(0, QUOR_HAL_RTC_CALENDAR_MARKER);
        mcu::rcc_model().set_lse_failed(true);
        const uint32_t start = quor_get_tick();
        quor_hal_rtc_init();
        EXPECT_GE(quor_get_tick() - start, 1000u);
        EXPECT_LT(quor_get_tick() - start, 1100u);
        mcu::rcc_model().set_lse_failed(false);
        const uint64_t before = mcu::rtc_model().calendar_seconds();
        quor_delay_ms(2000);
        EXPECT_GE(mcu::rtc_model().calendar_seconds(), before + 1);
    });
}

TEST(QuorHalRtc, AClockThatStopsLaterEndsReadingInATimeout) {
    harness::Result result = core_test::run_crash([] {
        rtc_start();
        (void)quor_hal_rtc_get_datetime();
        mcu::rcc_model().set_lse_failed(true);
        (void)quor_hal_rtc_get_datetime();
    });
    mcu::rcc_model().set_lse_failed(false);
    EXPECT_TRUE(
        harness::is_crash_report(result.report, "RTC sync timeout: RS flag not set in time"))
        << result.report;
}

class QuorHalRtcMisuse : public testing::TestWithParam<core_test::CrashCase> {};

TEST_P(QuorHalRtcMisuse, StopsTheSystem) {
    core_test::expect_crash(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuorHalRtcMisuse,
    testing::Values(core_test::CrashCase{"SetWithoutADate",
                                         [] {
                                             rtc_start();
                                             quor_hal_rtc_set_datetime(nullptr);
                                         }},
                    core_test::CrashCase{"ReadFromAnInterrupt",
                                         [] {
                                             rtc_start();
                                             core_test::run_in_isr(
                                                 [] { (void)quor_hal_rtc_get_datetime(); });
                                         }}),
    core_test::crash_case_name);

TEST(QuorHalRandom, WordsDifferAndTheGeneratorIsOffBetweenThem) {
    harness::run([] {
        std::set<uint32_t> words;
        for (int i = 0; i < 64; i++) {
            words.insert(quor_hal_random_get());
            EXPECT_EQ(mcu::rng_model().read(mcu::RngModel::CR, 4) & mcu::RngModel::CR_RNGEN, 0u);
        }
        EXPECT_EQ(words.size(), 64u);
    });
}

TEST(QuorHalRandom, ClockAndTransientSeedErrorsAreCleared) {
    harness::run([] {
        mcu::RngModel& rng = mcu::rng_model();
        rng.clock_error();
        (void)quor_hal_random_get();
        EXPECT_EQ(rng.read(mcu::RngModel::SR, 4) & mcu::RngModel::SR_CEIS, 0u);

        // A seed error that reading alone does not clear: the conditioning is
        // reset and a word comes.
        const unsigned resets = rng.conditioning_resets();
        rng.seed_errors(2);
        (void)quor_hal_random_get();
        EXPECT_EQ(rng.conditioning_resets(), resets + 2);
        EXPECT_EQ(rng.read(mcu::RngModel::SR, 4) & mcu::RngModel::SR_SEIS, 0u);
    });
}

TEST(QuorHalRandom, ASeedErrorThatStaysStopsTheSystem) {
    static unsigned resets_before;
    harness::Result result = core_test::run_crash([] {
        resets_before = mcu::rng_model().conditioning_resets();
        mcu::rng_model().permanent_seed_error();
        (void)quor_hal_random_get();
    });
    EXPECT_TRUE(harness::is_crash_report(result.report,
                                         "RNG seed error: conditioning resets did not clear it"))
        << result.report;
    EXPECT_EQ(mcu::rng_model().conditioning_resets() - resets_before, 3u);
}

}  // namespace
