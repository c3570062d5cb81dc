// The kernel's interface: a FreeRTOS-style API over our own kernel.
//
// One body of scheduling code serves two ports: the host port (one simulated
// core in virtual time, every task a fiber on one host thread, so only one
// runs at a time) and the Cortex-M33 port. The image only sees this header.
//
// Units: every time-out and delay counts ticks; one tick is one millisecond.
// Contexts: functions without "FromISR" are for tasks; "FromISR" ones are for
// interrupt handlers and never block. Objects are created in storage that
// the caller supplies; the kernel never allocates.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t TickType_t;
typedef int32_t BaseType_t;
typedef uint32_t UBaseType_t;
typedef uint32_t StackType_t;

#define pdFALSE ((BaseType_t)0)
#define pdTRUE ((BaseType_t)1)
#define pdFAIL pdFALSE
#define pdPASS pdTRUE
#define errQUEUE_EMPTY ((BaseType_t)0)
#define errQUEUE_FULL ((BaseType_t)0)
#define portMAX_DELAY ((TickType_t)0xFFFFFFFFu)

#define configTICK_RATE_HZ 1000u
#define configMAX_PRIORITIES 32u
#define configNUM_THREAD_LOCAL_STORAGE_POINTERS 2
#define configTASK_NOTIFICATION_ARRAY_ENTRIES 3
#define configTIMER_TASK_PRIORITY 2u
#define configTIMER_QUEUE_LENGTH 16u
#define configMAX_TASK_NAME_LEN 32u
#define configMINIMAL_STACK_SIZE 128u
// Ready tasks of equal priority take turns on every tick, not only on yield.
#define configUSE_TIME_SLICING 1
// The highest interrupt priority (numerically lowest, 8-bit form) from which
// kernel FromISR calls are allowed; BASEPRI masks at this level.
#define configMAX_SYSCALL_INTERRUPT_PRIORITY 0x50u

#define pdMS_TO_TICKS(ms) ((TickType_t)(ms))

#ifdef __cplusplus
#define RTOS_ALIGN8 alignas(8)
#else
#define RTOS_ALIGN8 _Alignas(8)
#endif

// Opaque storage for kernel objects. Sizes are fixed so that owners can embed
// them (a thread object begins with its task's control block).
typedef struct {
    RTOS_ALIGN8 uint8_t opaque[256];
} StaticTask_t;
typedef struct {
    RTOS_ALIGN8 uint8_t opaque[128];
} StaticQueue_t;
typedef StaticQueue_t StaticSemaphore_t;
typedef struct {
    RTOS_ALIGN8 uint8_t opaque[64];
} StaticEventGroup_t;
typedef struct {
    RTOS_ALIGN8 uint8_t opaque[96];
} StaticStreamBuffer_t;
typedef struct {
    RTOS_ALIGN8 uint8_t opaque[96];
} StaticTimer_t;

typedef struct RtosTask* TaskHandle_t;
typedef struct RtosQueue* QueueHandle_t;
typedef QueueHandle_t SemaphoreHandle_t;
typedef struct RtosEventGroup* EventGroupHandle_t;
typedef struct RtosStreamBuffer* StreamBufferHandle_t;
typedef struct RtosTimer* TimerHandle_t;

typedef void (*TaskFunction_t)(void* parameter);
typedef void (*TimerCallbackFunction_t)(TimerHandle_t timer);
typedef void (*PendedFunction_t)(void* parameter1, uint32_t parameter2);
typedef uint32_t EventBits_t;

typedef enum {
    eRunning = 0,
    eReady,
    eBlocked,
    eSuspended,
    eDeleted,
    eInvalid,
} eTaskState;

typedef enum {
    eNoAction = 0,
    eSetBits,
    eIncrement,
    eSetValueWithOverwrite,
    eSetValueWithoutOverwrite,
} eNotifyAction;

#define taskSCHEDULER_SUSPENDED ((BaseType_t)0)
#define taskSCHEDULER_NOT_STARTED ((BaseType_t)1)
#define taskSCHEDULER_RUNNING ((BaseType_t)2)

