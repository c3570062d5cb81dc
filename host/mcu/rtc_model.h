// The real-time clock and the tamper block's backup registers of the
// virtual STM32U5 (one window: RTC at 0x46007800, TAMP 0x400 above it).
//
// The calendar counts in virtual time from the LSE while the RCC routes the
// LSE to it (RTCSEL, RTCEN) and the LSE runs: the asynchronous prescaler
// divides 32768 Hz down to the sub-second counter's rate, the sub-second
// counter counts down from the synchronous prescaler and the second moves
// when it passes 0. Write protection (key 0xCA, 0x53), initialisation mode
// with its ready flag, the shadow-register synchronisation flag, the shift
// operation (which may leave the sub-second counter above its reload value
// until the second ends, as on the chip) and the locking of the time and
// date shadows by a sub-second read are modelled; any other register is a
// loud error, as is any access while the RTC's bus clock is off.
//
// Everything lives in the backup domain: it survives a system reset and a
// new run in the same process (the device was off: no time passed), and is
// lost with the battery (mcu::bkpsram_clear) or a backup-domain reset.
#pragma once

#include <cstdint>
#include <vector>

#include "mcu/mcu.h"

namespace mcu {

class RtcModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x46007800u;
    static constexpr uint32_t kSize = 0x800u;
    static constexpr uint32_t kTamp = 0x400u;  // TAMP's offset in the window
    static constexpr unsigned kBackupRegisters = 32;
    static constexpr uint32_t kLseHz = 32768u;

    enum : uint32_t {
        TR = 0x00,
        DR = 0x04,
        SSR = 0x08,
        ICSR = 0x0C,
        PRER = 0x10,
        CR = 0x18,
        PRIVCFGR = 0x1C,
        SECCFGR = 0x20,
        WPR = 0x24,
        SHIFTR = 0x2C,
        TAMP_SECCFGR = kTamp + 0x20,
        TAMP_PRIVCFGR = kTamp + 0x24,
        TAMP_BKP0R = kTamp + 0x100,
    };
    enum : uint32_t {
        ICSR_SHPF = 1u << 3,
        ICSR_INITS = 1u << 4,
        ICSR_RSF = 1u << 5,
        ICSR_INITF = 1u << 6,
        ICSR_INIT = 1u << 7,
    };

    RtcModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;  // a system reset: the backup domain stays

    // Battery loss or a backup-domain reset: calendar, prescalers and the
    // backup registers back to their reset values.
    void clear_backup_domain();

    // The calendar as a running clock set to this date and time (second
    // start), for the simulator's --rtc. Years 2000-2099.
    void set_calendar(int year, int month, int day, int hour, int minute, int second);
    // Seconds since 2000-01-01 00:00:00 as the calendar counts now, with the
    // sub-second counter (it may exceed the reload value after a shift).
    uint64_t calendar_seconds();
    uint32_t subseconds();
    uint32_t backup_register(unsigned n) const { return bkp_[n]; }
    void set_backup_register(unsigned n, uint32_t value) { bkp_[n] = value; }

    // The backup domain as bytes, for the simulator to keep across runs;
    // load answers false for bytes that are not such a state.
    std::vector<uint8_t> save_state();
    bool load_state(const uint8_t* data, size_t size);

  private:
    struct Domain {
        uint64_t seconds;  // since 2000-01-01 00:00:00
        uint32_t ss;       // sub-second counter, counts down
        uint32_t prer;
        uint32_t cr;
        uint32_t weekday_offset;  // weekday = (days + offset) % 7 + 1
        uint32_t privcfgr, seccfgr, tamp_privcfgr, tamp_seccfgr;
        uint32_t init;  // initialisation mode requested
        uint32_t bkp[kBackupRegisters];
    };

    uint32_t predivs() const { return prer_ & 0x7FFFu; }
    uint32_t apre_hz() const { return kLseHz / (((prer_ >> 16) & 0x7Fu) + 1u); }
    bool clock_runs() const;
    bool counting() const { return !init_ && clock_runs(); }
    void catch_up();
    void latch();
    uint32_t tr_of(uint64_t seconds) const;
    uint32_t dr_of(uint64_t seconds) const;
    bool ready_after(uint64_t since) const;

    // Calendar state at ref_ns_, whose fractional tick is kept in ref_ns_.
    uint64_t seconds_ = 0;
    uint32_t ss_ = 0;
    uint64_t ref_ns_ = 0;
    uint32_t prer_ = 0;
    uint32_t cr_ = 0;
    uint32_t weekday_offset_ = 0;
    uint32_t privcfgr_ = 0, seccfgr_ = 0, tamp_privcfgr_ = 0, tamp_seccfgr_ = 0;
    uint32_t bkp_[kBackupRegisters] = {};
    bool init_ = false;
    uint64_t init_since_ = 0;
    // Not in the backup domain.
    unsigned key_step_ = 0;
    bool unlocked_ = false;
    bool rsf_ = false;
    uint64_t rsf_cleared_ns_ = 0;
    bool latched_ = false;
    uint32_t latched_tr_ = 0, latched_dr_ = 0;
};

// The board's RTC, attached to the bus on first use.
RtcModel& rtc_model();

}  // namespace mcu
