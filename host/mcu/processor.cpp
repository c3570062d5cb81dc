// The simulated Cortex-M33 core as a whole: its state, the run's hooks, the
// host scopes, the clock configuration and the built-in models. Exceptions,
// virtual time and each system control space model have their own source.
#include "mcu/processor.h"

#include <cstdio>
#include <cstdlib>

#include "mcu/mcu.h"
#include "mcu/processor_internal.h"

namespace mcu::processor {

thread_local constinit unsigned detail::host_scope_depth = 0;

namespace internal {

State* g_state = nullptr;

// Reached through st() when g_state is still null; the state then lasts until the process ends.
State& make_state() {
    g_state = new State();
    return *g_state;
}

// During a run the stop hook takes over and does not come back. Without a run or a hook, the
// report goes to stderr and the process aborts.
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

// A bound variable takes precedence over clock_hz. A value of 0 reads as 1, so the result can be
// used as a divisor.
uint32_t clock_now() {
    State& s = st();
    if (s.clock_var != nullptr) {
        uint32_t v = *s.clock_var;
        return v != 0 ? v : 1;
    }
    return s.clock_hz;
}

// In 64 bits the product would overflow after about 115 seconds' worth of cycles at 160 MHz. The
// result rounds down: one cycle of 6.25 ns gives 6.
uint64_t cycles_to_ns(unsigned __int128 cycles, uint32_t hz) {
    return static_cast<uint64_t>(cycles * 1'000'000'000u / hz);
}

// Rounds down as well, so a round trip can lose a cycle: 6 ns at 160 MHz is 0.96 cycles and gives
// 0.
uint64_t ns_to_cycles(uint64_t ns, uint32_t hz) {
    return static_cast<uint64_t>(static_cast<unsigned __int128>(ns) * hz / 1'000'000'000u);
}

[[noreturn]] void unimplemented(const char* model, uint32_t address, bool write) {
    bus_unimplemented(model, address, write);
}

}  // namespace internal

using namespace internal;

void attach_builtins() {
    // The static's initialiser makes the attachments happen once, however often this is called.
    static bool done = [] {
        attach_memories_and_log_port();
        bus_attach(0xE000E010u, 0x10u, new_systick_model(), "SysTick");
        bus_attach(0xE000E100u, 0x400u, new_nvic_model(), "NVIC");
        bus_attach(0xE000ED00u, 0x90u, new_scb_model(), "SCB");
        bus_attach(0xE000EDF0u, 0x10u, new_debug_model(), "CoreDebug");
        bus_attach(0xE0001000u, 0x1000u, new_dwt_model(), "DWT");
        return true;
    }();
    (void)done;
}

namespace {

void reset_core_state() {
    State& s = st();
    reset_exceptions();
    s.vtor = 0;
    s.aircr_prigroup = 0;
    s.scr = 0;
    s.ccr = 0;
    s.shcsr = 0;
    s.cpacr = 0;
    for (auto& p : s.shpr) {
        p = 0;
    }
    s.cfsr = s.hfsr = s.mmfar = s.bfar = 0;
    dwt_reset();
    systick_reset();
    // Busy-wait tracking from an earlier run must not count towards this one.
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

unsigned* host_scope_depth() {
    return &detail::host_scope_depth;
}

void begin_run(bool resume) {
    attach_builtins();
    State& s = st();
    if (!resume) {
        clear_events();
        s.now = 0;
    }
    reset_core_state();
    s.model_depth = 0;
    s.wall_start = std::chrono::steady_clock::now();
    // Pairs with wall_start as the run's starting point; after a resume it is not 0.
    s.virtual_start = s.now;
    // Set last, so a failure during the set-up above does not go to the stop hook.
    s.running = true;
}

void end_run() {
    st().running = false;
}

bool in_model_callback() {
    return st().model_depth > 0;
}

std::string hex32(uint32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", value);
    return buf;
}

}  // namespace mcu::processor

namespace mcu {

using processor::internal::st;
namespace internal = processor::internal;

uint32_t core_clock_hz() {
    return internal::clock_now();
}

void set_core_clock_hz(uint32_t hz) {
    // Has to come before the change, while clock_now() still returns the old rate.
    internal::cyccnt_rebase();
    st().clock_hz = hz != 0 ? hz : 1;
    // A variable still bound would override the new value.
    st().clock_var = nullptr;
}

// Passing null returns to the rate held in clock_hz.
void bind_core_clock(const volatile uint32_t* system_core_clock) {
    internal::cyccnt_rebase();
    st().clock_var = system_core_clock;
}

}  // namespace mcu
