/*
 * Groups the board's pins and peripherals by function, so that a driver can take one constant
 * record instead of knowing ports and addresses. Peripherals appear as plain 32-bit register block
 * addresses and pins as pointers into the pin map. Designated initializers in C++ must follow the
 * order of the struct's fields, so a field moved there has to move here too.
 */
#include "targets/hal/quor_hal_wiring.h"

#include "targets/board/quor_hal_resources.h"
#include "targets/hal/quor_hal_spi_config.h"

extern "C" {

// The SPI side is a bus handle rather than a register address; only the extra control pins are
// listed beside it.
const QuorHalWiringRearDisplay quor_hal_wiring_rear_display = {
    .spi_device = &quor_hal_spi_bus_handle_back_display,
    .dc = &gpio_back_display_dc,
    .fr = &gpio_back_display_fr,
    .vcc_en = &gpio_back_display_vcc_en,
};

const QuorHalWiringFrontDisplay quor_hal_wiring_front_display = {
    .octospi = 0x420D1400u,
    .gclk_timer = 0x40013400u,
    .scan_spi = 0x40003800u,
    .latch_timer = 0x40000C00u,
    .dclk = &gpio_front_display_dclk_ospi_clk,
    .sdi = &gpio_front_display_sdi_ospi_d0,
    .le = &gpio_front_display_le_ospi_d1,
    .gclk = &gpio_front_display_gclk,
    .scan_clk = &gpio_front_display_scan_clk,
    .scan_sdi = &gpio_front_display_scan_sdi,
    .scan_latch = &gpio_front_display_scan_latch,
    .power_en = &gpio_front_display_power_en,
};

// quor_hal_power_reset_917 drives these same reset and boot-select pins and leaves both in analog
// mode.
const QuorHalWiringCoprocessor quor_hal_wiring_coprocessor = {
    .usart = 0x40004400u,
    .tx = &gpio_usart2_tx,
    .rx = &gpio_usart2_rx,
    .reset = &gpio_917_rst,
    .boot_select = &gpio_917_swo,
};

const QuorHalWiringCharger quor_hal_wiring_charger = {
    .i2c = 0x40005400u,
    .scl = &gpio_i2c_scl,
    .sda = &gpio_i2c_sda,
    .irq = &gpio_bq25798_irq,
};

// The enable pin is also the one quor_hal_init gives to the amplifier driver.
const QuorHalWiringAudio quor_hal_wiring_audio = {
    .sai = 0x40015400u,
    .sck = &gpio_i2s_sck,
    .fs = &gpio_i2s_fs,
    .sd = &gpio_i2s_sd,
    .enable = &gpio_audio_en,
};

const QuorHalWiringCard quor_hal_wiring_card = {
    .sdmmc = 0x420C8000u,
    .ck = &gpio_sd_card_ck,
    .cmd = &gpio_sd_card_cmd,
    .d0 = &gpio_sd_card_d0,
    .d1 = &gpio_sd_card_d1,
    .d2 = &gpio_sd_card_d2,
    .d3 = &gpio_sd_card_d3,
};

// Two separate blocks serve the one connector: UCPD has the CC pins, USB the data pair.
const QuorHalWiringUsbC quor_hal_wiring_usb_c = {
    .ucpd = 0x4000DC00u,
    .cc1 = &gpio_ucpd_cc1,
    .cc2 = &gpio_ucpd_cc2,
    .usb = 0x42040000u,
    .dm = &gpio_usb_dm,
    .dp = &gpio_usb_dp,
};

const QuorHalWiringLog quor_hal_wiring_log = {
    .usart = 0x40006400u,
    .tx = &gpio_log_usart_tx,
    .rx = &gpio_log_usart_rx,
};
}
