// DMA for drivers: the GPDMA1 channel allocator, and the address a bus master
// (a peripheral's DMA engine) uses for a buffer in memory.
//
// The address is a 32-bit device address. On the chip that is the pointer
// itself; on the 64-bit host the virtual MCU hands out an address its DMA
// models map back to the buffer. Defined by the target's port header:
//
//   uint32_t quor_hal_dma_address(const void* buffer);
//
// A driver that gets a channel programs the transfer itself and registers its
// own handler for the channel's interrupt id.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "quor_hal_dma_side.h"

#ifdef __cplusplus
extern "C" {
#endif

#define QUOR_HAL_GPDMA_CHANNELS 16u
#define QUOR_HAL_LPDMA_CHANNELS 4u

typedef struct {
    bool allocated;
    uint32_t interrupt_id;  // a QuorHalInterruptId
} QuorHalGpdmaChannel;

typedef struct {
    bool allocated;
    uint32_t interrupt_id;
} QuorHalLpdmaChannel;

extern QuorHalGpdmaChannel quor_hal_gpdma_channel[QUOR_HAL_GPDMA_CHANNELS];
extern QuorHalLpdmaChannel quor_hal_lpdma_channel[QUOR_HAL_LPDMA_CHANNELS];

// GPDMA1 and LPDMA1 bus clocks on (early start-up) and off.
void quor_hal_dma_init_early(void);
void quor_hal_dma_deinit_early(void);

// A free channel of 0..11 (highest first; the two-dimensional channels 12..15
// are never handed out), with its registers at reset and no handler on its
// interrupt. False when all are taken. Any thread.
bool quor_hal_dma_allocate_gpdma_channel(uint32_t* gpdma_channel);
// Only a channel the caller holds: anything else is a failed check.
void quor_hal_dma_free_gpdma_channel(uint32_t gpdma_channel);
// The channel's QuorHalInterruptId; the channel must be allocated.
uint32_t quor_hal_dma_get_gpdma_interrupt_id(uint32_t gpdma_channel);

#ifdef __cplusplus
}
#endif
