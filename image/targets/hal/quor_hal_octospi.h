// OCTOSPI1 as the LED driver chain's serial port: dual-line data (IO0 the
// driver's serial data, IO1 its latch) with the data clock, fed by a GPDMA
// channel from memory.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Pins, bus clocks, dual-line indirect write without length limit at the
// kernel clock over `prescaler` + 1, DMA requests, then the peripheral on.
void quor_hal_octospi_init(uint32_t prescaler);
// Peripheral and its DMA requests off.
void quor_hal_octospi_deinit(void);
// One byte straight into the data register (four clocks on the wire).
void quor_hal_octospi_write_byte(uint8_t byte);

// The data channel: memory to the OCTOSPI data register, request 40, block
// hardware request, source increment, 64-byte bursts of bytes, high priority.
void quor_hal_octospi_dma_init(uint32_t channel);
// Back to reset; the channel stays the caller's.
void quor_hal_octospi_dma_deinit(uint32_t channel);
// Reset and suspend, then source, destination and count; not started.
void quor_hal_octospi_dma_arm(uint32_t channel, const uint8_t* data, uint32_t size);
void quor_hal_octospi_dma_start(uint32_t channel);
bool quor_hal_octospi_dma_is_idle(uint32_t channel);
// Transfer-complete flag and interrupt enable.
bool quor_hal_octospi_dma_tc_flag(uint32_t channel);
void quor_hal_octospi_dma_tc_clear(uint32_t channel);
void quor_hal_octospi_dma_tc_irq(uint32_t channel, bool enable);
bool quor_hal_octospi_dma_tc_irq_enabled(uint32_t channel);

#ifdef __cplusplus
}
#endif
