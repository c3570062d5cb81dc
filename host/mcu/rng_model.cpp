/*
 * Produces repeatable random words at the pace of the real generator and lets a test inject its
 * errors. Nothing is scheduled: enabling the block, reading a word or ending a conditioning reset
 * sets the time of the next word, and reads compare that time with now. Injected seed errors block
 * the words until enough conditioning resets have passed through CR.
 */
#include "mcu/rng_model.h"

#include "mcu/rcc_model.h"

namespace mcu {

namespace {
constexpr uint32_t kAhb2Enr1Rng = 1u << 18;
constexpr uint32_t kCrHsi48Rdy = 1u << 13;
constexpr uint32_t kCcipr2RngSelMask = 3u << 12;  // 0: HSI48
}  // namespace

RngModel::RngModel() {
    // The bus clock is checked through this gate; the separate kernel clock is checked in
    // kernel_clock() on each read.
    declare_clock_gate({RccModel::AHB2ENR1, RccModel::AHB2RSTR1, kAhb2Enr1Rng});
}

// Clears the registers and injected errors. The generator state and the two counters carry on, so
// the word sequence does not start over.
void RngModel::reset() {
    cr_ = 0;
    sr_flags_ = 0;
    ready_at_ = 0;
    resets_to_cure_ = 0;
    permanent_ = false;
}

// Any selection other than HSI48 counts as a stopped clock.
bool RngModel::kernel_clock() const {
    const RccModel& rcc = rcc_model();
    return (rcc.reg(RccModel::CCIPR2) & kCcipr2RngSelMask) == 0 &&
           (rcc.reg(RccModel::CR) & kCrHsi48Rdy);
}

uint32_t RngModel::read(uint32_t offset, unsigned size) {
    if (size != 4) {
        bus_unimplemented("RNG", kBase + offset, false);
    }
    const bool running = (cr_ & CR_RNGEN) && !(cr_ & CR_CONDRST) && kernel_clock();
    switch (offset) {
        case CR:
            return cr_;
        case SR: {
            uint32_t v = sr_flags_;
            // A standing seed error hides DRDY, so a polling driver sees either the error or a
            // word, never both.
            if (running && seed_error()) {
                v |= SR_SECS;
            } else if (running && now_ns() >= ready_at_) {
                v |= SR_DRDY;
            }
            return v;
        }
        case DR: {
            if (!running || seed_error() || now_ns() < ready_at_) {
                return 0;
            }
            // The next word is timed from this read, not from when the last one became ready, so
            // unread words do not pile up.
            ready_at_ = now_ns() + kWordNs;
            words_++;
            // xorshift64*: a fixed sequence, so that runs repeat.
            state_ ^= state_ >> 12;
            state_ ^= state_ << 25;
            state_ ^= state_ >> 27;
            // The high half of the product is returned, as the low bits of this generator are the
            // weaker ones.
            return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
        }
        default:
            bus_unimplemented("RNG", kBase + offset, false);
    }
}

void RngModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4) {
        bus_unimplemented("RNG", kBase + offset, true);
    }
    switch (offset) {
        case CR: {
            // Taken before cr_ is overwritten: a conditioning reset counts on the step of CONDRST
            // from 1 to 0. After seed_errors(2), the first such step leaves 1 and the second ends
            // the error.
            const bool was_reset = cr_ & CR_CONDRST;
            if (!(cr_ & CR_RNGEN) && (value & CR_RNGEN)) {
                ready_at_ = now_ns() + kWordNs;
            }
            cr_ = value;
            if (was_reset && !(value & CR_CONDRST)) {
                conditioning_resets_++;
                if (resets_to_cure_ > 0) {
                    resets_to_cure_--;
                }
                ready_at_ = now_ns() + kWordNs;
            }
            return;
        }
        case SR:
            // The interrupt flags clear on a written 0; the status bits are read-only.
            sr_flags_ &= value;
            return;
        default:
            bus_unimplemented("RNG", kBase + offset, true);
    }
}

// Latches the interrupt flag alone; words keep coming.
void RngModel::clock_error() {
    sr_flags_ |= SR_CEIS;
}

// SEIS stays latched after the cure until the image clears it. A count of 0 gives the flag without
// a standing error.
void RngModel::seed_errors(unsigned resets_to_cure) {
    resets_to_cure_ = resets_to_cure;
    sr_flags_ |= SR_SEIS;
}

void RngModel::permanent_seed_error() {
    permanent_ = true;
    sr_flags_ |= SR_SEIS;
}

RngModel& rng_model() {
    static RngModel* model = [] {
        auto* m = new RngModel();
        bus_attach(RngModel::kBase, RngModel::kSize, m, "RNG");
        return m;
    }();
    return *model;
}

}  // namespace mcu
