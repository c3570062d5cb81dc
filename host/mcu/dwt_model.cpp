// The DWT cycle counter: CYCCNT follows virtual time at the core clock from
// the moment it was last written or the clock changed.
#include "mcu/processor_internal.h"

namespace mcu::processor {
using namespace internal;
namespace {

bool cyccnt_enabled() {
    State& s = st();
    return (s.demcr & (1u << 24)) && (s.dwt_ctrl & 1u);
}

class DwtModel : public Peripheral {
  public:
    // Window 0xE0001000..0xE0001FFF; only CTRL and CYCCNT.
    uint32_t read(uint32_t off, unsigned) override {
        State& s = st();
        switch (off) {
            case 0x0:
                return s.dwt_ctrl | (4u << 28);  // four comparators
            case 0x4:
                return cyccnt_value();  // the bus paces the reader (spin_step)
        }
        unimplemented("DWT", 0xE0001000u + off, false);
    }
    // A busy-wait on the cycle counter is a wait for time to pass.
    bool read_waits(uint32_t off) const override { return off == 0x4; }
    void write(uint32_t off, uint32_t v, unsigned) override {
        State& s = st();
        switch (off) {
            case 0x0:
                cyccnt_rebase();
                s.dwt_ctrl = v & 0x0FFFFFFFu;
                return;
            case 0x4:
                s.cyc_base_value = v;
                s.cyc_base_ns = s.now;
                s.cyc_clock = clock_now();
                return;
        }
        unimplemented("DWT", 0xE0001000u + off, true);
    }
};

}  // namespace

uint32_t internal::cyccnt_value() {
    State& s = st();
    if (!cyccnt_enabled()) {
        return s.cyc_base_value;
    }
    uint64_t c = ns_to_cycles(s.now - s.cyc_base_ns, s.cyc_clock);
    uint32_t v = s.cyc_base_value + static_cast<uint32_t>(c);
    if (clock_now() != s.cyc_clock) {
        s.cyc_base_value = v;
        s.cyc_base_ns = s.now;
        s.cyc_clock = clock_now();
    }
    return v;
}

void internal::cyccnt_rebase() {
    State& s = st();
    s.cyc_base_value = cyccnt_value();
    s.cyc_base_ns = s.now;
    s.cyc_clock = clock_now();
}

void internal::dwt_reset() {
    State& s = st();
    s.dhcsr = 0;
    s.demcr = 0;
    s.dwt_ctrl = 0;
    s.cyc_base_value = 0;
    s.cyc_base_ns = s.now;
    s.cyc_clock = clock_now();
}

Peripheral* internal::new_dwt_model() {
    return new DwtModel();
}

}  // namespace mcu::processor
