#include "core/mutex.h"

#include <stdlib.h>

#include "core/check.h"
#include "core/event_loop.h"
#include "core/kernel.h"
#include "platform/rtos/rtos.h"

struct QuorMutex {
    StaticSemaphore_t container;  // first: the kernel handle is the object's address
    QuorEventLoopLink event_loop_link;
    QuorMutexType type;
};

static SemaphoreHandle_t mutex_handle(QuorMutex* instance) {
    return (SemaphoreHandle_t)instance;
}

QuorMutex* quor_mutex_alloc(QuorMutexType type) {
    quor_check(!quor_kernel_is_irq_or_masked());

    QuorMutex* instance = (QuorMutex*)calloc(1, sizeof(QuorMutex));
    SemaphoreHandle_t handle = NULL;
    if (type == QuorMutexTypeNormal) {
        handle = xSemaphoreCreateMutexStatic(&instance->container);
    } else if (type == QuorMutexTypeRecursive) {
        handle = xSemaphoreCreateRecursiveMutexStatic(&instance->container);
    } else {
        quor_crash();
    }
    quor_check(handle == mutex_handle(instance));
    instance->type = type;
    return instance;
}

void quor_mutex_free(QuorMutex* instance) {
    quor_check(!quor_kernel_is_irq_or_masked());
    quor_check(instance);
    quor_check(instance->event_loop_link.item_in == NULL);
    quor_check(instance->event_loop_link.item_out == NULL);

    vSemaphoreDelete(mutex_handle(instance));
    free(instance);
}

QuorStatus quor_mutex_acquire(QuorMutex* instance, uint32_t timeout) {
    quor_check(instance);
    if (quor_kernel_is_irq_or_masked()) {
        return QuorStatusErrorISR;
    }

    BaseType_t taken;
    if (instance->type == QuorMutexTypeRecursive) {
        taken = xSemaphoreTakeRecursive(mutex_handle(instance), timeout);
    } else {
        taken = xSemaphoreTake(mutex_handle(instance), timeout);
    }
    if (taken != pdPASS) {
        return timeout ? QuorStatusErrorTimeout : QuorStatusErrorResource;
    }

    quor_event_loop_link_notify(&instance->event_loop_link, QuorEventLoopEventOut);
    return QuorStatusOk;
}

QuorStatus quor_mutex_release(QuorMutex* instance) {
    quor_check(instance);
    if (quor_kernel_is_irq_or_masked()) {
        return QuorStatusErrorISR;
    }

    BaseType_t given;
    if (instance->type == QuorMutexTypeRecursive) {
        given = xSemaphoreGiveRecursive(mutex_handle(instance));
    } else {
        given = xSemaphoreGive(mutex_handle(instance));
    }
    if (given != pdPASS) {
        return QuorStatusErrorResource;
    }

    quor_event_loop_link_notify(&instance->event_loop_link, QuorEventLoopEventIn);
    return QuorStatusOk;
}

QuorThreadId quor_mutex_get_owner(QuorMutex* instance) {
    quor_check(instance);
    if (quor_kernel_is_irq_or_masked()) {
        return (QuorThreadId)xSemaphoreGetMutexHolderFromISR(mutex_handle(instance));
    }
    return (QuorThreadId)xSemaphoreGetMutexHolder(mutex_handle(instance));
}
