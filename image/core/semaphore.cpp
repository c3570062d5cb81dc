#include "core/semaphore.h"

#include <stdlib.h>

#include "core/check.h"
#include "core/event_loop.h"
#include "core/kernel.h"
#include "platform/rtos/rtos.h"

struct QuorSemaphore {
    StaticSemaphore_t container;  // first: the kernel handle is the object's address
    QuorEventLoopLink event_loop_link;
};

static SemaphoreHandle_t semaphore_handle(QuorSemaphore* instance) {
    return (SemaphoreHandle_t)instance;
}

QuorSemaphore* quor_semaphore_alloc(uint32_t max_count, uint32_t initial_count) {
    quor_check(!quor_kernel_is_irq_or_masked());
    quor_check(max_count > 0);
    quor_check(initial_count <= max_count);

    QuorSemaphore* instance = (QuorSemaphore*)calloc(1, sizeof(QuorSemaphore));
    SemaphoreHandle_t handle;
    if (max_count == 1) {
        handle = xSemaphoreCreateBinaryStatic(&instance->container);
        if (handle && initial_count == 1) {
            quor_check(xSemaphoreGive(handle) == pdPASS);
        }
    } else {
        handle = xSemaphoreCreateCountingStatic(max_count, initial_count, &instance->container);
    }
    quor_check(handle == semaphore_handle(instance));
    return instance;
}

void quor_semaphore_free(QuorSemaphore* instance) {
    quor_check(!quor_kernel_is_irq_or_masked());
    quor_check(instance);
    quor_check(instance->event_loop_link.item_in == NULL);
    quor_check(instance->event_loop_link.item_out == NULL);

    vSemaphoreDelete(semaphore_handle(instance));
    free(instance);
}

QuorStatus quor_semaphore_acquire(QuorSemaphore* instance, uint32_t timeout) {
    quor_check(instance);

    if (quor_kernel_is_irq_or_masked()) {
        if (timeout != 0) {
            return QuorStatusErrorParameter;
        }
        BaseType_t yield = pdFALSE;
        if (xSemaphoreTakeFromISR(semaphore_handle(instance), &yield) != pdPASS) {
            return QuorStatusErrorResource;
        }
        portYIELD_FROM_ISR(yield);
    } else if (xSemaphoreTake(semaphore_handle(instance), timeout) != pdPASS) {
        return timeout ? QuorStatusErrorTimeout : QuorStatusErrorResource;
    }

    quor_event_loop_link_notify(&instance->event_loop_link, QuorEventLoopEventOut);
    return QuorStatusOk;
}

QuorStatus quor_semaphore_release(QuorSemaphore* instance) {
    quor_check(instance);

    if (quor_kernel_is_irq_or_masked()) {
        BaseType_t yield = pdFALSE;
        if (xSemaphoreGiveFromISR(semaphore_handle(instance), &yield) != pdPASS) {
            return QuorStatusErrorResource;
        }
        portYIELD_FROM_ISR(yield);
    } else if (xSemaphoreGive(semaphore_handle(instance)) != pdPASS) {
        return QuorStatusErrorResource;
    }

    quor_event_loop_link_notify(&instance->event_loop_link, QuorEventLoopEventIn);
    return QuorStatusOk;
}

uint32_t quor_semaphore_get_count(QuorSemaphore* instance) {
    quor_check(instance);
    if (quor_kernel_is_irq_or_masked()) {
        return uxSemaphoreGetCountFromISR(semaphore_handle(instance));
    }
    return uxSemaphoreGetCount(semaphore_handle(instance));
}

uint32_t quor_semaphore_get_space(QuorSemaphore* instance) {
    quor_check(instance);
    SemaphoreHandle_t handle = semaphore_handle(instance);
    if (quor_kernel_is_irq_or_masked()) {
        const UBaseType_t mask = taskENTER_CRITICAL_FROM_ISR();
        const uint32_t space = uxQueueGetQueueLength(handle) - uxSemaphoreGetCountFromISR(handle);
        taskEXIT_CRITICAL_FROM_ISR(mask);
        return space;
    }
    return uxQueueSpacesAvailable(handle);
}

static QuorEventLoopLink* quor_semaphore_event_loop_get_link(QuorEventLoopObject* object) {
    QuorSemaphore* instance = (QuorSemaphore*)object;
    quor_assert(instance);
    return &instance->event_loop_link;
}

static bool quor_semaphore_event_loop_get_level(QuorEventLoopObject* object,
                                                QuorEventLoopEvent event) {
    QuorSemaphore* instance = (QuorSemaphore*)object;
    quor_assert(instance);
    if (event == QuorEventLoopEventIn) {
        return quor_semaphore_get_count(instance) > 0;
    } else if (event == QuorEventLoopEventOut) {
        return quor_semaphore_get_space(instance) > 0;
    }
    quor_crash();
}

const QuorEventLoopContract quor_semaphore_event_loop_contract = {
    .get_link = quor_semaphore_event_loop_get_link,
    .get_level = quor_semaphore_event_loop_get_level,
};
