// The interrupt controller's registers (0xE000E100..0xE000E4FF): enable,
// pending, active bits and the priorities of the device lines.
#include "mcu/processor_internal.h"

namespace mcu::processor {
using namespace internal;
namespace {

// Register view of the interrupt state that st() holds; the model has no fields of its own. Device
// line n is exception 16 + n in s.exc. Enable and pending writes go through set_enabled() and
// set_pending(), while priorities are stored directly.
class NvicModel : public Peripheral {
  public:
    // Window 0xE000E100..0xE000E4FF.
    uint32_t read(uint32_t off, unsigned size) override {
        State& s = st();
        uint32_t reg = off & ~3u;
        if (reg < 0x400 && size == 4) {
            unsigned group = reg / 0x80;
            unsigned word = (reg % 0x80) / 4;
            if (word >= kLines / 32) {
                return 0;
            }
            uint32_t v = 0;
            for (unsigned b = 0; b < 32; b++) {
                const Exception& e = s.exc[16 + word * 32 + b];
                bool bit = false;
                switch (group) {
                    // The set and clear registers of a pair read back the same state.
                    case 0:
                    case 1:
                        bit = e.enabled;
                        break;
                    case 2:
                    case 3:
                        bit = e.pending;
                        break;
                    case 4:
                        bit = e.active;
                        break;
                    default:
                        unimplemented("NVIC", 0xE000E100u + off, false);
                }
                v |= bit ? (1u << b) : 0u;
            }
            return v;
        }
        if (off >= 0x300 && off < 0x300 + kLines) {
            // One byte per line, the lowest line in the low byte: priorities 0x40 and 0x80 read as
            // the halfword 0x8040.
            uint32_t v = 0;
            for (unsigned i = 0; i < size; i++) {
                v |= static_cast<uint32_t>(s.exc[16 + off - 0x300 + i].priority) << (8 * i);
            }
            return v;
        }
        unimplemented("NVIC", 0xE000E100u + off, false);
    }
    void write(uint32_t off, uint32_t v, unsigned size) override {
        State& s = st();
        uint32_t reg = off & ~3u;
        if (reg < 0x280 + 0x80 && size == 4) {
            unsigned group = reg / 0x80;
            unsigned word = (reg % 0x80) / 4;
            if (word >= kLines / 32) {
                return;
            }
            for (unsigned b = 0; b < 32; b++) {
                // A zero bit changes nothing in either the set or the clear registers, so software
                // can touch one line without reading the others first.
                if (!(v & (1u << b))) {
                    continue;
                }
                int n = 16 + static_cast<int>(word * 32 + b);
                switch (group) {
                    case 0:
                        set_enabled(n, true);
                        break;
                    case 1:
                        set_enabled(n, false);
                        break;
                    case 2:
                        set_pending(n, true);
                        break;
                    case 3:
                        set_pending(n, false);
                        break;
                }
            }
            return;
        }
        if (off >= 0x300 && off < 0x300 + kLines) {
            for (unsigned i = 0; i < size; i++) {
                // The chip has four priority bits, at the top of the byte, so the low four read
                // back as zero: 0x5F is stored as 0x50.
                s.exc[16 + off - 0x300 + i].priority = (v >> (8 * i)) & 0xF0u;
            }
            return;
        }
        unimplemented("NVIC", 0xE000E100u + off, true);
    }
};

}  // namespace

// Lets other code create the model while its class stays local here. The caller receives the
// pointer and has to attach it to the bus.
Peripheral* internal::new_nvic_model() {
    return new NvicModel();
}

}  // namespace mcu::processor
