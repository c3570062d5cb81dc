/*
 * The board's pin map: constant port and pin-mask pairs that drivers and the wiring table refer to
 * by address. It holds data only; pin modes are set elsewhere, after the port clocks are on. A
 * const object in C++ is visible to other source files only if an extern declaration comes first,
 * so the header has to stay included.
 */
#include "targets/board/quor_hal_resources.h"

extern "C" {

// The second field is a one-bit mask, not a pin number: 1u << 3 is 0x0008, which makes this PC3.
const GpioPin gpio_log_usart_tx = {QUOR_GPIOC, 1u << 3};
const GpioPin gpio_log_usart_rx = {QUOR_GPIOC, 1u << 2};
const GpioPin gpio_usart1_tx = {QUOR_GPIOB, 1u << 6};
const GpioPin gpio_usart1_rx = {QUOR_GPIOB, 1u << 7};
const GpioPin gpio_usart1_rts = {QUOR_GPIOB, 1u << 3};
const GpioPin gpio_usart1_cts = {QUOR_GPIOB, 1u << 4};
const GpioPin gpio_usart2_tx = {QUOR_GPIOA, 1u << 2};
const GpioPin gpio_usart2_rx = {QUOR_GPIOA, 1u << 3};
const GpioPin gpio_917_rst = {QUOR_GPIOA, 1u << 4};
const GpioPin gpio_917_swo = {QUOR_GPIOC, 1u << 7};
const GpioPin gpio_bq25798_irq = {QUOR_GPIOC, 1u << 6};
const GpioPin gpio_sd_card_d0 = {QUOR_GPIOC, 1u << 8};
const GpioPin gpio_sd_card_d1 = {QUOR_GPIOC, 1u << 9};
const GpioPin gpio_sd_card_d2 = {QUOR_GPIOC, 1u << 10};
const GpioPin gpio_sd_card_d3 = {QUOR_GPIOC, 1u << 11};
const GpioPin gpio_sd_card_ck = {QUOR_GPIOC, 1u << 12};
const GpioPin gpio_sd_card_cmd = {QUOR_GPIOD, 1u << 2};
const GpioPin gpio_usb_dm = {QUOR_GPIOA, 1u << 11};
const GpioPin gpio_usb_dp = {QUOR_GPIOA, 1u << 12};
const GpioPin gpio_ucpd_cc1 = {QUOR_GPIOA, 1u << 15};
const GpioPin gpio_ucpd_cc2 = {QUOR_GPIOB, 1u << 15};
const GpioPin gpio_back_display_spi_sdin = {QUOR_GPIOA, 1u << 7};
const GpioPin gpio_back_display_spi_sclk = {QUOR_GPIOA, 1u << 5};
const GpioPin gpio_back_display_cs = {QUOR_GPIOA, 1u << 6};
const GpioPin gpio_back_display_dc = {QUOR_GPIOC, 1u << 4};
const GpioPin gpio_back_display_fr = {QUOR_GPIOC, 1u << 5};
const GpioPin gpio_back_display_vcc_en = {QUOR_GPIOC, 1u << 0};
const GpioPin gpio_i2c_scl = {QUOR_GPIOB, 1u << 8};
const GpioPin gpio_i2c_sda = {QUOR_GPIOB, 1u << 9};
const GpioPin gpio_front_display_power_en = {QUOR_GPIOB, 1u << 12};
const GpioPin gpio_front_display_scan_sdi = {QUOR_GPIOC, 1u << 1};
const GpioPin gpio_front_display_scan_clk = {QUOR_GPIOB, 1u << 13};
const GpioPin gpio_front_display_scan_latch = {QUOR_GPIOA, 1u << 1};
const GpioPin gpio_front_display_gclk = {QUOR_GPIOB, 1u << 2};
// The data lines run against the pin numbers: D0 is PB1 and D1 is PB0.
const GpioPin gpio_front_display_sdi_ospi_d0 = {QUOR_GPIOB, 1u << 1};
const GpioPin gpio_front_display_le_ospi_d1 = {QUOR_GPIOB, 1u << 0};
const GpioPin gpio_front_display_dclk_ospi_clk = {QUOR_GPIOB, 1u << 10};
const GpioPin gpio_i2s_fs = {QUOR_GPIOA, 1u << 9};
const GpioPin gpio_i2s_sck = {QUOR_GPIOA, 1u << 8};
const GpioPin gpio_i2s_sd = {QUOR_GPIOA, 1u << 10};
const GpioPin gpio_audio_en = {QUOR_GPIOH, 1u << 3};
}
