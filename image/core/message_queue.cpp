#include "core/message_queue.h"

#include <stdlib.h>

#include "core/check.h"
#include "core/event_loop.h"
#include "core/kernel.h"
#include "platform/rtos/rtos.h"

struct QuorMessageQueue {
    StaticQueue_t container;  // first: the kernel handle is the object's address
    QuorEventLoopLink event_loop_link;
    uint8_t storage[];  // msg_count * msg_size bytes
};

static QueueHandle_t message_queue_handle(QuorMessageQueue* instance) {
    return (QueueHandle_t)instance;
}

QuorMessageQueue* quor_message_queue_alloc(uint32_t msg_count, uint32_t msg_size) {
    quor_check(!quor_kernel_is_irq_or_masked());
    quor_check(msg_count > 0);
    quor_check(msg_size > 0);

    QuorMessageQueue* instance =
        (QuorMessageQueue*)calloc(1, sizeof(QuorMessageQueue) + (size_t)msg_count * msg_size);
    QueueHandle_t handle =
        xQueueCreateStatic(msg_count, msg_size, instance->storage, &instance->container);
    quor_check(handle == message_queue_handle(instance));
    return instance;
}

void quor_message_queue_free(QuorMessageQueue* instance) {
    quor_check(!quor_kernel_is_irq_or_masked());
    quor_check(instance);
    quor_check(instance->event_loop_link.item_in == NULL);
    quor_check(instance->event_loop_link.item_out == NULL);

    vQueueDelete(message_queue_handle(instance));
    free(instance);
}

QuorStatus quor_message_queue_put(QuorMessageQueue* instance, const void* msg_ptr,
                                  uint32_t timeout) {
    quor_check(instance);
    QueueHandle_t handle = message_queue_handle(instance);

    if (quor_kernel_is_irq_or_masked()) {
        if (msg_ptr == NULL || timeout != 0) {
            return QuorStatusErrorParameter;
        }
        BaseType_t yield = pdFALSE;
        if (xQueueSendToBackFromISR(handle, msg_ptr, &yield) != pdTRUE) {
            return QuorStatusErrorResource;
        }
        portYIELD_FROM_ISR(yield);
    } else {
        if (msg_ptr == NULL) {
            return QuorStatusErrorParameter;
        }
        if (xQueueSendToBack(handle, msg_ptr, timeout) != pdPASS) {
            return timeout ? QuorStatusErrorTimeout : QuorStatusErrorResource;
        }
    }

    quor_event_loop_link_notify(&instance->event_loop_link, QuorEventLoopEventIn);
    return QuorStatusOk;
}

QuorStatus quor_message_queue_get(QuorMessageQueue* instance, void* msg_ptr, uint32_t timeout) {
    quor_check(instance);
    QueueHandle_t handle = message_queue_handle(instance);

    if (quor_kernel_is_irq_or_masked()) {
        if (msg_ptr == NULL || timeout != 0) {
            return QuorStatusErrorParameter;
        }
        BaseType_t yield = pdFALSE;
        if (xQueueReceiveFromISR(handle, msg_ptr, &yield) != pdPASS) {
            return QuorStatusErrorResource;
        }
        portYIELD_FROM_ISR(yield);
    } else {
        if (msg_ptr == NULL) {
            return QuorStatusErrorParameter;
        }
        if (xQueueReceive(handle, msg_ptr, timeout) != pdPASS) {
            return timeout ? QuorStatusErrorTimeout : QuorStatusErrorResource;
        }
    }

    quor_event_loop_link_notify(&instance->event_loop_link, QuorEventLoopEventOut);
    return QuorStatusOk;
}

uint32_t quor_message_queue_get_count(QuorMessageQueue* instance) {
    quor_check(instance);
    if (quor_kernel_is_irq_or_masked()) {
        return uxQueueMessagesWaitingFromISR(message_queue_handle(instance));
    }
    return uxQueueMessagesWaiting(message_queue_handle(instance));
}

uint32_t quor_message_queue_get_space(QuorMessageQueue* instance) {
    quor_check(instance);
    QueueHandle_t handle = message_queue_handle(instance);
    if (quor_kernel_is_irq_or_masked()) {
        const UBaseType_t mask = taskENTER_CRITICAL_FROM_ISR();
        const uint32_t space =
            uxQueueGetQueueLength(handle) - uxQueueMessagesWaitingFromISR(handle);
        taskEXIT_CRITICAL_FROM_ISR(mask);
        return space;
    }
    return uxQueueSpacesAvailable(handle);
}

static QuorEventLoopLink* quor_message_queue_event_loop_get_link(QuorEventLoopObject* object) {
    QuorMessageQueue* instance = (QuorMessageQueue*)object;
    quor_assert(instance);
    return &instance->event_loop_link;
}

static bool quor_message_queue_event_loop_get_level(QuorEventLoopObject* object,
                                                    QuorEventLoopEvent event) {
    QuorMessageQueue* instance = (QuorMessageQueue*)object;
    quor_assert(instance);
    if (event == QuorEventLoopEventIn) {
        return quor_message_queue_get_count(instance) > 0;
    } else if (event == QuorEventLoopEventOut) {
        return quor_message_queue_get_space(instance) > 0;
    }
    quor_crash();
}

const QuorEventLoopContract quor_message_queue_event_loop_contract = {
    .get_link = quor_message_queue_event_loop_get_link,
    .get_level = quor_message_queue_event_loop_get_level,
};
