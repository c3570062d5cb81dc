// The simulated Cortex-M33 core: masks, exceptions and their dispatch, the
// virtual clock with its event queue, and the system control space (NVIC,
// SCB, SysTick, DWT, debug control).
#include "platform/mcu/core.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/mcu/mcu.h"

namespace mcu {
namespace core {
namespace {

constexpr int kLines = 160;
constexpr int kExceptions = 16 + kLines;
constexpr int kPendSv = 14;
constexpr int kSysTick = 15;
constexpr int kSvc = 11;
constexpr int kNmi = 2;

// One slot per exception number, with external interrupt n at index 16 + n. Pending must be
// changed through set_pending, which keeps State::pending_count in step.
struct Exception {
    bool enabled = false;
    bool pending = false;
    bool active = false;
    uint16_t priority = 0;  // 8-bit form; PendSV is below everything
};

struct Event {
    std::function<void()> fn;
    bool background = false;
};

using Key = std::pair<uint64_t, uint64_t>;

// The whole state of the simulated core. Times are virtual nanoseconds. reset_core_state clears
// the processor part; the clock, the event queue and the hooks survive it.
struct State {
    Hooks hooks;
    bool running = false;
    uint32_t primask = 0;
    uint32_t basepri = 0;
    Exception exc[kExceptions];
    // Exception numbers of the running handlers, innermost last. The top entry is what ipsr()
    // reports, and an empty stack means thread mode.
    int active_stack[kExceptions + 1];
    int active_depth = 0;
    // Number of exceptions whose pending flag is set, enabled or not. It lets take_interrupts and
    // best_pending return at once in the common case of nothing pending.
    int pending_count = 0;

    uint64_t now = 0;
    // Source of event ids. It is not reset between runs, so an old id kept from an earlier run
    // cannot match a new event.
    uint64_t seq = 0;
    // Ordered by time, then by id. Ids only grow, so events due at the same time run in the order
    // they were scheduled.
    std::map<Key, Event> events;
    // Finds the full key of an event from its id, since cancel is given only the id. Each entry
    // must be added and removed together with its event.
    std::unordered_map<EventId, Key> event_index;
    size_t foreground_events = 0;
    // Above zero while advance_to is inside an event callback.
    int model_depth = 0;

    uint64_t time_limit = 0;
    // Virtual time per wall time, so 2 runs twice as fast as real time. Zero or less turns pacing
    // off.
    double pace = 0;
    std::chrono::steady_clock::time_point wall_start;
    uint64_t virtual_start = 0;
    // Virtual time that one register may be polled with an unchanged value before the run is
    // stopped; 5 seconds unless set otherwise.
    uint64_t livelock_ns = 5'000'000'000ull;

    // Busy-wait tracking (thread mode only).
    bool poll_valid = false;
    uint32_t poll_address = 0;
    uint32_t poll_value = 0;
    uint64_t poll_since = 0;
    unsigned spin_count = 0;

    // Clock.
    uint32_t clock_hz = 160'000'000u;
    // When set, it takes the place of clock_hz and is read afresh by each clock_now call.
    const volatile uint32_t* clock_var = nullptr;

    // SCB.
    uint32_t vtor = 0;
    uint32_t aircr_prigroup = 0;
    uint32_t scr = 0;
    uint32_t ccr = 0;
    uint32_t shcsr = 0;
    uint32_t cpacr = 0;
    uint8_t shpr[12] = {};  // exceptions 4..15

    // Debug control and DWT.
    uint32_t dhcsr = 0;
    uint32_t demcr = 0;
    uint32_t dwt_ctrl = 0;
    // The cycle counter is not ticked. It is worked out from a base value, the time of that base
    // and the clock in force then.
    uint32_t cyc_base_value = 0;
    uint64_t cyc_base_ns = 0;
    uint32_t cyc_clock = 0;

