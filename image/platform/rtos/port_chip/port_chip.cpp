// The kernel's port to the Cortex-M33 (Armv8-M mainline with the
// single-precision FPU): first task start by SVC, context switch in PendSV
// with lazily stacked FPU state, a 1 kHz SysTick, and critical sections by
// BASEPRI so that interrupts above the kernel's level are never held off.
//
// A switched-out task's stack holds, from its saved stack pointer upwards:
// PSPLIM, r4-r11, its EXC_RETURN, then s16-s31 only when EXC_RETURN says the
// hardware stacked an FPU frame, then the hardware frame.
#include <stdint.h>

#include "platform/rtos/port.h"
#include "platform/rtos/rtos.h"
#include "targets/hal/quor_hal_cpu.h"

// The core clock in Hz; the board's clock code keeps it current.
extern uint32_t SystemCoreClock;

#define PORT_ICSR 0xE000ED04u
#define PORT_ICSR_PENDSVSET (1u << 28)
#define PORT_SHPR3 0xE000ED20u
#define PORT_FPCCR 0xE000EF34u
#define PORT_FPCCR_ASPEN_LSPEN ((1u << 31) | (1u << 30))
#define PORT_SYST_CSR 0xE000E010u
#define PORT_SYST_RVR 0xE000E014u
#define PORT_SYST_CVR 0xE000E018u
#define PORT_SYST_CSR_RUN ((1u << 2) | (1u << 1) | (1u << 0))  // core clock, interrupt, on
#define PORT_VTOR 0xE000ED08u

// PendSV and SysTick at the least urgent level: a switch never preempts an
// interrupt handler, and the tick is held off by the kernel's mask.
#define PORT_SHPR3_LOWEST 0xFFFF0000u

#define PORT_INITIAL_XPSR 0x01000000u  // Thumb state
// Stacked words below the hardware frame of a fresh task: PSPLIM, r4-r11,
// EXC_RETURN.
#define PORT_SOFTWARE_FRAME_WORDS 10u
#define PORT_HARDWARE_FRAME_WORDS 8u

static inline uint32_t port_read32(uint32_t address) {
    return *(volatile uint32_t*)(uintptr_t)address;
}
static inline void port_write32(uint32_t address, uint32_t value) {
    *(volatile uint32_t*)(uintptr_t)address = value;
}

// Nesting of vPortEnterCritical; only tasks use it, and no switch happens
// while it is non-zero, so one counter serves every task.
static volatile uint32_t port_critical_nesting = 0;

