// Named pins of the board.
#pragma once

#include "targets/stm32u5/quor_hal_gpio.h"

#ifdef __cplusplus
extern "C" {
#endif

// Declarations only: the program needs exactly one definition of each pin. A C++ source that
// defines one has to see its extern declaration first, for a const object is otherwise local to
// its file.
extern const GpioPin gpio_log_usart_tx;
extern const GpioPin gpio_log_usart_rx;
extern const GpioPin gpio_usart1_tx;
extern const GpioPin gpio_usart1_rx;
extern const GpioPin gpio_usart1_rts;
extern const GpioPin gpio_usart1_cts;
extern const GpioPin gpio_usart2_tx;
extern const GpioPin gpio_usart2_rx;
extern const GpioPin gpio_917_rst;
extern const GpioPin gpio_917_swo;
extern const GpioPin gpio_bq25798_irq;
extern const GpioPin gpio_i2c_scl;
extern const GpioPin gpio_i2c_sda;
// Rear display (SPI1) and audio (SAI1).
extern const GpioPin gpio_back_display_spi_sclk;
extern const GpioPin gpio_back_display_cs;
extern const GpioPin gpio_back_display_spi_sdin;
extern const GpioPin gpio_back_display_dc;
extern const GpioPin gpio_back_display_vcc_en;
extern const GpioPin gpio_back_display_fr;
extern const GpioPin gpio_i2s_sck;
extern const GpioPin gpio_i2s_fs;
extern const GpioPin gpio_i2s_sd;
// The audio set-up hands this pin to the amplifier driver and routes the three I2S pins to SAI1.
extern const GpioPin gpio_audio_en;
// USB high-speed PHY data lines.
extern const GpioPin gpio_usb_dm;
extern const GpioPin gpio_usb_dp;

#ifdef __cplusplus
}
#endif
