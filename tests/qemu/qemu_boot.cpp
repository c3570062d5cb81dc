// Boot, vectors and kernel hooks of the kernel test images.
#include <stddef.h>
#include <stdint.h>

#include "platform/rtos/port.h"
#include "platform/rtos/rtos.h"
#include "tests/qemu/qemu_test.h"

// The board's core clock, as the emulator models it.
uint32_t SystemCoreClock = 20000000u;

namespace {

constexpr uint32_t kCpacr = 0xE000ED88u;
constexpr uint32_t kVtor = 0xE000ED08u;
// The set-enable and set-pending registers hold one bit per interrupt, 32 to a word, while the
// priority registers hold one byte per interrupt, so their offsets are computed differently.
constexpr uint32_t kNvicIser = 0xE000E100u;
constexpr uint32_t kNvicIspr = 0xE000E200u;
constexpr uint32_t kNvicIpr = 0xE000E400u;
constexpr uint32_t kNvicStir = 0xE000EF00u;
constexpr uint32_t kCcr = 0xE000ED14u;
constexpr uint32_t kShcsr = 0xE000ED24u;
constexpr uint32_t kCfsr = 0xE000ED28u;

constexpr int kSysWrite0 = 0x04;
constexpr int kSysExit = 0x18;
constexpr uint32_t kExitOk = 0x20026u;     // application exit
constexpr uint32_t kExitError = 0x20023u;  // run-time error

inline void write32(uint32_t address, uint32_t value) {
    *(volatile uint32_t*)(uintptr_t)address = value;
}
inline uint32_t read32(uint32_t address) {
    return *(volatile uint32_t*)(uintptr_t)address;
}

// Arm semihosting call: the operation number goes in r0, its argument in r1, and the result comes
// back in r0. The memory clobber makes the compiler store any text the argument points to before
// the breakpoint hands over to the emulator.
int semihost(int op, const void* arg) {
    register int r0 asm("r0") = op;
    register const void* r1 asm("r1") = arg;
    asm volatile("bkpt 0xab" : "+r"(r0) : "r"(r1) : "memory");
    return r0;
}

volatile uint32_t failures = 0;
volatile uint32_t passes = 0;
QtIrqHandler irq_handlers[QT_IRQ_COUNT];

StaticTask_t idle_tcb;
StackType_t idle_stack[256];
StaticTask_t timer_tcb;
StackType_t timer_stack[512];

// For this call r1 carries the reason code itself, not a pointer to it, hence the cast. The loop
// keeps the noreturn promise should the call come back.
__attribute__((noreturn)) void exit_run(bool ok) {
    uint32_t reason = ok ? kExitOk : kExitError;
    semihost(kSysExit, (const void*)(uintptr_t)reason);
    for (;;) {
    }
}

// Ends the run with the error code at once; the counters are neither updated nor printed.
__attribute__((noreturn)) void fail_now(const char* what) {
    qt_puts("FAIL ");
    qt_puts(what);
    qt_puts("\n");
    exit_run(false);
}

}  // namespace

void (*volatile qt_tick_hook)(void) = nullptr;
void (*volatile qt_usage_fault_hook)(uint32_t cfsr) = nullptr;
// Grows by one per task switched in, so a task that sees it move by two has been switched out and
// back. hold_fp_registers spins on exactly that.
volatile uint32_t qt_switch_count = 0;

