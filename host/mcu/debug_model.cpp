// Core debug control (DHCSR, DEMCR): no debugger attaches on the host;
// DEMCR.TRCENA gates the cycle counter.
#include "mcu/processor_internal.h"

namespace mcu::processor {
using namespace internal;
namespace {

class DebugModel : public Peripheral {
  public:
    // Window 0xE000EDF0..0xE000EDFF.
    uint32_t read(uint32_t off, unsigned) override {
        State& s = st();
        switch (off) {
            case 0x0:
                return s.dhcsr;
            case 0xC:
                return s.demcr;
        }
        unimplemented("CoreDebug", 0xE000EDF0u + off, false);
    }
    void write(uint32_t off, uint32_t v, unsigned) override {
        State& s = st();
        switch (off) {
            case 0x0:
                if ((v >> 16) == 0xA05Fu) {
                    s.dhcsr = v & 0xFFFFu & ~1u;  // no debugger attaches on the host
                }
                return;
            case 0xC: {
                cyccnt_rebase();
                s.demcr = v;
                return;
            }
        }
        unimplemented("CoreDebug", 0xE000EDF0u + off, true);
    }
};

}  // namespace

Peripheral* internal::new_debug_model() {
    return new DebugModel();
}

}  // namespace mcu::processor
