// The kernel's port contract: what a port (host or Cortex-M33) supplies to
// the portable kernel, and what the kernel offers the port in return.
//
// The portable kernel uses no host facility and no instruction of its own; it
// reaches the core only through this header and the vPort* / xPort* functions
// declared in rtos.h (critical sections, interrupt masks, yield, "inside an
// interrupt"), which the port implements as well.
//
// Contexts: "task" = thread mode on the core; "ISR" = handler mode. Every
// kernel function below that the port calls runs with kernel interrupts
// masked (BASEPRI at configMAX_SYSCALL_INTERRUPT_PRIORITY or PRIMASK set).
#pragma once

#include "platform/rtos/rtos.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Supplied by the port -------------------------------------------------------

// Prepares a new task so that its first switch-in calls entry(parameter).
// stack_bottom is the lowest word of the task's stack, stack_words its depth.
// The result is stored as the first word of the task's control block
// (rtos_port_context_of) and is the port's own: the saved stack pointer on
// the chip, the task's fiber on the host. If entry ever returns the
// port calls rtos_kernel_task_returned().
void* rtos_port_init_task(TaskHandle_t task, StackType_t* stack_bottom, uint32_t stack_words,
                          TaskFunction_t entry, void* parameter);

// The kernel has removed the task for good (vTaskDelete). For the calling
// task this is followed by a switch away that never comes back; the port
// releases what it holds for the task, but must not touch its stack or
// control block afterwards (the owner may free them as soon as vTaskDelete
// returns).
void rtos_port_task_deleted(TaskHandle_t task);

// Starts the tick source (1 kHz from the core clock) and switches to
// rtos_current_task. Returns only if the scheduler cannot start (pdFAIL);
// on the host the boot code's fiber is left there for the rest of the run.
BaseType_t rtos_port_start_scheduler(void);

// Called at the start of every kernel entry point. The host port checks the
// caller (a task or a simulated interrupt on the core; anything else is a
// loud error) and delivers pending interrupts there. The chip port has
// nothing to do.
void rtos_port_kernel_entry(void);

// The idle task's body, called repeatedly while nothing else is ready: wait
// for an interrupt. On the host this is where virtual time jumps ahead.
void rtos_port_idle(void);

// A context switch request from task level (vPortYield) and from an
// interrupt (vPortYieldFromISR) are declared in rtos.h. A request made with
// kernel interrupts masked takes effect when they are unmasked.

// ---- Supplied by the kernel -------------------------------------------------------

// The task that runs (or is about to run after a switch). Its control block
// starts with the port's context word.
extern TaskHandle_t volatile rtos_current_task;

static inline void** rtos_port_context_of(TaskHandle_t task) {
    return (void**)task;
}

// Chooses the next task to run and makes it rtos_current_task; calls
// vApplicationTaskSwitchedIn when it changes. The port calls it from its
// switch handler (PendSV on the chip) with kernel interrupts masked.
void rtos_kernel_switch_context(void);

// The system-tick handler: counts one tick, wakes what is due, and requests
// a switch when a higher-priority task became ready. Call from the tick ISR
// once the scheduler has started.
void rtos_port_tick_from_isr(void);

// A task function returned (a programming error): fails a kernel assertion.
void rtos_kernel_task_returned(void);

// pdTRUE once the scheduler has started. Callable from anywhere on the core,
// without the checks of a kernel entry.
BaseType_t rtos_kernel_scheduler_running(void);

// The task's name, for the port's reports; no kernel entry checks.
const char* rtos_kernel_task_name(TaskHandle_t task);

// Tickless idle. How many of the coming ticks would do nothing but count:
// the idle task runs alone, the scheduler is not suspended, and no timed
// wait ends before the tick after them. 0 when that does not hold now;
// UINT64_MAX when no timed wait is left.
uint64_t rtos_kernel_quiet_ticks(void);
// Counts `ticks` such ticks at once (at most rtos_kernel_quiet_ticks()), as
// that many calls of rtos_port_tick_from_isr would.
void rtos_kernel_skip_ticks(uint64_t ticks);

#ifdef __cplusplus
}
#endif