// ---- Tasks ----------------------------------------------------------------

// stack_depth counts 32-bit words. The handle returned is the address of tcb.
TaskHandle_t xTaskCreateStatic(TaskFunction_t entry, const char* name, uint32_t stack_depth,
                               void* parameter, UBaseType_t priority, StackType_t* stack,
                               StaticTask_t* tcb);
void vTaskDelete(TaskHandle_t task);   // NULL: the calling task
void vTaskSuspend(TaskHandle_t task);  // NULL: the calling task
void vTaskResume(TaskHandle_t task);
void vTaskDelay(TickType_t ticks);  // 0 yields
BaseType_t xTaskDelayUntil(TickType_t* previous_wake, TickType_t increment);
void vTaskPrioritySet(TaskHandle_t task, UBaseType_t priority);  // NULL: the calling task
UBaseType_t uxTaskPriorityGet(TaskHandle_t task);
TaskHandle_t xTaskGetCurrentTaskHandle(void);
TaskHandle_t xTaskGetIdleTaskHandle(void);
const char* pcTaskGetName(TaskHandle_t task);  // NULL: the calling task
eTaskState eTaskGetState(TaskHandle_t task);
// Lowest free stack space ever seen, in words.
UBaseType_t uxTaskGetStackHighWaterMark(TaskHandle_t task);
void vTaskSetThreadLocalStoragePointer(TaskHandle_t task, BaseType_t index, void* value);
void* pvTaskGetThreadLocalStoragePointer(TaskHandle_t task, BaseType_t index);
UBaseType_t uxTaskGetNumberOfTasks(void);

TickType_t xTaskGetTickCount(void);
TickType_t xTaskGetTickCountFromISR(void);

void vTaskStartScheduler(void);  // returns only when the run ends (host) or fails
void vTaskSuspendAll(void);
BaseType_t xTaskResumeAll(void);
BaseType_t xTaskGetSchedulerState(void);

void vPortYield(void);
#define taskYIELD() vPortYield()
// Requests a switch when the interrupt returns, if woken is true.
void vPortYieldFromISR(BaseType_t woken);
#define portYIELD_FROM_ISR(woken) vPortYieldFromISR(woken)
#define portEND_SWITCHING_ISR(woken) vPortYieldFromISR(woken)

// ---- Task notifications (three per task) ------------------------------------

BaseType_t xTaskGenericNotify(TaskHandle_t task, UBaseType_t index, uint32_t value,
                              eNotifyAction action, uint32_t* previous_value);
BaseType_t xTaskGenericNotifyFromISR(TaskHandle_t task, UBaseType_t index, uint32_t value,
                                     eNotifyAction action, uint32_t* previous_value,
                                     BaseType_t* higher_priority_task_woken);
void vTaskGenericNotifyGiveFromISR(TaskHandle_t task, UBaseType_t index,
                                   BaseType_t* higher_priority_task_woken);
BaseType_t xTaskGenericNotifyWait(UBaseType_t index, uint32_t clear_on_entry,
                                  uint32_t clear_on_exit, uint32_t* value, TickType_t ticks);
uint32_t ulTaskGenericNotifyTake(UBaseType_t index, BaseType_t clear_on_exit, TickType_t ticks);
BaseType_t xTaskGenericNotifyStateClear(TaskHandle_t task, UBaseType_t index);
uint32_t ulTaskGenericNotifyValueClear(TaskHandle_t task, UBaseType_t index, uint32_t bits);

#define xTaskNotifyIndexed(t, i, v, a) xTaskGenericNotify((t), (i), (v), (a), NULL)
#define xTaskNotifyAndQueryIndexed(t, i, v, a, p) xTaskGenericNotify((t), (i), (v), (a), (p))
#define xTaskNotifyIndexedFromISR(t, i, v, a, w) \
    xTaskGenericNotifyFromISR((t), (i), (v), (a), NULL, (w))
#define xTaskNotifyAndQueryIndexedFromISR(t, i, v, a, p, w) \
    xTaskGenericNotifyFromISR((t), (i), (v), (a), (p), (w))
