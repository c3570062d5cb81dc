// User-level contexts on one host thread: the host port runs the boot code
// and every task as one of these, so handing the core over is a register
// switch, not a host-thread wake-up.
//
// What a fiber owns beside its registers: its host stack (with a guard page
// below it, so an overflow stops the process with a report instead of
// overwriting a neighbour), its AddressSanitizer stack bookkeeping, and its
// copy of the host thread's per-thread state that code on it may leave
// non-zero across a switch: errno, the C++ runtime's exception state, and the
// counters registered with fiber_keep_local.
#pragma once

#include <signal.h>

#include <cstddef>
#include <cstdint>

namespace rtos_host::fiber {

constexpr int kMaxLocals = 8;

struct Fiber {
    void* sp = nullptr;  // saved stack pointer while switched out
    // The mapping: guard page first, then the stack. Null for the thread's
    // own context, which runs on the host thread's stack.
    uint8_t* map = nullptr;
    size_t map_bytes = 0;
    // The stack as the sanitizer sees it (learnt on the first switch away
    // for the thread's own context).
    const void* stack_lo = nullptr;
    size_t stack_bytes = 0;
    void* fake_stack = nullptr;  // sanitizer's use-after-return frames
    void (*entry)(void*) = nullptr;
    void* arg = nullptr;
    const char* name = "";  // for the overflow report; must outlive the fiber

    // Per-thread state that belongs to this fiber while it is switched out.
    int saved_errno = 0;
    void* eh_caught = nullptr;
    unsigned eh_uncaught = 0;
    unsigned locals[kMaxLocals] = {};

    Fiber* live_next = nullptr;  // list of mapped stacks, for the overflow report
    Fiber* live_prev = nullptr;
};

// A fiber that starts entry(arg) on a fresh host stack of stack_bytes (plus
// a guard page) at its first switch-in. entry must never return; it ends by
// switch_final. False when the stack cannot be mapped.
bool create(Fiber* f, size_t stack_bytes, void (*entry)(void*), void* arg, const char* name);
// Unmaps its stack. Not for the running fiber.
void release(Fiber* f);
// As release, for a fiber left in the middle of its work: in the sanitizer
// build, what its frames still referenced stays reachable for the leak check.
void abandon(Fiber* f);

// Saves the caller's context in `from` and resumes `to`; returns when
// something switches back to `from`.
void switch_to(Fiber* from, Fiber* to);
// As switch_to, for a `from` that is never resumed: the sanitizer drops its
// frames now.
[[noreturn]] void switch_final(Fiber* from, Fiber* to);

// A thread_local counter of host code (a scope depth) that must follow the
// fiber it was raised on. where() gives its address on the calling thread.
// Register before a run starts; idempotent.
void keep_local(unsigned* (*where)());

// Handlers of the processor's fault signals (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE) on an alternate stack for the calling thread: a fault in a fiber's
// guard page prints which fiber overflowed and aborts; any other fault is
// offered to the fault hook, and goes to the handler installed before when
// the hook declines it.
void catch_overflows();

// Runs in the signal handler: true when it took the fault (it may have
// changed the context the handler returns to).
using FaultHook = bool (*)(int sig, siginfo_t* info, void* ucontext);
void set_fault_hook(FaultHook hook);

}  // namespace rtos_host::fiber
