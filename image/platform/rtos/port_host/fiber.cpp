// The switch itself saves only what the calling convention makes the callee
// keep (the callee-saved registers and the floating-point control words); the
// compiler has already saved the rest around the call. Hand-written so that
// it costs a few nanoseconds and makes no system call, unlike swapcontext
// (which sets the signal mask every time).
#include "platform/rtos/port_host/fiber.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#if defined(QUOR_SANITIZE)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

#if !defined(__x86_64__)
#error "the host port's fiber switch is written for x86-64 only"
#endif

extern "C" {
// Saves the callee-saved state on the current stack, stores the stack
// pointer in *save_sp and resumes the context whose stack pointer is load_sp.
void quor_fiber_jump(void** save_sp, void* load_sp);
// First code of a new fiber: calls r13(r12) on an aligned stack.
void quor_fiber_trampoline();
}

asm(R"(
    .text
    .globl quor_fiber_jump
    .type quor_fiber_jump,@function
quor_fiber_jump:
    .cfi_startproc
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $8, %rsp
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .cfi_endproc
    .size quor_fiber_jump, .-quor_fiber_jump

    .globl quor_fiber_trampoline
    .type quor_fiber_trampoline,@function
quor_fiber_trampoline:
    .cfi_startproc
    .cfi_undefined rip
    movq %r12, %rdi
    andq $-16, %rsp
    callq *%r13
    ud2
    .cfi_endproc
    .size quor_fiber_trampoline, .-quor_fiber_trampoline
)");

// The C++ runtime's per-thread exception state (what std::uncaught_exceptions
// reads): the exceptions being handled and the count of those in flight.
namespace __cxxabiv1 {
struct __cxa_eh_globals;
extern "C" __cxa_eh_globals* __cxa_get_globals() noexcept;
}  // namespace __cxxabiv1

