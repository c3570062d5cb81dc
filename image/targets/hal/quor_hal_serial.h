// UART ports: polled transmit, interrupt receive with a per-port callback,
// line settings, baud rate and hardware baud detection, and the serial
// control that hands ports to one owner at a time and carries the log on
// its port whenever nobody else owns it.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    QuorHalSerialIdUsart1 = 0,
    QuorHalSerialIdUsart2 = 1,
    QuorHalSerialIdUsart3 = 2,
    QuorHalSerialIdUart4 = 3,
    QuorHalSerialIdUart5 = 4,
    QuorHalSerialIdUsart6 = 5,
    QuorHalSerialIdMax = 6,
} QuorHalSerialId;

typedef struct {
    QuorHalSerialId id;
    bool in_use;
} QuorHalSerialHandle;

typedef enum {
    QuorHalSerialConfigDataBits7 = 0,
    QuorHalSerialConfigDataBits8 = 1,
    QuorHalSerialConfigDataBits9 = 2,
} QuorHalSerialConfigDataBits;

typedef enum {
    QuorHalSerialConfigParityNone = 0,
    QuorHalSerialConfigParityEven = 1,
    QuorHalSerialConfigParityOdd = 2,
} QuorHalSerialConfigParity;

typedef enum {
    QuorHalSerialConfigStopBits_0_5 = 0,
    QuorHalSerialConfigStopBits_1 = 1,
    QuorHalSerialConfigStopBits_1_5 = 2,
    QuorHalSerialConfigStopBits_2 = 3,
} QuorHalSerialConfigStopBits;

typedef enum {
    QuorHalSerialDirectionNone = 0,
    QuorHalSerialDirectionTx = 1,
    QuorHalSerialDirectionRx = 2,
    QuorHalSerialDirectionTxRx = 3,
} QuorHalSerialDirection;

typedef enum {
    QuorHalSerialHwFlowControlNone = 0,
    QuorHalSerialHwFlowControlRts = 1,
    QuorHalSerialHwFlowControlCts = 2,
    QuorHalSerialHwFlowControlRtsCts = 3,
} QuorHalSerialHwFlowControl;

typedef enum {
    QuorHalSerialAutoBaudRateModeStartBit = 0,
    QuorHalSerialAutoBaudRateModeFallingEdge = 1,
    QuorHalSerialAutoBaudRateMode0x7FFrame = 2,
    QuorHalSerialAutoBaudRateMode0x55Frame = 3,
} QuorHalSerialAutoBaudRateMode;

typedef enum {
    QuorHalSerialRxEventData = 1,
    QuorHalSerialRxEventIdle = 2,
    QuorHalSerialRxEventFrameError = 4,
    QuorHalSerialRxEventNoiseError = 8,
    QuorHalSerialRxEventParityError = 16,
    QuorHalSerialRxEventOverrunError = 32,
} QuorHalSerialRxEvent;

// Interrupt context.
typedef void (*QuorHalSerialRxCallback)(QuorHalSerialHandle* handle, QuorHalSerialRxEvent event,
                                        void* context);

void quor_hal_serial_init(QuorHalSerialHandle* handle, uint32_t baud_rate);
void quor_hal_serial_deinit(QuorHalSerialHandle* handle);
void quor_hal_serial_set_config(QuorHalSerialHandle* handle, QuorHalSerialConfigDataBits data_bits,
                                QuorHalSerialConfigParity parity,
                                QuorHalSerialConfigStopBits stop_bits);
void quor_hal_serial_set_transfer_direction(QuorHalSerialHandle* handle,
                                            QuorHalSerialDirection direction);
void quor_hal_serial_set_hw_flow_control(QuorHalSerialHandle* handle,
                                         QuorHalSerialHwFlowControl mode);
bool quor_hal_serial_is_baud_rate_supported(QuorHalSerialHandle* handle, uint32_t baud_rate);
void quor_hal_serial_set_baud_rate(QuorHalSerialHandle* handle, uint32_t baud_rate);
uint32_t quor_hal_serial_get_baud_rate(QuorHalSerialHandle* handle);
bool quor_hal_serial_set_auto_baud_rate(QuorHalSerialHandle* handle,
                                        QuorHalSerialAutoBaudRateMode mode, uint32_t timeout_ms);
size_t quor_hal_serial_tx(QuorHalSerialHandle* handle, const uint8_t* buffer, size_t size,
                          uint32_t timeout_ms);
// Waits until the last byte written has left the wire.
void quor_hal_serial_wait_tx_complete(QuorHalSerialHandle* handle);
bool quor_hal_serial_rx_available(QuorHalSerialHandle* handle);
uint8_t quor_hal_serial_rx(QuorHalSerialHandle* handle);
void quor_hal_serial_set_rx_callback(QuorHalSerialHandle* handle, QuorHalSerialRxCallback callback,
                                     void* context);
void quor_hal_serial_async_rx_start(QuorHalSerialHandle* handle, bool report_errors);
void quor_hal_serial_async_rx_stop(QuorHalSerialHandle* handle);
void quor_hal_serial_clear(QuorHalSerialHandle* handle, QuorHalSerialDirection direction);
void quor_hal_serial_suspend(QuorHalSerialHandle* handle);
void quor_hal_serial_resume(QuorHalSerialHandle* handle);
bool quor_hal_serial_is_enabled(QuorHalSerialHandle* handle);

// Early phase: no port initialised and no serial control yet (what a reset
// leaves; a simulated device booted again in one process needs it said).
void quor_hal_serial_init_early(void);
void quor_hal_serial_control_reset_early(void);

void quor_hal_serial_control_init(void);
QuorHalSerialHandle* quor_hal_serial_control_acquire(QuorHalSerialId id);
void quor_hal_serial_control_release(QuorHalSerialHandle* handle);
bool quor_hal_serial_control_is_busy(QuorHalSerialId id);
void quor_hal_serial_control_set_logging_config(QuorHalSerialId id, uint32_t baud_rate);

#ifdef __cplusplus
}
#endif
