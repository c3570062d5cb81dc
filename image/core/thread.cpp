/*
 * Wraps statically created kernel tasks in restartable objects and builds 31 flag bits per task on
 * kernel notifications. An object is configured while Stopped and then started; its task runs
 * quor_thread_body, which stores the object in a thread-local slot, calls the user callback,
 * queues the object for reclaiming and suspends. quor_thread_scrub takes it from that queue,
 * deletes the task and marks it Stopped, which is the state that join polls for and that free and
 * start demand. quor_thread_init must have created the queue before the first thread finishes.
 */
#include "core/thread.h"

#include <stdlib.h>
#include <string.h>

#include "core/check.h"
#include "core/critical.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/memmgr.h"
#include "core/memmgr_heap.h"
#include "core/message_queue.h"
#include "core/string.h"
#include "platform/rtos/rtos.h"
#include "targets/hal/quor_hal_memory.h"

#define TAG "QuorThread"

// Slot 0 of the kernel's thread-local pointers is not ours.
#define THREAD_TLS_INDEX 1
// Index 0 belongs to the kernel's own objects, 2 to the event loop.
#define THREAD_NOTIFY_INDEX 1

#define THREAD_MAX_STACK_SIZE 0x3FFFCu
#define THREAD_SCRUB_QUEUE_LENGTH 8

typedef struct {
    QuorThreadStdoutWriteCallback write_callback;
    QuorString* buffer;
    void* context;
} QuorThreadStdout;

typedef struct {
    QuorThreadStdinReadCallback read_callback;
    QuorString* unread_buffer;
    void* context;
} QuorThreadStdin;

// All-zero bytes are a valid start: state 0 is Stopped, and null callbacks, name and stack mean
// not set yet. Both allocators rely on this before they call any setter.
struct QuorThread {
    StaticTask_t container;  // first: the task handle is the object's address
    StackType_t* stack_buffer;
    volatile uint8_t state;  // QuorThreadState, one byte so it is read and written whole
    int32_t ret;

    QuorThreadCallback callback;
    void* context;

    QuorThreadStateCallback state_callback;
    void* state_context;

    QuorThreadSignalCallback signal_callback;
    void* signal_context;

    char* name;
    char* appid;

    QuorThreadPriority priority;

    size_t stack_size;
    size_t heap_size;

    QuorThreadStdout output;
    QuorThreadStdin input;

    // Set only by quor_thread_alloc_service; blocks join, free and stack changes, and turns a
    // return from the callback into a crash.
    bool is_service;
    bool heap_trace_enabled;
};

static QuorMessageQueue* quor_thread_scrub_message_queue = NULL;

// Null stays null, so a name or application id can be cleared. The size includes the terminator:
// "driver" takes 7 bytes.
static char* thread_strdup(const char* text) {
    if (!text) {
        return NULL;
    }
    const size_t size = strlen(text) + 1;
    char* copy = (char*)malloc(size);
    memcpy(copy, text, size);
    return copy;
}

// Null for tasks that have no object in the slot: the kernel's own, and a new thread whose body
// has not yet begun.
static QuorThread* thread_from_task(TaskHandle_t task) {
    return (QuorThread*)pvTaskGetThreadLocalStoragePointer(task, THREAD_TLS_INDEX);
}

// The state is stored before the callback runs. The starter makes the change to Starting, the
// thread itself those to Running and Stopping, the background thread the one to Stopped.
static void quor_thread_set_state(QuorThread* thread, QuorThreadState state) {
    quor_assert(thread);
    thread->state = (uint8_t)state;
    if (thread->state_callback) {
        thread->state_callback(thread, state, thread->state_context);
    }
}

// Expects a zeroed object. Application id and, in tree mode, heap tracing are inherited from the
// thread that allocates, not from the one that later starts it.
static void quor_thread_init_common(QuorThread* thread) {
    thread->output.buffer = quor_string_alloc();
    thread->input.unread_buffer = quor_string_alloc();

    QuorThread* parent = NULL;
    if (xTaskGetSchedulerState() == taskSCHEDULER_NOT_STARTED) {
        // Created during start-up, before any task runs.
        thread->appid = thread_strdup("driver");
    } else {
        // Null when the creator is a plain kernel task, such as the timer service; the id then
        // becomes "unknown".
        parent = quor_thread_get_current();
        if (parent && parent->appid) {
            thread->appid = thread_strdup(parent->appid);
        } else {
            thread->appid = thread_strdup("unknown");
        }
    }

    thread->priority = QuorThreadPriorityNormal;

    switch (quor_hal_memory_get_heap_track_mode()) {
        case QuorHalMemoryHeapTrackModeAll:
            thread->heap_trace_enabled = true;
            break;
        case QuorHalMemoryHeapTrackModeTree:
            thread->heap_trace_enabled = parent ? parent->heap_trace_enabled : false;
            break;
        default:
            thread->heap_trace_enabled = false;
            break;
    }
}

