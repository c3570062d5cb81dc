// The simulator's wiring table: for every device model, the MCU peripheral
// (by its register block) and the pins the board connects it to. board.cpp
// builds every model from it, and wiring_test holds it against the image's
// table (targets/hal/quor_hal_wiring.h). Host only.
#pragma once

#include <cstdint>

#include "devices/pin.h"

namespace sim {

struct Wiring {
    struct {
        uint32_t spi;
        board::Pin cs, dc, vcc_en, fr;
    } rear_display;
    struct {
        uint32_t octospi, gclk_timer, scan_spi, latch_timer;
        board::Pin dclk, sdi, le, gclk, scan_clk, scan_sdi, scan_latch, power_en;
    } front_display;
    struct {
        uint32_t usart;
        board::Pin reset, boot_select;
    } coprocessor;
    struct {
        uint32_t i2c;
        board::Pin irq;
    } charger;
    struct {
        uint32_t sdmmc;
    } card;
    struct {
        uint32_t ucpd;
    } usb_c;
};

const Wiring& wiring();

}  // namespace sim
