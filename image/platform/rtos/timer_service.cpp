// Software timers and pended function calls, run by the timer service task.
//
// Every change to a timer travels as a command through one queue that only
// the service task reads, so the active list has a single writer. Commands
// carry the tick at which they were issued: a timer (re)started while the
// service task was held off by busier tasks still expires one period after
// the call. Expiry times are 64-bit tick counts and never wrap.
#include <string.h>

#include "platform/rtos/kernel_internal.h"

namespace rtos_impl {
namespace {

constexpr uint32_t kTimerMagic = 0x7133E5A1u;

struct Timer {
    ListItem item;  // in the active list while running; value: expiry tick
    const char* name;
    void* id;
    TimerCallbackFunction_t callback;
    TickType_t period;
    uint32_t start_order;  // breaks ties of equal expiry: earlier start first
    uint32_t magic;
    uint8_t auto_reload;
    uint8_t active;
};
static_assert(sizeof(Timer) <= sizeof(StaticTimer_t), "StaticTimer_t too small");
static_assert(alignof(Timer) <= alignof(StaticTimer_t), "StaticTimer_t under-aligned");

enum Command : uint8_t {
    CommandStart,  // also reset: one period from the issue time
    CommandStop,
    CommandChangePeriod,
    CommandDelete,
    CommandPendCall,
};

struct Message {
    Command command;
    Timer* timer;
    uint64_t issued;
    TickType_t period;
    PendedFunction_t function;
    void* parameter1;
    uint32_t parameter2;
};

struct Service {
    StaticQueue_t queue_buffer;
    uint8_t queue_storage[configTIMER_QUEUE_LENGTH * sizeof(Message)];
    QueueHandle_t queue;
    TaskHandle_t task;
    List active;  // running timers by expiry, then by start order
    uint32_t starts;
};

Service service;

uint64_t now() {
    Critical critical;
    return tick_count;
}

Timer* timer_of(TimerHandle_t handle) {
    Timer* timer = reinterpret_cast<Timer*>(handle);
    RTOS_ASSERT(timer != nullptr && timer->magic == kTimerMagic);
    return timer;
}

// The queue exists from the first timer, pended call or scheduler start on,
// so commands issued before the service task runs wait for it.
QueueHandle_t command_queue() {
    Critical critical;
    if (service.queue == nullptr) {
        service.queue = xQueueCreateStatic(configTIMER_QUEUE_LENGTH, sizeof(Message),
                                           service.queue_storage, &service.queue_buffer);
        RTOS_ASSERT(service.queue != nullptr);
        vQueueAddToRegistry(service.queue, "TmrQ");  // names it in deadlock reports
    }
    return service.queue;
}

BaseType_t post(const Message& message, TickType_t ticks) {
    QueueHandle_t queue = command_queue();
    // Nothing can block before the scheduler runs.
    if (xTaskGetSchedulerState() == taskSCHEDULER_NOT_STARTED) {
        ticks = 0;
    }
    return xQueueGenericSend(queue, &message, ticks, pdFALSE);
}

BaseType_t post_from_isr(const Message& message, BaseType_t* woken) {
    // Without a queue no service task will ever run: refuse like a full queue.
    if (service.queue == nullptr) {
        return pdFAIL;
    }
    return xQueueGenericSendFromISR(service.queue, &message, woken, pdFALSE);
}

Message timer_message(Command command, TimerHandle_t handle, TickType_t period) {
    Message message{};
    message.command = command;
    message.timer = timer_of(handle);
    message.issued = now();
    message.period = period;
    return message;
}

Message pend_call_message(PendedFunction_t function, void* parameter1, uint32_t parameter2) {
    RTOS_ASSERT(function != nullptr);
    Message message{};
    message.command = CommandPendCall;
    message.function = function;
    message.parameter1 = parameter1;
    message.parameter2 = parameter2;
    return message;
}

void deactivate(Timer* timer) {
    Critical critical;
    list_remove(&timer->item);
    timer->active = 0;
}

// Ties go by start order, not by when a timer joined the list: an
// auto-reload timer rejoins at every expiry yet keeps its place among timers
// started after it.
bool goes_before(const Timer* a, const Timer* b) {
    if (a->item.value != b->item.value) {
        return a->item.value < b->item.value;
    }
    return static_cast<int32_t>(a->start_order - b->start_order) < 0;
}

void insert_active(Timer* timer) {
    List* list = &service.active;
    ListItem* item = &timer->item;
    ListItem* after = list->tail;
    while (after != nullptr && goes_before(timer, static_cast<Timer*>(after->owner))) {
        after = after->prev;
    }
    item->prev = after;
    item->next = after != nullptr ? after->next : list->head;
    if (item->next != nullptr) {
        item->next->prev = item;
    } else {
        list->tail = item;
    }
    if (after != nullptr) {
        after->next = item;
    } else {
        list->head = item;
    }
    item->container = list;
    list->count++;
}

void schedule(Timer* timer, uint64_t expiry) {
    Critical critical;
    list_remove(&timer->item);
    timer->item.value = expiry;
    timer->start_order = service.starts++;
    insert_active(timer);
    timer->active = 1;
}

void apply(const Message& message) {
    if (message.command == CommandPendCall) {
        message.function(message.parameter1, message.parameter2);
        return;
    }
    Timer* timer = message.timer;
    // A command queued behind a delete finds the timer gone.
    if (timer->magic != kTimerMagic) {
        return;
    }
    switch (message.command) {
        case CommandStart:
            schedule(timer, message.issued + timer->period);
            break;
        case CommandChangePeriod:
            timer->period = message.period;
            schedule(timer, message.issued + timer->period);
            break;
        case CommandStop:
            deactivate(timer);
            break;
        case CommandDelete:
            deactivate(timer);
            timer->magic = 0;
            break;
        case CommandPendCall:
            break;
    }
}

// Runs every timer due by now in expiry order. An auto-reload timer keeps
// its phase: the next expiry counts from the one just passed, so a service
// task held off for several periods calls back once for each of them.
void process_expired() {
    for (;;) {
        Timer* timer;
        {
            Critical critical;
            if (list_empty(&service.active)) {
                return;
            }
            timer = static_cast<Timer*>(service.active.head->owner);
            if (timer->item.value > tick_count) {
                return;
            }
            list_remove(&timer->item);
            if (timer->auto_reload) {
                timer->item.value += timer->period;
                insert_active(timer);
            } else {
                timer->active = 0;
            }
        }
        timer->callback(reinterpret_cast<TimerHandle_t>(timer));
    }
}

void process_commands() {
    Message message;
    while (xQueueReceive(service.queue, &message, 0) == pdPASS) {
        apply(message);
    }
}

// Blocks on the command queue until a command arrives or the first timer is
// due. Time is read and the wait begun in one critical section, so a tick
// cannot slip in between and make the wake-up late.
void wait_for_work() {
    Critical critical;
    Queue* queue = reinterpret_cast<Queue*>(service.queue);
    if (queue->count != 0) {
        return;
    }
    TickType_t ticks = portMAX_DELAY;
    if (!list_empty(&service.active)) {
        uint64_t next = service.active.head->value;
        if (next <= tick_count) {
            return;
        }
        uint64_t wait = next - tick_count;
        // A finite wait, however long; the loop comes back for the rest.
        ticks = wait >= portMAX_DELAY ? portMAX_DELAY - 1 : static_cast<TickType_t>(wait);
    }
    block_current(&queue->waiting_to_receive, ticks, RtosWaitQueueReceive, queue);
}

void service_task(void*) {
    for (;;) {
        process_expired();
        process_commands();
        wait_for_work();
    }
}

}  // namespace

void timers_reset() {
    memset(&service, 0, sizeof(service));
    list_init(&service.active);
}

void timers_create_task() {
    command_queue();
    StaticTask_t* tcb = nullptr;
    StackType_t* stack = nullptr;
    uint32_t words = 0;
    vApplicationGetTimerTaskMemory(&tcb, &stack, &words);
    RTOS_ASSERT(tcb != nullptr && stack != nullptr && words != 0);
    service.task = xTaskCreateStatic(service_task, "TimersSrv", words, nullptr,
                                     configTIMER_TASK_PRIORITY, stack, tcb);
    RTOS_ASSERT(service.task != nullptr);
}

}  // namespace rtos_impl

