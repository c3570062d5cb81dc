// Stream buffers: a byte ring for one writer and one reader, either of which
// may be an interrupt.
//
// The ring keeps one byte free so that equal indices mean empty. A blocked
// reader is woken only once the trigger level is reached; a reader that
// finds bytes takes them at once, whatever their number.
#include <string.h>

#include "platform/rtos/kernel_internal.h"

namespace rtos_impl {
namespace {

constexpr uint32_t kStreamBufferMagic = 0x5B5B0FF5u;

struct StreamBuffer {
    uint8_t* storage;
    uint32_t length;  // storage bytes: capacity + 1
    uint32_t head;    // next byte written
    uint32_t tail;    // next byte read
    uint32_t trigger;
    uint32_t magic;
    List waiting_to_send;
    List waiting_to_receive;
};
static_assert(sizeof(StreamBuffer) <= sizeof(StaticStreamBuffer_t),
              "StaticStreamBuffer_t too small");
static_assert(alignof(StreamBuffer) <= alignof(StaticStreamBuffer_t),
              "StaticStreamBuffer_t under-aligned");

StreamBuffer* buffer_of(StreamBufferHandle_t handle) {
    StreamBuffer* sb = reinterpret_cast<StreamBuffer*>(handle);
    RTOS_ASSERT(sb != nullptr && sb->magic == kStreamBufferMagic);
    return sb;
}

uint32_t bytes_in(const StreamBuffer* sb) {
    uint32_t bytes = sb->head + sb->length - sb->tail;
    return bytes >= sb->length ? bytes - sb->length : bytes;
}

uint32_t space_in(const StreamBuffer* sb) {
    return sb->length - 1 - bytes_in(sb);
}

// A write fills from head, a read empties from tail; both copies run in at
// most two pieces around the end of the storage.
size_t copy_locked(StreamBuffer* sb, bool write, uint8_t* data, size_t length) {
    uint32_t& index = write ? sb->head : sb->tail;
    uint32_t count = write ? space_in(sb) : bytes_in(sb);
    if (length < count) {
        count = static_cast<uint32_t>(length);
    }
    if (count == 0) {
        return 0;  // the caller's pointer may be null then
    }
    uint32_t first = sb->length - index;
    if (first > count) {
        first = count;
    }
    if (write) {
        memcpy(sb->storage + index, data, first);
        memcpy(sb->storage, data + first, count - first);
    } else {
        memcpy(data, sb->storage + index, first);
        memcpy(data + first, sb->storage, count - first);
    }
    index += count;
    if (index >= sb->length) {
        index -= sb->length;
    }
    return count;
}

size_t write_locked(StreamBuffer* sb, const uint8_t* data, size_t length) {
    return copy_locked(sb, true, const_cast<uint8_t*>(data), length);
}

size_t read_locked(StreamBuffer* sb, uint8_t* data, size_t length) {
    return copy_locked(sb, false, data, length);
}

// After a write: wake the reader once a read would not block any more.
bool after_write(StreamBuffer* sb, size_t written) {
    if (written == 0 || bytes_in(sb) < sb->trigger || list_empty(&sb->waiting_to_receive)) {
        return false;
    }
    return wake_first(&sb->waiting_to_receive);
}

bool after_read(StreamBuffer* sb, size_t read) {
    if (read == 0 || list_empty(&sb->waiting_to_send)) {
        return false;
    }
    return wake_first(&sb->waiting_to_send);
}

}  // namespace
}  // namespace rtos_impl

using namespace rtos_impl;

