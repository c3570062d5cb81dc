// Exceptions of the simulated core: masks, pending and active state, the
// choice of the most urgent pending exception, dispatch to the image's vector
// table or a host handler, and the NVIC lines as mcu.h offers them.
#include <cstdio>

#include "mcu/processor_internal.h"

namespace mcu::processor {
using namespace internal;
namespace {

// Only the pointer is kept, so the table must outlive its registration; entries bounds the lookup
// in dispatch.
struct VectorTable {
    const Vector* table;
    size_t entries;
};
// Reached first from an exception, perhaps: the host allocates them.
std::map<uint32_t, VectorTable>& vector_tables() {
    // Built on first use and never freed, so the returned reference stays valid until the process
    // ends.
    static auto* m = [] {
        HostScope host;
        return new std::map<uint32_t, VectorTable>();
    }();
    return *m;
}
// Keyed by interrupt number, which is the exception number less 16: SysTick, exception 15, is
// found under -1.
std::unordered_map<int, std::function<void()>>& host_handlers() {
    static auto* m = [] {
        HostScope host;
        return new std::unordered_map<int, std::function<void()>>();
    }();
    return *m;
}

constexpr int kHardFault = 3;

// NMI and HardFault sit above every configurable priority.
int fixed_priority(int n) {
    // A smaller number is more urgent. The negative values stay below 0, the level PRIMASK raises
    // the core to, so PRIMASK cannot hold these two back.
    return n == kNmi ? -2 : n == kHardFault ? -1 : priority_of(n);
}

// Priority the core runs at: the most urgent active handler, BASEPRI, PRIMASK.
int execution_priority() {
    State& s = st();
    // With nothing active and no mask set, the limit lies above even PendSV's 0x100, so every
    // ready exception can be taken.
    int p = 0x200;
    if (s.active_depth > 0) {
        // The whole stack counts, not just its top, so the most urgent handler still active sets
        // the level.
        for (int i = 0; i < s.active_depth; i++) {
            int q = fixed_priority(s.active_stack[i]);
            if (q < p) {
                p = q;
            }
        }
    }
    // A BASEPRI of 0 means no masking, not priority 0.
    if (s.basepri != 0 && static_cast<int>(s.basepri) < p) {
        p = static_cast<int>(s.basepri);
    }
    if (s.primask != 0 && p > 0) {
        p = 0;
    }
    return p;
}

// The first match wins: the PendSV hook, a host handler, the image's vector table at the current
// VTOR, then the default SysTick hook. An exception that finds none of them ends the run with an
// error.
void dispatch(int n) {
    State& s = st();
    if (n == kPendSv) {
        if (s.hooks.pendsv) {
            s.hooks.pendsv();
        }
        return;
    }
    auto& handlers = host_handlers();
    if (!handlers.empty()) {
        auto it = handlers.find(n - 16);
        if (it != handlers.end()) {
            // A copy, so that the handler may replace itself.
            std::function<void()> fn;
            {
                // Copying and releasing the function happen in host scope, while the handler
                // itself runs outside it.
                HostScope host;
                fn = it->second;
            }
            fn();
            {
                HostScope host;
                fn = nullptr;
            }
            return;
        }
    }
    auto vt = vector_tables().find(s.vtor);
    if (vt != vector_tables().end() && static_cast<size_t>(n) < vt->second.entries &&
        vt->second.table[n] != nullptr) {
        vt->second.table[n]();
        return;
    }
    if (n == kSysTick && s.hooks.default_systick) {
        s.hooks.default_systick();
        return;
    }
    HostScope host_scope;
    fail(Stop::Error, "exception " + std::to_string(n) + " (IRQn " + std::to_string(n - 16) +
                          ") taken with no handler (VTOR " + hex32(s.vtor) + "), in " + who());
}

}  // namespace

int internal::exception_of(int irqn) {
    int n = irqn + 16;
    // Number -16 would give exception 0, which best_pending uses for "none", so the valid range
    // starts at -15.
    if (n < 1 || n >= kExceptions) {
        HostScope host_scope;
        fail(Stop::Error, "interrupt number " + std::to_string(irqn) + " does not exist");
    }
    return n;
}

// These count as enabled whatever their enabled flag says; the configurable faults 4 to 6 are not
// among them.
bool internal::is_system_enabled(int n) {
    return n == kNmi || n == kSvc || n == kPendSv || n == kSysTick || n == 3 || n == 12;
}

uint16_t internal::priority_of(int n) {
    State& s = st();
    if (n == kNmi) {
        return 0;  // fixed, above every configurable priority
    }
    if (n == kPendSv) {
        // One more than a byte can hold, so PendSV comes after every byte-sized priority, and any
        // nonzero BASEPRI holds it back.
        return 0x100;
    }
    if (n >= 4 && n < 16) {
        return s.shpr[n - 4];
    }
    return s.exc[n].priority;
}

// Returns the exception to take now, or 0 if none is ready or urgent enough. It changes no pending
// state.
int internal::best_pending(bool ignore_primask) {
    State& s = st();
    uint32_t any = 0;
    for (uint32_t w : s.ready) {
        any |= w;
    }
    if (any == 0) {
        return 0;
    }
    uint32_t saved = s.primask;
    // execution_priority reads the mask from the shared state, so it is cleared for that one call
    // and put back.
    if (ignore_primask) {
        s.primask = 0;
    }
    int limit = execution_priority();
    s.primask = saved;
    int best = 0;
    int best_prio = 0x1000;
    // Ascending exception numbers: among equals the lowest number wins.
    for (int w = 0; w < kReadyWords; w++) {
        // Clearing the lowest set bit each round visits only ready exceptions: bit 3 of word 1 is
        // exception 35.
        for (uint32_t bits = s.ready[w]; bits != 0; bits &= bits - 1) {
            int n = w * 32 + __builtin_ctz(bits);
            int p = fixed_priority(n);
            // Both comparisons are strict. With the core at 0x40, a pending 0x40 waits and a 0x30
            // is taken; of two at 0x30, the one found first stays.
            if (p < limit && p < best_prio) {
                best = n;
                best_prio = p;
            }
        }
    }
    return best;
}

namespace {

// Keeps the ready bit equal to "pending and enabled". It must follow every change of either flag,
// since best_pending looks only at the ready words.
void update_ready(int n) {
    State& s = st();
    const Exception& e = s.exc[n];
    uint32_t bit = 1u << (n % 32);
    if (e.pending && (e.enabled || is_system_enabled(n))) {
        s.ready[n / 32] |= bit;
    } else {
        s.ready[n / 32] &= ~bit;
    }
}

}  // namespace

void internal::set_pending(int n, bool pending) {
    State& s = st();
    // Only a real change is counted, so raising an exception twice leaves it pending once and
    // pending_count exact.
    if (s.exc[n].pending != pending) {
        s.exc[n].pending = pending;
        s.pending_count += pending ? 1 : -1;
        update_ready(n);
    }
}

// Disabling leaves the exception pending and counted; it becomes ready again when enabled.
void internal::set_enabled(int n, bool enabled) {
    st().exc[n].enabled = enabled;
    update_ready(n);
}

// Registered vector tables and host handlers are left in place.
void internal::reset_exceptions() {
    State& s = st();
    s.primask = 0;
    s.basepri = 0;
    for (auto& e : s.exc) {
        e = Exception();
    }
    for (auto& w : s.ready) {
        w = 0;
    }
    s.active_depth = 0;
    s.pending_count = 0;
}

// Follows the same order as dispatch does for SysTick, so the two must change together.
bool internal::tick_is_kernel_only() {
    State& s = st();
    if (host_handlers().count(kSysTick - 16) != 0) {
        return false;
    }
    auto vt = vector_tables().find(s.vtor);
    if (vt != vector_tables().end() && static_cast<size_t>(kSysTick) < vt->second.entries &&
        vt->second.table[kSysTick] != nullptr) {
        return vt->second.table[kSysTick] == s.kernel_tick_vector;
    }
    return s.hooks.default_systick != nullptr;
}

// Pending is cleared on entry, before the handler runs, so a raise from inside the handler is kept
// for another round.
void internal::run_exception(int n) {
    exception_enter(n);
    dispatch(n);
    exception_return(n);
}

uint32_t ipsr() {
    State& s = st();
    return s.active_depth > 0 ? static_cast<uint32_t>(s.active_stack[s.active_depth - 1]) : 0u;
}
uint32_t primask() {
    return st().primask;
}
uint32_t basepri() {
    return st().basepri;
}

void set_primask(uint32_t value) {
    State& s = st();
    // Only going from set to clear can let something in, so other writes do not look for
    // interrupts.
    bool lowered = s.primask && !(value & 1u);
    s.primask = value & 1u;
    if (lowered) {
        take_interrupts();
    }
}

void set_basepri(uint32_t value) {
    State& s = st();
    // Only the top four bits are kept: 0x4F becomes 0x40.
    value &= 0xF0u;
    // A larger number masks less: 0x40 to 0x80 or to 0 may release interrupts, 0x40 to 0x20
    // cannot.
    bool lowered = s.basepri != 0 && (value == 0 || value > s.basepri);
    s.basepri = value;
    if (lowered) {
        take_interrupts();
    }
}

void take_interrupts() {
    State& s = st();
    if (s.pending_count == 0 || !s.running) {
        return;
    }
    // An installed deliver hook takes over completely, and the loop below is not run.
    if (s.hooks.deliver) {
        s.hooks.deliver();
        return;
    }
    for (;;) {
        // The choice is made afresh after every handler, since it may have raised exceptions or
        // changed the masks.
        int n = best_pending(false);
        if (n == 0) {
            return;
        }
        run_exception(n);
    }
}

bool interrupt_ready() {
    return best_pending(false) != 0;
}

int pending_exception(bool ignore_primask) {
    return best_pending(ignore_primask);
}

uint32_t vtor() {
    return st().vtor;
}

bool exceptions_pending() {
    return st().pending_count > 0;
}

// Unlike the two setters, this takes no interrupts, even when it lowers a mask.
void load_masks(uint32_t primask_value, uint32_t basepri_value) {
    State& s = st();
    s.primask = primask_value & 1u;
    s.basepri = basepri_value & 0xF0u;
}

void wfi() {
    State& s = st();
    for (;;) {
        // PRIMASK is ignored for waking only. If it is set, the wait ends but take_interrupts
        // leaves what it masks pending.
        if (best_pending(true) != 0) {
            take_interrupts();
            return;
        }
        uint64_t at = 0;
        bool background = false;
        if (!next_event(&at, &background)) {
            HostScope host_scope;
            fail(Stop::Deadlock,
                 "wait-for-interrupt with no event scheduled and no interrupt "
                 "pending, in " +
                     who());
        }
        // An event already overdue must not move time backwards.
        advance_to(at < s.now ? s.now : at);
    }
}

void exception_enter(int n) {
    State& s = st();
    set_pending(n, false);
    s.exc[n].active = true;
    s.active_stack[s.active_depth++] = n;
}

void exception_return(int n) {
    State& s = st();
    // Handlers must return in the reverse order of their entry.
    if (s.active_depth == 0 || s.active_stack[s.active_depth - 1] != n) {
        HostScope host_scope;
        fail(Stop::Error, "exception return from " + std::to_string(n) + " that is not running");
    }
    s.active_depth--;
    bool still_active = false;
    for (int i = 0; i < s.active_depth; i++) {
        // The same number may be on the stack more than once, so it stays active until its last
        // entry is gone.
        still_active |= s.active_stack[i] == n;
    }
    s.exc[n].active = still_active;
}

}  // namespace mcu::processor

