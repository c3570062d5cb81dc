// The heap: first fit over one region, free list in address order with
// coalescing. Blocks come zero-filled and are zeroed again when freed.
// Allocation never fails: exhaustion, a zero-size request and use from an
// interrupt crash ("out of memory", "malloc(0)", "memmgt in ISR"); a double
// or foreign free stops the system through a kernel assertion.
// Threads only: every call suspends the scheduler for its duration.
#pragma once

#include <stddef.h>

#include "core/thread.h"

#ifdef __cplusplus
extern "C" {
#endif

// Never returns null.
void* pvPortMalloc(size_t xWantedSize);
// Null is ignored.
void vPortFree(void* pv);

// Bytes, block headers included. The total asserts that the heap is taken.
size_t xPortGetTotalHeapSize(void);
size_t xPortGetFreeHeapSize(void);
size_t xPortGetMinimumEverFreeHeapSize(void);

// Per-thread accounting: the requested sizes of blocks a traced thread
// allocated and has not freed itself. Enabling twice, or disabling a thread
// that is not traced, fails a check.
void memmgr_heap_enable_thread_trace(QuorThreadId thread_id);
void memmgr_heap_disable_thread_trace(QuorThreadId thread_id);
// (size_t)-1 for a thread that is not traced.
size_t memmgr_heap_get_thread_memory(QuorThreadId thread_id);

#ifdef __cplusplus
}
#endif
