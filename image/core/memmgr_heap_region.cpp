#include "core/memmgr_heap_region.h"

#include <string.h>

#include "platform/rtos/rtos.h"

static MemmgrHeapBlock* header_of(const void* ptr) {
    return (MemmgrHeapBlock*)((uint8_t*)ptr - MEMMGR_HEAP_HEADER_SIZE);
}

static void* user_of(MemmgrHeapBlock* block) {
    return (uint8_t*)block + MEMMGR_HEAP_HEADER_SIZE;
}

void memmgr_heap_region_init(MemmgrHeapRegion* heap, void* start, size_t size) {
    uintptr_t address = (uintptr_t)start;
    uintptr_t aligned =
        (address + MEMMGR_HEAP_ALIGNMENT - 1) & ~(uintptr_t)(MEMMGR_HEAP_ALIGNMENT - 1);
    size_t usable = size - (size_t)(aligned - address);

    heap->region = (uint8_t*)aligned;
    heap->region_size = size;
    heap->start.next_free = (MemmgrHeapBlock*)aligned;
    heap->start.size = 0;

    uintptr_t end =
        (aligned + usable - MEMMGR_HEAP_HEADER_SIZE) & ~(uintptr_t)(MEMMGR_HEAP_ALIGNMENT - 1);
    heap->end = (MemmgrHeapBlock*)end;
    heap->end->next_free = NULL;
    heap->end->size = 0;

    MemmgrHeapBlock* first = (MemmgrHeapBlock*)aligned;
    first->size = (size_t)(end - aligned);
    first->next_free = heap->end;

    heap->free_bytes = first->size;
    heap->min_ever_free_bytes = first->size;
}

// Address-ordered insertion, merging with the neighbours it touches (never
// with the end marker).
static void insert_free_block(MemmgrHeapRegion* heap, MemmgrHeapBlock* block) {
    MemmgrHeapBlock* before = &heap->start;
    while (before->next_free < block) {
        before = before->next_free;
    }

    if ((uint8_t*)before + before->size == (uint8_t*)block) {
        before->size += block->size;
        block = before;
    }

    MemmgrHeapBlock* after = before->next_free;
    if ((uint8_t*)block + block->size == (uint8_t*)after && after != heap->end) {
        block->size += after->size;
        block->next_free = after->next_free;
    } else {
        block->next_free = after;
    }

    if (block != before) {
        before->next_free = block;
    }
}

void* memmgr_heap_region_alloc(MemmgrHeapRegion* heap, size_t size, MemmgrHeapStatus* status) {
    if (size == 0) {
        *status = MemmgrHeapStatusZeroSize;
        return NULL;
    }
    // Also rejects host sizes above 32 bits, whose block size would wrap.
    if (size >= MEMMGR_HEAP_ALLOCATED_BIT) {
        *status = MemmgrHeapStatusOutOfMemory;
        return NULL;
    }
    size_t block_size = (size + MEMMGR_HEAP_HEADER_SIZE + MEMMGR_HEAP_ALIGNMENT - 1) &
                        ~(size_t)(MEMMGR_HEAP_ALIGNMENT - 1);
    if (block_size > heap->free_bytes) {
        *status = MemmgrHeapStatusOutOfMemory;
        return NULL;
    }

    MemmgrHeapBlock* previous = &heap->start;
    MemmgrHeapBlock* block = heap->start.next_free;
    while (block->size < block_size && block->next_free != NULL) {
        previous = block;
        block = block->next_free;
    }
    if (block == heap->end) {
        *status = MemmgrHeapStatusOutOfMemory;
        return NULL;
    }

    previous->next_free = block->next_free;
    if (block->size - block_size > MEMMGR_HEAP_MIN_BLOCK_SIZE) {
        MemmgrHeapBlock* rest = (MemmgrHeapBlock*)((uint8_t*)block + block_size);
        configASSERT(((uintptr_t)rest & (MEMMGR_HEAP_ALIGNMENT - 1)) == 0);
        rest->size = block->size - block_size;
        block->size = block_size;
        insert_free_block(heap, rest);
    }

    heap->free_bytes -= block->size;
    if (heap->free_bytes < heap->min_ever_free_bytes) {
        heap->min_ever_free_bytes = heap->free_bytes;
    }

    size_t usable = block->size - MEMMGR_HEAP_HEADER_SIZE;
    block->size |= MEMMGR_HEAP_ALLOCATED_BIT;
    block->next_free = NULL;

    void* ptr = user_of(block);
    configASSERT(((uintptr_t)ptr & (MEMMGR_HEAP_ALIGNMENT - 1)) == 0);
    memset(ptr, 0, usable);
    *status = MemmgrHeapStatusOk;
    return ptr;
}