static void quor_thread_flush_output(QuorThread* thread) {
    QuorString* buffer = thread->output.buffer;
    const size_t size = quor_string_size(buffer);
    if (size == 0) {
        return;
    }
    if (thread->output.write_callback) {
        thread->output.write_callback(quor_string_get_cstr(buffer), size, thread->output.context);
    } else {
        quor_log_tx((const uint8_t*)quor_string_get_cstr(buffer), size);
    }
    quor_string_reset(buffer);
}

static void quor_thread_body(void* context) {
    quor_check(context);
    QuorThread* thread = (QuorThread*)context;

    // A new task starts with an empty slot; anything else would mean that the index is shared with
    // another user.
    quor_check(pvTaskGetThreadLocalStoragePointer(NULL, THREAD_TLS_INDEX) == NULL);
    // Published before the first state change, so that a callback for Running already gets this
    // thread from quor_thread_get_current().
    vTaskSetThreadLocalStoragePointer(NULL, THREAD_TLS_INDEX, thread);

    quor_check(thread->state == QuorThreadStateStarting);
    quor_thread_set_state(thread, QuorThreadStateRunning);

    if (thread->heap_trace_enabled) {
        memmgr_heap_enable_thread_trace((QuorThreadId)thread);
    }

    thread->ret = thread->callback(thread->context);

    if (thread->is_service) {
        quor_crash("Service threads MUST NOT return");
    }

    if (thread->heap_trace_enabled) {
        // Give threads this one started time to release what they hold.
        quor_delay_ms(33);
        thread->heap_size = memmgr_heap_get_thread_memory((QuorThreadId)thread);
        const char* name = thread->name ? thread->name : "Thread";
        if (thread->heap_size) {
            QUOR_LOG_E(TAG, "%s allocation balance: %zu", name, thread->heap_size);
        } else {
            QUOR_LOG_I(TAG, "%s allocation balance: %zu", name, thread->heap_size);
        }
        memmgr_heap_disable_thread_trace((QuorThreadId)thread);
    }

    quor_check(thread->state == QuorThreadStateRunning);

    // Sent while this task can still run and block; after the queue put below it may be deleted at
    // any moment.
    quor_thread_flush_output(thread);

    // A task cannot delete itself here: the background thread does it.
    quor_thread_set_state(thread, QuorThreadStateStopping);
    // From here on the background thread may delete this task at any point, so nothing may follow
    // but the suspend. The wait is unlimited because a thread that is not queued would never reach
    // Stopped, and its joiner would poll forever.
    quor_check(quor_message_queue_put(quor_thread_scrub_message_queue, &thread, QuorWaitForever) ==
               QuorStatusOk);
    vTaskSuspend(NULL);

    // Reached only when something resumes the task between the suspend and its deletion.
    quor_crash("You are doing it wrong");
}

// ---- Creation ----------------------------------------------------------------------

QuorThread* quor_thread_alloc(void) {
    QuorThread* thread = (QuorThread*)calloc(1, sizeof(QuorThread));
    quor_thread_init_common(thread);
    return thread;
}

// The stack is allocated here, by the stack size setter, and stays with the object across
// restarts; the name is copied, the context pointer only stored.
QuorThread* quor_thread_alloc_ex(const char* name, uint32_t stack_size, QuorThreadCallback callback,
                                 void* context) {
    QuorThread* thread = quor_thread_alloc();
    quor_thread_set_name(thread, name);
    quor_thread_set_stack_size(thread, stack_size);
    quor_thread_set_callback(thread, callback);
    quor_thread_set_context(thread, context);
    return thread;
}

