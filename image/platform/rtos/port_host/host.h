// Run control of the kernel's host port: boots code on the simulated core,
// runs it in virtual time and tells how the run ended.
//
// Host only: the simulator, the test harness and the kernel's own tests use
// it. Image code never includes this header.
#pragma once

#include <cstdint>
#include <string>

#include "mcu/processor.h"

namespace rtos_host {

using mcu::processor::Stop;

struct RunOptions {
    // Virtual-time limit in nanoseconds since the run began; 0: none.
    uint64_t until_ns = 0;
    // 0: as fast as possible; 1.0: virtual time follows the wall clock.
    double pace = 0.0;
    // A poll loop that sees nothing change for this long is a livelock.
    uint64_t livelock_ns = 10'000'000'000ull;
    // Carry on the board's clock and scheduled model events (a reboot);
    // otherwise virtual time restarts at 0.
    bool resume = false;
};

struct RunResult {
    Stop stop = Stop::Error;
    // What ended the run: the deadlock or livelock report (each task, what
    // it waits on), the halt message, the loud error. Empty for TimeLimit.
    std::string report;
    uint64_t end_ns = 0;  // virtual time when the run ended
};

// Boots a fresh kernel (rtos_kernel_reset) and runs boot(arg) in thread mode
// on the simulated core, as the reset handler would; boot normally creates
// tasks and starts the scheduler. Returns when the run ends: the device
// resets (mcu::system_reset), halts (halt), deadlocks or livelocks, the time
// limit passes, finish() is called, or a loud error (bus error, a kernel
// call from a foreign thread) stops it. The boot code and the tasks run as
// fibers on the calling thread; when it returns they have been left for
// good (nothing unwinds through them) and their stacks are freed, so it can
// be called again in the same process.
RunResult run(void (*boot)(void*), void* arg, const RunOptions& options = {});

// From a task or interrupt of the run: end the run with Stop::Finished.
[[noreturn]] void finish();

// From anywhere on the core: the device stops for good (the crash policy
// "halt"). The run ends with Stop::Halted and this report.
[[noreturn]] void halt(const std::string& report);

// A thread_local counter of host code (a scope depth, say) that must belong
// to the task it was raised on: every fiber keeps its own value across
// switches. where() gives the counter's address on the calling thread.
// Register before the run (a static initialiser will do).
void keep_per_fiber(unsigned* (*where)());

// How a run ended, in words: "device reset", "deadlock", ...
const char* stop_name(Stop stop);

// True while run() is active and the caller holds the core.
bool on_core();

// Name of who holds the core: "task 'Init'", "interrupt 53", "boot code".
std::string who();

// Text a report uses for one task's state ("waits on mutex 'rec' held by
// 'B'"); the deadlock report is one such line per task.
std::string describe_tasks();

}  // namespace rtos_host