extern "C" {

StreamBufferHandle_t xStreamBufferCreateStatic(size_t size, size_t trigger_level, uint8_t* storage,
                                               StaticStreamBuffer_t* buffer) {
    RTOS_ENTRY();
    RTOS_ASSERT(buffer != nullptr && storage != nullptr);
    RTOS_ASSERT(size != 0 && size < UINT32_MAX && trigger_level <= size);
    StreamBuffer* sb = reinterpret_cast<StreamBuffer*>(buffer);
    sb->storage = storage;
    sb->length = static_cast<uint32_t>(size) + 1;
    sb->head = 0;
    sb->tail = 0;
    sb->trigger = trigger_level == 0 ? 1 : static_cast<uint32_t>(trigger_level);
    list_init(&sb->waiting_to_send);
    list_init(&sb->waiting_to_receive);
    sb->magic = kStreamBufferMagic;
    return reinterpret_cast<StreamBufferHandle_t>(sb);
}

// Waits until all of `length` fits or the time runs out, then writes what
// fits: more than the capacity is written in part after the full wait.
size_t xStreamBufferSend(StreamBufferHandle_t handle, const void* data, size_t length,
                         TickType_t ticks) {
    RTOS_ENTRY();
    StreamBuffer* sb = buffer_of(handle);
    RTOS_ASSERT(data != nullptr || length == 0);
    RTOS_ASSERT(!in_isr());
    if (ticks != 0) {
        uint64_t deadline = deadline_after(ticks);
        for (;;) {
            Critical critical;
            if (space_in(sb) >= length) {
                break;
            }
            TickType_t left = remaining(deadline);
            if (left == 0) {
                break;
            }
            RTOS_ASSERT(scheduler_suspended == 0);
            block_current(&sb->waiting_to_send, left, RtosWaitStreamSend, sb);
        }
    }
    size_t written;
    bool switch_due;
    {
        Critical critical;
        written = write_locked(sb, static_cast<const uint8_t*>(data), length);
        switch_due = after_write(sb, written);
    }
    yield_if(switch_due);
    return written;
}

size_t xStreamBufferSendFromISR(StreamBufferHandle_t handle, const void* data, size_t length,
                                BaseType_t* higher_priority_task_woken) {
    RTOS_ENTRY();
    StreamBuffer* sb = buffer_of(handle);
    RTOS_ASSERT(data != nullptr || length == 0);
    Critical critical;
    size_t written = write_locked(sb, static_cast<const uint8_t*>(data), length);
    if (after_write(sb, written) && higher_priority_task_woken != nullptr) {
        *higher_priority_task_woken = pdTRUE;
    }
    return written;
}

// Waits (once, up to `ticks`) only when the buffer is empty; the wait ends
// at the trigger level or the time-out, and what is there then is taken.
size_t xStreamBufferReceive(StreamBufferHandle_t handle, void* data, size_t length,
                            TickType_t ticks) {
    RTOS_ENTRY();
    StreamBuffer* sb = buffer_of(handle);
    RTOS_ASSERT(data != nullptr || length == 0);
    RTOS_ASSERT(!in_isr());
    if (ticks != 0) {
        Critical critical;
        if (bytes_in(sb) == 0) {
            RTOS_ASSERT(scheduler_suspended == 0);
            block_current(&sb->waiting_to_receive, ticks, RtosWaitStreamReceive, sb);
        }
    }
    size_t read;
    bool switch_due;
    {
        Critical critical;
        read = read_locked(sb, static_cast<uint8_t*>(data), length);
        switch_due = after_read(sb, read);
    }
    yield_if(switch_due);
    return read;
}

size_t xStreamBufferReceiveFromISR(StreamBufferHandle_t handle, void* data, size_t length,
                                   BaseType_t* higher_priority_task_woken) {
    RTOS_ENTRY();
    StreamBuffer* sb = buffer_of(handle);
    RTOS_ASSERT(data != nullptr || length == 0);
    Critical critical;
    size_t read = read_locked(sb, static_cast<uint8_t*>(data), length);
    if (after_read(sb, read) && higher_priority_task_woken != nullptr) {
        *higher_priority_task_woken = pdTRUE;
    }
    return read;
}

size_t xStreamBufferBytesAvailable(StreamBufferHandle_t handle) {
    RTOS_ENTRY();
    StreamBuffer* sb = buffer_of(handle);
    Critical critical;
    return bytes_in(sb);
}

size_t xStreamBufferSpacesAvailable(StreamBufferHandle_t handle) {
    RTOS_ENTRY();
    StreamBuffer* sb = buffer_of(handle);
    Critical critical;
    return space_in(sb);
}

BaseType_t xStreamBufferIsEmpty(StreamBufferHandle_t handle) {
    return xStreamBufferBytesAvailable(handle) == 0 ? pdTRUE : pdFALSE;
}

BaseType_t xStreamBufferIsFull(StreamBufferHandle_t handle) {
    return xStreamBufferSpacesAvailable(handle) == 0 ? pdTRUE : pdFALSE;
}

// Refused while a task waits on either side: it would wake to a buffer that
// changed under it.
BaseType_t xStreamBufferReset(StreamBufferHandle_t handle) {
    RTOS_ENTRY();
    StreamBuffer* sb = buffer_of(handle);
    Critical critical;
    if (!list_empty(&sb->waiting_to_send) || !list_empty(&sb->waiting_to_receive)) {
        return pdFAIL;
    }
    sb->head = 0;
    sb->tail = 0;
    return pdPASS;
}

BaseType_t xStreamBufferSetTriggerLevel(StreamBufferHandle_t handle, size_t trigger_level) {
    RTOS_ENTRY();
    StreamBuffer* sb = buffer_of(handle);
    Critical critical;
    if (trigger_level > sb->length - 1) {
        return pdFAIL;
    }
    sb->trigger = trigger_level == 0 ? 1 : static_cast<uint32_t>(trigger_level);
    return pdPASS;
}

void vStreamBufferDelete(StreamBufferHandle_t handle) {
    RTOS_ENTRY();
    StreamBuffer* sb = buffer_of(handle);
    Critical critical;
    RTOS_ASSERT(list_empty(&sb->waiting_to_send) && list_empty(&sb->waiting_to_receive));
    sb->magic = 0;
}

}  // extern "C"