QuorThread* quor_thread_alloc_service(const char* name, uint32_t stack_size,
                                      QuorThreadCallback callback, void* context) {
    QuorThread* thread = (QuorThread*)memmgr_alloc_from_pool(sizeof(QuorThread));
    memset(thread, 0, sizeof(QuorThread));
    quor_thread_init_common(thread);

    // Assigned directly because quor_thread_set_stack_size refuses service threads and takes its
    // memory from the ordinary heap.
    thread->stack_buffer = (StackType_t*)memmgr_alloc_from_pool(stack_size);
    thread->stack_size = stack_size;
    thread->is_service = true;

    quor_thread_set_name(thread, name);
    quor_thread_set_callback(thread, callback);
    quor_thread_set_context(thread, context);
    return thread;
}

// Stopped means that the background thread has deleted the kernel task. Before that the kernel
// still uses the stack and the control block inside the object, both released here.
void quor_thread_free(QuorThread* thread) {
    quor_check(thread);
    quor_check(!thread->is_service);
    quor_check(thread->state == QuorThreadStateStopped);

    free(thread->name);
    free(thread->appid);
    free(thread->stack_buffer);
    quor_string_free(thread->output.buffer);
    quor_string_free(thread->input.unread_buffer);
    free(thread);
}

// ---- Configuration -------------------------------------------------------------------

void quor_thread_set_name(QuorThread* thread, const char* name) {
    quor_check(thread);
    quor_check(thread->state == QuorThreadStateStopped);
    free(thread->name);
    thread->name = thread_strdup(name);
}

void quor_thread_set_appid(QuorThread* thread, const char* appid) {
    quor_check(thread);
    quor_check(thread->state == QuorThreadStateStopped);
    free(thread->appid);
    thread->appid = thread_strdup(appid);
}

void quor_thread_set_stack_size(QuorThread* thread, size_t stack_size) {
    quor_check(thread);
    quor_check(thread->state == QuorThreadStateStopped);
    quor_check(stack_size);
    quor_check(stack_size <= THREAD_MAX_STACK_SIZE);
    quor_check(stack_size % sizeof(StackType_t) == 0);
    // A service thread's stack comes from the pool and is never given back.
    quor_check(!thread->is_service);

    free(thread->stack_buffer);
    thread->stack_buffer = (StackType_t*)malloc(stack_size);
    thread->stack_size = stack_size;
}

void quor_thread_set_callback(QuorThread* thread, QuorThreadCallback callback) {
    quor_check(thread);
    quor_check(thread->state == QuorThreadStateStopped);
    thread->callback = callback;
}

void quor_thread_set_context(QuorThread* thread, void* context) {
    quor_check(thread);
    quor_check(thread->state == QuorThreadStateStopped);
    thread->context = context;
}

void quor_thread_set_priority(QuorThread* thread, QuorThreadPriority priority) {
    quor_check(thread);
    quor_check(thread->state == QuorThreadStateStopped);
    quor_check(priority <= QuorThreadPriorityIsr);
    thread->priority = priority;
}

void quor_thread_set_state_callback(QuorThread* thread, QuorThreadStateCallback callback) {
    quor_check(thread);
    quor_check(thread->state == QuorThreadStateStopped);
    thread->state_callback = callback;
}

void quor_thread_set_state_context(QuorThread* thread, void* context) {
    quor_check(thread);
    quor_check(thread->state == QuorThreadStateStopped);
    thread->state_context = context;
}

void quor_thread_set_signal_callback(QuorThread* thread, QuorThreadSignalCallback callback,
                                     void* context) {
    quor_check(thread);
    quor_check(thread->state == QuorThreadStateStopped || thread == quor_thread_get_current());
    thread->signal_callback = callback;
    thread->signal_context = context;
}

// Leaves the priority field of the object alone, so a later restart uses the configured value
// again.
void quor_thread_set_current_priority(QuorThreadPriority priority) {
    quor_check(priority <= QuorThreadPriorityIsr);
    vTaskPrioritySet(NULL, priority);
}

// ---- Queries -----------------------------------------------------------------------------

QuorThreadState quor_thread_get_state(QuorThread* thread) {
    quor_check(thread);
    return (QuorThreadState)thread->state;
}

QuorThreadSignalCallback quor_thread_get_signal_callback(const QuorThread* thread) {
    quor_check(thread);
    return thread->signal_callback;
}