MemmgrHeapStatus memmgr_heap_region_check(const MemmgrHeapRegion* heap, const void* ptr) {
    // A pointer that is not a block start of this region cannot carry a
    // valid header: treat it like a block that is not allocated.
    if (!memmgr_heap_region_contains(heap, ptr) ||
        ((uintptr_t)ptr & (MEMMGR_HEAP_ALIGNMENT - 1)) != 0 ||
        !memmgr_heap_region_is_allocated(ptr)) {
        return MemmgrHeapStatusNotAllocated;
    }
    size_t size = header_of(ptr)->size & ~MEMMGR_HEAP_ALLOCATED_BIT;
    if (size < MEMMGR_HEAP_HEADER_SIZE || size - MEMMGR_HEAP_HEADER_SIZE >= heap->region_size ||
        size > (size_t)((const uint8_t*)heap->end - (const uint8_t*)header_of(ptr))) {
        return MemmgrHeapStatusCorrupt;
    }
    return MemmgrHeapStatusOk;
}

MemmgrHeapStatus memmgr_heap_region_free(MemmgrHeapRegion* heap, void* ptr) {
    if (ptr == NULL) {
        return MemmgrHeapStatusOk;
    }
    MemmgrHeapStatus status = memmgr_heap_region_check(heap, ptr);
    if (status != MemmgrHeapStatusOk) {
        return status;
    }
    MemmgrHeapBlock* block = header_of(ptr);
    block->size &= ~MEMMGR_HEAP_ALLOCATED_BIT;
    heap->free_bytes += block->size;
    memset(ptr, 0, block->size - MEMMGR_HEAP_HEADER_SIZE);
    insert_free_block(heap, block);
    return MemmgrHeapStatusOk;
}

void* memmgr_heap_region_realloc(MemmgrHeapRegion* heap, void* ptr, size_t size,
                                 MemmgrHeapStatus* status) {
    if (ptr != NULL) {
        *status = memmgr_heap_region_check(heap, ptr);
        if (*status != MemmgrHeapStatusOk) {
            return NULL;
        }
    }
    if (size == 0) {
        *status = memmgr_heap_region_free(heap, ptr);
        return NULL;
    }
    void* moved = memmgr_heap_region_alloc(heap, size, status);
    if (moved == NULL || ptr == NULL) {
        return moved;
    }
    size_t old_size = memmgr_heap_region_usable_size(ptr);
    memcpy(moved, ptr, old_size < size ? old_size : size);
    *status = memmgr_heap_region_free(heap, ptr);
    return moved;
}

size_t memmgr_heap_region_usable_size(const void* ptr) {
    return (header_of(ptr)->size & ~MEMMGR_HEAP_ALLOCATED_BIT) - MEMMGR_HEAP_HEADER_SIZE;
}

bool memmgr_heap_region_contains(const MemmgrHeapRegion* heap, const void* ptr) {
    const uint8_t* p = (const uint8_t*)ptr;
    return p >= heap->region + MEMMGR_HEAP_HEADER_SIZE && p < (const uint8_t*)heap->end;
}

bool memmgr_heap_region_is_allocated(const void* ptr) {
    const MemmgrHeapBlock* block = header_of(ptr);
    return (block->size & MEMMGR_HEAP_ALLOCATED_BIT) != 0 && block->next_free == NULL;
}
