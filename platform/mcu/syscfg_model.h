// The system configuration block of the virtual STM32U5: only the
// floating-point exception interrupt enables the interrupt layer masks.
// Behind its bus clock (APB3, with a reset bit).
#pragma once

#include <cstdint>

#include "platform/mcu/mcu.h"

namespace mcu {

class SyscfgModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x46000400u;
    static constexpr uint32_t kSize = 0x400u;
    enum : uint32_t { FPUIMR = 0x08 };
    static constexpr uint32_t kFpuimrReset = 0x1Fu;

    SyscfgModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override { fpuimr_ = kFpuimrReset; }

    uint32_t fpu_interrupts() const { return fpuimr_; }

  private:
    uint32_t fpuimr_ = kFpuimrReset;
};

// The board's SYSCFG, attached to the bus on first use.
SyscfgModel& syscfg_model();

}  // namespace mcu
