// SAI1 block A of the virtual STM32U5 as a transmitting master.
//
// GCR, ACR1, ACR2, AFRCR, ASLOTR, AIM, ASR, ACLRFR, ADR and PDMCR. Once
// enabled, the block sends one frame per kernel clock ÷ (MCKDIV × 256) and
// takes one sample from its 8-word FIFO per frame (mono) or per slot; with
// DMAEN the SAI1_A request line of GPDMA1 is active while the FIFO has room.
// A cleared enable takes effect at the end of the frame under way. The
// kernel clock is PLL1 P or HSI16 (other selections are a loud error); block
// B and slave modes are a loud error.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "mcu/mcu.h"

namespace mcu {

class SaiModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x40015400u;
    static constexpr uint32_t kSize = 0x400u;
    enum : uint32_t {
        GCR = 0x00,
        ACR1 = 0x04,
        ACR2 = 0x08,
        AFRCR = 0x0C,
        ASLOTR = 0x10,
        AIM = 0x14,
        ASR = 0x18,
        ACLRFR = 0x1C,
        ADR = 0x20,
        PDMCR = 0x44,
    };

    SaiModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // Frames per second with the current settings (0 when no clock).
    uint32_t frame_hz() const;
    // Samples sent so far, in order.
    const std::vector<uint16_t>& sent() const { return sent_; }
    bool running() const { return running_; }

  private:
    void frame();
    void update_lines();

    uint32_t gcr_ = 0, cr1_ = 0, cr2_ = 0, frcr_ = 0, slotr_ = 0, im_ = 0, sr_ = 0, pdmcr_ = 0;
    std::deque<uint16_t> fifo_;
    std::vector<uint16_t> sent_;
    bool running_ = false;
    EventId event_ = 0;
};

// The board's SAI1, attached to the bus on first use.
SaiModel& sai1_model();

}  // namespace mcu
