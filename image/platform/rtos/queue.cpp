// Queues and what is built on them: binary and counting semaphores (queues
// of empty items) and mutexes (a one-item queue with an owner, priority
// inheritance and, for the recursive kind, a hold count).
#include <string.h>

#include "platform/rtos/kernel_internal.h"

namespace rtos_impl {
namespace {

enum Position { ToBack, ToFront, Overwrite };

// Turns a handle back into its Queue. init() sets the magic and vQueueDelete() clears it, so a
// null, never initialised or deleted handle fails the assertion here. Nearly every public call
// goes through this before touching a field.
Queue* checked(QueueHandle_t handle) {
    Queue* q = reinterpret_cast<Queue*>(handle);
    RTOS_ASSERT(q != nullptr && q->magic == kQueueMagic);
    return q;
}

bool is_mutex(const Queue* q) {
    return q->type == QueueTypeMutex || q->type == QueueTypeRecursiveMutex;
}

// Names what a blocked task is waiting for, for block_current(). Binary and counting semaphores
// share the default case.
RtosWaitKind receive_kind(const Queue* q) {
    switch (q->type) {
        case QueueTypeQueue:
            return RtosWaitQueueReceive;
        case QueueTypeMutex:
        case QueueTypeRecursiveMutex:
            return RtosWaitMutex;
        default:
            return RtosWaitSemaphore;
    }
}

// Builds a queue, semaphore or mutex in the caller's buffer, which must live as long as the handle
// is used. Storage may be null only for empty items. count is what can be received at once: 0 for
// a new queue or binary semaphore, 1 for a mutex, which means it is free.
QueueHandle_t init(StaticQueue_t* buffer, uint8_t* storage, UBaseType_t length,
                   UBaseType_t item_size, QueueType type, UBaseType_t count) {
    static_assert(sizeof(Queue) <= sizeof(StaticQueue_t), "StaticQueue_t too small");
    RTOS_ENTRY();
    RTOS_ASSERT(buffer != nullptr && length > 0);
    RTOS_ASSERT(item_size == 0 || storage != nullptr);
    Queue* q = reinterpret_cast<Queue*>(buffer);
    // Also puts read_index, holder, recursion and name at their starting values, since none of
    // them is set below.
    memset(q, 0, sizeof(Queue));
    q->storage = storage;
    q->length = length;
    q->item_size = item_size;
    q->count = count;
    list_init(&q->waiting_to_send);
    list_init(&q->waiting_to_receive);
    q->type = type;
    // Set last, so that checked() accepts the handle only once the other fields are in place.
    q->magic = kQueueMagic;
    return reinterpret_cast<QueueHandle_t>(q);
}

uint8_t* slot(Queue* q, UBaseType_t index) {
    return q->storage + index * q->item_size;
}

// Adds one item; the caller must hold the Critical and have made sure there is room, unless the
// position is Overwrite. The ring is described by read_index and count alone. With length 3,
// read_index 0 and count 2, a back send writes slot 2, and a front send moves read_index to 2 and
// writes that slot.
void copy_in(Queue* q, const void* item, Position position) {
    // A full queue has its newest item replaced and its count left alone. On a queue that is not
    // full, Overwrite falls through and acts as a back send.
    if (position == Overwrite && q->count == q->length) {
        if (q->item_size > 0) {
            memcpy(slot(q, (q->read_index + q->count - 1) % q->length), item, q->item_size);
        }
        return;
    }
    if (q->item_size > 0) {
        UBaseType_t index;
        if (position == ToFront) {
            // The length is added before the 1 is taken off because the index is unsigned: from 0
            // with length 3 this gives 2 instead of wrapping below zero.
            q->read_index = (q->read_index + q->length - 1) % q->length;
            index = q->read_index;
        } else {
            index = (q->read_index + q->count) % q->length;
        }
        memcpy(slot(q, index), item, q->item_size);
    }
    q->count++;
}

// The caller must have seen count above zero. A null buffer skips the copy but still removes the
// item, which is how a semaphore take works.
void copy_out(Queue* q, void* buffer, bool remove) {
    if (q->item_size > 0 && buffer != nullptr) {
        memcpy(buffer, slot(q, q->read_index), q->item_size);
    }
    if (remove) {
        q->read_index = (q->read_index + 1) % q->length;
        q->count--;
    }
}

// Before the scheduler starts there is no task: such a hold has no owner and
// lends no priority.
void take_mutex(Queue* q, Tcb* t) {
    // copy_out() has already brought count to 0. The mutex is pushed at the head of the holder's
    // list, so the list runs from the newest hold to the oldest.
    q->holder = t;
    q->recursion = 1;
    if (t != nullptr) {
        q->next_held = t->held_mutexes;
        t->held_mutexes = q;
    }
}

// Gives a held mutex back: the holder drops what it inherited through it.
// True when a switch is due.
bool release_mutex(Queue* q) {
    Tcb* holder = q->holder;
    if (holder != nullptr) {
        // Walks the links rather than the nodes, so the head and a later entry are unlinked the
        // same way. Mutexes need not be given back in the reverse order of taking.
        for (Queue** link = &holder->held_mutexes; *link != nullptr; link = &(*link)->next_held) {
            if (*link == q) {
                *link = q->next_held;
                break;
            }
        }
    }
    q->next_held = nullptr;
    q->holder = nullptr;
    q->recursion = 0;
    q->count = 1;
    // Must come after the unlinking above, so that waiters of this mutex no longer count. A holder
    // with waiters at 14 and 12 on two mutexes falls to 12 when it gives the first, not straight
    // to its own priority.
    if (holder != nullptr) {
        update_priority(holder);
    }
    // The mutex is not handed to the woken task; it is merely free. That task takes it in its own
    // pass through receive() and must wait again if another was quicker.
    return wake_first(&q->waiting_to_receive);
}

// Common path of queue receive, peek, semaphore take and mutex take. Each pass either finds an
// item, gives up or blocks, and a blocked task checks count afresh once it goes on.
BaseType_t receive(Queue* q, void* buffer, TickType_t ticks, bool peek) {
    RTOS_ENTRY();
    // Fixed once before the loop, so that losing an item to another task does not restart the
    // timeout.
    const uint64_t deadline = deadline_after(ticks);
    for (;;) {
        // Opened anew in each pass. The check of count and the blocking share one critical
        // section, so an item cannot arrive unnoticed between them.
        Critical cs;
        if (q->count > 0) {
            if (peek) {
                copy_out(q, buffer, false);
                // What stays there may serve another reader.
                yield_if(wake_first(&q->waiting_to_receive));
                return pdPASS;
            }
            copy_out(q, buffer, true);
            if (is_mutex(q)) {
                take_mutex(q, current());
            }
            // One slot has become free, so one sender may try again. A mutex has no waiting
            // senders, because send() refuses mutexes.
            yield_if(wake_first(&q->waiting_to_send));
            return pdPASS;
        }
        // A call with zero ticks never blocks and does not look at the deadline.
        TickType_t left = ticks == 0 ? 0 : remaining(deadline);
        if (left == 0) {
            if (is_mutex(q) && q->holder != nullptr) {
                update_priority(q->holder);  // what this waiter lent it ends
            }
            return errQUEUE_EMPTY;
        }
        block_current(&q->waiting_to_receive, left, receive_kind(q), q);
        // The holder's priority depends on who waits, so it is worked out again both here and on
        // giving up. A mutex taken before the scheduler started has no holder and nothing to
        // adjust.
        if (is_mutex(q) && q->holder != nullptr) {
            update_priority(q->holder);
        }
    }
}

// Common path of the sends from task code and of giving a semaphore. It mirrors receive(): one
// deadline, and a fresh look at the queue in each pass.
BaseType_t send(Queue* q, const void* item, TickType_t ticks, Position position) {
    RTOS_ENTRY();
    // Giving a mutex must also clear its owner and inherited priority, which is the work of
    // give_mutex().
    RTOS_ASSERT(!is_mutex(q));
    RTOS_ASSERT(item != nullptr || q->item_size == 0);
    RTOS_ASSERT(position != Overwrite || q->length == 1);
    const uint64_t deadline = deadline_after(ticks);
    for (;;) {
        Critical cs;
        // Overwrite always takes this branch, so it never waits and never reports a full queue.
        if (q->count < q->length || position == Overwrite) {
            copy_in(q, item, position);
            yield_if(wake_first(&q->waiting_to_receive));
            return pdPASS;
        }
        TickType_t left = ticks == 0 ? 0 : remaining(deadline);
        if (left == 0) {
            return errQUEUE_FULL;
        }
        block_current(&q->waiting_to_send, left, RtosWaitQueueSend, q);
    }
}

// Passes on that a switch is due after a call from an interrupt. The caller's flag is only ever
// raised, never cleared, so one flag can gather the result of several calls, provided it starts as
// pdFALSE. Without a flag the switch is requested here.
void report_woken(bool woken, BaseType_t* higher_priority_task_woken) {
    if (!woken) {
        return;
    }
    if (higher_priority_task_woken != nullptr) {
        *higher_priority_task_woken = pdTRUE;
    } else {
        request_yield(true);
    }
}

// Frees a mutex completely, whatever its hold count; xSemaphoreGiveRecursive() calls it only for
// the last give.
BaseType_t give_mutex(Queue* q) {
    RTOS_ENTRY();
    Critical cs;
    if (q->count != 0) {
        return pdFAIL;  // not taken
    }
    // Only the owner may give. A hold without an owner, taken before the scheduler started, may be
    // given by anyone.
    RTOS_ASSERT(q->holder == nullptr || q->holder == current());
    // The holder may also have dropped below a task that became ready.
    yield_if(release_mutex(q) || preemption_due());
    return pdPASS;
}

}  // namespace
}  // namespace rtos_impl

