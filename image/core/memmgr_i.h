// Inside the heap: what the C library's names (core/memmgr_chip.cpp on the chip,
// core/memmgr_host.cpp on the host) are built from.
#pragma once

#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// calloc, realloc and strdup over the system heap.
void* memmgr_heap_calloc(size_t count, size_t size);
void* memmgr_heap_realloc(void* ptr, size_t size);
char* memmgr_heap_strdup(const char* s);

// Block size less the header of an allocated heap block.
size_t memmgr_heap_usable_size(const void* ptr);

// Back to the state before the first allocation (a simulated power-on).
void memmgr_heap_forget(void);

#ifdef __cplusplus
}
#endif
