// DMA addresses on the chip: the buffer's own address.
#pragma once

#include <stdint.h>

static inline uint32_t quor_hal_dma_address(const void* buffer) {
    return (uint32_t)(uintptr_t)buffer;
}
