// The simulator's wiring table against the image's: every device model
// listens on the peripheral and the pins the image's drivers drive, so the
// two tables agree only by both being right.
#include "sim/wiring.h"

#include <gtest/gtest.h>

#include <string>

#include "targets/hal/quor_hal_wiring.h"
#include "targets/stm32u5/quor_hal_gpio.h"

namespace {

// Port 0 becomes 'A', so port 1 with number 10 gives "PB10". Both tables' pins pass through here,
// which makes their strings comparable.
std::string name_of(unsigned port, unsigned number) {
    return std::string("P") + char('A' + port) + std::to_string(number);
}

// The image's pin as the GPIO model numbers it; "bad" when the pin is not
// one port and one bit.
std::string image_pin(const GpioPin* pin) {
    // A null image pin turns into a string that no simulator pin produces, so the comparison fails
    // with "none" in its output instead of crashing.
    if (!pin) {
        return "none";
    }
    const uint32_t offset = pin->port - QUOR_GPIO_BASE;
    // The offset is unsigned and wraps for a port below the base, hence the separate lower-bound
    // test. Clearing the lowest set bit must leave zero: 0x0400 & 0x03FF is 0 and passes, while
    // 0x0003 & 0x0002 is 2, so a two-bit mask is "bad".
    if (pin->port < QUOR_GPIO_BASE || offset % QUOR_GPIO_PORT_STRIDE != 0 || pin->pin == 0 ||
        (pin->pin & (pin->pin - 1u)) != 0) {
        return "bad";
    }
    return name_of(offset / QUOR_GPIO_PORT_STRIDE, quor_hal_gpio_get_pin_num(pin));
}

std::string sim_pin(const board::Pin& pin) {
    // Only port and number take part in the comparison; the third value some pins have in the
    // simulator's table is not checked here.
    return name_of(pin.port, pin.number);
}

struct PinCase {
    // Printed when a check fails, since the pin strings alone do not tell which connection
    // differs.
    const char* line;
    board::Pin sim;
    const GpioPin* image;
};

struct PeripheralCase {
    const char* device;
    uint32_t sim;
    uint32_t image;
};

TEST(Wiring, EveryModelPinIsThePinTheImageDrives) {
    const sim::Wiring& w = sim::wiring();
    const auto& rear = quor_hal_wiring_rear_display;
    const auto& front = quor_hal_wiring_front_display;
    // A pin added to sim::Wiring is compared only once it has a row here.
    const PinCase cases[] = {
        {"rear display chip select", w.rear_display.cs, rear.spi_device->cs},
        {"rear display data/command", w.rear_display.dc, rear.dc},
        {"rear display panel supply", w.rear_display.vcc_en, rear.vcc_en},
        {"rear display frame sync", w.rear_display.fr, rear.fr},
        {"front display DCLK", w.front_display.dclk, front.dclk},
        {"front display SDI", w.front_display.sdi, front.sdi},
        {"front display LE", w.front_display.le, front.le},
        {"front display grey-scale clock", w.front_display.gclk, front.gclk},
        {"front display selector clock", w.front_display.scan_clk, front.scan_clk},
        {"front display selector data", w.front_display.scan_sdi, front.scan_sdi},
        {"front display selector latch", w.front_display.scan_latch, front.scan_latch},
        {"front display power", w.front_display.power_en, front.power_en},
        {"co-processor reset", w.coprocessor.reset, quor_hal_wiring_coprocessor.reset},
        {"co-processor boot select", w.coprocessor.boot_select,
         quor_hal_wiring_coprocessor.boot_select},
        {"charger interrupt", w.charger.irq, quor_hal_wiring_charger.irq},
    };
    // EXPECT_EQ does not end the test, so one run reports all the rows that differ.
    for (const PinCase& c : cases) {
        EXPECT_EQ(sim_pin(c.sim), image_pin(c.image)) << c.line;
    }
}

TEST(Wiring, EveryModelSitsOnThePeripheralTheImageDrives) {
    const sim::Wiring& w = sim::wiring();
    const auto& front = quor_hal_wiring_front_display;
    const PeripheralCase cases[] = {
        {"rear display SPI", w.rear_display.spi, quor_hal_wiring_rear_display.spi_device->bus->spi},
        {"front display OCTOSPI", w.front_display.octospi, front.octospi},
        {"front display grey-scale timer", w.front_display.gclk_timer, front.gclk_timer},
        {"front display selector SPI", w.front_display.scan_spi, front.scan_spi},
        {"front display latch timer", w.front_display.latch_timer, front.latch_timer},
        {"co-processor USART", w.coprocessor.usart, quor_hal_wiring_coprocessor.usart},
        {"charger I2C", w.charger.i2c, quor_hal_wiring_charger.i2c},
        {"card SDMMC", w.card.sdmmc, quor_hal_wiring_card.sdmmc},
        {"USB-C UCPD", w.usb_c.ucpd, quor_hal_wiring_usb_c.ucpd},
    };
    for (const PeripheralCase& c : cases) {
        // The addresses are plain integers, so a failure shows them in decimal: 0x40013000 appears
        // as 1073819648.
        EXPECT_EQ(c.sim, c.image) << c.device;
    }
}

}  // namespace
