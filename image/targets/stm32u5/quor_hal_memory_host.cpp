// Memory on the host: the host heap's array stands for the board's region,
// and host addresses fold into the device's RAM window.
#include "targets/stm32u5/quor_hal_memory_side.h"

// The host program's first byte (GNU linkers define it for every executable).
extern "C" char __executable_start;
extern "C" uint8_t __heap_start__[];
// A position-independent host program cannot hold the size as an absolute
// symbol; the host heap (core/memmgr_host.cpp) exports it as a constant.
extern "C" const size_t memmgr_host_heap_size;

extern "C" {

const QuorHalMemoryRegion quor_hal_memory_heap_region = {__heap_start__, memmgr_host_heap_size};

// Heap blocks keep their place in the device's heap window (which ends below
// the 1 KiB main stack at the top of RAM); anything else is placed by its
// offset in the host program, folded into the image's window below the heap
// (a host program, sanitizers and all, is larger).
uint32_t quor_hal_memory_device_address(const void* object) {
    constexpr uint32_t kRamStart = 0x20000000u;
    constexpr uint32_t kRamEnd = 0x20270000u;
    constexpr uint32_t kMainStack = 1024u;
    uintptr_t p = (uintptr_t)object;
    uintptr_t heap = (uintptr_t)__heap_start__;
    size_t heap_size = memmgr_host_heap_size;
    uint32_t heap_device = (uint32_t)((kRamEnd - kMainStack - heap_size) & ~7u);
    if (p >= heap && p < heap + heap_size) {
        return heap_device + (uint32_t)(p - heap);
    }
    uint64_t offset = (uint64_t)(p - (uintptr_t)&__executable_start);
    return kRamStart + (uint32_t)(offset % (heap_device - kRamStart));
}
}