using namespace rtos_impl;

extern "C" {

QueueHandle_t xQueueCreateStatic(UBaseType_t length, UBaseType_t item_size, uint8_t* storage,
                                 StaticQueue_t* queue) {
    return init(queue, storage, length, item_size, QueueTypeQueue, 0);
}

BaseType_t xQueueGenericSend(QueueHandle_t queue, const void* item, TickType_t ticks,
                             BaseType_t to_front) {
    return send(checked(queue), item, ticks, to_front != pdFALSE ? ToFront : ToBack);
}

BaseType_t xQueueOverwrite(QueueHandle_t queue, const void* item) {
    return send(checked(queue), item, 0, Overwrite);
}

// Never waits: a full queue fails at once and leaves the woken flag as it was.
BaseType_t xQueueGenericSendFromISR(QueueHandle_t queue, const void* item,
                                    BaseType_t* higher_priority_task_woken, BaseType_t to_front) {
    RTOS_ENTRY();
    Queue* q = checked(queue);
    RTOS_ASSERT(!is_mutex(q));
    RTOS_ASSERT(item != nullptr || q->item_size == 0);
    Critical cs;
    if (q->count >= q->length) {
        return errQUEUE_FULL;
    }
    copy_in(q, item, to_front != pdFALSE ? ToFront : ToBack);
    report_woken(wake_first(&q->waiting_to_receive), higher_priority_task_woken);
    return pdPASS;
}

BaseType_t xQueueReceive(QueueHandle_t queue, void* buffer, TickType_t ticks) {
    Queue* q = checked(queue);
    RTOS_ASSERT(buffer != nullptr || q->item_size == 0);
    return receive(q, buffer, ticks, false);
}

BaseType_t xQueuePeek(QueueHandle_t queue, void* buffer, TickType_t ticks) {
    Queue* q = checked(queue);
    RTOS_ASSERT(!is_mutex(q));
    RTOS_ASSERT(buffer != nullptr || q->item_size == 0);
    return receive(q, buffer, ticks, true);
}

// Never waits, and an empty queue leaves both the buffer and the woken flag untouched.
BaseType_t xQueueReceiveFromISR(QueueHandle_t queue, void* buffer,
                                BaseType_t* higher_priority_task_woken) {
    RTOS_ENTRY();
    Queue* q = checked(queue);
    RTOS_ASSERT(!is_mutex(q));
    Critical cs;
    if (q->count == 0) {
        return errQUEUE_EMPTY;
    }
    copy_out(q, buffer, true);
    report_woken(wake_first(&q->waiting_to_send), higher_priority_task_woken);
    return pdPASS;
}

UBaseType_t uxQueueMessagesWaiting(QueueHandle_t queue) {
    RTOS_ENTRY();
    Queue* q = checked(queue);
    Critical cs;
    return q->count;
}

UBaseType_t uxQueueMessagesWaitingFromISR(QueueHandle_t queue) {
    return uxQueueMessagesWaiting(queue);
}

UBaseType_t uxQueueSpacesAvailable(QueueHandle_t queue) {
    RTOS_ENTRY();
    Queue* q = checked(queue);
    Critical cs;
    return q->length - q->count;
}

UBaseType_t uxQueueGetQueueLength(QueueHandle_t queue) {
    RTOS_ENTRY();
    return checked(queue)->length;
}

UBaseType_t uxQueueGetQueueItemSize(QueueHandle_t queue) {
    RTOS_ENTRY();
    return checked(queue)->item_size;
}

// Forgets the items by resetting the indices; their bytes stay in storage. Receivers keep waiting,
// as nothing has arrived for them.
BaseType_t xQueueReset(QueueHandle_t queue) {
    RTOS_ENTRY();
    Queue* q = checked(queue);
    RTOS_ASSERT(!is_mutex(q));
    Critical cs;
    q->count = 0;
    q->read_index = 0;
    yield_if(wake_first(&q->waiting_to_send));
    return pdPASS;
}

// Frees no memory, since buffer and storage belong to the caller. Clearing the magic makes later
// calls with this handle fail in checked().
void vQueueDelete(QueueHandle_t queue) {
    RTOS_ENTRY();
    Queue* q = checked(queue);
    Critical cs;
    q->magic = 0;
    q->name = nullptr;
}

// Keeps the pointer, not a copy, so the text must stay valid until the name is removed or the
// queue deleted.
void vQueueAddToRegistry(QueueHandle_t queue, const char* name) {
    RTOS_ENTRY();
    checked(queue)->name = name;
}

void vQueueUnregisterQueue(QueueHandle_t queue) {
    RTOS_ENTRY();
    checked(queue)->name = nullptr;
}

// Null for a queue that was never given a name.
const char* pcQueueGetName(QueueHandle_t queue) {
    RTOS_ENTRY();
    return checked(queue)->name;
}

// ---- Semaphores and mutexes ------------------------------------------------------------------

SemaphoreHandle_t xSemaphoreCreateBinaryStatic(StaticSemaphore_t* buffer) {
    return init(buffer, nullptr, 1, 0, QueueTypeBinary, 0);
}

SemaphoreHandle_t xSemaphoreCreateCountingStatic(UBaseType_t max_count, UBaseType_t initial_count,
                                                 StaticSemaphore_t* buffer) {
    RTOS_ASSERT(max_count > 0 && initial_count <= max_count);
    return init(buffer, nullptr, max_count, 0, QueueTypeCounting, initial_count);
}

SemaphoreHandle_t xSemaphoreCreateMutexStatic(StaticSemaphore_t* buffer) {
    return init(buffer, nullptr, 1, 0, QueueTypeMutex, 1);
}

SemaphoreHandle_t xSemaphoreCreateRecursiveMutexStatic(StaticSemaphore_t* buffer) {
    return init(buffer, nullptr, 1, 0, QueueTypeRecursiveMutex, 1);
}

BaseType_t xSemaphoreTake(SemaphoreHandle_t semaphore, TickType_t ticks) {
    return receive(checked(semaphore), nullptr, ticks, false);
}

// A semaphore at its maximum makes send() fail at once with errQUEUE_FULL, because it is called
// with zero ticks.
BaseType_t xSemaphoreGive(SemaphoreHandle_t semaphore) {
    Queue* q = checked(semaphore);
    if (is_mutex(q)) {
        return give_mutex(q);
    }
    return send(q, nullptr, 0, ToBack);
}

BaseType_t xSemaphoreTakeRecursive(SemaphoreHandle_t mutex, TickType_t ticks) {
    RTOS_ENTRY();
    Queue* q = checked(mutex);
    RTOS_ASSERT(q->type == QueueTypeRecursiveMutex);
    {
        Critical cs;
        // The holder takes it again by counting alone. Going through receive() would make it wait
        // for itself.
        if (q->count == 0 && q->holder == current()) {
            q->recursion++;
            return pdPASS;
        }
    }
    return receive(q, nullptr, ticks, false);
}

// Undoes one take. After three takes recursion is 3: two gives bring it to 2 and 1, and the third
// reaches 0 and frees the mutex. A caller that does not hold it gets pdFAIL, where a plain mutex
// would assert.
BaseType_t xSemaphoreGiveRecursive(SemaphoreHandle_t mutex) {
    RTOS_ENTRY();
    Queue* q = checked(mutex);
    RTOS_ASSERT(q->type == QueueTypeRecursiveMutex);
    {
        Critical cs;
        if (q->count != 0 || q->holder != current()) {
            return pdFAIL;
        }
        // count is still 0 when this reaches zero, so give_mutex() sees a taken mutex and goes on
        // to free it.
        if (--q->recursion > 0) {
            return pdPASS;
        }
    }
    return give_mutex(q);
}

BaseType_t xSemaphoreTakeFromISR(SemaphoreHandle_t semaphore,
                                 BaseType_t* higher_priority_task_woken) {
    return xQueueReceiveFromISR(semaphore, nullptr, higher_priority_task_woken);
}

// Works for semaphores only; the send it calls asserts on a mutex, whose owner is a task.
BaseType_t xSemaphoreGiveFromISR(SemaphoreHandle_t semaphore,
                                 BaseType_t* higher_priority_task_woken) {
    return xQueueGenericSendFromISR(semaphore, nullptr, higher_priority_task_woken, pdFALSE);
}

UBaseType_t uxSemaphoreGetCount(SemaphoreHandle_t semaphore) {
    return uxQueueMessagesWaiting(semaphore);
}

UBaseType_t uxSemaphoreGetCountFromISR(SemaphoreHandle_t semaphore) {
    return uxQueueMessagesWaiting(semaphore);
}

// Null for a semaphore or queue, which has no owner.
TaskHandle_t xSemaphoreGetMutexHolder(SemaphoreHandle_t mutex) {
    RTOS_ENTRY();
    Queue* q = checked(mutex);
    Critical cs;
    return is_mutex(q) ? handle_of(q->holder) : nullptr;
}

TaskHandle_t xSemaphoreGetMutexHolderFromISR(SemaphoreHandle_t mutex) {
    return xSemaphoreGetMutexHolder(mutex);
}

void vSemaphoreDelete(SemaphoreHandle_t semaphore) {
    vQueueDelete(semaphore);
}

}  // extern "C"
