// The extended interrupt controller (EXTI) of the virtual STM32U5, lines 0
// to 15: port routing (EXTICR), edge triggers, pending flags (write 1 to
// clear), the interrupt mask, and the line interrupts (NVIC 11 to 26). It
// watches the levels devices drive onto pins.
#pragma once

#include <cstdint>

#include "mcu/mcu.h"

namespace mcu {

class ExtiModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x46022000u;
    static constexpr uint32_t kSize = 0x400u;
    static constexpr int kLine0Irqn = 11;
    enum : uint32_t {
        RTSR1 = 0x00,
        FTSR1 = 0x04,
        RPR1 = 0x0C,
        FPR1 = 0x10,
        EXTICR1 = 0x60,
        EXTICR4 = 0x6C,
        IMR1 = 0x80,
        EMR1 = 0x84,
    };

    ExtiModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // An edge on pin n of a port (0 = A).
    void edge(unsigned port, unsigned pin, bool rising);

  private:
    uint32_t rtsr_ = 0, ftsr_ = 0, rpr_ = 0, fpr_ = 0, imr_ = 0, emr_ = 0;
    uint32_t exticr_[4] = {};
};

// The board's EXTI, attached to the bus and to the pins on first use.
ExtiModel& exti_model();

}  // namespace mcu
