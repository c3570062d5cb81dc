// Threads: kernel tasks with a fixed lifecycle (Stopped, Starting, Running,
// Stopping), an owned name, application id and stack, and 31-bit thread
// flags. A finished thread is reclaimed by the background thread running
// quor_thread_scrub(); only then does it read Stopped.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuorThread QuorThread;

// A kernel task handle; for a QuorThread it is the object's own address.
typedef void* QuorThreadId;

typedef enum {
    QuorThreadStateStopped = 0,
    QuorThreadStateStopping = 1,
    QuorThreadStateStarting = 2,
    QuorThreadStateRunning = 3,
} QuorThreadState;

// Higher runs first.
typedef enum {
    QuorThreadPriorityIdle = 0,
    QuorThreadPriorityInit = 4,
    QuorThreadPriorityLowest = 14,
    QuorThreadPriorityLow = 15,
    QuorThreadPriorityNormal = 16,
    QuorThreadPriorityHigh = 17,
    QuorThreadPriorityHighest = 18,
    QuorThreadPriorityIsr = 31,
} QuorThreadPriority;

typedef int32_t (*QuorThreadCallback)(void* context);
// Called after every state change, in the context that made it.
typedef void (*QuorThreadStateCallback)(QuorThread* thread, QuorThreadState state, void* context);
typedef bool (*QuorThreadSignalCallback)(uint32_t signal, void* arg, void* context);
typedef void (*QuorThreadStdoutWriteCallback)(const char* data, size_t size, void* context);
typedef size_t (*QuorThreadStdinReadCallback)(char* buffer, size_t size, QuorWait timeout,
                                              void* context);

// ---- Creation ---------------------------------------------------------------

QuorThread* quor_thread_alloc(void);
QuorThread* quor_thread_alloc_ex(const char* name, uint32_t stack_size, QuorThreadCallback callback,
                                 void* context);
// Object and stack are never freed; the body must never return.
QuorThread* quor_thread_alloc_service(const char* name, uint32_t stack_size,
                                      QuorThreadCallback callback, void* context);
// Stopped, non-service threads only.
void quor_thread_free(QuorThread* thread);

// ---- Configuration (while Stopped) ------------------------------------------

void quor_thread_set_name(QuorThread* thread, const char* name);
void quor_thread_set_appid(QuorThread* thread, const char* appid);
// Non-zero, a multiple of 4, at most 0x3FFFC bytes.
void quor_thread_set_stack_size(QuorThread* thread, size_t stack_size);
void quor_thread_set_callback(QuorThread* thread, QuorThreadCallback callback);
void quor_thread_set_context(QuorThread* thread, void* context);
void quor_thread_set_priority(QuorThread* thread, QuorThreadPriority priority);
void quor_thread_set_state_callback(QuorThread* thread, QuorThreadStateCallback callback);
void quor_thread_set_state_context(QuorThread* thread, void* context);
// Also allowed on the calling thread while it runs.
void quor_thread_set_signal_callback(QuorThread* thread, QuorThreadSignalCallback callback,
                                     void* context);
// Changes the calling task's priority at once.
void quor_thread_set_current_priority(QuorThreadPriority priority);

// ---- Queries -----------------------------------------------------------------

QuorThreadState quor_thread_get_state(QuorThread* thread);
QuorThreadSignalCallback quor_thread_get_signal_callback(const QuorThread* thread);
QuorThreadId quor_thread_get_id(QuorThread* thread);
// A running task's name: a QuorThread's own (null when unnamed), else the
// kernel's. Null: the calling task.
const char* quor_thread_get_name(QuorThreadId thread_id);
int32_t quor_thread_get_return_code(QuorThread* thread);  // Stopped only
QuorThreadId quor_thread_get_current_id(void);
// Null when the calling task is not a QuorThread (idle, timer service).
QuorThread* quor_thread_get_current(void);
// "system" from interrupts, for null and for tasks that are not QuorThreads;
// otherwise the thread's application id (may be null).
const char* quor_thread_get_appid(QuorThreadId thread_id);

// ---- Running -------------------------------------------------------------------

void quor_thread_start(QuorThread* thread);
// Polls every 2 ticks until Stopped; no time-out. Not on itself or a service.
bool quor_thread_join(QuorThread* thread);
void quor_thread_yield(void);

// ---- Thread flags (bits 0..30; results with bit 31 set are errors) --------------

// Any context. Returns the target's flags after setting.
uint32_t quor_thread_flags_set(QuorThreadId thread_id, uint32_t flags);
// Calling thread only. options: QuorFlagWaitAny/WaitAll, QuorFlagNoClear.
uint32_t quor_thread_flags_wait(uint32_t flags, uint32_t options, uint32_t timeout);

// ---- Process-wide -----------------------------------------------------------------

// Once, before the scheduler starts.
void quor_thread_init(void);
// The background thread's body: reclaims finished threads. Never returns.
QUOR_NORETURN void quor_thread_scrub(void);

#ifdef __cplusplus
}
#endif
