// The true random number generator of the virtual STM32U5.
//
// With its bus clock on, its kernel clock running (HSI48 selected and
// ready) and RNGEN set, it makes a word ready a little after each read. A
// test makes it misbehave: a clock error (CECS/CEIS, gone once flagged),
// seed errors that a conditioning reset (CONDRST set, then cleared) cures
// after a number of resets, or a seed error no reset cures. While a seed
// error stands no word is ready and the data register reads 0. Any other
// register, or an access with the bus clock off, is a loud error.
#pragma once

#include <cstdint>

#include "mcu/mcu.h"

namespace mcu {

class RngModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x420C0800u;
    static constexpr uint32_t kSize = 0x400u;
    // A word takes about 216 kernel-clock periods of 48 MHz.
    static constexpr uint64_t kWordNs = 4500;

    enum : uint32_t { CR = 0x00, SR = 0x04, DR = 0x08 };
    enum : uint32_t {
        CR_RNGEN = 1u << 2,
        CR_CONDRST = 1u << 30,
        SR_DRDY = 1u << 0,
        SR_CECS = 1u << 1,
        SR_SECS = 1u << 2,
        SR_CEIS = 1u << 5,
        SR_SEIS = 1u << 6,
    };

    RngModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    void clock_error();
    // Seed errors from now on, cured by this many conditioning resets.
    void seed_errors(unsigned resets_to_cure);
    void permanent_seed_error();

    unsigned conditioning_resets() const { return conditioning_resets_; }
    uint64_t words_read() const { return words_; }

  private:
    bool kernel_clock() const;
    bool seed_error() const { return permanent_ || resets_to_cure_ > 0; }

    uint32_t cr_ = 0;
    uint32_t sr_flags_ = 0;  // CEIS, SEIS
    uint64_t ready_at_ = 0;
    uint64_t state_ = 0x9E3779B97F4A7C15ull;
    unsigned resets_to_cure_ = 0;
    bool permanent_ = false;
    unsigned conditioning_resets_ = 0;
    uint64_t words_ = 0;
};

// The board's RNG, attached to the bus on first use.
RngModel& rng_model();

}  // namespace mcu
