#include "core/stream_buffer.h"

#include <stdlib.h>

#include "core/check.h"
#include "core/event_loop.h"
#include "core/kernel.h"
#include "platform/rtos/rtos.h"

struct QuorStreamBuffer {
    StaticStreamBuffer_t container;  // first: the kernel handle is the object's address
    QuorEventLoopLink event_loop_link;
    size_t trigger_level;  // the kernel treats 0 as 1
    uint8_t data[];        // size + 1 bytes: the kernel keeps one byte free
};

static StreamBufferHandle_t stream_buffer_handle(QuorStreamBuffer* instance) {
    return (StreamBufferHandle_t)instance;
}

QuorStreamBuffer* quor_stream_buffer_alloc(size_t size, size_t trigger_level) {
    quor_check(size > 0);

    QuorStreamBuffer* instance = (QuorStreamBuffer*)calloc(1, sizeof(QuorStreamBuffer) + size + 1);
    StreamBufferHandle_t handle =
        xStreamBufferCreateStatic(size, trigger_level, instance->data, &instance->container);
    quor_check(handle == stream_buffer_handle(instance));
    instance->trigger_level = trigger_level ? trigger_level : 1;
    return instance;
}

void quor_stream_buffer_free(QuorStreamBuffer* stream_buffer) {
    quor_check(stream_buffer);
    quor_check(stream_buffer->event_loop_link.item_in == NULL);
    quor_check(stream_buffer->event_loop_link.item_out == NULL);

    vStreamBufferDelete(stream_buffer_handle(stream_buffer));
    free(stream_buffer);
}

size_t quor_stream_buffer_send(QuorStreamBuffer* stream_buffer, const void* data, size_t length,
                               uint32_t timeout) {
    quor_check(stream_buffer);
    StreamBufferHandle_t handle = stream_buffer_handle(stream_buffer);

    size_t sent;
    if (quor_kernel_is_irq_or_masked()) {
        BaseType_t yield = pdFALSE;
        sent = xStreamBufferSendFromISR(handle, data, length, &yield);
        portYIELD_FROM_ISR(yield);
    } else {
        sent = xStreamBufferSend(handle, data, length, timeout);
    }

    // Wake a subscriber only when a receive would not block.
    if (sent > 0 && xStreamBufferBytesAvailable(handle) >= stream_buffer->trigger_level) {
        quor_event_loop_link_notify(&stream_buffer->event_loop_link, QuorEventLoopEventIn);
    }
    return sent;
}

size_t quor_stream_buffer_receive(QuorStreamBuffer* stream_buffer, void* data, size_t length,
                                  uint32_t timeout) {
    quor_check(stream_buffer);
    StreamBufferHandle_t handle = stream_buffer_handle(stream_buffer);

    size_t received;
    if (quor_kernel_is_irq_or_masked()) {
        BaseType_t yield = pdFALSE;
        received = xStreamBufferReceiveFromISR(handle, data, length, &yield);
        portYIELD_FROM_ISR(yield);
    } else {
        received = xStreamBufferReceive(handle, data, length, timeout);
    }

    if (received > 0) {
        quor_event_loop_link_notify(&stream_buffer->event_loop_link, QuorEventLoopEventOut);
    }
    return received;
}

size_t quor_stream_buffer_bytes_available(QuorStreamBuffer* stream_buffer) {
    quor_check(stream_buffer);
    return xStreamBufferBytesAvailable(stream_buffer_handle(stream_buffer));
}

static QuorEventLoopLink* quor_stream_buffer_event_loop_get_link(QuorEventLoopObject* object) {
    QuorStreamBuffer* instance = (QuorStreamBuffer*)object;
    quor_assert(instance);
    return &instance->event_loop_link;
}

static bool quor_stream_buffer_event_loop_get_level(QuorEventLoopObject* object,
                                                    QuorEventLoopEvent event) {
    QuorStreamBuffer* instance = (QuorStreamBuffer*)object;
    quor_assert(instance);
    if (event == QuorEventLoopEventIn) {
        return xStreamBufferBytesAvailable(stream_buffer_handle(instance)) > 0;
    } else if (event == QuorEventLoopEventOut) {
        return xStreamBufferSpacesAvailable(stream_buffer_handle(instance)) > 0;
    }
    quor_crash();
}

const QuorEventLoopContract quor_stream_buffer_event_loop_contract = {
    .get_link = quor_stream_buffer_event_loop_get_link,
    .get_level = quor_stream_buffer_event_loop_get_level,
};