extern "C" {

void qt_puts(const char* text) {
    semihost(kSysWrite0, text);
}

void qt_put_u32(uint32_t value) {
    // Ten digits for the largest value, 4294967295, plus the terminator. Digits are filled in from
    // the end, lowest first.
    char text[11];
    char* p = &text[10];
    *p = '\0';
    // The body runs before the test so that zero prints as "0" and not as an empty text.
    do {
        *--p = (char)('0' + value % 10u);
        value /= 10u;
    } while (value != 0);
    qt_puts(p);
}

// A failed check is only counted and the test goes on; the verdict falls in qt_finish.
void qt_check_at(bool ok, const char* name, const char* file, int line) {
    qt_puts(ok ? "PASS " : "FAIL ");
    qt_puts(name);
    if (!ok) {
        qt_puts(" (");
        qt_puts(file);
        qt_puts(":");
        qt_put_u32((uint32_t)line);
        qt_puts(")");
        failures = failures + 1;
    } else {
        passes = passes + 1;
    }
    qt_puts("\n");
}

void qt_check_eq_at(uint32_t actual, uint32_t expected, const char* name, const char* file,
                    int line) {
    qt_check_at(actual == expected, name, file, line);
    if (actual != expected) {
        qt_puts("  got ");
        qt_put_u32(actual);
        qt_puts(", expected ");
        qt_put_u32(expected);
        qt_puts("\n");
    }
}

void qt_finish(void) {
    taskDISABLE_INTERRUPTS();
    qt_put_u32(passes);
    qt_puts(" passed, ");
    qt_put_u32(failures);
    qt_puts(" failed\n");
    // A run that made no checks at all counts as failed.
    exit_run(failures == 0 && passes != 0);
}

// The handler and priority are in place before the enable bit is set, because a pending interrupt
// may fire right away. For irq 85 the enable bit is bit 21 of word 2, at offset 8.
void qt_irq_install(unsigned irq, uint8_t priority, QtIrqHandler handler) {
    irq_handlers[irq] = handler;
    *(volatile uint8_t*)(uintptr_t)(kNvicIpr + irq) = priority;
    write32(kNvicIser + 4u * (irq / 32u), 1u << (irq % 32u));
    asm volatile("dsb\nisb" ::: "memory");
}

// This register takes the interrupt number itself, not a bit mask.
void qt_irq_trigger(unsigned irq) {
    write32(kNvicStir, irq);
    asm volatile("dsb\nisb" ::: "memory");
}

void qt_irq_set_pending(unsigned irq) {
    // Zero bits written here have no effect, so no read-modify-write is needed to keep other
    // pending interrupts.
    write32(kNvicIspr + 4u * (irq / 32u), 1u << (irq % 32u));
    asm volatile("dsb\nisb" ::: "memory");
}

void qt_spin(uint32_t n) {
    for (uint32_t i = 0; i < n; i++) {
        // The empty asm statement stops the compiler from removing the loop.
        asm volatile("" ::: "memory");
    }
}

// ---- Kernel hooks ----------------------------------------------------------------

void vApplicationGetIdleTaskMemory(StaticTask_t** tcb, StackType_t** stack, uint32_t* words) {
    *tcb = &idle_tcb;
    *stack = idle_stack;
    *words = sizeof(idle_stack) / sizeof(idle_stack[0]);
}

void vApplicationGetTimerTaskMemory(StaticTask_t** tcb, StackType_t** stack, uint32_t* words) {
    *tcb = &timer_tcb;
    *stack = timer_stack;
    *words = sizeof(timer_stack) / sizeof(timer_stack[0]);
}

void vApplicationAssertFailed(const char* file, int line) {
    taskDISABLE_INTERRUPTS();
    qt_puts("FAIL kernel assertion at ");
    qt_puts(file);
    qt_puts(":");
    qt_put_u32((uint32_t)line);
    qt_puts("\n");
    exit_run(false);
}

void vApplicationTaskSwitchedIn(TaskHandle_t task, StackType_t* stack_bottom) {
    (void)task;
    (void)stack_bottom;
    qt_switch_count = qt_switch_count + 1;
}

// ---- Vectors ------------------------------------------------------------------------

void qt_reset(void);
// A linker symbol for the top of the stack, declared as a function only so that its address fits
// the vector table's element type.
void _estack(void);
void SVC_Handler(void);
void PendSV_Handler(void);
extern uint32_t _sbss[];
extern uint32_t _ebss[];
void __libc_init_array(void);
void _init(void) {}
int main(void);

static void fault_hard(void) {
    fail_now("HardFault");
}
static void fault_mem(void) {
    fail_now("MemManage");
}
static void fault_bus(void) {
    fail_now("BusFault");
}
static void fault_usage(void) {
    // If the hook returns, the run ends here with the verdict of the counters; the faulting
    // instruction is never resumed.
    if (qt_usage_fault_hook) {
        qt_usage_fault_hook(read32(kCfsr));
        qt_finish();
    }
    fail_now("UsageFault");
}
static void fault_secure(void) {
    fail_now("SecureFault");
}
static void fault_other(void) {
    fail_now("unexpected exception");
}

// The interrupt mask covers only the kernel's tick work and is restored before the deadline check
// and the test's hook.
static void systick(void) {
    UBaseType_t mask = ulPortSetInterruptMaskFromISR();
    rtos_port_tick_from_isr();
    vPortClearInterruptMaskFromISR(mask);
    if (xTaskGetTickCountFromISR() >= qt_deadline_ticks) {
        fail_now("deadline: the test hung");
    }
    if (qt_tick_hook) {
        qt_tick_hook();
    }
}

static void irq_dispatch(void) {
    uint32_t ipsr;
    asm volatile("mrs %0, ipsr" : "=r"(ipsr));
    // External interrupts start at exception 16, so irq 85 arrives as 101. A number below 16 would
    // wrap to a huge value and fail the range check.
    uint32_t irq = ipsr - 16u;
    if (irq >= QT_IRQ_COUNT || !irq_handlers[irq]) {
        fail_now("interrupt without handler");
    }
    irq_handlers[irq]();
}

typedef void (*Vector)(void);

#define QT_IRQ8                                                                         \
    irq_dispatch, irq_dispatch, irq_dispatch, irq_dispatch, irq_dispatch, irq_dispatch, \
        irq_dispatch, irq_dispatch
#define QT_IRQ32 QT_IRQ8, QT_IRQ8, QT_IRQ8, QT_IRQ8

// The core reads the first word as the initial stack pointer and the second as the reset entry.
// Sixteen system entries come first, then 96 interrupt entries that all lead to irq_dispatch.
__attribute__((section(".isr_vector"), used)) const Vector qt_vectors[16 + QT_IRQ_COUNT] = {
    _estack,        qt_reset, fault_other, fault_hard, fault_mem,   fault_bus,   fault_usage,
    fault_secure,   nullptr,  nullptr,     nullptr,    SVC_Handler, fault_other, nullptr,
    PendSV_Handler, systick,  QT_IRQ32,    QT_IRQ32,   QT_IRQ32,
};

void qt_reset(void) {
    for (volatile uint32_t* p = _sbss; p < _ebss;) {
        *p++ = 0;
    }
    // Grants full access to coprocessors 10 and 11, the FPU. Without it the first floating-point
    // instruction faults, so it comes before constructors and main.
    write32(kCpacr, read32(kCpacr) | (0xFu << 20));
    write32(kVtor, (uint32_t)(uintptr_t)qt_vectors);
    // Faults report themselves instead of escalating; division by zero traps.
    write32(kShcsr, read32(kShcsr) | (0xFu << 16));
    write32(kCcr, read32(kCcr) | (1u << 4));
    asm volatile("dsb\nisb" ::: "memory");
    // Runs the static constructors, after .bss is cleared so that their results are not wiped.
    __libc_init_array();
    main();
    for (;;) {
    }
}

int main(void) {
    qt_puts("start\n");
    // Lets the test create its tasks before the scheduler starts; they first run once it does.
    qt_main();
    vTaskStartScheduler();
    fail_now("scheduler returned");
}
}