using namespace rtos_impl;

extern "C" {

TimerHandle_t xTimerCreateStatic(const char* name, TickType_t period, UBaseType_t auto_reload,
                                 void* id, TimerCallbackFunction_t callback,
                                 StaticTimer_t* buffer) {
    RTOS_ENTRY();
    RTOS_ASSERT(buffer != nullptr && callback != nullptr && period != 0);
    command_queue();
    Timer* timer = reinterpret_cast<Timer*>(buffer);
    memset(timer, 0, sizeof(*timer));
    list_item_init(&timer->item, timer);
    timer->name = name;
    timer->id = id;
    timer->callback = callback;
    timer->period = period;
    timer->auto_reload = auto_reload != 0 ? 1 : 0;
    timer->magic = kTimerMagic;
    return reinterpret_cast<TimerHandle_t>(timer);
}

BaseType_t xTimerStart(TimerHandle_t timer, TickType_t ticks) {
    RTOS_ENTRY();
    return post(timer_message(CommandStart, timer, 0), ticks);
}

BaseType_t xTimerReset(TimerHandle_t timer, TickType_t ticks) {
    RTOS_ENTRY();
    return post(timer_message(CommandStart, timer, 0), ticks);
}

BaseType_t xTimerStop(TimerHandle_t timer, TickType_t ticks) {
    RTOS_ENTRY();
    return post(timer_message(CommandStop, timer, 0), ticks);
}

BaseType_t xTimerChangePeriod(TimerHandle_t timer, TickType_t period, TickType_t ticks) {
    RTOS_ENTRY();
    RTOS_ASSERT(period != 0);
    return post(timer_message(CommandChangePeriod, timer, period), ticks);
}

BaseType_t xTimerDelete(TimerHandle_t timer, TickType_t ticks) {
    RTOS_ENTRY();
    return post(timer_message(CommandDelete, timer, 0), ticks);
}

BaseType_t xTimerStartFromISR(TimerHandle_t timer, BaseType_t* higher_priority_task_woken) {
    RTOS_ENTRY();
    return post_from_isr(timer_message(CommandStart, timer, 0), higher_priority_task_woken);
}

BaseType_t xTimerStopFromISR(TimerHandle_t timer, BaseType_t* higher_priority_task_woken) {
    RTOS_ENTRY();
    return post_from_isr(timer_message(CommandStop, timer, 0), higher_priority_task_woken);
}

BaseType_t xTimerResetFromISR(TimerHandle_t timer, BaseType_t* higher_priority_task_woken) {
    RTOS_ENTRY();
    return post_from_isr(timer_message(CommandStart, timer, 0), higher_priority_task_woken);
}

BaseType_t xTimerChangePeriodFromISR(TimerHandle_t timer, TickType_t period,
                                     BaseType_t* higher_priority_task_woken) {
    RTOS_ENTRY();
    RTOS_ASSERT(period != 0);
    return post_from_isr(timer_message(CommandChangePeriod, timer, period),
                         higher_priority_task_woken);
}

BaseType_t xTimerIsTimerActive(TimerHandle_t handle) {
    RTOS_ENTRY();
    Timer* timer = timer_of(handle);
    Critical critical;
    return timer->active ? pdTRUE : pdFALSE;
}

void* pvTimerGetTimerID(TimerHandle_t handle) {
    RTOS_ENTRY();
    Timer* timer = timer_of(handle);
    Critical critical;
    return timer->id;
}

void vTimerSetTimerID(TimerHandle_t handle, void* id) {
    RTOS_ENTRY();
    Timer* timer = timer_of(handle);
    Critical critical;
    timer->id = id;
}

const char* pcTimerGetName(TimerHandle_t handle) {
    RTOS_ENTRY();
    return timer_of(handle)->name;
}

TickType_t xTimerGetPeriod(TimerHandle_t handle) {
    RTOS_ENTRY();
    Timer* timer = timer_of(handle);
    Critical critical;
    return timer->period;
}

TickType_t xTimerGetExpiryTime(TimerHandle_t handle) {
    RTOS_ENTRY();
    Timer* timer = timer_of(handle);
    Critical critical;
    return static_cast<TickType_t>(timer->item.value);
}

BaseType_t xTimerPendFunctionCall(PendedFunction_t function, void* parameter1, uint32_t parameter2,
                                  TickType_t ticks) {
    RTOS_ENTRY();
    return post(pend_call_message(function, parameter1, parameter2), ticks);
}

BaseType_t xTimerPendFunctionCallFromISR(PendedFunction_t function, void* parameter1,
                                         uint32_t parameter2,
                                         BaseType_t* higher_priority_task_woken) {
    RTOS_ENTRY();
    return post_from_isr(pend_call_message(function, parameter1, parameter2),
                         higher_priority_task_woken);
}

TaskHandle_t xTimerGetTimerDaemonTaskHandle(void) {
    RTOS_ENTRY();
    RTOS_ASSERT(service.task != nullptr);
    return service.task;
}

}  // extern "C"
