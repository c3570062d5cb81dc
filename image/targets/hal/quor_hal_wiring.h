// The board's wiring table: for every device the board carries, the
// peripheral instance that drives it (its register block) and its pins. The
// board defines the one table (targets/board/quor_hal_wiring.cpp); a driver
// takes its device's entry, as a devicetree hands a driver its node, and never
// names a pin of its own. The simulator's wiring is held against this table.
#pragma once

#include <stdint.h>

#include "targets/hal/quor_hal_gpio.h"
#include "targets/hal/quor_hal_spi.h"

#ifdef __cplusplus
extern "C" {
#endif

// The rear OLED's SSD1320 controller: its device on SPI1, whose handle holds
// the bus (its register block) and the clock, data and select pins.
typedef struct {
    QuorHalSpiBusHandle* spi_device;
    const GpioPin* dc;      // data/command select: low command, high data
    const GpioPin* fr;      // the controller's frame-sync output
    const GpioPin* vcc_en;  // panel supply, high on
} QuorHalWiringRearDisplay;

// The front LED matrix: the driver chain on OCTOSPI1 (DCLK with SDI and LE),
// its grey-scale clock from TIM8 CH4N, the row selector fed by SPI2 and
// latched by TIM5 CH2, and the matrix power switch (open drain, pulled up).
typedef struct {
    uint32_t octospi;
    uint32_t gclk_timer;
    uint32_t scan_spi;
    uint32_t latch_timer;
    const GpioPin* dclk;
    const GpioPin* sdi;
    const GpioPin* le;
    const GpioPin* gclk;
    const GpioPin* scan_clk;
    const GpioPin* scan_sdi;
    const GpioPin* scan_latch;
    const GpioPin* power_en;
} QuorHalWiringFrontDisplay;

// The SiWx917 co-processor: its serial line, reset and boot-select lines.
typedef struct {
    uint32_t usart;  // USART2
    const GpioPin* tx;
    const GpioPin* rx;
    const GpioPin* reset;
    const GpioPin* boot_select;
} QuorHalWiringCoprocessor;

// The BQ25798 charger: its bus and its interrupt line (active low).
typedef struct {
    uint32_t i2c;  // I2C1
    const GpioPin* scl;
    const GpioPin* sda;
    const GpioPin* irq;
} QuorHalWiringCharger;

// The NS4168 amplifier: its I2S stream from SAI1 block A and its enable line.
typedef struct {
    uint32_t sai;
    const GpioPin* sck;
    const GpioPin* fs;
    const GpioPin* sd;
    const GpioPin* enable;
} QuorHalWiringAudio;

// The card slot behind SDMMC1, four data lines.
typedef struct {
    uint32_t sdmmc;
    const GpioPin* ck;
    const GpioPin* cmd;
    const GpioPin* d0;
    const GpioPin* d1;
    const GpioPin* d2;
    const GpioPin* d3;
} QuorHalWiringCard;

// The USB-C port: Power Delivery on UCPD1's CC lines, data on the OTG block.
typedef struct {
    uint32_t ucpd;
    const GpioPin* cc1;
    const GpioPin* cc2;
    uint32_t usb;
    const GpioPin* dm;
    const GpioPin* dp;
} QuorHalWiringUsbC;

// The device's log (USART6).
typedef struct {
    uint32_t usart;
    const GpioPin* tx;
    const GpioPin* rx;
} QuorHalWiringLog;

// One entry per device, each its own object: an image links only the
// entries (and pins) its drivers take.
extern const QuorHalWiringRearDisplay quor_hal_wiring_rear_display;
extern const QuorHalWiringFrontDisplay quor_hal_wiring_front_display;
extern const QuorHalWiringCoprocessor quor_hal_wiring_coprocessor;
extern const QuorHalWiringCharger quor_hal_wiring_charger;
extern const QuorHalWiringAudio quor_hal_wiring_audio;
extern const QuorHalWiringCard quor_hal_wiring_card;
extern const QuorHalWiringUsbC quor_hal_wiring_usb_c;
extern const QuorHalWiringLog quor_hal_wiring_log;

#ifdef __cplusplus
}
#endif
