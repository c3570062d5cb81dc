// Memory on the chip: the linker script's heap, and addresses as they are.
#include "targets/stm32u5/quor_hal_memory_side.h"

extern "C" uint8_t __heap_start__[];
extern "C" uint8_t __heap_size__[];

extern "C" {

const QuorHalMemoryRegion quor_hal_memory_heap_region = {__heap_start__,
                                                         (size_t)(uintptr_t)__heap_size__};

uint32_t quor_hal_memory_device_address(const void* object) {
    return (uint32_t)(uintptr_t)object;
}
}
