// The image's one allocator. malloc, free, calloc, realloc and strdup (the C
// library's declarations) are served by the heap of core/memmgr_heap.h, with
// its guarantees: zero-filled blocks, never null, crash on exhaustion.
// realloc always moves the block; realloc(p, 0) frees p and returns null.
#pragma once

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "core/memmgr_heap.h"

#ifdef __cplusplus
extern "C" {
#endif

// Memory that is never given back (service threads' objects and stacks, the
// idle and timer tasks' memory): from the hardware layer's pool, else from
// the heap. Never null.
void* memmgr_alloc_from_pool(size_t size);

// On the chip: the platform C library's reentrant entry points, linked with
// --wrap=_malloc_r,_free_r,_calloc_r,_realloc_r so that the library itself
// allocates from the heap. The reentrancy argument is ignored.
struct _reent;
void* __wrap__malloc_r(struct _reent* r, size_t size);
void __wrap__free_r(struct _reent* r, void* ptr);
void* __wrap__calloc_r(struct _reent* r, size_t count, size_t size);
void* __wrap__realloc_r(struct _reent* r, void* ptr, size_t size);

#ifdef __cplusplus
}
#endif
