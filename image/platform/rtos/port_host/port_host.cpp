// The kernel's port to the simulated core: masks and critical sections map
// onto the core's PRIMASK and BASEPRI, a switch is the core's PendSV, the
// tick is its SysTick, and idle is its wait-for-interrupt, where virtual
// time jumps to the next event.
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "platform/rtos/kernel_info.h"
#include "platform/rtos/port.h"
#include "platform/rtos/port_host/run_host.h"

namespace rtos_host::detail {
namespace {

namespace processor = mcu::processor;

constexpr int kPendSvIrq = -2;
constexpr int kPendSvException = 14;

constexpr uint32_t kSystCsr = 0xE000E010u;
constexpr uint32_t kSystRvr = 0xE000E014u;
constexpr uint32_t kSystCvr = 0xE000E018u;
constexpr uint32_t kShpr3 = 0xE000ED20u;
// SysTick at the least urgent level, so the kernel's mask holds it off.
constexpr uint32_t kShpr3SysTickLowest = 0xF0000000u;

// Nesting of vPortEnterCritical; no switch can happen while it is non-zero,
// so one counter serves every task, as on the chip.
uint32_t critical_nesting = 0;

}  // namespace

void port_reset() {
    critical_nesting = 0;
}

void pendsv() {
    if (run_over()) {
        leave_run();
    }
    if (rtos_kernel_scheduler_running() == pdFALSE) {
        return;
    }
    uint32_t saved = processor::basepri();
    processor::set_basepri(configMAX_SYSCALL_INTERRUPT_PRIORITY);
    rtos_kernel_switch_context();
    processor::set_basepri(saved);
    Context* next = context_of(rtos_current_task);
    if (next == self()) {
        return;
    }
    processor::note_progress();
    processor::exception_return(kPendSvException);
    hand_to(next);
    // Whatever pended a switch while we were away must still be taken.
    bool again = mcu::irq_is_pending(kPendSvIrq);
    processor::exception_enter(kPendSvException);
    if (again) {
        mcu::irq_raise(kPendSvIrq);
    }
}

void systick() {
    if (rtos_kernel_scheduler_running() != pdFALSE) {
        rtos_port_tick_from_isr();
    }
}

}  // namespace rtos_host::detail

using namespace rtos_host::detail;
namespace processor = mcu::processor;

extern "C" {

void* rtos_port_init_task(TaskHandle_t task, StackType_t* stack_bottom, uint32_t stack_words,
                          TaskFunction_t entry, void* parameter) {
    // The fiber runs on a host stack; the task's own buffer keeps its size
    // (and its fill pattern) only.
    (void)stack_bottom;
    (void)stack_words;
    return add_context(task, entry, parameter);
}

void rtos_port_task_deleted(TaskHandle_t task) {
    retire(context_of(task));
}

BaseType_t rtos_port_start_scheduler(void) {
    mcu::bus_write(kShpr3, mcu::bus_read(kShpr3, 4) | kShpr3SysTickLowest, 4);
    mcu::bus_write(kSystCsr, 0, 4);
    mcu::bus_write(kSystRvr, mcu::core_clock_hz() / configTICK_RATE_HZ - 1u, 4);
    mcu::bus_write(kSystCvr, 0, 4);
    mcu::bus_write(kSystCsr, 7u, 4);  // core clock, interrupt, on
    critical_nesting = 0;
    processor::set_basepri(configMAX_SYSCALL_INTERRUPT_PRIORITY);
    processor::set_primask(0);
    // The first task takes its pending interrupts when it starts.
    processor::set_basepri(0);
    // The boot code's fiber stays here for the rest of the run.
    hand_to(context_of(rtos_current_task));
    stop(rtos_host::Stop::Error, "the boot code got the core back after the scheduler started");
}

void rtos_port_kernel_entry(void) {
    if (!processor::running()) {
        return;
    }
    check_caller("kernel call");
    processor::take_interrupts();
}

void rtos_port_idle(void) {
    check_caller("idle");
    if (rtos_kernel_has_timed_waiters() == pdFALSE && !processor::interrupt_ready()) {
        uint64_t at = 0;
        bool background_only = false;
        if (!processor::next_event(&at, &background_only) || background_only) {
            stop(rtos_host::Stop::Deadlock, deadlock_report());
        }
    }
    // Ticks that would only count go by in one step; the one that wakes
    // something is taken as usual.
    uint64_t quiet = rtos_kernel_quiet_ticks();
    if (quiet != 0) {
        uint64_t skipped = processor::skip_quiet_ticks(quiet);
        if (skipped != 0) {
            rtos_kernel_skip_ticks(skipped);
        }
    }
    processor::wfi();
}

void vPortEnterCritical(void) {
    check_caller("critical section");
    processor::set_basepri(configMAX_SYSCALL_INTERRUPT_PRIORITY);
    critical_nesting++;
}

void vPortExitCritical(void) {
    check_caller("critical section");
    configASSERT(critical_nesting != 0);
    if (--critical_nesting == 0) {
        processor::set_basepri(0);
    }
}

UBaseType_t ulPortSetInterruptMaskFromISR(void) {
    check_caller("interrupt mask");
    uint32_t previous = processor::basepri();
    if (previous == 0 || previous > configMAX_SYSCALL_INTERRUPT_PRIORITY) {
        processor::set_basepri(configMAX_SYSCALL_INTERRUPT_PRIORITY);
    }
    return previous;
}

void vPortClearInterruptMaskFromISR(UBaseType_t previous_mask) {
    check_caller("interrupt mask");
    processor::set_basepri(previous_mask);
}

void vPortDisableInterrupts(void) {
    check_caller("interrupt mask");
    processor::set_primask(1);
}

void vPortEnableInterrupts(void) {
    check_caller("interrupt mask");
    processor::set_primask(0);
}

BaseType_t xPortIsInsideInterrupt(void) {
    return processor::ipsr() != 0 ? pdTRUE : pdFALSE;
}

BaseType_t xPortInterruptsMasked(void) {
    return processor::primask() != 0 ? pdTRUE : pdFALSE;
}

void vPortYield(void) {
    check_caller("yield");
    mcu::irq_raise(kPendSvIrq);
    processor::take_interrupts();
}

void vPortYieldFromISR(BaseType_t woken) {
    if (woken != pdFALSE) {
        mcu::irq_raise(kPendSvIrq);
    }
}

}  // extern "C"
