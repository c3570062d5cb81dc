// TIM5 and TIM8 of the virtual STM32U5, as the front display's scan uses them.
//
// TIM5 (scan timer): prescaler, auto-reload with preload, up-counting with
// the update event as trigger output, channel 1 compare flag and interrupt
// (NVIC 48), channel 2 in PWM mode 1 driving its pin. TIM8 (grey-scale
// clock): one-pulse mode with repetition, started in trigger mode by TIM5's
// trigger output, channel 4's complementary output gated by the main output
// enable; a start gives one burst of RCR + 1 pulses. The counters run only
// in virtual time (CNT is not readable); every other register is a loud
// error, as is any access with the bus clock off.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "mcu/mcu.h"

namespace mcu {

class TimModel : public Peripheral {
  public:
    enum class Kind { Tim5, Tim8 };
    static constexpr uint32_t kTim5Base = 0x40000C00u;
    static constexpr uint32_t kTim8Base = 0x40013400u;
    static constexpr uint32_t kSize = 0x400u;
    static constexpr int kTim5Irqn = 48;

    enum : uint32_t {
        CR1 = 0x00,
        CR2 = 0x04,
        SMCR = 0x08,
        DIER = 0x0C,
        SR = 0x10,
        EGR = 0x14,
        CCMR1 = 0x18,
        CCMR2 = 0x1C,
        CCER = 0x20,
        CNT = 0x24,
        PSC = 0x28,
        ARR = 0x2C,
        RCR = 0x30,
        CCR1 = 0x34,
        CCR2 = 0x38,
        CCR3 = 0x3C,
        CCR4 = 0x40,
        BDTR = 0x44,
    };

    explicit TimModel(Kind kind);
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // TIM5: called at every update event (its trigger output).
    void on_trigger_output(std::function<void()> cb) { trgo_.push_back(std::move(cb)); }
    // TIM5: channel 2's output rises (PWM mode 1, active low: at CCR2).
    void on_ch2_rise(std::function<void()> cb) { ch2_rise_ = std::move(cb); }
    // TIM8: a burst of grey-scale clock pulses on CH4N starts.
    void on_burst(std::function<void(unsigned pulses, uint64_t duration_ns)> cb) {
        burst_ = std::move(cb);
    }
    // TIM8's trigger input (ITR4, TIM5's trigger output).
    void trigger_in();

    // Counter period in ns (prescaler and auto-reload); 0 when stopped.
    uint64_t period_ns() const;
    bool running() const { return cr1_ & 1u; }
    uint64_t updates() const { return updates_; }
    uint64_t bursts() const { return bursts_; }

  private:
    bool clocked() const;
    uint64_t tick_ns() const;
    void start_period();
    void cc1_match();
    void stop();
    void update_irq();

    Kind kind_;
    uint32_t base_;
    uint32_t cr1_ = 0, cr2_ = 0, smcr_ = 0, dier_ = 0, sr_ = 0, ccmr1_ = 0, ccmr2_ = 0;
    uint32_t ccer_ = 0, psc_ = 0, psc_active_ = 0, arr_ = 0, arr_active_ = 0, rcr_ = 0, bdtr_ = 0;
    uint32_t ccr_[4] = {};
    uint64_t period_start_ = 0;
    uint64_t updates_ = 0, bursts_ = 0;
    uint64_t burst_end_ = 0;
    // One counter period's events, re-armed every period.
    ModelEvent cc1_event_, cc2_event_, update_event_;
    std::vector<std::function<void()>> trgo_;
    std::function<void()> ch2_rise_;
    std::function<void(unsigned, uint64_t)> burst_;
};

// The board's timers, attached to the bus on first use; TIM5's trigger
// output is wired to TIM8's trigger input and to GPDMA1's trigger input 46.
TimModel& tim5_model();
TimModel& tim8_model();

}  // namespace mcu