#define xTaskNotifyGiveIndexed(t, i) xTaskGenericNotify((t), (i), 0, eIncrement, NULL)
#define vTaskNotifyGiveIndexedFromISR(t, i, w) vTaskGenericNotifyGiveFromISR((t), (i), (w))
#define xTaskNotifyWaitIndexed(i, ce, cx, v, t) xTaskGenericNotifyWait((i), (ce), (cx), (v), (t))
#define ulTaskNotifyTakeIndexed(i, c, t) ulTaskGenericNotifyTake((i), (c), (t))
#define xTaskNotifyStateClearIndexed(t, i) xTaskGenericNotifyStateClear((t), (i))
#define ulTaskNotifyValueClearIndexed(t, i, b) ulTaskGenericNotifyValueClear((t), (i), (b))

// ---- Critical sections and interrupt masking --------------------------------

void vPortEnterCritical(void);  // nests; tasks only
void vPortExitCritical(void);
UBaseType_t ulPortSetInterruptMaskFromISR(void);  // raises BASEPRI, returns the old mask
void vPortClearInterruptMaskFromISR(UBaseType_t previous_mask);
void vPortDisableInterrupts(void);  // plain mask, does not nest
void vPortEnableInterrupts(void);
// True while the core runs an interrupt handler.
BaseType_t xPortIsInsideInterrupt(void);
// True while PRIMASK is set.
BaseType_t xPortInterruptsMasked(void);

#define taskENTER_CRITICAL() vPortEnterCritical()
#define taskEXIT_CRITICAL() vPortExitCritical()
#define taskENTER_CRITICAL_FROM_ISR() ulPortSetInterruptMaskFromISR()
#define taskEXIT_CRITICAL_FROM_ISR(m) vPortClearInterruptMaskFromISR(m)
#define taskDISABLE_INTERRUPTS() vPortDisableInterrupts()
#define taskENABLE_INTERRUPTS() vPortEnableInterrupts()

// ---- Queues, semaphores and mutexes -------------------------------------------

QueueHandle_t xQueueCreateStatic(UBaseType_t length, UBaseType_t item_size, uint8_t* storage,
                                 StaticQueue_t* queue);
BaseType_t xQueueGenericSend(QueueHandle_t queue, const void* item, TickType_t ticks,
                             BaseType_t to_front);
BaseType_t xQueueGenericSendFromISR(QueueHandle_t queue, const void* item,
                                    BaseType_t* higher_priority_task_woken, BaseType_t to_front);
BaseType_t xQueueReceive(QueueHandle_t queue, void* buffer, TickType_t ticks);
BaseType_t xQueueReceiveFromISR(QueueHandle_t queue, void* buffer,
                                BaseType_t* higher_priority_task_woken);
BaseType_t xQueuePeek(QueueHandle_t queue, void* buffer, TickType_t ticks);
BaseType_t xQueueOverwrite(QueueHandle_t queue, const void* item);  // length-1 queues
UBaseType_t uxQueueMessagesWaiting(QueueHandle_t queue);
UBaseType_t uxQueueMessagesWaitingFromISR(QueueHandle_t queue);
UBaseType_t uxQueueSpacesAvailable(QueueHandle_t queue);
UBaseType_t uxQueueGetQueueLength(QueueHandle_t queue);
UBaseType_t uxQueueGetQueueItemSize(QueueHandle_t queue);
BaseType_t xQueueReset(QueueHandle_t queue);
void vQueueDelete(QueueHandle_t queue);
// A name for reports (deadlock, crash); the text must outlive the queue.
void vQueueAddToRegistry(QueueHandle_t queue, const char* name);
void vQueueUnregisterQueue(QueueHandle_t queue);
const char* pcQueueGetName(QueueHandle_t queue);