extern "C" {

// EXC_RETURN for a task's first run: thread mode, process stack, no FPU
// frame, in the security state this code runs in (the test target runs
// Secure, the STM32U5 without TrustZone runs Non-secure). TT reports S only
// when executed from Secure state.
static uint32_t port_task_exc_return(void) {
    uint32_t here = (uint32_t)(uintptr_t)&port_task_exc_return;
    uint32_t tt;
    asm volatile("tt %0, %1" : "=r"(tt) : "r"(here));
    return (tt & (1u << 22)) ? 0xFFFFFFFDu : 0xFFFFFFBCu;
}

// Where a task function that returns ends up.
static void port_task_exit(void) {
    rtos_kernel_task_returned();
    for (;;) {
        quor_cpu_wfi();
    }
}

void* rtos_port_init_task(TaskHandle_t task, StackType_t* stack_bottom, uint32_t stack_words,
                          TaskFunction_t entry, void* parameter) {
    (void)task;
    // Exception entry keeps the stack 8-byte aligned; so must the first frame.
    uintptr_t top = ((uintptr_t)(stack_bottom + stack_words)) & ~(uintptr_t)7u;
    uint32_t* sp = (uint32_t*)top - PORT_HARDWARE_FRAME_WORDS;
    sp[0] = (uint32_t)(uintptr_t)parameter;        // r0
    sp[1] = 0;                                     // r1
    sp[2] = 0;                                     // r2
    sp[3] = 0;                                     // r3
    sp[4] = 0;                                     // r12
    sp[5] = (uint32_t)(uintptr_t)&port_task_exit;  // lr
    sp[6] = (uint32_t)(uintptr_t)entry & ~1u;      // pc
    sp[7] = PORT_INITIAL_XPSR;
    sp -= PORT_SOFTWARE_FRAME_WORDS;
    // PSPLIM: an overflow faults. Its low three bits read as zero, so round
    // up to stay inside the buffer.
    sp[0] = (uint32_t)(((uintptr_t)stack_bottom + 7u) & ~(uintptr_t)7u);
    for (unsigned i = 1; i <= 8; i++) {
        sp[i] = 0;  // r4-r11
    }
    sp[9] = port_task_exc_return();
    return sp;
}

void rtos_port_task_deleted(TaskHandle_t task) {
    (void)task;
}

void rtos_port_kernel_entry(void) {}

void rtos_port_idle(void) {
    quor_cpu_dsb();
    quor_cpu_wfi();
    quor_cpu_isb();
}

// ---- Critical sections and masks -------------------------------------------------

void vPortEnterCritical(void) {
    configASSERT(quor_cpu_get_ipsr() == 0);
    quor_cpu_set_basepri(configMAX_SYSCALL_INTERRUPT_PRIORITY);
    quor_cpu_dsb();
    quor_cpu_isb();
    port_critical_nesting = port_critical_nesting + 1;
}

void vPortExitCritical(void) {
    configASSERT(port_critical_nesting != 0);
    port_critical_nesting = port_critical_nesting - 1;
    if (port_critical_nesting == 0) {
        quor_cpu_set_basepri(0);
    }
}

UBaseType_t ulPortSetInterruptMaskFromISR(void) {
    uint32_t previous = quor_cpu_get_basepri();
    // basepri_max only ever raises the mask: nested users stay masked.
    uint32_t level = configMAX_SYSCALL_INTERRUPT_PRIORITY;
    asm volatile("msr basepri_max, %0" ::"r"(level) : "memory");
    quor_cpu_dsb();
    quor_cpu_isb();
    return previous;
}

void vPortClearInterruptMaskFromISR(UBaseType_t previous_mask) {
    quor_cpu_set_basepri(previous_mask);
}

void vPortDisableInterrupts(void) {
    quor_cpu_disable_irq();
}

void vPortEnableInterrupts(void) {
    quor_cpu_enable_irq();
}

BaseType_t xPortIsInsideInterrupt(void) {
    return quor_cpu_get_ipsr() != 0 ? pdTRUE : pdFALSE;
}

BaseType_t xPortInterruptsMasked(void) {
    return quor_cpu_get_primask() != 0 ? pdTRUE : pdFALSE;
}

// ---- Switching -----------------------------------------------------------------------

// Pended, so the switch happens when nothing more urgent runs and the
// kernel's mask is down.
void vPortYield(void) {
    port_write32(PORT_ICSR, PORT_ICSR_PENDSVSET);
    quor_cpu_dsb();
    quor_cpu_isb();
}

void vPortYieldFromISR(BaseType_t woken) {
    if (woken != pdFALSE) {
        port_write32(PORT_ICSR, PORT_ICSR_PENDSVSET);
    }
}

BaseType_t rtos_port_start_scheduler(void) {
    port_write32(PORT_SHPR3, port_read32(PORT_SHPR3) | PORT_SHPR3_LOWEST);

    port_write32(PORT_SYST_CSR, 0);
    port_write32(PORT_SYST_RVR, SystemCoreClock / configTICK_RATE_HZ - 1u);
    port_write32(PORT_SYST_CVR, 0);
    port_write32(PORT_SYST_CSR, PORT_SYST_CSR_RUN);

    // Lazy stacking: an interrupted task's s0-s15 are saved only if the
    // handler itself touches the FPU.
    port_write32(PORT_FPCCR, port_read32(PORT_FPCCR) | PORT_FPCCR_ASPEN_LSPEN);

    port_critical_nesting = 0;

    // The tick stays masked until the first task runs, so no switch can
    // save a context that does not exist yet.
    quor_cpu_set_basepri(configMAX_SYSCALL_INTERRUPT_PRIORITY);
    // CONTROL to 0 drops FPCA: had main used the FPU, the SVC entry would
    // reserve a lazy FPU frame on the main stack that the handler abandons,
    // and the pending lazy save would later write into the interrupt stack.
    asm volatile(
        "mov r0, #0\n"
        "msr control, r0\n"
        "isb\n"
        "cpsie i\n"
        "cpsie f\n"
        "dsb\n"
        "isb\n"
        "svc 0\n" ::
            : "r0", "memory");
    return pdFAIL;
}

// Starts rtos_current_task: its first frame was built by rtos_port_init_task.
// The main stack becomes the interrupt stack; what main and this exception
// left on it is never returned to.
__attribute__((naked)) void SVC_Handler(void) {
    asm volatile(
        "ldr r0, =%0\n"
        "ldr r0, [r0]\n"
        "ldr r0, [r0]\n"
        "msr msp, r0\n"
        "ldr r3, =rtos_current_task\n"
        "ldr r1, [r3]\n"
        "ldr r0, [r1]\n"
        "ldmia r0!, {r2, r4-r11, lr}\n"
        "msr psplim, r2\n"
        "tst lr, #0x10\n"
        "it eq\n"
        "vldmiaeq r0!, {s16-s31}\n"
        "msr psp, r0\n"
        "mov r0, #0\n"
        "msr basepri, r0\n"
        "isb\n"
        "bx lr\n"
        ".ltorg\n"
        :
        : "i"(PORT_VTOR));
}

__attribute__((naked)) void PendSV_Handler(void) {
    asm volatile(
        "mrs r0, psp\n"
        "isb\n"
        // FType clear: the hardware stacked s0-s15 (or reserved room for them
        // lazily); s16-s31 are ours to keep. Touching them here triggers the
        // pending lazy save first.
        "tst lr, #0x10\n"
        "it eq\n"
        "vstmdbeq r0!, {s16-s31}\n"
        "mrs r2, psplim\n"
        "stmdb r0!, {r2, r4-r11, lr}\n"
        "ldr r3, =rtos_current_task\n"
        "ldr r1, [r3]\n"
        "str r0, [r1]\n"
        "mov r0, %0\n"
        "msr basepri, r0\n"
        "dsb\n"
        "isb\n"
        "bl rtos_kernel_switch_context\n"
        "mov r0, #0\n"
        "msr basepri, r0\n"
        "ldr r3, =rtos_current_task\n"
        "ldr r1, [r3]\n"
        "ldr r0, [r1]\n"
        "ldmia r0!, {r2, r4-r11, lr}\n"
        "msr psplim, r2\n"
        "tst lr, #0x10\n"
        "it eq\n"
        "vldmiaeq r0!, {s16-s31}\n"
        "msr psp, r0\n"
        "isb\n"
        "bx lr\n"
        ".ltorg\n"
        :
        : "i"(configMAX_SYSCALL_INTERRUPT_PRIORITY));
}
}
