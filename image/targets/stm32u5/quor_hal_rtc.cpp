/*
 * Keeps the calendar in the RTC, clocked by the LSE, and converts between its BCD registers and
 * DateTimeMs. Early init selects the clock, and init then sets the prescalers and, when the backup
 * register lacks its marker, a start date. The clock choice, calendar and marker sit in the backup
 * domain, so a reset of the chip alone does not lose them. Reading and setting are for threads
 * only, and both use critical sections around the shared registers.
 */
#include "targets/stm32u5/quor_hal_rtc.h"

#include "core/check.h"
#include "core/critical.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/thread.h"
#include "lib/toolbox/timers.h"
#include "lib/utz/utz.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/hal/quor_hal_cpu.h"
#include "targets/stm32u5/reg.h"

#define TAG "QuorHalRtc"

namespace {

constexpr uint32_t kRtcBase = 0x46007800u;
constexpr uint32_t kRtcTr = kRtcBase + 0x00u;
constexpr uint32_t kRtcDr = kRtcBase + 0x04u;
constexpr uint32_t kRtcSsr = kRtcBase + 0x08u;
constexpr uint32_t kRtcIcsr = kRtcBase + 0x0Cu;
constexpr uint32_t kRtcPrer = kRtcBase + 0x10u;
constexpr uint32_t kRtcCr = kRtcBase + 0x18u;
constexpr uint32_t kRtcPrivcfgr = kRtcBase + 0x1Cu;
constexpr uint32_t kRtcSeccfgr = kRtcBase + 0x20u;
constexpr uint32_t kRtcWpr = kRtcBase + 0x24u;
constexpr uint32_t kRtcShiftr = kRtcBase + 0x2Cu;
constexpr uint32_t kIcsrInits = 1u << 4;  // the calendar's year is not at reset
constexpr uint32_t kIcsrRsf = 1u << 5;
constexpr uint32_t kIcsrInitf = 1u << 6;
constexpr uint32_t kIcsrInit = 1u << 7;
constexpr uint32_t kCrFmt = 1u << 6;
constexpr uint32_t kShiftrAdd1s = 1u << 31;
// The LSE's 32768 Hz divided by 128 and then by 256 gives one tick a second, with the sub-second
// counter stepping in 1/256 s.
constexpr uint32_t kPrescalerAsync = 127u;
constexpr uint32_t kPrescalerSync = 255u;

constexpr uint32_t kTampBase = 0x46007C00u;
constexpr uint32_t kTampSeccfgr = kTampBase + 0x20u;
constexpr uint32_t kTampPrivcfgr = kTampBase + 0x24u;
constexpr uint32_t kTampBkp0r = kTampBase + 0x100u;

constexpr uint32_t kRccBase = 0x46020C00u;
constexpr uint32_t kRccAhb3Enr = kRccBase + 0x094u;
constexpr uint32_t kRccApb3Smenr = kRccBase + 0x0D0u;
constexpr uint32_t kRccBdcr = kRccBase + 0x0F0u;
constexpr uint32_t kAhb3EnrPwr = 1u << 2;
constexpr uint32_t kApb3RtcApb = 1u << 21;
constexpr uint32_t kBdcrLseOn = 1u << 0;
constexpr uint32_t kBdcrLseRdy = 1u << 1;
constexpr uint32_t kBdcrLseDrvMask = 3u << 3;
constexpr uint32_t kBdcrRtcSelMask = 3u << 8;
constexpr uint32_t kBdcrRtcSelLse = 1u << 8;
constexpr uint32_t kBdcrRtcEn = 1u << 15;
constexpr uint32_t kBdcrBdRst = 1u << 16;

constexpr uint32_t kPwrDbpr = 0x46020800u + 0x28u;
constexpr uint32_t kPwrDbprDbp = 1u << 0;

// The two keys have to arrive in this order; a wrong value, as lock() writes, closes the registers
// again.
void unlock() {
    quor_reg_write32(kRtcWpr, 0xCAu);
    quor_reg_write32(kRtcWpr, 0x53u);
}
void lock() {
    quor_reg_write32(kRtcWpr, 0xFFu);
}

// Two digits only, so 0 to 99: 59 becomes 0x59.
uint32_t bcd(uint32_t v) {
    return ((v / 10u) << 4) | (v % 10u);
}
uint8_t from_bcd(uint32_t v) {
    return (uint8_t)(((v >> 4) & 0xFu) * 10u + (v & 0xFu));
}

// Initialisation mode for configuration: false when the ready flag does not
// come within a second of system ticks.
bool enter_init_mode_within_a_second() {
    quor_reg_set(kRtcIcsr, kIcsrInit);
    const uint32_t start = quor_get_tick();
    const uint32_t limit = quor_ms_to_ticks(1000);
    while (!(quor_reg_read32(kRtcIcsr) & kIcsrInitf)) {
        // The unsigned difference survives a wrap of the tick counter: from 0xFFFFFFF0 to 0x10 is
        // 32 ticks.
        if (quor_get_tick() - start >= limit) {
            return false;
        }
    }
    return true;
}

void leave_init_mode() {
    quor_reg_clear(kRtcIcsr, kIcsrInit);
}

}  // namespace