#define xQueueSend(q, i, t) xQueueGenericSend((q), (i), (t), pdFALSE)
#define xQueueSendToBack(q, i, t) xQueueGenericSend((q), (i), (t), pdFALSE)
#define xQueueSendToFront(q, i, t) xQueueGenericSend((q), (i), (t), pdTRUE)
#define xQueueSendFromISR(q, i, w) xQueueGenericSendFromISR((q), (i), (w), pdFALSE)
#define xQueueSendToBackFromISR(q, i, w) xQueueGenericSendFromISR((q), (i), (w), pdFALSE)
#define xQueueSendToFrontFromISR(q, i, w) xQueueGenericSendFromISR((q), (i), (w), pdTRUE)

SemaphoreHandle_t xSemaphoreCreateBinaryStatic(StaticSemaphore_t* buffer);  // starts empty
SemaphoreHandle_t xSemaphoreCreateCountingStatic(UBaseType_t max_count, UBaseType_t initial_count,
                                                 StaticSemaphore_t* buffer);
// Mutexes track their owner and lend the owner the priority of the highest waiter.
SemaphoreHandle_t xSemaphoreCreateMutexStatic(StaticSemaphore_t* buffer);
SemaphoreHandle_t xSemaphoreCreateRecursiveMutexStatic(StaticSemaphore_t* buffer);
BaseType_t xSemaphoreTake(SemaphoreHandle_t semaphore, TickType_t ticks);
BaseType_t xSemaphoreGive(SemaphoreHandle_t semaphore);
BaseType_t xSemaphoreTakeRecursive(SemaphoreHandle_t mutex, TickType_t ticks);
BaseType_t xSemaphoreGiveRecursive(SemaphoreHandle_t mutex);
BaseType_t xSemaphoreTakeFromISR(SemaphoreHandle_t semaphore,
                                 BaseType_t* higher_priority_task_woken);
BaseType_t xSemaphoreGiveFromISR(SemaphoreHandle_t semaphore,
                                 BaseType_t* higher_priority_task_woken);
UBaseType_t uxSemaphoreGetCount(SemaphoreHandle_t semaphore);
UBaseType_t uxSemaphoreGetCountFromISR(SemaphoreHandle_t semaphore);
TaskHandle_t xSemaphoreGetMutexHolder(SemaphoreHandle_t mutex);
TaskHandle_t xSemaphoreGetMutexHolderFromISR(SemaphoreHandle_t mutex);
void vSemaphoreDelete(SemaphoreHandle_t semaphore);

// ---- Event groups (24 usable bits) --------------------------------------------

EventGroupHandle_t xEventGroupCreateStatic(StaticEventGroup_t* buffer);
EventBits_t xEventGroupSetBits(EventGroupHandle_t group, EventBits_t bits);
EventBits_t xEventGroupClearBits(EventGroupHandle_t group, EventBits_t bits);
// From interrupts the change is deferred to the timer service task; pdFAIL when
// its queue is full.
BaseType_t xEventGroupSetBitsFromISR(EventGroupHandle_t group, EventBits_t bits,
                                     BaseType_t* higher_priority_task_woken);
BaseType_t xEventGroupClearBitsFromISR(EventGroupHandle_t group, EventBits_t bits);
EventBits_t xEventGroupWaitBits(EventGroupHandle_t group, EventBits_t bits,
                                BaseType_t clear_on_exit, BaseType_t wait_for_all,
                                TickType_t ticks);
// Sets `set`, then waits until all of `wait` are set (a rendezvous); clears
// `wait` on success.
EventBits_t xEventGroupSync(EventGroupHandle_t group, EventBits_t set, EventBits_t wait,
                            TickType_t ticks);
EventBits_t xEventGroupGetBits(EventGroupHandle_t group);
EventBits_t xEventGroupGetBitsFromISR(EventGroupHandle_t group);
void vEventGroupDelete(EventGroupHandle_t group);

// ---- Stream buffers -------------------------------------------------------------

// storage holds size + 1 bytes; size bytes can be buffered. A blocked receiver
// wakes once trigger_level bytes are present.
StreamBufferHandle_t xStreamBufferCreateStatic(size_t size, size_t trigger_level, uint8_t* storage,
                                               StaticStreamBuffer_t* buffer);
