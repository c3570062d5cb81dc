// The simulated processor core as the kernel's host port drives it: CPU mask
// registers, exception entry and return, virtual-time advance and the hooks
// through which the core reports to whoever runs it.
//
// Host only; used by platform/rtos/port_host and by the built-in models.
// Everything here runs on whoever currently holds the core (a task, the
// boot code or an interrupt, each a fiber of the run).
#pragma once

#include <cstdint>
#include <string>

namespace mcu::processor {

enum class Stop { Reset, Halted, Deadlock, Livelock, TimeLimit, Finished, Error };

// Set by the host port when a run starts.
struct Hooks {
    // Checks that the caller holds the core (a loud error otherwise).
    void (*check_caller)(const char* what) = nullptr;
    // PendSV: the port's context switch.
    void (*pendsv)() = nullptr;
    // SysTick with no handler installed: the kernel's tick.
    void (*default_systick)() = nullptr;
    // Ends the run; never returns to the caller.
    void (*stop)(Stop why, const std::string& report) = nullptr;
    // Who runs now, for reports ("task 'X'", "boot code").
    std::string (*who)() = nullptr;
    // Chip mode: the instruction-set simulator takes exceptions itself, at
    // its next instruction boundary, so the core's delivery points only tell
    // it to look, and busy-waits cost the instructions they run, not time
    // of their own. nullptr in the host build.
    void (*deliver)() = nullptr;
};
void set_hooks(const Hooks& hooks);
const Hooks& hooks();

// True from begin_run until end_run.
bool running();
// Fresh core for a run: masks, NVIC, SCB, SysTick, DWT, USART6. With resume
// the clock and the scheduled model events carry on (a reboot of the same
// board); otherwise time restarts at 0 with no events.
void begin_run(bool resume);
void end_run();

// Host code running on the core (models, the port's own bookkeeping):
// while one is alive, allocations belong to the host, not the image.
class HostScope {
  public:
    HostScope();
    ~HostScope();
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;
};
bool in_host_scope();
// The calling thread's scope depth, for the port to keep it per task.
unsigned* host_scope_depth();

// ---- CPU registers -------------------------------------------------------------
uint32_t ipsr();
uint32_t primask();
uint32_t basepri();
void set_primask(uint32_t value);  // lowering a mask takes what it held off
void set_basepri(uint32_t value);

// Takes every pending exception that the masks and the running priority
// allow: the point where interrupts are delivered.
void take_interrupts();
// Wait-for-interrupt: advances time event by event until an exception could
// run, takes it (unless PRIMASK holds it off) and returns.
void wfi();
// True when an enabled exception is pending that the masks allow now.
bool interrupt_ready();

// Exception bookkeeping for the port's own switch paths (PendSV).
void exception_enter(int exception_number);
void exception_return(int exception_number);

// For chip mode, which stacks and unstacks frames itself: the exception
// that would be taken now under the masks (0: none; ignore_primask for a
// wait-for-interrupt wake-up), the vector table base, and the fault a
// faulting instruction takes (status recorded as raise_fault does, with the
// same escalation to HardFault; a lockup ends the run).
int pending_exception(bool ignore_primask);
// Whether any exception is pending at all (a cheap test before the above).
bool exceptions_pending();
// The masks as the instruction-set simulator's registers hold them.
void load_masks(uint32_t primask, uint32_t basepri);
uint32_t vtor();
int fault_exception(int kind, uint32_t status, uint32_t address);

// ---- Virtual time ---------------------------------------------------------------
// Runs the events due up to t (in order) and moves the clock to t.
void advance_to(uint64_t t);
// Tickless idle: moves time over up to max_ticks SysTick periods in one
// step, as if each underflow had been taken, when nothing else would happen
// in them: no other event is due before the last one, no exception is
// pending, the core runs in thread mode unmasked, a taken SysTick does only
// the kernel's tick (no host handler; no vector, or the declared kernel tick
// vector), and the time limit is not passed. Returns how many it counted (0:
// step as usual); the caller counts as many kernel ticks.
uint64_t skip_quiet_ticks(uint64_t max_ticks);
// How many ticks skip_quiet_ticks has counted since the run began.
uint64_t skipped_ticks();
// A busy-wait step: a little time, more the longer the wait goes on, never
// past the next event.
void spin_step();
// The next event's time; false when there is none. *background_only is set
// when no event but background ones is scheduled.
bool next_event(uint64_t* at, bool* background_only);
void set_time_limit(uint64_t limit_ns);  // 0: none
void set_pace(double pace);              // 0: off; 1.0: wall-clock speed
void set_livelock_ns(uint64_t ns);

// A context switch: whatever a busy-wait waited for may have changed.
void note_progress();
// Poll tracking for a register read in thread mode.
void note_poll(uint32_t address, uint32_t value);
// Any register write in thread mode.
void note_write();

// Model callbacks may not call the kernel.
bool in_model_callback();

std::string hex32(uint32_t value);

// Attaches the built-in models (idempotent).
void attach_builtins();
void attach_memories_and_log_port();

}  // namespace mcu::processor