namespace mcu {

using processor::internal::st;
namespace internal = processor::internal;

// Only marks the exception pending; no handler runs from here.
void irq_raise(int irqn) {
    internal::set_pending(internal::exception_of(irqn), true);
}
void irq_clear(int irqn) {
    internal::set_pending(internal::exception_of(irqn), false);
}
bool irq_is_pending(int irqn) {
    return st().exc[internal::exception_of(irqn)].pending;
}
bool irq_is_enabled(int irqn) {
    int n = internal::exception_of(irqn);
    return st().exc[n].enabled || internal::is_system_enabled(n);
}
bool irq_is_active(int irqn) {
    return st().exc[internal::exception_of(irqn)].active;
}
uint8_t irq_priority(int irqn) {
    int n = internal::exception_of(irqn);
    // PendSV's byte comes straight from its register, because the 0x100 that priority_of gives
    // would be cut to 0.
    return static_cast<uint8_t>(n == internal::kPendSv ? st().shpr[10] : internal::priority_of(n));
}

void register_vector_table(uint32_t vtor, const Vector* table, size_t entries) {
    processor::vector_tables()[vtor] = processor::VectorTable{table, entries};
}

void irq_set_handler(int irqn, std::function<void()> handler) {
    // Called for its range check alone, which refuses a bad number before the map is touched.
    internal::exception_of(irqn);
    if (handler) {
        processor::host_handlers()[irqn] = std::move(handler);
    } else {
        processor::host_handlers().erase(irqn);
    }
}

void declare_kernel_tick_vector(Vector handler) {
    st().kernel_tick_vector = handler;
}

namespace processor {

// Records the fault in the status registers and returns the exception to run, which may be the
// hard fault instead of the kind asked for.
int fault_exception(int kind_number, uint32_t status, uint32_t address) {
    namespace fs = fault_status;
    const Fault kind = static_cast<Fault>(kind_number);
    internal::State& s = st();
    int n = kHardFault;
    uint32_t enable = 0;
    switch (kind) {
        case Fault::MemManage:
            n = 4;
            enable = 1u << 16;
            break;
        case Fault::BusFault:
            n = 5;
            enable = 1u << 17;
            break;
        case Fault::UsageFault:
            n = 6;
            enable = 1u << 18;
            break;
        case Fault::HardFault:
            break;
    }
    if (n == kHardFault) {
        s.hfsr |= status;
    } else {
        s.cfsr |= status;
        if (kind == Fault::MemManage && (status & fs::kMmarValid)) {
            s.mmfar = address;
        }
        if (kind == Fault::BusFault && (status & fs::kBfarValid)) {
            s.bfar = address;
        }
        // A fault that is not enabled, or not more urgent than the running level, becomes a hard
        // fault. With PRIMASK set the level is 0, so every configurable fault does.
        if (!(s.shcsr & enable) || internal::priority_of(n) >= execution_priority()) {
            s.hfsr |= fs::kHardForced;
            n = kHardFault;
        }
    }
    // At -1 or -2 not even the hard fault can preempt, so the run ends.
    if (n == kHardFault && execution_priority() <= -1) {
        HostScope host_scope;
        internal::fail(
            Stop::Error,
            "lockup: a fault while the hard fault or NMI handler runs, in " + internal::who());
    }
    return n;
}

}  // namespace processor

void raise_fault(Fault kind, uint32_t status, uint32_t address) {
    // The handler runs at once, without being made pending first, and has returned when this call
    // does.
    internal::run_exception(processor::fault_exception(static_cast<int>(kind), status, address));
}

}  // namespace mcu
