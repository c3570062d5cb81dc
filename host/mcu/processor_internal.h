// Inner state of the simulated core, shared by its sources: the exception
// logic, virtual time, and the system control space models (NVIC, SCB,
// SysTick, DWT, debug control). Only platform/mcu's core sources include it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mcu/mcu.h"
#include "mcu/processor.h"

namespace mcu::processor::internal {

constexpr int kLines = 160;
constexpr int kExceptions = 16 + kLines;
constexpr int kPendSv = 14;
constexpr int kSysTick = 15;
constexpr int kSvc = 11;
constexpr int kNmi = 2;
constexpr int kReadyWords = (kExceptions + 31) / 32;

struct Exception {
    bool enabled = false;
    bool pending = false;
    bool active = false;
    uint16_t priority = 0;  // 8-bit form; PendSV is below everything
};

struct State {
    Hooks hooks;
    bool running = false;
    uint32_t primask = 0;
    uint32_t basepri = 0;
    Exception exc[kExceptions];
    int active_stack[kExceptions + 1];
    int active_depth = 0;
    // Pending and enabled (system exceptions are always enabled), one bit
    // per exception number: the candidates for delivery, found without a
    // scan of every slot.
    uint32_t ready[kReadyWords] = {};
    int pending_count = 0;

    uint64_t now = 0;
    uint64_t seq = 0;
    // Armed events, a binary heap ordered by (time, arming sequence); each
    // event knows its place, so cancel and re-arm need no look-up.
    std::vector<ModelEvent*> heap;
    // Events behind schedule_at and friends: recycled, never moved (the
    // heap points at them), found again from their id's low bits.
    std::vector<std::unique_ptr<ModelEvent[]>> pool_blocks;
    std::vector<uint32_t> pool_free;
    size_t foreground_events = 0;
    int model_depth = 0;

    uint64_t time_limit = 0;
    double pace = 0;
    std::chrono::steady_clock::time_point wall_start;
    uint64_t virtual_start = 0;
    uint64_t livelock_ns = 5'000'000'000ull;

    // Busy-wait tracking (thread mode only).
    bool poll_valid = false;
    uint32_t poll_address = 0;
    uint32_t poll_value = 0;
    uint64_t poll_since = 0;
    unsigned spin_count = 0;

    // Clock.
    uint32_t clock_hz = 160'000'000u;
    const volatile uint32_t* clock_var = nullptr;
    // The image's SysTick handler when it does nothing but the kernel's tick.
    Vector kernel_tick_vector = nullptr;

    // SCB.
    uint32_t vtor = 0;
    uint32_t aircr_prigroup = 0;
    uint32_t scr = 0;
    uint32_t ccr = 0;
    uint32_t shcsr = 0;
    uint32_t cpacr = 0;
    uint8_t shpr[12] = {};  // exceptions 4..15
    // Fault status and address registers, as the last faults left them.
    uint32_t cfsr = 0;
    uint32_t hfsr = 0;
    uint32_t mmfar = 0;
    uint32_t bfar = 0;

    // Debug control and DWT.
    uint32_t dhcsr = 0;
    uint32_t demcr = 0;
    uint32_t dwt_ctrl = 0;
    uint32_t cyc_base_value = 0;
    uint64_t cyc_base_ns = 0;
    uint32_t cyc_clock = 0;

    // SysTick.
    uint32_t st_csr = 0;
    uint32_t st_rvr = 0;
    bool st_countflag = false;
    uint64_t st_t0 = 0;  // time the count last restarted from 0
    uint32_t st_clock = 0;
    uint64_t st_k = 0;  // underflows since st_t0
    EventId st_event = 0;
    uint64_t st_skipped = 0;  // underflows counted by skip_quiet_ticks this run
};

// Made on first use: models may be reached from static initialisers.
extern State* g_state;
State& make_state();
inline State& st() {
    return __builtin_expect(g_state != nullptr, 1) ? *g_state : make_state();
}

[[noreturn]] void fail(Stop why, const std::string& report);
std::string who();
[[noreturn]] void unimplemented(const char* model, uint32_t address, bool write);

// Clock.
uint32_t clock_now();
uint64_t cycles_to_ns(unsigned __int128 cycles, uint32_t hz);
uint64_t ns_to_cycles(uint64_t ns, uint32_t hz);

// Exceptions (exceptions.cpp).
int exception_of(int irqn);
bool is_system_enabled(int n);
uint16_t priority_of(int n);
void set_pending(int n, bool pending);
void set_enabled(int n, bool enabled);
// The pending exception that would run now, or 0.
int best_pending(bool ignore_primask);
void run_exception(int n);
void reset_exceptions();
// True when a taken SysTick does the kernel's tick and nothing else.
bool tick_is_kernel_only();

// Virtual time (virtual_time.cpp): the earliest event other than `id`,
// UINT64_MAX when there is none.
uint64_t next_event_except(EventId id);
// Drops every armed event (a run that starts afresh).
void clear_events();

// SysTick (systick_model.cpp).
void systick_reset();
EventId systick_event();

// Cycle counter (dwt_model.cpp).
uint32_t cyccnt_value();
void cyccnt_rebase();
void dwt_reset();

// The models of the system control space.
Peripheral* new_systick_model();
Peripheral* new_nvic_model();
Peripheral* new_scb_model();
Peripheral* new_debug_model();
Peripheral* new_dwt_model();

}  // namespace mcu::processor::internal
