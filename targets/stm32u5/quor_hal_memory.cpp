#include "targets/stm32u5/quor_hal_memory.h"

#include "core/check.h"

#if defined(QUOR_HOST)
// The host program's first byte (GNU linkers define it for every executable).
extern "C" char __executable_start;
#endif

// The heap region lies between the end of the zero-initialised data and the
// main stack (the linker script places it; the host heap stands in for it).
extern "C" uint8_t __heap_start__[];
#if defined(QUOR_HOST)
// A position-independent host program cannot hold the size as an absolute
// symbol; the host heap (core/memmgr_host.cpp) exports it as a constant.
extern "C" const size_t memmgr_host_heap_size;
#define HEAP_SIZE memmgr_host_heap_size
#else
extern "C" uint8_t __heap_size__[];
#define HEAP_SIZE ((size_t)(uintptr_t)__heap_size__)
#endif

namespace {

const QuorHalMemoryRegion memory_regions[] = {
    {__heap_start__, HEAP_SIZE},
};

}  // namespace

extern "C" {

void* quor_hal_memory_alloc(size_t size) {
    (void)size;
    return nullptr;
}

const QuorHalMemoryRegion* quor_hal_memory_get_region(uint32_t index) {
    quor_check(index == 0);
    return &memory_regions[0];
}

QuorHalMemoryHeapTrackMode quor_hal_memory_get_heap_track_mode(void) {
    return QuorHalMemoryHeapTrackModeNone;
}

uint32_t quor_hal_memory_device_address(const void* object) {
#if defined(QUOR_HOST)
    // Heap blocks keep their place in the device's heap window (which ends
    // below the 1 KiB main stack at the top of RAM); anything else is placed
    // by its offset in the host program, folded into the image's window
    // below the heap (a host program, sanitizers and all, is larger).
    constexpr uint32_t kRamStart = 0x20000000u;
    constexpr uint32_t kRamEnd = 0x20270000u;
    constexpr uint32_t kMainStack = 1024u;
    uintptr_t p = (uintptr_t)object;
    uintptr_t heap = (uintptr_t)__heap_start__;
    size_t heap_size = HEAP_SIZE;
    uint32_t heap_device = (uint32_t)((kRamEnd - kMainStack - heap_size) & ~7u);
    if (p >= heap && p < heap + heap_size) {
        return heap_device + (uint32_t)(p - heap);
    }
    uint64_t offset = (uint64_t)(p - (uintptr_t)&__executable_start);
    return kRamStart + (uint32_t)(offset % (heap_device - kRamStart));
#else
    return (uint32_t)(uintptr_t)object;
#endif
}
}
