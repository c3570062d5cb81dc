// SysTick: a 24-bit down-counter from the core clock (or HCLK/8) whose
// underflows are scheduled as background events, and tickless idle's
// counting of quiet ticks in one step.
#include "mcu/processor_internal.h"

namespace mcu::processor {
using namespace internal;
namespace {

uint32_t systick_hz() {
    // CLKSOURCE 0 is the external reference: HCLK / 8 on this chip.
    uint32_t hz = clock_now();
    return (st().st_csr & 4u) ? hz : hz / 8u;
}

void systick_schedule();

void systick_fire() {
    State& s = st();
    s.st_event = 0;
    s.st_k++;
    s.st_countflag = true;
    if (s.st_csr & 2u) {
        set_pending(kSysTick, true);
    }
    if (systick_hz() != s.st_clock) {
        // The clock changed: the period restarts from here.
        s.st_t0 = s.now;
        s.st_k = 0;
        s.st_clock = systick_hz();
    }
    systick_schedule();
}

void systick_schedule() {
    State& s = st();
    if (s.st_event != 0) {
        cancel(s.st_event);
        s.st_event = 0;
    }
    if (!(s.st_csr & 1u) || s.st_rvr == 0) {
        return;
    }
    unsigned __int128 cycles = static_cast<unsigned __int128>(s.st_k + 1) * (s.st_rvr + 1ull);
    uint64_t at = s.st_t0 + cycles_to_ns(cycles, s.st_clock);
    s.st_event = schedule_background_at(at, systick_fire);
}

void systick_restart() {
    State& s = st();
    s.st_t0 = s.now;
    s.st_k = 0;
    s.st_clock = systick_hz();
    systick_schedule();
}

uint32_t systick_cvr() {
    State& s = st();
    if (!(s.st_csr & 1u)) {
        return 0;
    }
    uint64_t e = ns_to_cycles(s.now - s.st_t0, s.st_clock);
    uint64_t period = s.st_rvr + 1ull;
    if (e == 0) {
        return 0;
    }
    return static_cast<uint32_t>(s.st_rvr - ((e - 1) % period));
}

class SysTickModel : public Peripheral {
  public:
    uint32_t read(uint32_t off, unsigned) override {
        State& s = st();
        switch (off) {
            case 0x0: {
                uint32_t v = s.st_csr | (s.st_countflag ? (1u << 16) : 0u);
                s.st_countflag = false;
                return v;
            }
            case 0x4:
                return s.st_rvr;
            case 0x8:
                return systick_cvr();
            case 0xC:
                return (clock_now() / 8u / 100u - 1u) & 0xFFFFFFu;
        }
        unimplemented("SysTick", 0xE000E010u + off, false);
    }
    void write(uint32_t off, uint32_t v, unsigned) override {
        State& s = st();
        switch (off) {
            case 0x0: {
                bool was_on = s.st_csr & 1u;
                bool clock_changed = (s.st_csr ^ v) & 4u;
                s.st_csr = v & 7u;
                if ((s.st_csr & 1u) && (!was_on || clock_changed)) {
                    systick_restart();
                } else if (!(s.st_csr & 1u)) {
                    systick_schedule();
                }
                if (!(s.st_csr & 2u)) {
                    // A pending tick stays pending, as on the chip.
                }
                return;
            }
            case 0x4:
                s.st_rvr = v & 0xFFFFFFu;
                return;
            case 0x8:
                s.st_countflag = false;
                if (s.st_csr & 1u) {
                    systick_restart();
                }
                return;
        }
        unimplemented("SysTick", 0xE000E010u + off, true);
    }
};

}  // namespace

void internal::systick_reset() {
    State& s = st();
    if (s.st_event != 0) {
        cancel(s.st_event);
    }
    s.st_csr = 0;
    s.st_rvr = 0;
    s.st_countflag = false;
    s.st_event = 0;
    s.st_skipped = 0;
}

uint64_t skipped_ticks() {
    return st().st_skipped;
}

EventId internal::systick_event() {
    return st().st_event;
}

namespace {

// Time of the j-th underflow from now (j >= 1).
uint64_t underflow_at(uint64_t j) {
    State& s = st();
    unsigned __int128 cycles = static_cast<unsigned __int128>(s.st_k + j) * (s.st_rvr + 1ull);
    return s.st_t0 + cycles_to_ns(cycles, s.st_clock);
}

}  // namespace

uint64_t skip_quiet_ticks(uint64_t max_ticks) {
    State& s = st();
    if (max_ticks == 0 || !s.running || s.active_depth != 0 || s.primask != 0 || s.basepri != 0 ||
        s.pending_count != 0 || s.model_depth != 0) {
        return 0;
    }
    if ((s.st_csr & 3u) != 3u || s.st_rvr == 0 || s.st_event == 0 || systick_hz() != s.st_clock ||
        !tick_is_kernel_only()) {
        return 0;
    }
    // Every underflow strictly before the next other event (one at the same
    // time as a tick runs after it, in their order), and not past the limit.
    uint64_t other = next_event_except(s.st_event);
    uint64_t bound = other == 0 ? 0 : other - 1;
    if (s.time_limit != 0 && s.time_limit < bound) {
        bound = s.time_limit;
    }
    if (bound <= s.now) {
        return 0;
    }
    // Far enough ahead that the conversions below cannot overflow.
    constexpr uint64_t kHorizonNs = 1ull << 62;
    if (bound - s.now > kHorizonNs) {
        bound = s.now + kHorizonNs;
    }
    uint64_t period = s.st_rvr + 1ull;
    uint64_t cycles = ns_to_cycles(bound - s.st_t0, s.st_clock);
    uint64_t done = cycles / period;
    uint64_t n = done > s.st_k ? done - s.st_k : 0;
    if (n > max_ticks) {
        n = max_ticks;
    }
    // The conversions round; settle on the exact count.
    while (n > 0 && underflow_at(n) > bound) {
        n--;
    }
    while (n < max_ticks && underflow_at(n + 1) <= bound) {
        n++;
    }
    if (n == 0) {
        return 0;
    }
    uint64_t at = underflow_at(n);
    cancel(s.st_event);
    s.st_event = 0;
    advance_to(at);
    s.st_k += n;
    s.st_skipped += n;
    s.st_countflag = true;
    systick_schedule();
    return n;
}

Peripheral* internal::new_systick_model() {
    return new SysTickModel();
}

}  // namespace mcu::processor
