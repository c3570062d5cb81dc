// What the heap asks of its side: the calling context and the exclusion
// around the region (memmgr_heap_chip.cpp, memmgr_heap_host.cpp).
#pragma once

#include <stdbool.h>

#include "targets/hal/quor_hal_memory.h"

#ifdef __cplusplus
extern "C" {
#endif

// In an interrupt handler: the heap refuses to work there.
bool memmgr_heap_port_in_isr(void);
// In one of the image's tasks (and not in an interrupt): only then is an
// allocation charged to the current thread.
bool memmgr_heap_port_in_task(void);
// Exclusion around every change of the region and its accounting. The heap
// makes no kernel call that could re-enter it while held.
void memmgr_heap_port_enter(void);
void memmgr_heap_port_exit(void);
// The memory the heap manages.
QuorHalMemoryRegion memmgr_heap_port_region(void);

#ifdef __cplusplus
}
#endif
