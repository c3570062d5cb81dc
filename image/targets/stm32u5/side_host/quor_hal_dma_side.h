// DMA addresses on the host: given out by the virtual MCU
// (platform/mcu/dma_host.cpp).
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint32_t quor_hal_dma_address(const void* buffer);

#ifdef __cplusplus
}
#endif
