// Reset and clock control (RCC) of the virtual STM32U5.
//
// Holds the clock-tree registers that the start-up code and the drivers
// program. Oscillator and PLL ready flags follow their enables after the
// parts' start-up times; a PLL locks only while its input runs and may be
// reconfigured only while off; the system clock switches (SWS) only to a
// ready source, and a core clock the flash latency or voltage range cannot
// carry is a loud error. Enable and reset registers keep only the bits the
// chip implements. The backup-domain control register survives a system
// reset and is written only with the backup domain's protection removed.
// Registers the image does not use are a loud error.
#pragma once

#include <cstdint>
#include <functional>

#include "mcu/mcu.h"

namespace mcu {

class RccModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x46020C00u;
    static constexpr uint32_t kSize = 0x400u;
    static constexpr uint32_t kHseHz = 16000000u;  // the board's crystal

    // Start-up times, typical figures of the chip's data sheet except the
    // LSE: its crystal is modelled as starting in 200 ms rather than the
    // seconds a low-drive watch crystal may take, so a cold boot stays short.
    static constexpr uint64_t kMsiStartNs = 2'000;
    static constexpr uint64_t kHsi16StartNs = 3'000;
    static constexpr uint64_t kHsi48StartNs = 4'000;
    static constexpr uint64_t kHseStartNs = 2'000'000;
    static constexpr uint64_t kPllLockNs = 40'000;
    static constexpr uint64_t kLseStartNs = 200'000'000;
    static constexpr uint64_t kLsiStartNs = 250'000;

    // Register offsets (the ones the model implements).
    enum : uint32_t {
        CR = 0x000,
        ICSCR1 = 0x008,
        ICSCR2 = 0x00C,
        ICSCR3 = 0x010,
        CRRCR = 0x014,
        CFGR1 = 0x01C,
        CFGR2 = 0x020,
        CFGR3 = 0x024,
        PLL1CFGR = 0x028,
        PLL2CFGR = 0x02C,
        PLL3CFGR = 0x030,
        PLL1DIVR = 0x034,
        PLL1FRACR = 0x038,
        PLL2DIVR = 0x03C,
        PLL2FRACR = 0x040,
        PLL3DIVR = 0x044,
        PLL3FRACR = 0x048,
        CIER = 0x050,
        CIFR = 0x054,
        CICR = 0x058,
        AHB1RSTR = 0x060,
        AHB2RSTR1 = 0x064,
        AHB2RSTR2 = 0x068,
        AHB3RSTR = 0x06C,
        APB1RSTR1 = 0x074,
        APB1RSTR2 = 0x078,
        APB2RSTR = 0x07C,
        APB3RSTR = 0x080,
        AHB1ENR = 0x088,
        AHB2ENR1 = 0x08C,
        AHB2ENR2 = 0x090,
        AHB3ENR = 0x094,
        APB1ENR1 = 0x09C,
        APB1ENR2 = 0x0A0,
        APB2ENR = 0x0A4,
        APB3ENR = 0x0A8,
        APB3SMENR = 0x0D0,
        CCIPR1 = 0x0E0,
        CCIPR2 = 0x0E4,
        CCIPR3 = 0x0E8,
        BDCR = 0x0F0,
    };
    static constexpr uint32_t kAhb2Enr1Sdmmc1 = 1u << 27;
    static constexpr uint32_t kCcipr2SdmmcSel = 1u << 14;

    RccModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // Fault hook: an oscillator (or PLL1) that never starts; its ready flag
    // stays clear.
    enum class Part { Hse, Lse, Pll1, Hsi16, Hsi48 };
    void set_dead(Part part, bool dead);

    // Raw register value, for other models and tests.
    uint32_t reg(uint32_t offset) const;
    // Changes with every write and reset of the registers: the bus keeps the
    // gates it found open until it moves.
    static uint64_t generation() { return generation_; }
    // The backup domain loses power (battery removed): BDCR back to zero.
    void backup_domain_reset();

    // Output P of PLL1 in Hz; 0 while PLL1 or its P output is off.
    uint32_t pll1_p_hz() const;
    // The core clock (HCLK) the RCC now gives, in Hz.
    uint32_t hclk_hz() const;
    // A loud error when the flash latency or the voltage range cannot carry
    // the core clock (the flash and PWR models ask too when they change).
    void check_core_clock() const;
    // Kernel clock of SDMMC1/2 in Hz (0: no clock reaches the controller).
    uint32_t sdmmc_kernel_hz() const;

    // Fault hooks of the clock security systems. The HSE fails: CIFR's CSS
    // flag is set and the NMI raised. The LSE fails (or runs again): while
    // failed it never reports ready; a failure under its security system
    // sets LSECSSD and raises the tamper interrupt.
    void fail_hse();
    void set_lse_failed(bool failed);
    bool lse_running() const;
    // The backup domain's part of BDCR, kept across runs with the backup
    // SRAM; a backup-domain loss clears it.
    void set_backup_domain(uint32_t bdcr);
    // Called when the image pulses the backup-domain reset (BDRST).
    void on_backup_domain_reset(std::function<void()> cb) { on_bd_reset_ = std::move(cb); }

  private:
    static inline uint64_t generation_ = 1;
    static constexpr unsigned kRegs = kSize / 4;
    bool implemented(uint32_t offset) const;
    void write_cr(uint32_t value);
    void write_bdcr(uint32_t value);
    void start(uint32_t* reg, uint32_t ready, uint64_t ns);
    void update_plls();
    void update_switch();
    uint32_t sysclk_hz() const;
    uint32_t regs_[kRegs];
    bool pll_locking_[3] = {};
    uint32_t dead_cr_ = 0;    // CR ready bits that never rise
    uint32_t dead_bdcr_ = 0;  // BDCR ready bits that never rise
    bool lse_failed_ = false;
    std::function<void()> on_bd_reset_;
};

// The board's RCC, attached to the bus on first use.
RccModel& rcc_model();

}  // namespace mcu