QuorThreadId quor_thread_get_id(QuorThread* thread) {
    quor_check(thread);
    return (QuorThreadId)thread;
}

const char* quor_thread_get_name(QuorThreadId thread_id) {
    TaskHandle_t task = thread_id ? (TaskHandle_t)thread_id : xTaskGetCurrentTaskHandle();
    quor_check(task);
    QuorThread* thread = thread_from_task(task);
    return thread ? thread->name : pcTaskGetName(task);
}

int32_t quor_thread_get_return_code(QuorThread* thread) {
    quor_check(thread);
    quor_check(thread->state == QuorThreadStateStopped);
    return thread->ret;
}

// Inside an interrupt this gives the interrupted task, which is why quor_thread_get_appid tests
// for interrupts separately.
QuorThreadId quor_thread_get_current_id(void) {
    return (QuorThreadId)xTaskGetCurrentTaskHandle();
}

QuorThread* quor_thread_get_current(void) {
    TaskHandle_t task = xTaskGetCurrentTaskHandle();
    return task ? thread_from_task(task) : NULL;
}

const char* quor_thread_get_appid(QuorThreadId thread_id) {
    if (xPortIsInsideInterrupt() || thread_id == NULL) {
        return "system";
    }
    QuorThread* thread = thread_from_task((TaskHandle_t)thread_id);
    return thread ? thread->appid : "system";
}

// ---- Running -------------------------------------------------------------------------------

void quor_thread_start(QuorThread* thread) {
    quor_check(thread);
    quor_check(thread->callback);
    quor_check(thread->state == QuorThreadStateStopped);
    quor_check(thread->stack_size);

    // Must precede the creation: a thread of higher priority runs inside xTaskCreateStatic, and
    // its body checks for Starting.
    quor_thread_set_state(thread, QuorThreadStateStarting);

    // The depth counts words, not bytes: a stack of 1024 bytes is 256 words of 4 bytes.
    TaskHandle_t task = xTaskCreateStatic(
        quor_thread_body, thread->name, (uint32_t)(thread->stack_size / sizeof(StackType_t)),
        thread, thread->priority, thread->stack_buffer, &thread->container);
    // Holds because container is the first member and the kernel returns its address as the
    // handle; the casts between id and object depend on it.
    quor_check(task == (TaskHandle_t)thread);
}

bool quor_thread_join(QuorThread* thread) {
    quor_check(thread);
    quor_check(!thread->is_service);
    quor_check(quor_thread_get_current() != thread);

    while (thread->state != QuorThreadStateStopped) {
        // Blocking, rather than yielding, lets the background thread run even if its priority is
        // below the caller's.
        quor_delay_tick(2);
    }
    return true;
}

void quor_thread_yield(void) {
    quor_check(!xPortIsInsideInterrupt());
    taskYIELD();
}

// ---- Thread flags ----------------------------------------------------------------------------

uint32_t quor_thread_flags_set(QuorThreadId thread_id, uint32_t flags) {
    // Bit 31 marks error results, so it cannot double as a flag.
    if (thread_id == NULL || (flags & QuorFlagError)) {
        return QuorFlagErrorParameter;
    }
    TaskHandle_t task = (TaskHandle_t)thread_id;
    // A notify with query reports the value from before itself, so a second one that changes no
    // bits reads the result of the first: with 0x1 pending, setting 0x4 gives 0x5.
    uint32_t rflags = 0;

    if (quor_kernel_is_irq_or_masked()) {
        BaseType_t yield = pdFALSE;
        (void)xTaskNotifyIndexedFromISR(task, THREAD_NOTIFY_INDEX, flags, eSetBits, &yield);
        // The wake-up comes from the first notify, so only its yield request is passed on.
        BaseType_t unused = pdFALSE;
        (void)xTaskNotifyAndQueryIndexedFromISR(task, THREAD_NOTIFY_INDEX, 0, eNoAction, &rflags,
                                                &unused);
        portYIELD_FROM_ISR(yield);
    } else {
        (void)xTaskNotifyIndexed(task, THREAD_NOTIFY_INDEX, flags, eSetBits);
        (void)xTaskNotifyAndQueryIndexed(task, THREAD_NOTIFY_INDEX, 0, eNoAction, &rflags);
    }
    return rflags;
}

