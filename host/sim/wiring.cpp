/*
 * Holds the board's connections as one constant table, giving each modelled device its
 * peripheral's register block address and the pins it uses, and hands it out through a single
 * accessor so that callers share the same values.
 */
#include "sim/wiring.h"

namespace sim {

namespace {

// Ports count from A as 0, so {B, 12} means port 1, number 12.
constexpr unsigned A = 0, B = 1, C = 2;

const Wiring kWiring = {
    .rear_display = {.spi = 0x40013000u,  // SPI1
                     .cs = {A, 6},
                     .dc = {C, 4},
                     .vcc_en = {C, 0},
                     .fr = {C, 5}},
    .front_display = {.octospi = 0x420D1400u,      // OCTOSPI1
                      .gclk_timer = 0x40013400u,   // TIM8
                      .scan_spi = 0x40003800u,     // SPI2
                      .latch_timer = 0x40000C00u,  // TIM5
                      .dclk = {B, 10, 10},
                      .sdi = {B, 1, 10},
                      .le = {B, 0, 10},
                      .gclk = {B, 2, 3},
                      .scan_clk = {B, 13, 5},
                      .scan_sdi = {C, 1, 3},
                      .scan_latch = {A, 1, 2},
                      .power_en = {B, 12}},
    .coprocessor = {.usart = 0x40004400u,  // USART2
                    .reset = {A, 4},
                    .boot_select = {C, 7}},
    .charger = {.i2c = 0x40005400u,  // I2C1
                .irq = {C, 6}},
    .card = {.sdmmc = 0x420C8000u},  // SDMMC1
    .usb_c = {.ucpd = 0x4000DC00u},  // UCPD1
};

}  // namespace

// The table has static storage, so the reference stays valid for the whole run.
const Wiring& wiring() {
    return kWiring;
}

}  // namespace sim
