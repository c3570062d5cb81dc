// SPI buses shared under a mutex, one handle per device on a bus. Transfers
// are polled on the calling thread, between quor_hal_spi_acquire and
// quor_hal_spi_release; misuse is a failed check.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuorHalSpiBus QuorHalSpiBus;
typedef struct QuorHalSpiBusHandle QuorHalSpiBusHandle;
typedef struct GpioPin GpioPin;

typedef enum {
    QuorHalSpiBusEventInit = 0,
    QuorHalSpiBusEventDeinit = 1,
    QuorHalSpiBusEventLock = 2,
    QuorHalSpiBusEventUnlock = 3,
    QuorHalSpiBusEventActivate = 4,
    QuorHalSpiBusEventDeactivate = 5,
} QuorHalSpiBusEvent;

typedef enum {
    QuorHalSpiBusHandleEventInit = 0,
    QuorHalSpiBusHandleEventDeinit = 1,
    QuorHalSpiBusHandleEventActivate = 2,
    QuorHalSpiBusHandleEventDeactivate = 3,
} QuorHalSpiBusHandleEvent;

typedef void (*QuorHalSpiBusEventCallback)(QuorHalSpiBus* bus, QuorHalSpiBusEvent event);
typedef void (*QuorHalSpiBusHandleEventCallback)(QuorHalSpiBusHandle* handle,
                                                 QuorHalSpiBusHandleEvent event);

struct QuorHalSpiBus {
    uint32_t spi;  // register block
    QuorHalSpiBusEventCallback callback;
    QuorHalSpiBusHandle* current_handle;
};

struct QuorHalSpiBusHandle {
    QuorHalSpiBus* bus;
    QuorHalSpiBusHandleEventCallback callback;
    const GpioPin* miso;  // null: the device has no such line
    const GpioPin* mosi;
    const GpioPin* sck;
    const GpioPin* cs;
};

// A device's settings, each in the chip's register encoding (field values,
// not yet shifted into place).
typedef struct {
    uint32_t mode;          // 1 master
    uint32_t transfer_dir;  // CFG2.COMM: 0 full duplex, 1 transmit, 2 receive, 3 half duplex
    uint32_t data_width;    // bits per frame - 1
    uint32_t clk_polarity;
    uint32_t clk_phase;
    uint32_t nss_mode;         // 1 software slave select
    uint32_t baud_prescaller;  // CFG1.MBR: divider 2 << value
    uint32_t bit_order;        // 1 least significant bit first
    uint32_t crc_mode;         // 1 on
    uint32_t crc_poly;
} QuorHalSpiBusCfg;

void quor_hal_spi_bus_init(QuorHalSpiBus* bus);
void quor_hal_spi_bus_handle_init(QuorHalSpiBusHandle* handle);

// Takes the bus for one device: clock on, configured, chip select active.
void quor_hal_spi_acquire(QuorHalSpiBusHandle* handle);
// Gives it back: chip select inactive, peripheral and clock off.
void quor_hal_spi_release(QuorHalSpiBusHandle* handle);

// Sends size bytes. False when the peripheral did not take or finish them
// within timeout milliseconds (the bus is still held; release it).
bool quor_hal_spi_bus_tx(QuorHalSpiBusHandle* handle, const uint8_t* buffer, size_t size,
                         uint32_t timeout);

// Programs a disabled peripheral (an enabled one is left as it is).
void quor_hal_spi_bus_set_config(uint32_t spi, const QuorHalSpiBusCfg* bus_cfg);

#ifdef __cplusplus
}
#endif
