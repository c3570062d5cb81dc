// The heap's algorithm over one caller-given region, without locking,
// crashes or context checks: core/memmgr_heap builds the system heap on it,
// and tests drive it directly over a small buffer.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// In front of every block, allocated or free.
typedef struct MemmgrHeapBlock {
    struct MemmgrHeapBlock* next_free;  // null while allocated
    size_t size;                        // header included; allocated bit while allocated
} MemmgrHeapBlock;

// 8 on the chip. The host's C++ code expects 16-byte aligned blocks, and its
// headers are 16 bytes anyway (8-byte pointers).
#define MEMMGR_HEAP_ALIGNMENT (2 * sizeof(void*))
#define MEMMGR_HEAP_HEADER_SIZE \
    ((sizeof(MemmgrHeapBlock) + MEMMGR_HEAP_ALIGNMENT - 1) & ~(MEMMGR_HEAP_ALIGNMENT - 1))
// A free block is split only when more than this is left over.
#define MEMMGR_HEAP_MIN_BLOCK_SIZE (2 * MEMMGR_HEAP_HEADER_SIZE)
#define MEMMGR_HEAP_ALLOCATED_BIT ((size_t)0x80000000u)

typedef struct {
    MemmgrHeapBlock start;  // sentinel, size 0
    MemmgrHeapBlock* end;   // end marker in the region's last aligned header slot
    uint8_t* region;        // aligned start
    size_t region_size;     // as given: the total of the statistics
    size_t free_bytes;
    size_t min_ever_free_bytes;
} MemmgrHeapRegion;

typedef enum {
    MemmgrHeapStatusOk = 0,
    MemmgrHeapStatusZeroSize,     // "malloc(0)"
    MemmgrHeapStatusOutOfMemory,  // also requests with bit 31 or above set
    // Not an allocated block of this region: double or foreign free.
    MemmgrHeapStatusNotAllocated,
    // The header says allocated but its size is impossible: corruption.
    MemmgrHeapStatusCorrupt,
} MemmgrHeapStatus;

// The region must hold at least two headers and a minimal block.
void memmgr_heap_region_init(MemmgrHeapRegion* heap, void* start, size_t size);

// Null on failure with the reason in *status. The whole usable part of the
// block is zeroed, so a later realloc never copies stale bytes.
void* memmgr_heap_region_alloc(MemmgrHeapRegion* heap, size_t size, MemmgrHeapStatus* status);

// Zeroes the user part and merges with free neighbours. Null is Ok.
MemmgrHeapStatus memmgr_heap_region_free(MemmgrHeapRegion* heap, void* ptr);

// size 0 frees ptr and returns null (status Ok); a null ptr just allocates.
// Otherwise the block always moves: new block, copy of the smaller of the old
// usable size and size, old block freed. On failure nothing changes.
void* memmgr_heap_region_realloc(MemmgrHeapRegion* heap, void* ptr, size_t size,
                                 MemmgrHeapStatus* status);

// Checks that a block may be freed, without changing anything.
MemmgrHeapStatus memmgr_heap_region_check(const MemmgrHeapRegion* heap, const void* ptr);

// Block size less the header: what realloc copies.
size_t memmgr_heap_region_usable_size(const void* ptr);

bool memmgr_heap_region_contains(const MemmgrHeapRegion* heap, const void* ptr);

// True when the header in front of ptr says "allocated" (bit set, no link).
bool memmgr_heap_region_is_allocated(const void* ptr);

#ifdef __cplusplus
}
#endif
