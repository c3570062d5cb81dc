// The system control block (0xE000ED00..0xE000ED8F): CPUID, ICSR, VTOR,
// AIRCR (with the reset request), SCR, CCR, SHPR, SHCSR, the fault status
// and address registers, CPACR.
#include "mcu/processor_internal.h"

namespace mcu::processor {
using namespace internal;
namespace {

// Holds no state of its own: both methods work on the processor state from st(), which the
// exception code shares. The priority bytes are handled first because they allow narrow accesses;
// the other registers are picked by exact offset.
class ScbModel : public Peripheral {
  public:
    // Window 0xE000ED00..0xE000ED8F.
    uint32_t read(uint32_t off, unsigned size) override {
        State& s = st();
        // SHPR is kept as one byte per exception and assembled lowest byte first. A word read at
        // 0x20 joins shpr[8] to shpr[11], while a byte read at 0x22 returns shpr[10].
        if (off >= 0x18 && off < 0x24) {
            uint32_t v = 0;
            for (unsigned i = 0; i < size; i++) {
                v |= static_cast<uint32_t>(s.shpr[off - 0x18 + i]) << (8 * i);
            }
            return v;
        }
        switch (off) {
            case 0x00:
                return 0x410FD214u;  // Cortex-M33 r0p4
            case 0x04: {
                // The low nine bits give the active exception number; the pending bits above it
                // are computed at each read, not stored.
                uint32_t v = static_cast<uint32_t>(ipsr()) & 0x1FFu;
                if (s.exc[kPendSv].pending) {
                    v |= 1u << 28;
                }
                if (s.exc[kSysTick].pending) {
                    v |= 1u << 26;
                }
                if (s.pending_count > 0) {
                    v |= 1u << 22;
                }
                return v;
            }
            case 0x08:
                return s.vtor;
            case 0x0C:
                // The key reads back as 0xFA05, not the 0x05FA a write needs, so a
                // read-modify-write must replace the upper half or it is ignored.
                return 0xFA050000u | s.aircr_prigroup;
            case 0x10:
                return s.scr;
            case 0x14:
                return s.ccr;
            case 0x24:
                return s.shcsr;
            case 0x28:
                return s.cfsr;
            case 0x2C:
                return s.hfsr;
            case 0x34:
                return s.mmfar;
            case 0x38:
                return s.bfar;
            case 0x88:
                return s.cpacr;
        }
        unimplemented("SCB", 0xE000ED00u + off, false);
    }
    void write(uint32_t off, uint32_t v, unsigned size) override {
        State& s = st();
        if (off >= 0x18 && off < 0x24) {
            for (unsigned i = 0; i < size; i++) {
                // Only the upper four bits of a priority are kept: writing 0xFF reads back as
                // 0xF0.
                s.shpr[off - 0x18 + i] = (v >> (8 * i)) & 0xF0u;
            }
            return;
        }
        switch (off) {
            case 0x04:
                // Set requests are handled before clear requests, so a write with both bits for
                // one exception applies the clear last.
                if (v & (1u << 28)) {
                    set_pending(kPendSv, true);
                }
                if (v & (1u << 27)) {
                    set_pending(kPendSv, false);
                }
                if (v & (1u << 26)) {
                    set_pending(kSysTick, true);
                }
                if (v & (1u << 25)) {
                    set_pending(kSysTick, false);
                }
                if (v & (1u << 31)) {
                    set_pending(kNmi, true);
                }
                return;
            case 0x08:
                // The vector table is aligned to 128 bytes: 0x08000155 is stored as 0x08000100.
                s.vtor = v & ~0x7Fu;
                return;
            case 0x0C:
                if ((v >> 16) != 0x05FAu) {
                    return;  // writes without the key are ignored
                }
                s.aircr_prigroup = v & 0x700u;
                if (v & (1u << 2)) {
                    system_reset();
                }
                return;
            case 0x10:
                s.scr = v;
                return;
            case 0x14:
                s.ccr = v;
                return;
            case 0x24:
                s.shcsr = v;
                return;
            case 0x28:
                // Fault flags are cleared by writing ones: with 0x82 set, writing 0x80 leaves
                // 0x02.
                s.cfsr &= ~v;
                return;
            case 0x2C:
                s.hfsr &= ~v;
                return;
            case 0x88:
                s.cpacr = v;
                return;
        }
        // Registers that can be read but not written here, such as CPUID and the two fault
        // addresses, also end up here.
        unimplemented("SCB", 0xE000ED00u + off, true);
    }
};

}  // namespace

Peripheral* internal::new_scb_model() {
    return new ScbModel();
}

}  // namespace mcu::processor
