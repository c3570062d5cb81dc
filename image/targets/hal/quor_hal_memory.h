// Memory regions of the board and the device address of image objects.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    void* start;
    size_t size_bytes;
} QuorHalMemoryRegion;

typedef enum {
    QuorHalMemoryHeapTrackModeNone = 0,
    QuorHalMemoryHeapTrackModeMain = 1,
    QuorHalMemoryHeapTrackModeTree = 2,
    QuorHalMemoryHeapTrackModeAll = 3,
} QuorHalMemoryHeapTrackMode;

// The never-freed pool: this board has none, so always null.
void* quor_hal_memory_alloc(size_t size);
const QuorHalMemoryRegion* quor_hal_memory_get_region(uint32_t index);
QuorHalMemoryHeapTrackMode quor_hal_memory_get_heap_track_mode(void);

// The 32-bit address by which the device's records (the non-volatile state)
// refer to an image object. On the chip that is the pointer itself. On the
// 64-bit host a heap block maps to its place in the device's heap window and
// any other object to its offset in the host program, folded into the RAM
// window below the heap: stable from run to run, so logs and records stay
// identical, but not unique on the host.
uint32_t quor_hal_memory_device_address(const void* object);

#ifdef __cplusplus
}
#endif