// For flags 0x3 and value 0x1, any is met and all is not.
static bool thread_flags_met(uint32_t flags, uint32_t options, uint32_t value) {
    if (options & QuorFlagWaitAll) {
        return (flags & value) == flags;
    }
    return (flags & value) != 0;
}

// A wait that fails must not swallow the part of its bits that did arrive:
// each kernel wait cleared them on its way out.
static void thread_flags_restore(uint32_t bits) {
    if (bits) {
        (void)xTaskNotifyIndexed(xTaskGetCurrentTaskHandle(), THREAD_NOTIFY_INDEX, bits, eSetBits);
    }
}

uint32_t quor_thread_flags_wait(uint32_t flags, uint32_t options, uint32_t timeout) {
    if (quor_kernel_is_irq_or_masked()) {
        return QuorFlagErrorISR;
    }
    if (flags & QuorFlagError) {
        return QuorFlagErrorParameter;
    }

    const uint32_t clear = (options & QuorFlagNoClear) ? 0 : flags;

    // Bits left behind by an earlier wait are still in the value, but their
    // notification was consumed: the kernel wait alone would not see them.
    {
        TaskHandle_t self = xTaskGetCurrentTaskHandle();
        // Read and clear must be one step: a flag raised between them would be cleared without
        // being in the returned value. The first call clears no bits and so is a plain read.
        __QuorCriticalInfo critical = __quor_critical_enter();
        const uint32_t value = ulTaskNotifyValueClearIndexed(self, THREAD_NOTIFY_INDEX, 0);
        // Zero flags would count as met in all mode, so they are left to the kernel wait.
        const bool met = flags != 0 && thread_flags_met(flags, options, value);
        if (met && clear) {
            (void)ulTaskNotifyValueClearIndexed(self, THREAD_NOTIFY_INDEX, clear);
        }
        __quor_critical_exit(critical);
        if (met) {
            return value;
        }
    }

    const uint32_t start = xTaskGetTickCount();
    uint32_t remaining = timeout;
    uint32_t rflags = 0;

    for (;;) {
        uint32_t value = 0;
        // May return at once with no new bits, because the early check above answers from the
        // value without consuming the notification. The loop then waits again.
        if (xTaskNotifyWaitIndexed(THREAD_NOTIFY_INDEX, 0, clear, &value, remaining) != pdPASS) {
            thread_flags_restore(rflags & clear);
            return timeout ? QuorFlagErrorTimeout : QuorFlagErrorResource;
        }

        // Wanted bits from earlier rounds are kept because the kernel value may no longer have
        // them: when waiting for all of 0x3, 0x1 arrives, then 0x2, and only their union meets the
        // condition. Unwanted bits are taken afresh from the new value.
        rflags &= flags;
        rflags |= value;
        if (thread_flags_met(flags, options, rflags)) {
            return rflags;
        }

        if (timeout == 0) {
            thread_flags_restore(rflags & clear);
            return QuorFlagErrorResource;
        }
        if (timeout != QuorWaitForever) {
            // Unsigned subtraction stays right when the tick counter wraps. With a timeout of 7
            // and a first bit after 5 ticks, 2 remain; once the time is used up, 0 allows one last
            // poll.
            const uint32_t elapsed = xTaskGetTickCount() - start;
            remaining = elapsed > timeout ? 0 : timeout - elapsed;
        }
    }
}

// ---- Process-wide ------------------------------------------------------------------------------

void quor_thread_init(void) {
    quor_thread_scrub_message_queue =
        quor_message_queue_alloc(THREAD_SCRUB_QUEUE_LENGTH, sizeof(QuorThread*));
}

void quor_thread_scrub(void) {
    for (;;) {
        QuorThread* thread = NULL;
        quor_check(quor_message_queue_get(quor_thread_scrub_message_queue, &thread,
                                          QuorWaitForever) == QuorStatusOk);

        TaskHandle_t task = (TaskHandle_t)thread;
        quor_check(thread_from_task(task) == thread);
        vTaskSetThreadLocalStoragePointer(task, THREAD_TLS_INDEX, NULL);
        // Deleting a different task completes within the call, whereas a self-delete leaves
        // cleanup to the idle task. Stack and control block can therefore be reused as soon as it
        // returns.
        vTaskDelete(task);

        // Only now may the owner join, free or restart it.
        quor_thread_set_state(thread, QuorThreadStateStopped);
    }
}
