// What the kernel can tell about its tasks, for reports (deadlock, crash)
// and for the host port's run control. Portable; no host facility.
#pragma once

#include "platform/rtos/rtos.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    RtosWaitNone = 0,      // ready or running
    RtosWaitDelay,         // vTaskDelay / xTaskDelayUntil
    RtosWaitSleepForever,  // vTaskDelay(portMAX_DELAY)
    RtosWaitSuspended,     // vTaskSuspend
    RtosWaitNotify,        // a task notification (detail: index)
    RtosWaitQueueReceive,  // object: the queue
    RtosWaitQueueSend,
    RtosWaitSemaphore,   // binary or counting semaphore
    RtosWaitMutex,       // holder: the task that holds it
    RtosWaitEventGroup,  // detail: the bits waited for
    RtosWaitStreamReceive,
    RtosWaitStreamSend,
} RtosWaitKind;

typedef struct {
    TaskHandle_t task;
    const char* name;
    UBaseType_t priority;  // current (may be inherited)
    UBaseType_t base_priority;
    eTaskState state;
    RtosWaitKind wait;
    const void* object;       // what it waits on, or NULL
    const char* object_name;  // registry name of a queue, or NULL
    TaskHandle_t holder;      // mutex holder, or NULL
    uint32_t detail;
    BaseType_t timed;     // pdTRUE when a time-out will end the wait
    BaseType_t wait_all;  // event groups: all bits wanted
} RtosTaskInfo;

// Fills up to max entries in creation order; returns the number of tasks.
UBaseType_t rtos_kernel_task_info(RtosTaskInfo* out, UBaseType_t max);

// True when some task waits with a time-out (so the tick will wake it).
BaseType_t rtos_kernel_has_timed_waiters(void);

// Back to the state before anything was created (a fresh kernel per run on
// the host). Not for use while the scheduler runs.
void rtos_kernel_reset(void);

// Text for a wait kind ("mutex", "queue", ...).
const char* rtos_wait_kind_name(RtosWaitKind kind);

#ifdef __cplusplus
}
#endif