    // SysTick.
    uint32_t st_csr = 0;
    uint32_t st_rvr = 0;
    bool st_countflag = false;
    // Underflow times are computed from this origin and st_k instead of from the previous
    // underflow, so rounding to nanoseconds does not add up.
    uint64_t st_t0 = 0;  // time the count last restarted from 0
    uint32_t st_clock = 0;
    uint64_t st_k = 0;  // underflows since st_t0
    EventId st_event = 0;
};

// Allocated once and never freed, so the state is still usable from destructors of other static
// objects at exit.
State& st() {
    static State* s = new State();
    return *s;
}

// A depth and not a flag, so that scopes can nest, and held per thread, so that one thread's scope
// does not affect another.
thread_local unsigned tl_host_scope = 0;

struct VectorTable {
    const Vector* table;
    size_t entries;
};
// Reached first from an exception, perhaps: the host allocates them.
std::map<uint32_t, VectorTable>& vector_tables() {
    static auto* m = [] {
        HostScope host;
        return new std::map<uint32_t, VectorTable>();
    }();
    return *m;
}
// Keyed by IRQ number, not exception number: SysTick is -1 and external interrupts start at 0.
std::unordered_map<int, std::function<void()>>& host_handlers() {
    static auto* m = [] {
        HostScope host;
        return new std::unordered_map<int, std::function<void()>>();
    }();
    return *m;
}

// Hands the report to the stop hook during a run. Outside a run, without a hook, or if the hook
// returns, it prints the report and aborts, so callers can rely on it not coming back.
[[noreturn]] void fail(Stop why, const std::string& report) {
    State& s = st();
    if (s.running && s.hooks.stop) {
        s.hooks.stop(why, report);
    }
    std::fprintf(stderr, "mcu: %s\n", report.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string who() {
    State& s = st();
    if (s.running && s.hooks.who) {
        return s.hooks.who();
    }
    return "host code";
}

// Maps an IRQ number to an exception number and stops on one out of range. Accepted are -15 to
// 159, so -2 gives 14 (PendSV) and 37 gives 53.
int exception_of(int irqn) {
    int n = irqn + 16;
    if (n < 1 || n >= kExceptions) {
        HostScope host_scope;
        fail(Stop::Error, "interrupt number " + std::to_string(irqn) + " does not exist");
    }
    return n;
}

// Exceptions that run when pending without their enabled flag being set.
bool is_system_enabled(int n) {
    return n == kNmi || n == kSvc || n == kPendSv || n == kSysTick || n == 3 || n == 12;
}

uint32_t clock_now() {
    State& s = st();
    if (s.clock_var != nullptr) {
        uint32_t v = *s.clock_var;
        return v != 0 ? v : 1;
    }
    return s.clock_hz;
}

// The product needs 128 bits: at 160 MHz, cycles times 1e9 would overflow 64 bits after about 115
// seconds. The result is rounded down.
uint64_t cycles_to_ns(unsigned __int128 cycles, uint32_t hz) {
    return static_cast<uint64_t>(cycles * 1'000'000'000u / hz);
}

uint64_t ns_to_cycles(uint64_t ns, uint32_t hz) {
    return static_cast<uint64_t>(static_cast<unsigned __int128>(ns) * hz / 1'000'000'000u);
}

uint16_t priority_of(int n) {
    State& s = st();
    if (n == kNmi) {
        return 0;  // fixed, above every configurable priority
    }
    if (n == kPendSv) {
        // One step beyond the 8-bit range. PendSV therefore cannot preempt another handler, and
        // any nonzero BASEPRI holds it back; it runs only when the core would otherwise be in
        // thread mode with nothing masked.
        return 0x100;
    }
    if (n >= 4 && n < 16) {
        return s.shpr[n - 4];
    }
    return s.exc[n].priority;
}

// Priority the core runs at: the most urgent active handler, BASEPRI, PRIMASK.
int execution_priority() {
    State& s = st();
    // Thread mode with no masks: a number above PendSV's 0x100, so that everything can interrupt
    // it.
    int p = 0x200;
    if (s.active_depth > 0) {
        for (int i = 0; i < s.active_depth; i++) {
            // The whole stack is scanned because a handler's priority may be rewritten while it is
            // active, so the top entry need not be the most urgent.
            int q = s.active_stack[i] == kNmi ? -2 : priority_of(s.active_stack[i]);
            if (q < p) {
                p = q;
            }
        }
    }
    if (s.basepri != 0 && static_cast<int>(s.basepri) < p) {
        p = static_cast<int>(s.basepri);
    }
    // PRIMASK raises the level to 0. A pending exception must be strictly below the level to run,
    // so priority 0 is blocked too and NMI at -2 still gets through.
    if (s.primask != 0 && p > 0) {
        p = 0;
    }
    return p;
}

// The pending exception that would run now, or 0.
int best_pending(bool ignore_primask) {
    State& s = st();
    if (s.pending_count == 0) {
        return 0;
    }
    // PRIMASK is cleared only for the level calculation and put back before the search. wfi needs
    // this because a masked interrupt still wakes the core.
    uint32_t saved = s.primask;
    if (ignore_primask) {
        s.primask = 0;
    }
    int limit = execution_priority();
    s.primask = saved;
    int best = 0;
    int best_prio = 0x1000;
    for (int n = 2; n < kExceptions; n++) {
        const Exception& e = s.exc[n];
        if (!e.pending || !(e.enabled || is_system_enabled(n))) {
            continue;
        }
        int p = n == kNmi ? -2 : priority_of(n);
        // Strict comparisons: an exception does not preempt a handler of equal priority, and among
        // equals the lowest number wins because it is met first.
        if (p < limit && p < best_prio) {
            best = n;
            best_prio = p;
        }
    }
    return best;
}

// Counts only real changes, so raising an interrupt that is already pending is harmless and is
// still served once.
void set_pending(int n, bool pending) {
    State& s = st();
    if (s.exc[n].pending != pending) {
        s.exc[n].pending = pending;
        s.pending_count += pending ? 1 : -1;
    }
}

// Finds the code for an exception in a fixed order: PendSV goes to its hook and nowhere else, then
// a host handler, then the table registered for the current VTOR, then the default SysTick hook.
// Anything still unclaimed stops the run. PendSV without a hook is silently dropped.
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
                HostScope host;
                fn = it->second;
            }
            fn();
            {
                // The copy is released inside a host scope as well, since destroying it may free
                // memory that was allocated in one.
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

// Entry clears the pending flag before the handler runs, so a handler that raises its own
// interrupt again is run once more after it returns.
void run_exception(int n) {
    exception_enter(n);
    dispatch(n);
    exception_return(n);
}

// ---- SysTick --------------------------------------------------------------------

uint32_t systick_hz() {
    // CLKSOURCE 0 is the external reference: HCLK / 8 on this chip.
    uint32_t hz = clock_now();
    return (st().st_csr & 4u) ? hz : hz / 8u;
}

void systick_schedule();

void systick_fire() {
    State& s = st();
    // The event has already left the queue when this runs, so its id is dropped first and
    // systick_schedule has nothing to cancel.
    s.st_event = 0;
    s.st_k++;
    // Set on each underflow, with or without the tick interrupt enabled; firmware can poll it
    // through CSR.
    s.st_countflag = true;
    if (s.st_csr & 2u) {
        set_pending(kSysTick, true);
    }
    // A changed clock is noticed only at an underflow, so the period under way ends at the old
    // rate.
    if (systick_hz() != s.st_clock) {
        // The clock changed: the period restarts from here.
        s.st_t0 = s.now;
        s.st_k = 0;
        s.st_clock = systick_hz();
    }
    systick_schedule();
}

// Replaces the queued underflow with the next one, or just removes it when the timer is off or the
// reload is 0. With reload 159999 at 160 MHz a period is 160000 cycles, so underflows fall 1 ms, 2
// ms and 3 ms after st_t0.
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
    // A background event, so a running tick alone does not count as foreground work in next_event.
    s.st_event = schedule_background_at(at, systick_fire);
}

void systick_restart() {
    State& s = st();
    s.st_t0 = s.now;
    s.st_k = 0;
    s.st_clock = systick_hz();
    systick_schedule();
}

// Derives the down counter from elapsed time. With reload 9 it reads 0 at the start, 9 after one
// cycle, 0 after ten and 9 again after eleven.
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

// ---- DWT cycle counter -------------------------------------------------------------

bool cyccnt_enabled() {
    State& s = st();
    return (s.demcr & (1u << 24)) && (s.dwt_ctrl & 1u);
}

// Base plus the cycles since then, wrapping at 32 bits; 1 microsecond at 160 MHz adds 160. If the
// clock is found changed, the time up to this read is counted at the old rate and the base moves
// here, so the new rate applies from now on.
uint32_t cyccnt_value() {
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

// Freezes the current count as the new base. It must run before an enable bit changes, because
// cyccnt_value looks at those bits: otherwise time spent disabled would be counted, or time spent
// enabled lost.
void cyccnt_rebase() {
    State& s = st();
    s.cyc_base_value = cyccnt_value();
    s.cyc_base_ns = s.now;
    s.cyc_clock = clock_now();
}

// ---- System control space models --------------------------------------------------

[[noreturn]] void unimplemented(const char* model, uint32_t address, bool write) {
    bus_unimplemented(model, address, write);
}

class SysTickModel : public Peripheral {
  public:
    uint32_t read(uint32_t off, unsigned) override {
        State& s = st();
        switch (off) {
            case 0x0: {
                uint32_t v = s.st_csr | (s.st_countflag ? (1u << 16) : 0u);
                // Reading CSR clears COUNTFLAG, so each underflow is seen by one read at most.
                s.st_countflag = false;
                return v;
            }
            case 0x4:
                return s.st_rvr;
            case 0x8:
                return systick_cvr();
            case 0xC:
                // The calibration value: reload for 10 ms on the HCLK / 8 reference. At 160 MHz
                // that is 20 MHz / 100 - 1 = 199999.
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
                // The count restarts only on switching on or on a new clock source. Writing the
                // same bits again, or changing just the interrupt enable, keeps the phase of the
                // tick.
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
            // A write of any value clears the count and COUNTFLAG and starts a full period; it
            // does not make the tick pending.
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

class NvicModel : public Peripheral {
  public:
    // Window 0xE000E100..0xE000E4FF.
    uint32_t read(uint32_t off, unsigned size) override {
        State& s = st();
        uint32_t reg = off & ~3u;
        if (reg < 0x400 && size == 4) {
            unsigned group = reg / 0x80;
            unsigned word = (reg % 0x80) / 4;
            // Words past the last implemented line read as zero.
            if (word >= kLines / 32) {
                return 0;
            }
            uint32_t v = 0;
            for (unsigned b = 0; b < 32; b++) {
                const Exception& e = s.exc[16 + word * 32 + b];
                bool bit = false;
                switch (group) {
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
            uint32_t v = 0;
            for (unsigned i = 0; i < size; i++) {
                v |= static_cast<uint32_t>(s.exc[16 + off - 0x300 + i].priority) << (8 * i);
            }
            return v;
        }
        unimplemented("NVIC", 0xE000E100u + off, false);
    }
    // Set and clear registers act only on bits written as 1. Interrupt 37 is word 1, bit 5: bit 5
    // at offset 0x04 enables it and at 0x84 disables it. The write changes state only and
    // dispatches no handler itself.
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
                if (!(v & (1u << b))) {
                    continue;
                }
                int n = 16 + static_cast<int>(word * 32 + b);
                switch (group) {
                    case 0:
                        s.exc[n].enabled = true;
                        break;
                    case 1:
                        s.exc[n].enabled = false;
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
                // Only the upper four bits are kept, giving 16 levels in steps of 0x10; a write of
                // 0x5F reads back as 0x50.
                s.exc[16 + off - 0x300 + i].priority = (v >> (8 * i)) & 0xF0u;
            }
            return;
        }
        unimplemented("NVIC", 0xE000E100u + off, true);
    }
};

class ScbModel : public Peripheral {
  public:
    // Window 0xE000ED00..0xE000ED8F.
    uint32_t read(uint32_t off, unsigned size) override {
        State& s = st();
        // One byte per exception from 4 up, so PendSV (14) is at offset 0x22 and SysTick (15) at
        // 0x23.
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
                return 0xFA050000u | s.aircr_prigroup;
            case 0x10:
                return s.scr;
            case 0x14:
                return s.ccr;
            case 0x24:
                return s.shcsr;
            case 0x28:
            case 0x2C:
            case 0x34:
            case 0x38:
                return 0;  // no fault has been recorded
            case 0x88:
                return s.cpacr;
        }
        unimplemented("SCB", 0xE000ED00u + off, false);
    }
    void write(uint32_t off, uint32_t v, unsigned size) override {
        State& s = st();
        if (off >= 0x18 && off < 0x24) {
            for (unsigned i = 0; i < size; i++) {
                s.shpr[off - 0x18 + i] = (v >> (8 * i)) & 0xF0u;
            }
            return;
        }
        switch (off) {
            case 0x04:
                // Set bits are handled before clear bits, so a write with both leaves the
                // exception not pending.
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
                // The low seven bits are dropped. dispatch looks up this exact value, so a table
                // has to be registered under an address aligned to 128 bytes.
                s.vtor = v & ~0x7Fu;
                return;
            case 0x0C:
                if ((v >> 16) != 0x05FAu) {
                    return;  // writes without the key are ignored
                }
                s.aircr_prigroup = v & 0x700u;
                // SYSRESETREQ: a write of 0x05FA0004 carries the key and asks for a reset.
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
            case 0x2C:
                return;  // write-one-to-clear status, nothing recorded
            case 0x88:
                s.cpacr = v;
                return;
        }
        unimplemented("SCB", 0xE000ED00u + off, true);
    }
};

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
                // Control writes count only with the key 0xA05F in the upper half. The enable bit
                // is then forced to 0, so firmware that tests for a debugger finds none.
                if ((v >> 16) == 0xA05Fu) {
                    s.dhcsr = v & 0xFFFFu & ~1u;  // no debugger attaches on the host
                }
                return;
            case 0xC: {
                // Before the new value is stored, because DEMCR bit 24 gates the cycle counter.
                cyccnt_rebase();
                s.demcr = v;
                return;
            }
        }
        unimplemented("CoreDebug", 0xE000EDF0u + off, true);
    }
};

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

// Maps the system control space onto its models. The static initialiser makes this happen once,
// though begin_run calls it for each run.
void attach_builtins() {
    static bool done = [] {
        attach_memories_and_log_port();
        bus_attach(0xE000E010u, 0x10u, new SysTickModel(), "SysTick");
        bus_attach(0xE000E100u, 0x400u, new NvicModel(), "NVIC");
        bus_attach(0xE000ED00u, 0x90u, new ScbModel(), "SCB");
        bus_attach(0xE000EDF0u, 0x10u, new DebugModel(), "CoreDebug");
        bus_attach(0xE0001000u, 0x1000u, new DwtModel(), "DWT");
        return true;
    }();
    (void)done;
}

namespace {

void reset_core_state() {
    State& s = st();
    s.primask = 0;
    s.basepri = 0;
    for (auto& e : s.exc) {
        e = Exception();
    }
    s.active_depth = 0;
    s.pending_count = 0;
    s.vtor = 0;
    s.aircr_prigroup = 0;
    s.scr = 0;
    s.ccr = 0;
    s.shcsr = 0;
    s.cpacr = 0;
    for (auto& p : s.shpr) {
        p = 0;
    }
    s.dhcsr = 0;
    s.demcr = 0;
    s.dwt_ctrl = 0;
    s.cyc_base_value = 0;
    s.cyc_base_ns = s.now;
    s.cyc_clock = clock_now();
    // Cancelled before the id is cleared; otherwise the old tick would keep firing after the
    // reset.
    if (s.st_event != 0) {
        cancel(s.st_event);
    }
    s.st_csr = 0;
    s.st_rvr = 0;
    s.st_countflag = false;
    s.st_event = 0;
    s.poll_valid = false;
    s.spin_count = 0;
}

}  // namespace

// ---- Public core interface -----------------------------------------------------------

void set_hooks(const Hooks& h) {
    st().hooks = h;
}
const Hooks& hooks() {
    return st().hooks;
}
bool running() {
    return st().running;
}

HostScope::HostScope() {
    tl_host_scope++;
}
HostScope::~HostScope() {
    tl_host_scope--;
}
bool in_host_scope() {
    return tl_host_scope > 0;
}
unsigned* host_scope_depth() {
    return &tl_host_scope;
}

// Prepares the core for a run. A fresh start empties the queue and sets time to 0; a resume keeps
// both, so pending device events still arrive. The clock is settled before reset_core_state, which
// takes the current time as the cycle counter's base.
void begin_run(bool resume) {
    attach_builtins();
    State& s = st();
    if (!resume) {
        s.events.clear();
        s.event_index.clear();
        s.foreground_events = 0;
        s.now = 0;
    }
    reset_core_state();
    s.model_depth = 0;
    s.wall_start = std::chrono::steady_clock::now();
    s.virtual_start = s.now;
    s.running = true;
}

// From here on interrupts are not taken, polls are not tracked and fail aborts instead of calling
// the stop hook.
void end_run() {
    st().running = false;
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

// Clearing the mask runs the interrupts held back by it before this returns. Setting it, or
// clearing it when already clear, dispatches nothing.
void set_primask(uint32_t value) {
    State& s = st();
    bool lowered = s.primask && !(value & 1u);
    s.primask = value & 1u;
    if (lowered) {
        take_interrupts();
    }
}

void set_basepri(uint32_t value) {
    State& s = st();
    value &= 0xF0u;
    // A larger nonzero value masks less. Going from 0x50 to 0x80 lets priorities 0x50 to 0x70 run,
    // so pending ones are taken at once.
    bool lowered = s.basepri != 0 && (value == 0 || value > s.basepri);
    s.basepri = value;
    if (lowered) {
        take_interrupts();
    }
}

// Runs handlers until none may run at the present level. Called inside a handler it admits only
// more urgent ones, which is how nesting arises. The choice is made anew each turn because a
// handler may raise, mask or re-prioritise others.
void take_interrupts() {
    State& s = st();
    if (s.pending_count == 0 || !s.running) {
        return;
    }
    for (;;) {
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

// Sleeps by jumping from event to event until an interrupt could wake the core. With PRIMASK set
// it returns with the interrupt still pending, and the handler runs once the mask is cleared. An
// empty queue means nothing could ever wake it, which is reported as a deadlock.
void wfi() {
    State& s = st();
    for (;;) {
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
        // An event scheduled for a time already past runs now; time does not go back.
        advance_to(at < s.now ? s.now : at);
    }
}

void exception_enter(int n) {
    State& s = st();
    set_pending(n, false);
    s.exc[n].active = true;
    s.active_stack[s.active_depth++] = n;
}

// Handlers must return in reverse order of entry; a number that is not on top stops the run.
void exception_return(int n) {
    State& s = st();
    if (s.active_depth == 0 || s.active_stack[s.active_depth - 1] != n) {
        HostScope host_scope;
        fail(Stop::Error, "exception return from " + std::to_string(n) + " that is not running");
    }
    s.active_depth--;
    bool still_active = false;
    for (int i = 0; i < s.active_depth; i++) {
        // The same number may also sit deeper in the stack, in which case it stays active.
        still_active |= s.active_stack[i] == n;
    }
    s.exc[n].active = still_active;
}

// Moves virtual time to t and runs each event due on the way at its own time. It may make
// interrupts pending but does not take them; that is left to the caller. If t lies past the time
// limit, events up to the limit still run before the stop.
void advance_to(uint64_t t) {
    State& s = st();
    if (t < s.now) {
        t = s.now;
    }
    bool limited = s.time_limit != 0 && t > s.time_limit;
    uint64_t target = limited ? s.time_limit : t;
    if (s.pace > 0) {
        // Measured from the start of the run, so oversleeping is made up later. With pace 2, 10 ms
        // of virtual time is due after 5 ms of wall time. Leads of 200 microseconds or less are
        // not slept off.
        auto due = s.wall_start + std::chrono::nanoseconds(static_cast<int64_t>(
                                      static_cast<double>(target - s.virtual_start) / s.pace));
        if (due > std::chrono::steady_clock::now() + std::chrono::microseconds(200)) {
            std::this_thread::sleep_until(due);
        }
    }
    // The front is looked up again each turn, so an event that a callback schedules before the
    // target runs in this same call.
    while (!s.events.empty()) {
        auto it = s.events.begin();
        if (it->first.first > target) {
            break;
        }
        if (it->first.first > s.now) {
            s.now = it->first.first;
        }
        Event ev = std::move(it->second);
        // Removed from both maps before the callback runs, so a callback that cancels its own id
        // does nothing.
        s.event_index.erase(it->first.second);
        if (!ev.background) {
            s.foreground_events--;
        }
        s.events.erase(it);
        HostScope host;
        s.model_depth++;
        ev.fn();
        s.model_depth--;
    }
    s.now = target;
    if (limited) {
        HostScope host_scope;
        fail(Stop::TimeLimit, "virtual-time limit reached");
    }
}

// One turn of a busy-wait. Steps grow through 20, 40, 80, 160, 320 and 640 ns to 1000, so short
// waits stay precise and long ones cost few turns.
void spin_step() {
    State& s = st();
    unsigned shift = s.spin_count < 6 ? s.spin_count : 6;
    s.spin_count++;
    uint64_t step = 20ull << shift;
    if (step > 1000) {
        step = 1000;
    }
    uint64_t target = s.now + step;
    // Stops at the next event, so that the polling code can see its effect without overshooting.
    if (!s.events.empty() && s.events.begin()->first.first < target) {
        target = s.events.begin()->first.first;
    }
    advance_to(target);
    take_interrupts();
}

// Gives the time of the earliest event and whether only background events remain. With an empty
// queue it returns false and leaves the outputs untouched.
bool next_event(uint64_t* at, bool* background_only) {
    State& s = st();
    if (s.events.empty()) {
        return false;
    }
    *at = s.events.begin()->first.first;
    *background_only = s.foreground_events == 0;
    return true;
}

void set_time_limit(uint64_t limit_ns) {
    st().time_limit = limit_ns;
}
void set_pace(double pace) {
    st().pace = pace;
}
void set_livelock_ns(uint64_t ns) {
    st().livelock_ns = ns;
}

void note_progress() {
    State& s = st();
    s.poll_valid = false;
    s.spin_count = 0;
}

void note_write() {
    // Writes from handlers do not count, or a periodic interrupt could hide that the thread is
    // stuck.
    if (ipsr() == 0) {
        note_progress();
    }
}

// Handlers poll too (a busy-wait in an interrupt): their time must pass as well.
void note_poll(uint32_t address, uint32_t value) {
    State& s = st();
    if (!s.running) {
        return;
    }
    if (s.poll_valid && s.poll_address == address && s.poll_value == value) {
        if (s.now - s.poll_since > s.livelock_ns) {
            HostScope host_scope;
            fail(Stop::Livelock, "livelock: " + who() + " polls register " + hex32(address) +
                                     " (reads " + hex32(value) + ") for " +
                                     std::to_string((s.now - s.poll_since) / 1000000u) +
                                     " ms of virtual time with nothing changing");
        }
        spin_step();
        return;
    }
    s.poll_valid = true;
    s.poll_address = address;
    s.poll_value = value;
    s.poll_since = s.now;
}

bool in_model_callback() {
    return st().model_depth > 0;
}

std::string hex32(uint32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", value);
    return buf;
}

}  // namespace core

// ---- mcu.h: time, interrupts, clock ---------------------------------------------------

using core::st;

uint64_t now_ns() {
    return st().now;
}

namespace {
// Adds the event to both maps under one fresh id. Ids start at 1, which leaves 0 free to mean no
// event, as st_event uses it.
EventId add_event(uint64_t at, std::function<void()> fn, bool background) {
    auto& s = st();
    EventId id = ++s.seq;
    core::Key key{at, id};
    s.events.emplace(key, core::Event{std::move(fn), background});
    s.event_index.emplace(id, key);
    if (!background) {
        s.foreground_events++;
    }
    return id;
}
}  // namespace

EventId schedule_at(uint64_t at_ns, std::function<void()> fn) {
    return add_event(at_ns, std::move(fn), false);
}
EventId schedule_in(uint64_t delay_ns, std::function<void()> fn) {
    return add_event(st().now + delay_ns, std::move(fn), false);
}
EventId schedule_background_at(uint64_t at_ns, std::function<void()> fn) {
    return add_event(at_ns, std::move(fn), true);
}

// An id that is unknown, already run or already cancelled is ignored, so callers need not track
// whether their event has fired.
void cancel(EventId id) {
    auto& s = st();
    auto it = s.event_index.find(id);
    if (it == s.event_index.end()) {
        return;
    }
    auto ev = s.events.find(it->second);
    if (ev != s.events.end()) {
        if (!ev->second.background) {
            s.foreground_events--;
        }
        s.events.erase(ev);
    }
    s.event_index.erase(it);
}

// Marks the interrupt pending and no more; the handler runs at the next point where interrupts are
// taken.
void irq_raise(int irqn) {
    core::set_pending(core::exception_of(irqn), true);
}
void irq_clear(int irqn) {
    core::set_pending(core::exception_of(irqn), false);
}
bool irq_is_pending(int irqn) {
    return st().exc[core::exception_of(irqn)].pending;
}
bool irq_is_enabled(int irqn) {
    int n = core::exception_of(irqn);
    return st().exc[n].enabled || core::is_system_enabled(n);
}
bool irq_is_active(int irqn) {
    return st().exc[core::exception_of(irqn)].active;
}
uint8_t irq_priority(int irqn) {
    int n = core::exception_of(irqn);
    // PendSV's internal 0x100 would become 0 in a byte, so its value as written to the SCB is
    // returned instead; index 10 is exception 14.
    return static_cast<uint8_t>(n == core::kPendSv ? st().shpr[10] : core::priority_of(n));
}

// Keeps the pointer and not a copy, so the table must outlive its use. Registering the same
// address again replaces the entry.
void register_vector_table(uint32_t vtor, const Vector* table, size_t entries) {
    core::vector_tables()[vtor] = core::VectorTable{table, entries};
}

void irq_set_handler(int irqn, std::function<void()> handler) {
    // Called only for its range check, which stops on a number that does not exist.
    core::exception_of(irqn);
    if (handler) {
        core::host_handlers()[irqn] = std::move(handler);
    } else {
        // An empty handler removes the entry, so dispatch falls back to the vector table.
        core::host_handlers().erase(irqn);
    }
}

uint32_t core_clock_hz() {
    return core::clock_now();
}

void set_core_clock_hz(uint32_t hz) {
    core::cyccnt_rebase();
    st().clock_hz = hz != 0 ? hz : 1;
    // Drops a bound variable, which would otherwise override the value just set.
    st().clock_var = nullptr;
}

// The variable must stay valid while bound. Passing null goes back to the fixed clock_hz.
void bind_core_clock(const volatile uint32_t* system_core_clock) {
    core::cyccnt_rebase();
    st().clock_var = system_core_clock;
}

}  // namespace mcu
