// Polled I2C master on I2C1 with one owner of the bus at a time. Addresses
// are the 8-bit form (7-bit address shifted left by one); time-outs are in
// milliseconds.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Declared ahead of the structs because bus and handle point at each other and the callback types
// name both.
typedef struct QuorHalI2cBus QuorHalI2cBus;
typedef struct QuorHalI2cBusHandle QuorHalI2cBusHandle;

// Events for the bus as a whole, passed to the callback in QuorHalI2cBus; a handle has its own,
// shorter set below.
typedef enum {
    QuorHalI2cBusEventInit = 0,
    QuorHalI2cBusEventDeinit = 1,
    QuorHalI2cBusEventLock = 2,
    QuorHalI2cBusEventUnlock = 3,
    QuorHalI2cBusEventActivate = 4,
    QuorHalI2cBusEventDeactivate = 5,
} QuorHalI2cBusEvent;

typedef enum {
    QuorHalI2cBusHandleEventActivate = 0,
    QuorHalI2cBusHandleEventDeactivate = 1,
} QuorHalI2cBusHandleEvent;

typedef void (*QuorHalI2cBusEventCallback)(QuorHalI2cBus* bus, QuorHalI2cBusEvent event);
typedef void (*QuorHalI2cBusHandleEventCallback)(QuorHalI2cBusHandle* handle,
                                                 QuorHalI2cBusHandleEvent event);

// One per I2C peripheral. Several handles may point to the same bus, but current_handle has room
// for a single owner.
struct QuorHalI2cBus {
    uint32_t i2c;  // register block
    QuorHalI2cBusHandle* current_handle;
    QuorHalI2cBusEventCallback callback;
};

// What a caller passes to each transfer; the register block is reached through the bus pointer.
struct QuorHalI2cBusHandle {
    QuorHalI2cBus* bus;
    QuorHalI2cBusHandleEventCallback callback;
};

// How a call joins the one before it. A message that stands alone uses Start with Stop; one split
// over calls pairs Restart with AwaitRestart, and Resume with Pause.
typedef enum {
    QuorHalI2cBeginStart = 0,
    QuorHalI2cBeginRestart = 1,
    QuorHalI2cBeginResume = 2,
} QuorHalI2cBegin;

typedef enum {
    QuorHalI2cEndStop = 0,
    QuorHalI2cEndAwaitRestart = 1,
    QuorHalI2cEndPause = 2,
} QuorHalI2cEnd;

extern QuorHalI2cBus quor_hal_i2c_bus_1;
extern QuorHalI2cBusHandle quor_hal_i2c_handle_1;

// quor_hal_init_early calls this after the bus and pin start-up, since the pins need their port
// clocks; the early deinit runs before those are undone.
void quor_hal_i2c_init_early(void);
void quor_hal_i2c_deinit_early(void);
void quor_hal_i2c_init(void);

// Transfers belong between acquire and release with the same handle, and each acquire needs its
// release on failure paths too, or the bus stays owned.
void quor_hal_i2c_acquire(QuorHalI2cBusHandle* handle);
void quor_hal_i2c_release(QuorHalI2cBusHandle* handle);

// The address is 16 bits wide here because a ten-bit address does not fit the uint8_t of the
// simpler calls.
bool quor_hal_i2c_tx_ext(QuorHalI2cBusHandle* handle, uint16_t address, bool ten_bit,
                         const uint8_t* data, size_t size, QuorHalI2cBegin begin, QuorHalI2cEnd end,
                         uint32_t timeout);
// The buffer must have room for size bytes.
bool quor_hal_i2c_rx_ext(QuorHalI2cBusHandle* handle, uint16_t address, bool ten_bit, uint8_t* data,
                         size_t size, QuorHalI2cBegin begin, QuorHalI2cEnd end, uint32_t timeout);
// The address is already shifted: a device at 7-bit address 0x50 is passed as 0xA0.
bool quor_hal_i2c_tx(QuorHalI2cBusHandle* handle, uint8_t address, const uint8_t* data, size_t size,
                     uint32_t timeout);
// A complete write, then (only if it succeeded) a complete read.
bool quor_hal_i2c_trx(QuorHalI2cBusHandle* handle, uint8_t address, const uint8_t* tx_data,
                      size_t tx_size, uint8_t* rx_data, size_t rx_size, uint32_t timeout);
// Writes a single byte through data, while the len form below needs a buffer of len bytes.
bool quor_hal_i2c_read_reg_8(QuorHalI2cBusHandle* handle, uint8_t i2c_addr, uint8_t reg_addr,
                             uint8_t* data, uint32_t timeout);
bool quor_hal_i2c_read_mem(QuorHalI2cBusHandle* handle, uint8_t i2c_addr, uint8_t mem_addr,
                           uint8_t* data, size_t len, uint32_t timeout);
bool quor_hal_i2c_write_reg_8(QuorHalI2cBusHandle* handle, uint8_t i2c_addr, uint8_t reg_addr,
                              uint8_t data, uint32_t timeout);
bool quor_hal_i2c_write_reg_16(QuorHalI2cBusHandle* handle, uint8_t i2c_addr, uint8_t reg_addr,
                               uint16_t data, uint32_t timeout);

#ifdef __cplusplus
}
#endif