extern "C" {

// Resets the whole backup domain, because the RTC clock source cannot be changed freely once
// chosen. Calendar and marker are lost with it, so early init calls this only when the LSE is not
// yet selected.
void quor_hal_rtc_start_clock_and_switch(void) {
    const bool pwr_was_off = !(quor_reg_read32(kRccAhb3Enr) & kAhb3EnrPwr);
    if (pwr_was_off) {
        quor_hal_bus_enable(QuorHalBusPWR);
    }
    // Backup domain registers ignore writes until this bit is set, so it comes before the first
    // BDCR access.
    quor_reg_set(kPwrDbpr, kPwrDbprDbp);
    while (!(quor_reg_read32(kPwrDbpr) & kPwrDbprDbp)) {
    }
    quor_reg_set(kRccBdcr, kBdcrBdRst);
    quor_reg_clear(kRccBdcr, kBdcrBdRst);
    // The drive level is set while the oscillator is still off.
    quor_reg_clear(kRccBdcr, kBdcrLseDrvMask);  // low drive
    quor_reg_set(kRccBdcr, kBdcrLseOn);
    while (!(quor_reg_read32(kRccBdcr) & kBdcrLseRdy)) {
    }
    quor_reg_modify(kRccBdcr, kBdcrRtcSelMask, kBdcrRtcSelLse);
    if (pwr_was_off) {
        quor_hal_bus_disable(QuorHalBusPWR);
    }
}

void quor_hal_rtc_clock_enable(void) {
    // Kept across resets in the backup domain; written again only when it is
    // not set, for the domain's write protection is back after a reset.
    if (!(quor_reg_read32(kRccBdcr) & kBdcrRtcEn)) {
        quor_reg_set(kRccBdcr, kBdcrRtcEn);
    }
    quor_hal_bus_enable(QuorHalBusRTCAPB);
    // Keeps the RTC's bus clock running in sleep mode.
    quor_reg_set(kRccApb3Smenr, kApb3RtcApb);
}

void quor_hal_rtc_init_early(void) {
    if ((quor_reg_read32(kRccBdcr) & kBdcrRtcSelMask) != kBdcrRtcSelLse) {
        quor_hal_rtc_start_clock_and_switch();
    }
    quor_hal_rtc_clock_enable();
}

void quor_hal_rtc_deinit_early(void) {}

void quor_hal_rtc_init(void) {
    // A calendar this layer set up before keeps running: initialisation mode
    // would restart the sub-second counter and lose up to a second per start.
    const bool set_up = quor_reg_read32(kTampBkp0r) == QUOR_HAL_RTC_CALENDAR_MARKER &&
                        (quor_reg_read32(kRtcIcsr) & kIcsrInits) &&
                        quor_reg_read32(kRtcPrer) == ((kPrescalerAsync << 16) | kPrescalerSync) &&
                        !(quor_reg_read32(kRtcCr) & kCrFmt);
    if (!set_up) {
        unlock();
        if (enter_init_mode_within_a_second()) {
            // A clear bit selects the 24-hour format, which the reader's hour mask and conversion
            // rely on.
            quor_reg_clear(kRtcCr, kCrFmt);
            quor_reg_write32(kRtcPrer, (kPrescalerAsync << 16) | kPrescalerSync);
        }
        // Also after a time-out: a request left standing would stop the
        // calendar whenever the clock comes back.
        leave_init_mode();
        lock();
    }

    quor_reg_write32(kTampPrivcfgr, 0);
    quor_reg_write32(kTampSeccfgr, 0);
    quor_reg_write32(kRtcPrivcfgr, 0);
    quor_reg_write32(kRtcSeccfgr, 0);

    if (quor_reg_read32(kTampBkp0r) != QUOR_HAL_RTC_CALENDAR_MARKER) {
        quor_reg_write32(kTampBkp0r, QUOR_HAL_RTC_CALENDAR_MARKER);
        DateTimeMs first = {};
        first.dt.date = utz_date_init(2026, 1, 1);
        quor_hal_rtc_set_datetime(&first);
    }
    QUOR_LOG_I(TAG, "Init OK");
}

DateTimeMs quor_hal_rtc_get_datetime(void) {
    // Refused in interrupt handlers, since the wait below yields the thread.
    quor_check(quor_cpu_get_ipsr() == 0);
    uint32_t p = 0, ss = 0, tr = 0, dr = 0;
    for (;;) {
        const PreciseTimer timer = precise_timer_create(1000000);
        while (!(quor_reg_read32(kRtcIcsr) & kIcsrRsf)) {
            quor_thread_yield();
            if (precise_timer_is_expired(timer)) {
                quor_crash("RTC sync timeout: RS flag not set in time");
            }
        }
        QUOR_CRITICAL_ENTER();
        // Checked again with interrupts masked, because another reader may have used up the flag
        // since the loop saw it.
        if (!(quor_reg_read32(kRtcIcsr) & kIcsrRsf)) {
            QUOR_CRITICAL_EXIT();
            continue;
        }
        p = quor_reg_read32(kRtcPrer) & 0x7FFFu;
        // Reading the sub-seconds freezes the time and date shadows until the date is read, so
        // this order keeps the three from the same instant.
        ss = quor_reg_read32(kRtcSsr) & 0xFFFFu;
        tr = quor_reg_read32(kRtcTr);
        dr = quor_reg_read32(kRtcDr);
        // The next read waits for shadow registers newer than these.
        quor_reg_clear(kRtcIcsr, kIcsrRsf);
        QUOR_CRITICAL_EXIT();
        break;
    }

    DateTimeMs now = {};
    // A time register of 0x235958 gives 58 seconds, 59 minutes and 23 hours.
    now.dt.second = from_bcd(tr & 0x7Fu);
    now.dt.minute = from_bcd((tr >> 8) & 0x7Fu);
    now.dt.hour = from_bcd((tr >> 16) & 0x3Fu);
    now.dt.year = (uint16_t)(2000u + from_bcd((dr >> 16) & 0xFFu));
    now.dt.month = from_bcd((dr >> 8) & 0x1Fu);
    now.dt.dayofmonth = from_bcd(dr & 0x3Fu);
    now.dt.dayofweek = (uint8_t)((dr >> 13) & 7u);
    if (ss > p) {
        // A shift still pending: the counter has not reached this second yet.
        now.dt = datetime_timestamp_to_datetime(datetime_datetime_to_timestamp(&now.dt) - 1);
        // With p = 255, a count of 300 becomes 44 in the previous second, which the next line
        // turns into 824 ms. Going through a timestamp above carries the borrow across minutes,
        // days and years.
        ss %= p + 1u;
    }
    // The counter runs down from p: 255 gives 0 ms and 0 gives 996 ms.
    now.millis = (uint16_t)((p - ss) * 1000u / (p + 1u));
    return now;
}

// The year has to lie in 2000 to 2099, as the register holds two digits, and the milliseconds
// below 1000, or the shift value would wrap.
void quor_hal_rtc_set_datetime(const DateTimeMs* datetime) {
    quor_check(quor_cpu_get_ipsr() == 0);
    quor_check(datetime);
    const DateTime& dt = datetime->dt;
    // Covers everything from unlock to lock, so that no other thread can close the registers or
    // read a half-set calendar.
    QUOR_CRITICAL_ENTER();
    unlock();
    quor_reg_set(kRtcIcsr, kIcsrInit);
    while (!(quor_reg_read32(kRtcIcsr) & kIcsrInitf)) {
    }
    quor_reg_write32(kRtcTr, (bcd(dt.hour) << 16) | (bcd(dt.minute) << 8) | bcd(dt.second));
    quor_reg_write32(kRtcDr, (bcd((uint32_t)(dt.year - 2000u)) << 16) |
                                 ((uint32_t)dt.dayofweek << 13) | (bcd(dt.month) << 8) |
                                 bcd(dt.dayofmonth));
    leave_init_mode();
    while (!(quor_reg_read32(kRtcIcsr) & kIcsrRsf)) {
    }
    const uint32_t p = quor_reg_read32(kRtcPrer) & 0x7FFFu;
    // The shift adds a second and takes a fraction back. For 500 ms and p = 255 the fraction is
    // 255 - 128 = 127, so 127/256 s comes off and about half a second remains.
    quor_reg_write32(kRtcShiftr,
                     kShiftrAdd1s | (p - (uint32_t)datetime->millis * (p + 1u) / 1000u));
    lock();
    QUOR_CRITICAL_EXIT();
}

time_t quor_hal_rtc_get_timestamp(void) {
    // Has the same threads-only rule as the read it uses; the milliseconds are dropped, not
    // rounded.
    const DateTimeMs now = quor_hal_rtc_get_datetime();
    return datetime_datetime_to_timestamp(&now.dt);
}
}