namespace rtos_host::fiber {
namespace {

struct EhGlobals {
    void* caught;
    unsigned int uncaught;
};

EhGlobals* eh_globals() {
    return reinterpret_cast<EhGlobals*>(__cxxabiv1::__cxa_get_globals());
}

unsigned* (*local_where[kMaxLocals])() = {};
int local_count = 0;

// Fibers with a mapped stack; read by the signal handler, so only plain
// pointers.
Fiber* live_head = nullptr;

// The fiber being switched away from, so that the one switched to can tell
// the sanitizer where the old stack lies.
Fiber* switching_from = nullptr;

size_t page_bytes() {
    static const size_t bytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

void save_locals(Fiber* f) {
    f->saved_errno = errno;
    EhGlobals* eh = eh_globals();
    f->eh_caught = eh->caught;
    f->eh_uncaught = eh->uncaught;
    for (int i = 0; i < local_count; i++) {
        f->locals[i] = *local_where[i]();
    }
}

void load_locals(const Fiber* f) {
    EhGlobals* eh = eh_globals();
    eh->caught = f->eh_caught;
    eh->uncaught = f->eh_uncaught;
    for (int i = 0; i < local_count; i++) {
        *local_where[i]() = f->locals[i];
    }
    errno = f->saved_errno;
}

void start_switch(Fiber* from, Fiber* to, bool final) {
    save_locals(from);
    load_locals(to);
    switching_from = from;
#if defined(QUOR_SANITIZE)
    __sanitizer_start_switch_fiber(final ? nullptr : &from->fake_stack, to->stack_lo,
                                   to->stack_bytes);
#else
    (void) final;
#endif
}

// On the stack switched to, first thing.
void finish_switch(Fiber* self) {
#if defined(QUOR_SANITIZE)
    const void* old_lo = nullptr;
    size_t old_bytes = 0;
    __sanitizer_finish_switch_fiber(self->fake_stack, &old_lo, &old_bytes);
    if (switching_from != nullptr && switching_from->stack_lo == nullptr) {
        switching_from->stack_lo = old_lo;
        switching_from->stack_bytes = old_bytes;
    }
#else
    (void)self;
#endif
}

extern "C" void fiber_start(Fiber* f) {
    finish_switch(f);
    f->entry(f->arg);
    std::abort();  // entry ends by switch_final
}

void on_fault(int sig, siginfo_t* info, void* ucontext);

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr int kFaultSignalCount = sizeof kFaultSignals / sizeof kFaultSignals[0];
struct sigaction previous[kFaultSignalCount];
FaultHook fault_hook = nullptr;

void write_text(const char* text) {
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void on_fault(int sig, siginfo_t* info, void* ucontext) {
    if (sig == SIGSEGV || sig == SIGBUS) {
        auto* at = static_cast<uint8_t*>(info->si_addr);
        for (Fiber* f = live_head; f != nullptr; f = f->live_next) {
            if (at >= f->map && at < f->map + page_bytes()) {
                write_text("rtos host port: host stack overflow in ");
                write_text(f->name);
                write_text(" (its guard page was hit)\n");
                signal(SIGABRT, SIG_DFL);
                abort();
            }
        }
    }
    if (fault_hook != nullptr && fault_hook(sig, info, ucontext)) {
        return;
    }
    int i = 0;
    while (i < kFaultSignalCount && kFaultSignals[i] != sig) {
        i++;
    }
    const struct sigaction& before = previous[i];
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(sig, info, ucontext);
        return;
    }
    if (before.sa_handler == SIG_IGN) {
        return;
    }
    if (before.sa_handler != SIG_DFL) {
        before.sa_handler(sig);
        return;
    }
    // Fault again with the default action.
    signal(sig, SIG_DFL);
}

}  // namespace

bool create(Fiber* f, size_t stack_bytes, void (*entry)(void*), void* arg, const char* name) {
    const size_t page = page_bytes();
    stack_bytes = (stack_bytes + page - 1) & ~(page - 1);
    size_t bytes = stack_bytes + page;
    void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (map == MAP_FAILED) {
        return false;
    }
    if (mprotect(map, page, PROT_NONE) != 0) {
        munmap(map, bytes);
        return false;
    }
    f->map = static_cast<uint8_t*>(map);
    f->map_bytes = bytes;
    f->stack_lo = f->map + page;
    f->stack_bytes = stack_bytes;
#if defined(QUOR_SANITIZE)
    // The address range may have held the frames of an abandoned fiber.
    __asan_unpoison_memory_region(f->stack_lo, f->stack_bytes);
#endif
    f->entry = entry;
    f->arg = arg;
    f->name = name;
    f->fake_stack = nullptr;
    f->saved_errno = 0;
    f->eh_caught = nullptr;
    f->eh_uncaught = 0;
    for (unsigned& v : f->locals) {
        v = 0;
    }

    // What quor_fiber_jump pops: control words, r15..r12, rbx, rbp, then
    // the return address.
    auto* top = reinterpret_cast<uint64_t*>(f->map + bytes);
    uint64_t* sp = top - 8;
    uint32_t mxcsr = 0;
    uint16_t fpcw = 0;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    asm volatile("fnstcw %0" : "=m"(fpcw));
    sp[0] = static_cast<uint64_t>(mxcsr) | (static_cast<uint64_t>(fpcw) << 32);
    sp[1] = 0;                                         // r15
    sp[2] = 0;                                         // r14
    sp[3] = reinterpret_cast<uint64_t>(&fiber_start);  // r13
    sp[4] = reinterpret_cast<uint64_t>(f);             // r12
    sp[5] = 0;                                         // rbx
    sp[6] = 0;                                         // rbp
    sp[7] = reinterpret_cast<uint64_t>(&quor_fiber_trampoline);
    f->sp = sp;

    f->live_prev = nullptr;
    f->live_next = live_head;
    if (live_head != nullptr) {
        live_head->live_prev = f;
    }
    live_head = f;
    return true;
}

#if defined(QUOR_SANITIZE)
namespace {
// What a left fiber's frames still referenced stays reachable for the leak
// check, as a parked thread's stack would: the run abandoned it, like a reset.
// Only the used part of the stack is kept.
struct KeptFrames {
    KeptFrames* next;
    size_t bytes;
};
KeptFrames* kept_frames = nullptr;

void keep_frames(const Fiber* f) {
    auto* lo = static_cast<const uint8_t*>(f->sp);
    const uint8_t* hi = f->map + f->map_bytes;
    if (lo == nullptr || lo < static_cast<const uint8_t*>(f->stack_lo) || lo >= hi) {
        return;
    }
    size_t bytes = static_cast<size_t>(hi - lo);
    auto* k = static_cast<KeptFrames*>(std::malloc(sizeof(KeptFrames) + bytes));
    if (k == nullptr) {
        return;
    }
    k->bytes = bytes;
    std::memcpy(k + 1, lo, bytes);
    k->next = kept_frames;
    kept_frames = k;
}
}  // namespace
#endif

void release(Fiber* f) {
    if (f->map == nullptr) {
        return;
    }
#if defined(QUOR_SANITIZE)
    __asan_unpoison_memory_region(f->stack_lo, f->stack_bytes);
#endif
    if (f->live_prev != nullptr) {
        f->live_prev->live_next = f->live_next;
    } else {
        live_head = f->live_next;
    }
    if (f->live_next != nullptr) {
        f->live_next->live_prev = f->live_prev;
    }
    munmap(f->map, f->map_bytes);
    f->map = nullptr;
    f->sp = nullptr;
}

void abandon(Fiber* f) {
#if defined(QUOR_SANITIZE)
    if (f->map != nullptr) {
        __asan_unpoison_memory_region(f->stack_lo, f->stack_bytes);
        keep_frames(f);
    }
#endif
    release(f);
}

void switch_to(Fiber* from, Fiber* to) {
    start_switch(from, to, false);
    quor_fiber_jump(&from->sp, to->sp);
    finish_switch(from);
}

void switch_final(Fiber* from, Fiber* to) {
    start_switch(from, to, true);
    quor_fiber_jump(&from->sp, to->sp);
    std::abort();  // never resumed
}

void keep_local(unsigned* (*where)()) {
    for (int i = 0; i < local_count; i++) {
        if (local_where[i] == where) {
            return;
        }
    }
    if (local_count == kMaxLocals) {
        write_text("rtos host port: too many per-fiber counters\n");
        std::abort();
    }
    local_where[local_count++] = where;
}

void catch_overflows() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) != 0) {
        // Mapped, not allocated: it stays with the thread for good.
        constexpr size_t kAltBytes = 64 * 1024;
        void* alt =
            mmap(nullptr, kAltBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (alt != MAP_FAILED) {
            stack_t ss{};
            ss.ss_sp = alt;
            ss.ss_size = kAltBytes;
            sigaltstack(&ss, nullptr);
        }
    }
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    struct sigaction sa {};
    sa.sa_sigaction = on_fault;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < kFaultSignalCount; i++) {
        sigaction(kFaultSignals[i], &sa, &previous[i]);
    }
}

void set_fault_hook(FaultHook hook) {
    fault_hook = hook;
}

}  // namespace rtos_host::fiber
