/*
 * Models two timers in virtual time by arming events instead of counting ticks. A CR1 write that
 * sets CEN on TIM5 enters start_period, which arms the compare events and the closing update;
 * update_irq then loads the preloaded values, runs the trigger callbacks and starts the next
 * period, so the chain keeps itself going until stop or reset. One of those callbacks is
 * trigger_in on TIM8, which turns a trigger into one burst with a pulse count and a duration.
 * Registers hold what software wrote, while psc_active_ and arr_active_ hold what the running
 * period uses.
 */
#include "mcu/tim_model.h"

#include "mcu/gpdma_model.h"
#include "mcu/rcc_model.h"

namespace mcu {

namespace {

constexpr uint32_t kCr1Cen = 1u << 0;
constexpr uint32_t kCr1Opm = 1u << 3;
constexpr uint32_t kCr1Arpe = 1u << 7;
constexpr uint32_t kCr2MmsMask = 7u << 4;
constexpr uint32_t kCr2MmsUpdate = 2u << 4;
// The mode field is split, with its fourth bit at 16. Masking both parts keeps a mode with that
// bit set from passing as plain trigger mode.
constexpr uint32_t kSmcrSmsMask = 7u | (1u << 16);
constexpr uint32_t kSmcrSmsTrigger = 6u;
constexpr uint32_t kSmcrTsMask = (7u << 4) | (3u << 20);
constexpr uint32_t kSmcrTsItr4 = 1u << 20;  // TS = 0b01000
constexpr uint32_t kSrUif = 1u << 0;
constexpr uint32_t kSrCc1if = 1u << 1;
constexpr uint32_t kDierUie = 1u << 0;
constexpr uint32_t kDierCc1ie = 1u << 1;
constexpr uint32_t kEgrUg = 1u << 0;
// Fits channel 1 or 3 directly. Channels 2 and 4 lie 8 bits higher, so their users shift CCMR
// right by 8 first, which also brings the split mode bit from 24 down to 16.
constexpr uint32_t kOcModeMask = (7u << 4) | (1u << 16);
constexpr uint32_t kOcModePwm1 = 6u << 4;
constexpr uint32_t kCcerCc2e = 1u << 4;
constexpr uint32_t kCcerCc2p = 1u << 5;
constexpr uint32_t kCcerCc4ne = 1u << 14;
constexpr uint32_t kBdtrMoe = 1u << 15;
constexpr uint32_t kApb1Enr1Tim5 = 1u << 3;
constexpr uint32_t kApb2EnrTim8 = 1u << 13;

}  // namespace

TimModel::TimModel(Kind kind) : kind_(kind), base_(kind == Kind::Tim5 ? kTim5Base : kTim8Base) {
    // Background: a free-running timer does not keep the device alive.
    cc1_event_.set([this] { cc1_match(); }, true);
    cc2_event_.set(
        [this] {
            if (ch2_rise_) {
                ch2_rise_();
            }
        },
        true);
    update_event_.set([this] { update_irq(); }, true);
    if (kind == Kind::Tim5) {
        declare_clock_gate({RccModel::APB1ENR1, RccModel::APB1RSTR1, kApb1Enr1Tim5});
    } else {
        declare_clock_gate({RccModel::APB2ENR, RccModel::APB2RSTR, kApb2EnrTim8});
    }
    reset();
}

// Events are cancelled first so that none armed under the old registers fires later. Callbacks and
// the update and burst counts survive, so the board wiring outlasts a reset.
void TimModel::reset() {
    stop();
    cr1_ = cr2_ = smcr_ = dier_ = sr_ = ccmr1_ = ccmr2_ = ccer_ = psc_ = rcr_ = bdtr_ = 0;
    // The reload value resets to the counter's full width: 32 bits on TIM5, 16 bits on TIM8.
    arr_ = arr_active_ = kind_ == Kind::Tim5 ? 0xFFFFFFFFu : 0xFFFFu;
    psc_active_ = 0;
    for (auto& c : ccr_) {
        c = 0;
    }
    burst_end_ = 0;
}

bool TimModel::clocked() const {
    return gate_state(clock_gate(0)) == GateState::Open;
}

// Rounded down to whole nanoseconds: a prescaler of 15 at 160 MHz gives 16 * 10^9 / 160,000,000 =
// 100. A clock of 0 is replaced by 1 to avoid dividing by zero.
uint64_t TimModel::tick_ns() const {
    // Both timers' kernel clocks follow the core clock (APB prescalers of 1).
    uint64_t hz = core_clock_hz();
    return (uint64_t(psc_active_) + 1) * 1'000'000'000ull / (hz ? hz : 1);
}

// Divides once, after multiplying, so the rounding of a single tick does not add up. Prescaler 159
// and reload 999 at 160 MHz give 1,000,000 ns.
uint64_t TimModel::period_ns() const {
    if (!(cr1_ & kCr1Cen)) {
        return 0;
    }
    uint64_t hz = core_clock_hz();
    return (uint64_t(psc_active_) + 1) * (uint64_t(arr_active_) + 1) * 1'000'000'000ull /
           (hz ? hz : 1);
}

// The flag is set even with the interrupt disabled, so software can poll it; it stays until a 0 is
// written to its bit in SR.
void TimModel::cc1_match() {
    sr_ |= kSrCc1if;
    if (dier_ & kDierCc1ie) {
        irq_raise(kTim5Irqn);
    }
}

void TimModel::stop() {
    cc1_event_.cancel();
    cc2_event_.cancel();
    update_event_.cancel();
}

// One counter period of TIM5: the channel events inside it, then the update.
void TimModel::start_period() {
    // If the bus clock is gone when a period is due, the timer falls back to its reset state and
    // arms nothing, which ends the chain.
    if (!clocked()) {
        reset();
        return;
    }
    period_start_ = now_ns();
    uint64_t hz = core_clock_hz();
    auto at = [&](uint64_t counts) {
        return period_start_ +
               counts * (uint64_t(psc_active_) + 1) * 1'000'000'000ull / (hz ? hz : 1);
    };
    // Compare values are sampled here, so a CCR write during a period counts from the next one. A
    // value above the reload is not reached and arms nothing.
    if (ccr_[0] <= arr_active_) {
        cc1_event_.arm_at(at(ccr_[0]));
    }
    // PWM mode 1 active low rises at the compare, active high at the update.
    bool pwm2 = ((ccmr1_ >> 8) & kOcModeMask) == kOcModePwm1 && (ccer_ & kCcerCc2e);
    if (pwm2 && (ccer_ & kCcerCc2p) && ccr_[1] <= arr_active_) {
        cc2_event_.arm_at(at(ccr_[1]));
    }
    // The counter passes through 0 to ARR inclusive, hence one count more than the reload value.
    update_event_.arm_at(at(uint64_t(arr_active_) + 1));
}

void TimModel::update_irq() {
    updates_++;
    sr_ |= kSrUif;
    // The new prescaler and reload must be in place before start_period below computes the next
    // event times from them.
    psc_active_ = psc_;
    if (cr1_ & kCr1Arpe) {
        arr_active_ = arr_;
    }
    if ((dier_ & kDierUie) && kind_ == Kind::Tim5) {
        irq_raise(kTim5Irqn);
    }
    bool pwm2 = ((ccmr1_ >> 8) & kOcModeMask) == kOcModePwm1 && (ccer_ & kCcerCc2e);
    if (pwm2 && !(ccer_ & kCcerCc2p) && ch2_rise_) {
        ch2_rise_();
    }
    if ((cr2_ & kCr2MmsMask) == kCr2MmsUpdate) {
        for (auto& cb : trgo_) {
            cb();
        }
    }
    start_period();
}

// Starts one burst if TIM8 is idle and set to trigger mode on the expected input. With RCR 15, ARR
// 9 and a 100 ns tick, it lasts 16 * 10 * 100 = 16,000 ns. A trigger exactly at burst_end_ is
// accepted again.
void TimModel::trigger_in() {
    if (kind_ != Kind::Tim8 || !clocked()) {
        return;
    }
    if ((smcr_ & kSmcrSmsMask) != kSmcrSmsTrigger || (smcr_ & kSmcrTsMask) != kSmcrTsItr4) {
        return;
    }
    uint64_t now = now_ns();
    if (now < burst_end_) {
        return;  // still counting: a trigger does nothing
    }
    if (!(cr1_ & kCr1Opm)) {
        bus_unimplemented("TIM8 (trigger start without one-pulse mode)", base_ + CR1, true);
    }
    unsigned pulses = (rcr_ & 0xFFFFu) + 1;
    uint64_t duration = uint64_t(pulses) * (uint64_t(arr_active_) + 1) * tick_ns();
    burst_end_ = now + duration;
    bursts_++;
    // The burst is timed and counted even when the output is off. The callback also needs a
    // compare from 1 to ARR, since other values give a constant level without pulses.
    bool pwm =
        ((ccmr2_ >> 8) & kOcModeMask) == kOcModePwm1 && ccr_[3] > 0 && ccr_[3] <= arr_active_;
    if (pwm && (ccer_ & kCcerCc4ne) && (bdtr_ & kBdtrMoe) && burst_) {
        burst_(pulses, duration);
    }
}

uint32_t TimModel::read(uint32_t offset, unsigned size) {
    const char* name = kind_ == Kind::Tim5 ? "TIM5" : "TIM8";
    if (size != 4) {
        bus_unimplemented(name, base_ + offset, false);
    }
    switch (offset) {
        case CR1:
            // The trigger does not store CEN in cr1_, so a burst in progress is shown to software
            // here and disappears by itself at its end.
            if (kind_ == Kind::Tim8 && now_ns() < burst_end_) {
                return cr1_ | kCr1Cen;
            }
            return cr1_;
        case CR2:
            return cr2_;
        case SMCR:
            return smcr_;
        case DIER:
            return dier_;
        case SR:
            return sr_;
        case CCMR1:
            return ccmr1_;
        case CCMR2:
            return ccmr2_;
        case CCER:
            return ccer_;
        case PSC:
            return psc_;
        case ARR:
            return arr_;
        case CCR1:
        case CCR2:
        case CCR3:
        case CCR4:
            return ccr_[(offset - CCR1) / 4];
        case RCR:
        case BDTR:
            if (kind_ == Kind::Tim8) {
                return offset == RCR ? rcr_ : bdtr_;
            }
            break;
        default:
            break;
    }
    bus_unimplemented(name, base_ + offset, false);
}

void TimModel::write(uint32_t offset, uint32_t value, unsigned size) {
    const char* name = kind_ == Kind::Tim5 ? "TIM5" : "TIM8";
    if (size != 4) {
        bus_unimplemented(name, base_ + offset, true);
    }
    switch (offset) {
        case CR1: {
            // Start and stop act on a change of CEN. Rewriting CR1 with CEN still set, say to
            // change ARPE, leaves the running period alone.
            bool was = cr1_ & kCr1Cen;
            cr1_ = value;
            if (kind_ == Kind::Tim5) {
                if (!was && (value & kCr1Cen)) {
                    start_period();
                } else if (was && !(value & kCr1Cen)) {
                    stop();
                }
            } else if (!(value & kCr1Cen)) {
                // Forgetting the burst's end lets the next trigger start a new one at once.
                burst_end_ = 0;
                cr1_ &= ~kCr1Cen;
            } else if (value & kCr1Cen) {
                bus_unimplemented("TIM8 (software start)", base_ + offset, true);
            }
            return;
        }
        case CR2:
            cr2_ = value;
            return;
        case SMCR:
            smcr_ = value;
            return;
        case DIER:
            dier_ = value;
            return;
        case SR:
            sr_ &= value;  // write 0 to clear
            return;
        case EGR:
            if (value & kEgrUg) {
                psc_active_ = psc_;
                arr_active_ = arr_;
                if (kind_ == Kind::Tim5 && (cr1_ & kCr1Cen)) {
                    // The old events go first: start_period may leave a compare event unarmed, and
                    // one from the old period would then still fire.
                    stop();
                    start_period();
                }
            }
            return;
        case CCMR1:
            ccmr1_ = value;
            return;
        case CCMR2:
            ccmr2_ = value;
            return;
        case CCER:
            ccer_ = value;
            return;
        case PSC:
            psc_ = value & 0xFFFFu;
            return;
        case ARR:
            arr_ = kind_ == Kind::Tim5 ? value : (value & 0xFFFFu);
            // Without preload the new reload becomes active now, but events already armed keep
            // their times, so the running period ends as planned.
            if (!(cr1_ & kCr1Arpe)) {
                arr_active_ = arr_;
            }
            return;
        case CCR1:
        case CCR2:
        case CCR3:
        case CCR4:
            ccr_[(offset - CCR1) / 4] = value;
            return;
        case RCR:
        case BDTR:
            // The general-purpose TIM5 has neither register.
            if (kind_ == Kind::Tim8) {
                (offset == RCR ? rcr_ : bdtr_) = value;
                return;
            }
            break;
        default:
            break;
    }
    bus_unimplemented(name, base_ + offset, true);
}

TimModel& tim8_model() {
    static TimModel* model = [] {
        auto* m = new TimModel(TimModel::Kind::Tim8);
        bus_attach(TimModel::kTim8Base, TimModel::kSize, m, "TIM8");
        return m;
    }();
    return *model;
}

TimModel& tim5_model() {
    static TimModel* model = [] {
        auto* m = new TimModel(TimModel::Kind::Tim5);
        bus_attach(TimModel::kTim5Base, TimModel::kSize, m, "TIM5");
        TimModel* t8 = &tim8_model();
        // Callbacks run in the order added, so TIM8's burst starts before the DMA trigger. The
        // captured pointer stays valid because the models are not deleted.
        m->on_trigger_output([t8] { t8->trigger_in(); });
        // The board's trigger map: TIM5's trigger output is GPDMA1 trigger 46.
        m->on_trigger_output([] { gpdma_model().trigger(46); });
        return m;
    }();
    return *model;
}

}  // namespace mcu
