// The address a bus master (a peripheral's DMA engine) uses for a buffer in
// memory: a 32-bit device address. On the chip that is the pointer itself; on
// the 64-bit host the virtual MCU hands out an address its DMA models map
// back to the buffer. Defined by the target's port header for the side:
//
//   uint32_t quor_hal_dma_address(const void* buffer);
#pragma once

#include <stdint.h>

#include "quor_hal_dma_port.h"
