// UCPD1, the USB Type-C / Power Delivery port, in the sink role.
//
// Payload bytes move between the peripheral and the buffers it is given
// through two GPDMA1 channels the driver holds (one byte per request of the
// peripheral, no interrupt per byte); the layer's interrupt handler calls the
// driver's handler for the events, and the driver reads and clears the
// status flags itself. Everything else is a thin register-level operation.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "targets/hal/quor_hal_interrupt.h"

#ifdef __cplusplus
extern "C" {
#endif

// Status flags (UCPD SR) the driver sees and clears.
#define QUOR_HAL_UCPD_TXMSGDISC (1u << 1)
#define QUOR_HAL_UCPD_TXMSGSENT (1u << 2)
#define QUOR_HAL_UCPD_TXMSGABT (1u << 3)
#define QUOR_HAL_UCPD_HRSTDISC (1u << 4)
#define QUOR_HAL_UCPD_HRSTSENT (1u << 5)
#define QUOR_HAL_UCPD_TXUND (1u << 6)
#define QUOR_HAL_UCPD_RXORDDET (1u << 9)
#define QUOR_HAL_UCPD_RXHRSTDET (1u << 10)
#define QUOR_HAL_UCPD_RXOVR (1u << 11)
#define QUOR_HAL_UCPD_RXMSGEND (1u << 12)
#define QUOR_HAL_UCPD_RXERR (1u << 13)
#define QUOR_HAL_UCPD_TYPECEVT1 (1u << 14)
#define QUOR_HAL_UCPD_TYPECEVT2 (1u << 15)

// The SOP ordered set as the transmitter takes it.
#define QUOR_HAL_UCPD_ORDSET_SOP 0x8E318u

// Pins, bus clock, configuration, the two DMA channels (allocated by the
// caller: receive from RXDR, transmit to TXDR), dead-battery pull-downs off,
// the analog front end in sink mode on both lines, the DMA requests on;
// receives SOP and Hard Reset. Waits up to timeout_ms for the detectors'
// first report (false: none came).
bool quor_hal_ucpd_init(uint32_t rx_dma_channel, uint32_t tx_dma_channel, uint32_t timeout_ms);

// Installs handler (priority Highest); null removes it.
void quor_hal_ucpd_set_isr(QuorHalInterruptISR isr, void* context);

uint32_t quor_hal_ucpd_get_status(void);
void quor_hal_ucpd_clear(uint32_t flags);
// Voltage state of a CC line (1 or 2): 0 open, 1 default USB, 2 1.5 A, 3 3.0 A.
uint8_t quor_hal_ucpd_cc_state(uint8_t line);
// Interrupt sources among the flags above.
void quor_hal_ucpd_irq_enable(uint32_t flags, bool enable);
// Both lines' Type-C detectors.
void quor_hal_ucpd_cc_detectors(bool enable);
// The line (1 or 2) the PHY listens and sends on.
void quor_hal_ucpd_phy_select(uint8_t line);
void quor_hal_ucpd_rx_enable(bool enable);

// Reception into buffer: bytes beyond size are counted but not stored.
void quor_hal_ucpd_rx_arm(uint8_t* buffer, size_t size);
// Ends reception; the bytes the message had (may exceed the buffer's size).
size_t quor_hal_ucpd_rx_stop(void);
// The ordered set of the message being received (0 SOP, 1 SOP', ...).
uint8_t quor_hal_ucpd_rx_ordset(void);

// Starts sending len bytes of buffer (kept until the message-sent, -discarded
// or -aborted flag) with the ordered set. False: the transmitter is busy.
bool quor_hal_ucpd_tx_start(const uint8_t* buffer, size_t len, uint32_t ordset);
void quor_hal_ucpd_tx_hard_reset(void);

#ifdef __cplusplus
}
#endif
