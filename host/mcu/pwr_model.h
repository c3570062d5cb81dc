// The power controller (PWR) of the virtual STM32U5: voltage scaling with
// its ready flag, the EPOD and USB boosters, the supply-valid declarations,
// the backup domain's write protection and the backup SRAM's retention, and
// the USB-C dead-battery control. Behind its bus clock (AHB3, no reset bit).
#pragma once

#include <cstdint>

#include "mcu/mcu.h"

namespace mcu {

class PwrModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x46020800u;
    static constexpr uint32_t kSize = 0x400u;
    enum : uint32_t {
        CR1 = 0x00,
        CR2 = 0x04,
        CR3 = 0x08,
        VOSR = 0x0C,
        SVMCR = 0x10,
        BDCR1 = 0x20,
        BDCR2 = 0x24,
        DBPR = 0x28,
        UCPDR = 0x2C,
        SR = 0x38,
        PUCRA = 0x50,  // then PDCRA, PUCRB, PDCRB, ... to port J
    };
    static constexpr unsigned kPullPorts = 10;
    enum : uint32_t {
        VOSR_USBBOOSTRDY = 1u << 13,
        VOSR_BOOSTRDY = 1u << 14,
        VOSR_VOSRDY = 1u << 15,
        VOSR_VOS_SHIFT = 16,
        VOSR_VOS_MASK = 3u << 16,
        VOSR_BOOSTEN = 1u << 18,
        VOSR_USBPWREN = 1u << 19,
        VOSR_USBBOOSTEN = 1u << 20,
    };
    // How long the regulator and the boosters take to settle.
    static constexpr uint64_t kVosSettleNs = 20'000;
    static constexpr uint64_t kBoostSettleNs = 30'000;

    PwrModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;
    void backup_domain_reset() { bdcr1_ = bdcr2_ = 0; }

    // Voltage range 1 (highest) to 4 (reset), as far as it has settled.
    unsigned voltage_range() const;
    bool backup_retention() const { return bdcr1_ & 1u; }
    bool backup_writable() const { return dbpr_ & 1u; }
    bool epod_boost_ready() const { return vosr_ & VOSR_BOOSTRDY; }
    uint32_t ucpdr() const { return ucpdr_; }
    // The standby pull-up and pull-down configuration of port 0 (A) .. 9 (J).
    uint32_t standby_pull_up(unsigned port) const { return pull_[2 * port]; }
    uint32_t standby_pull_down(unsigned port) const { return pull_[2 * port + 1]; }

  private:
    void settle(uint32_t ready_bit, uint64_t ns);

    uint32_t cr1_ = 0, cr2_ = 0, cr3_ = 0;
    uint32_t vosr_ = VOSR_VOSRDY;
    uint32_t svmcr_ = 0;
    uint32_t bdcr1_ = 0, bdcr2_ = 0;
    uint32_t dbpr_ = 0;
    uint32_t ucpdr_ = 0;
    uint32_t pull_[2 * kPullPorts] = {};
    EventId events_[3] = {};
};

// The board's PWR, attached to the bus on first use.
PwrModel& pwr_model();

}  // namespace mcu
