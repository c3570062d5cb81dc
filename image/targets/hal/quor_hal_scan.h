// The front matrix's scan timing: TIM5 paces the scan lines (channel 1's
// compare starts data in step with the scan, channel 2 drives the selector's
// latch), TIM8 gives each scan line its burst of grey-scale clocks, and SPI2
// with a circular GPDMA list feeds the scan selector one byte per line.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*QuorHalScanTimerCallback)(void* context);

// TIM5 from the 160 MHz timer clock: prescaler, auto-reload (preloaded),
// update as trigger output; channel 1 toggle at `cc1`, active low, no pin;
// channel 2 PWM mode 1 at `cc2`, active low, on the latch pin. Its interrupt
// at processor priority 0 calls `cb` on a channel-1 compare.
void quor_hal_scan_timer_init(uint32_t prescaler, uint32_t reload, uint32_t cc1, uint32_t cc2,
                              QuorHalScanTimerCallback cb, void* context);
void quor_hal_scan_timer_start(void);
// Clear the channel-1 flag and enable (or disable) its interrupt.
void quor_hal_scan_timer_cc1_irq(bool enable);
// Interrupt off, bus reset, clock off, latch pin to input with pull-down.
void quor_hal_scan_timer_deinit(void);

// TIM8 one-pulse bursts of `repetition` + 1 periods, started by TIM5's
// trigger output; channel 4 PWM mode 1 at `compare`, complementary output
// inverted on the grey-scale clock pin.
void quor_hal_gclk_timer_init(uint32_t prescaler, uint32_t reload, uint32_t repetition,
                              uint32_t compare);
void quor_hal_gclk_timer_deinit(void);

// SPI2 as a transmit-only master at the system clock over 8, MSB first,
// mode 0, software select, TX DMA; first byte `preload`. The channel sends
// `size` bytes of `table` in a circle, one per TIM5 trigger (GPDMA trigger
// input 46), with an event at the end of each pass.
void quor_hal_scan_feed_init(uint32_t channel, const uint8_t* table, uint32_t size,
                             uint8_t preload);
void quor_hal_scan_feed_deinit(uint32_t channel);
void quor_hal_scan_feed_tc_clear(uint32_t channel);
void quor_hal_scan_feed_tc_irq(uint32_t channel, bool enable);

#ifdef __cplusplus
}
#endif
