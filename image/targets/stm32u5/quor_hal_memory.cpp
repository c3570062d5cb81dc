/*
 * Presents the heap as one region and offers no separate pool, so allocation here returns null.
 */
#include "targets/hal/quor_hal_memory.h"

#include "core/check.h"
#include "targets/stm32u5/quor_hal_memory_side.h"

extern "C" {

void* quor_hal_memory_alloc(size_t size) {
    (void)size;
    return nullptr;
}

const QuorHalMemoryRegion* quor_hal_memory_get_region(uint32_t index) {
    // Zero is the sole valid index.
    quor_check(index == 0);
    return &quor_hal_memory_heap_region;
}

QuorHalMemoryHeapTrackMode quor_hal_memory_get_heap_track_mode(void) {
    return QuorHalMemoryHeapTrackModeNone;
}
}