size_t xStreamBufferSend(StreamBufferHandle_t sb, const void* data, size_t length,
                         TickType_t ticks);
size_t xStreamBufferSendFromISR(StreamBufferHandle_t sb, const void* data, size_t length,
                                BaseType_t* higher_priority_task_woken);
size_t xStreamBufferReceive(StreamBufferHandle_t sb, void* data, size_t length, TickType_t ticks);
size_t xStreamBufferReceiveFromISR(StreamBufferHandle_t sb, void* data, size_t length,
                                   BaseType_t* higher_priority_task_woken);
size_t xStreamBufferBytesAvailable(StreamBufferHandle_t sb);
size_t xStreamBufferSpacesAvailable(StreamBufferHandle_t sb);
BaseType_t xStreamBufferIsEmpty(StreamBufferHandle_t sb);
BaseType_t xStreamBufferIsFull(StreamBufferHandle_t sb);
BaseType_t xStreamBufferReset(StreamBufferHandle_t sb);
BaseType_t xStreamBufferSetTriggerLevel(StreamBufferHandle_t sb, size_t trigger_level);
void vStreamBufferDelete(StreamBufferHandle_t sb);

// ---- Software timers (run in the timer service task "TimersSrv") ---------------

TimerHandle_t xTimerCreateStatic(const char* name, TickType_t period, UBaseType_t auto_reload,
                                 void* id, TimerCallbackFunction_t callback, StaticTimer_t* buffer);
BaseType_t xTimerStart(TimerHandle_t timer, TickType_t ticks);
BaseType_t xTimerStop(TimerHandle_t timer, TickType_t ticks);
BaseType_t xTimerReset(TimerHandle_t timer, TickType_t ticks);
BaseType_t xTimerChangePeriod(TimerHandle_t timer, TickType_t period, TickType_t ticks);
BaseType_t xTimerDelete(TimerHandle_t timer, TickType_t ticks);
BaseType_t xTimerStartFromISR(TimerHandle_t timer, BaseType_t* higher_priority_task_woken);
BaseType_t xTimerStopFromISR(TimerHandle_t timer, BaseType_t* higher_priority_task_woken);
BaseType_t xTimerResetFromISR(TimerHandle_t timer, BaseType_t* higher_priority_task_woken);
BaseType_t xTimerChangePeriodFromISR(TimerHandle_t timer, TickType_t period,
                                     BaseType_t* higher_priority_task_woken);
BaseType_t xTimerIsTimerActive(TimerHandle_t timer);
void* pvTimerGetTimerID(TimerHandle_t timer);
void vTimerSetTimerID(TimerHandle_t timer, void* id);
const char* pcTimerGetName(TimerHandle_t timer);
TickType_t xTimerGetPeriod(TimerHandle_t timer);
TickType_t xTimerGetExpiryTime(TimerHandle_t timer);
BaseType_t xTimerPendFunctionCall(PendedFunction_t function, void* parameter1, uint32_t parameter2,
                                  TickType_t ticks);
BaseType_t xTimerPendFunctionCallFromISR(PendedFunction_t function, void* parameter1,
                                         uint32_t parameter2,
                                         BaseType_t* higher_priority_task_woken);
TaskHandle_t xTimerGetTimerDaemonTaskHandle(void);

// ---- Hooks the application supplies -----------------------------------------------

// Memory of the idle task "(-_-)" and of the timer service task "TimersSrv".
void vApplicationGetIdleTaskMemory(StaticTask_t** tcb, StackType_t** stack, uint32_t* words);
void vApplicationGetTimerTaskMemory(StaticTask_t** tcb, StackType_t** stack, uint32_t* words);
// A failed kernel assertion; does not return.
void vApplicationAssertFailed(const char* file, int line);
// Called on every switch with the task that is about to run.
void vApplicationTaskSwitchedIn(TaskHandle_t task, StackType_t* stack_bottom);

#define configASSERT(x)                                   \
    do {                                                  \
        if (!(x))                                         \
            vApplicationAssertFailed(__FILE__, __LINE__); \
    } while (0)

#ifdef __cplusplus
}
#endif
