#include "core/timer.h"

#include <stdlib.h>

#include "core/check.h"
#include "core/kernel.h"
#include "platform/rtos/rtos.h"

struct QuorTimer {
    StaticTimer_t container;
    QuorTimerCallback cb_func;
    void* cb_context;
    TimerHandle_t handle;  // the kernel does not promise it is the container's address
};

// Runs in the timer service task for every QuorTimer.
static void quor_timer_callback(TimerHandle_t handle) {
    QuorTimer* instance = (QuorTimer*)pvTimerGetTimerID(handle);
    quor_check(instance);
    instance->cb_func(instance->cb_context);
}

QuorTimer* quor_timer_alloc(QuorTimerCallback func, QuorTimerType type, void* context) {
    quor_check(!quor_kernel_is_irq_or_masked());
    quor_check(func);

    QuorTimer* instance = (QuorTimer*)calloc(1, sizeof(QuorTimer));
    instance->cb_func = func;
    instance->cb_context = context;
    const UBaseType_t auto_reload = type == QuorTimerTypeOnce ? pdFALSE : pdTRUE;
    instance->handle = xTimerCreateStatic(NULL, portMAX_DELAY, auto_reload, instance,
                                          quor_timer_callback, &instance->container);
    quor_check(instance->handle);
    return instance;
}

QuorStatus quor_timer_start(QuorTimer* instance, uint32_t ticks) {
    quor_check(!quor_kernel_is_irq_or_masked());
    quor_check(instance);
    quor_check(ticks != QuorWaitForever);

    // Changing the period also (re)starts the timer from now.
    if (xTimerChangePeriod(instance->handle, ticks, portMAX_DELAY) != pdPASS) {
        return QuorStatusErrorResource;
    }
    return QuorStatusOk;
}

QuorStatus quor_timer_stop(QuorTimer* instance) {
    quor_check(!quor_kernel_is_irq_or_masked());
    quor_check(instance);

    const BaseType_t result = xTimerStop(instance->handle, portMAX_DELAY);
    quor_check(result == pdPASS);
    return QuorStatusOk;
}
