// The debug unit's low-power control and the system configuration block of
// the virtual STM32U5 (the power controller has its own model, pwr_model.h).
#pragma once

#include <cstdint>

#include "mcu/mcu.h"

namespace mcu {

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

// SYSCFG: the floating-point exception interrupt enables and the USB
// high-speed PHY's control (enable, reference clock).
class SyscfgModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x46000400u;
    static constexpr uint32_t kSize = 0x400u;
    enum : uint32_t { FPUIMR = 0x08, OTGHSPHYCR = 0x74 };
    static constexpr uint32_t kFpuimrReset = 0x1Fu;

    SyscfgModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override {
        otghsphycr_ = 0;
        fpuimr_ = kFpuimrReset;
    }

    // The PHY runs from a 16 MHz reference.
    bool usb_phy_on() const { return (otghsphycr_ & 0x3Du) == 0x0Du; }
    uint32_t fpu_interrupts() const { return fpuimr_; }

  private:
    uint32_t otghsphycr_ = 0;
    uint32_t fpuimr_ = kFpuimrReset;
};

SyscfgModel& syscfg_model();

}  // namespace mcu
