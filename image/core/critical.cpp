/*
 * Enters a critical section by one of three routes and records the choice, so that the exit undoes
 * the same route without asking about the context again.
 */
#include "core/critical.h"

#include "core/kernel.h"
#include "platform/rtos/rtos.h"

__QuorCriticalInfo __quor_critical_enter(void) {
    __QuorCriticalInfo info;
    info.isrm = 0;
    info.from_isr = quor_kernel_is_irq_or_masked();
    info.kernel_running = quor_kernel_is_running();

    if (info.from_isr) {
        // The previous mask is kept because the caller may already have been masked.
        info.isrm = taskENTER_CRITICAL_FROM_ISR();
    } else if (info.kernel_running) {
        taskENTER_CRITICAL();
    } else {
        taskDISABLE_INTERRUPTS();
    }
    return info;
}

void __quor_critical_exit(__QuorCriticalInfo info) {
    if (info.from_isr) {
        taskEXIT_CRITICAL_FROM_ISR(info.isrm);
    } else if (info.kernel_running) {
        taskEXIT_CRITICAL();
    } else {
        taskENABLE_INTERRUPTS();
    }
}
