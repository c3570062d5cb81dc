// Small system blocks of the virtual STM32U5: the power controller's backup
// domain bits and the debug unit's low-power control. They hold what the
// start-up code writes and answer the status it polls.
#pragma once

#include <cstdint>

#include "platform/mcu/mcu.h"

namespace mcu {

class PwrModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x46020800u;
    static constexpr uint32_t kSize = 0x400u;
    enum : uint32_t { DBPR = 0x28, BDCR1 = 0x38, PUCRA = 0x50 };
    // Standby pull-up and pull-down of ports A..J: PUCRx, PDCRx pairs.
    static constexpr unsigned kPullPorts = 10;

    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    bool backup_retention() const { return bdcr1_ & 1u; }
    bool backup_writable() const { return dbpr_ & 1u; }
    uint32_t standby_pull_up(unsigned port) const { return pull_[2 * port]; }
    uint32_t standby_pull_down(unsigned port) const { return pull_[2 * port + 1]; }

  private:
    uint32_t dbpr_ = 0;
    uint32_t bdcr1_ = 0;
    uint32_t pull_[2 * kPullPorts] = {};
};

class DbgmcuModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0xE0044000u;
    static constexpr uint32_t kSize = 0x100u;
    enum : uint32_t { IDCODE = 0x00, CR = 0x04 };

    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override { cr_ = 0; }

    // Debug kept alive in Stop and Standby.
    bool debug_in_low_power() const { return (cr_ & 0x6u) == 0x6u; }

  private:
    uint32_t cr_ = 0;
};

}  // namespace mcu
