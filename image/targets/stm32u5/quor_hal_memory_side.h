// The side's half of the memory layer (quor_hal_memory_chip.cpp,
// quor_hal_memory_host.cpp): the heap region and device addresses.
#pragma once

#include "targets/hal/quor_hal_memory.h"

#ifdef __cplusplus
extern "C" {
#endif

// The heap region lies between the end of the zero-initialised data and the
// main stack (the linker script places it; the host heap stands in for it).
extern const QuorHalMemoryRegion quor_hal_memory_heap_region;

#ifdef __cplusplus
}
#endif
