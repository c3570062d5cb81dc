#include "core/kernel.h"

#include "core/check.h"
#include "platform/rtos/rtos.h"
#include "targets/hal/quor_hal_cortex.h"

bool quor_kernel_is_irq_or_masked(void) {
    if (xPortIsInsideInterrupt()) {
        return true;
    }
    // Before the scheduler starts interrupts are masked on purpose.
    return xTaskGetSchedulerState() != taskSCHEDULER_NOT_STARTED && xPortInterruptsMasked();
}

bool quor_kernel_is_running(void) {
    return xTaskGetSchedulerState() == taskSCHEDULER_RUNNING;
}

uint32_t quor_get_tick(void) {
    if (quor_kernel_is_irq_or_masked()) {
        return xTaskGetTickCountFromISR();
    }
    return xTaskGetTickCount();
}

uint32_t quor_ms_to_ticks(uint32_t milliseconds) {
    return milliseconds;
}

void quor_delay_tick(uint32_t ticks) {
    quor_check(!quor_kernel_is_irq_or_masked());
    quor_check(xTaskGetCurrentTaskHandle() != xTaskGetIdleTaskHandle());
    if (ticks == 0) {
        taskYIELD();
    } else {
        vTaskDelay(ticks);
    }
}

void quor_delay_ms(uint32_t milliseconds) {
    if (!quor_kernel_is_irq_or_masked() && quor_kernel_is_running()) {
        // The current tick is already partly gone: one more guarantees the full time.
        if (milliseconds > 0 && milliseconds < 0xFFFFFFFEu) {
            milliseconds += 1;
        }
        quor_delay_tick(milliseconds);
    } else if (milliseconds > 0) {
        quor_check(milliseconds <= 0xFFFFFFFFu / 1000u);
        quor_delay_us(milliseconds * 1000u);
    }
}

void quor_delay_us(uint32_t microseconds) {
    const uint32_t cycles_per_us = quor_hal_cpu_get_cycles_per_us();
    quor_check(microseconds < 0xFFFFFFFFu / cycles_per_us);
    const uint32_t wait = microseconds * cycles_per_us;
    const uint32_t start = quor_hal_cpu_get_cycle_count();
    // Unsigned subtraction copes with the counter wrapping.
    while (quor_hal_cpu_get_cycle_count() - start < wait) {
    }
}
