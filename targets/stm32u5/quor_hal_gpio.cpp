#include "targets/stm32u5/quor_hal_gpio.h"

#include "core/check.h"
#include "core/critical.h"

namespace {

constexpr uint32_t kModer = 0x00u;
constexpr uint32_t kOtyper = 0x04u;
constexpr uint32_t kOspeedr = 0x08u;
constexpr uint32_t kPupdr = 0x0Cu;
constexpr uint32_t kAfrl = 0x20u;
constexpr uint32_t kAfrh = 0x24u;

constexpr uint32_t kModeInput = 0u, kModeOutput = 1u, kModeAlternate = 2u, kModeAnalog = 3u;

// For registers with two bits per pin: pin 6 uses mask 0x3000, shift 12.
void field2(uint32_t reg, unsigned pin, uint32_t value) {
    quor_reg_modify(reg, 3u << (2 * pin), value << (2 * pin));
}

}  // namespace

extern "C" {

uint8_t quor_hal_gpio_get_pin_num(const GpioPin* gpio) {
    for (uint8_t n = 0; n < 16; ++n) {
        if (gpio->pin & (1u << n)) {
            return n;
        }
    }
    return 16;
}

void quor_hal_gpio_init_ex(const GpioPin* gpio, GpioMode mode, GpioPull pull, GpioSpeed speed,
                           GpioAltFn alt_fn) {
    quor_check(gpio);
    uint32_t offset = gpio->port - QUOR_GPIO_BASE;
    bool port_ok = gpio->port >= QUOR_GPIO_BASE && offset % QUOR_GPIO_PORT_STRIDE == 0 &&
                   offset / QUOR_GPIO_PORT_STRIDE < 10;
    bool one_bit = gpio->pin != 0 && (gpio->pin & (gpio->pin - 1u)) == 0;
    if (!port_ok || !one_bit) {
        quor_crash("Invalid argument");
    }
    if (mode >= GpioModeInterruptRise) {
        quor_crash("GPIO interrupt modes unsupported");
    }
    const uint32_t port = gpio->port;
    const unsigned n = quor_hal_gpio_get_pin_num(gpio);

    QUOR_CRITICAL_ENTER();
    if ((unsigned)speed <= GpioSpeedVeryHigh) {
        field2(port + kOspeedr, n, speed);
    }
    switch (pull) {
        case GpioPullNo:
        case GpioPullUp:
        case GpioPullDown:
            field2(port + kPupdr, n, pull);
            break;
        default:
            quor_crash("Incorrect GpioPull");
    }
    if (mode == GpioModeAltFunctionPushPull || mode == GpioModeAltFunctionOpenDrain) {
        uint32_t afr = port + (n < 8 ? kAfrl : kAfrh);
        unsigned shift = 4 * (n % 8);
        quor_reg_modify(afr, 0xFu << shift, ((uint32_t)alt_fn & 0xFu) << shift);
    }
    switch (mode) {
        case GpioModeInput:
            field2(port + kModer, n, kModeInput);
            break;
        case GpioModeOutputPushPull:
        case GpioModeOutputOpenDrain:
            quor_reg_modify(port + kOtyper, 1u << n,
                            (mode == GpioModeOutputOpenDrain ? 1u : 0u) << n);
            field2(port + kModer, n, kModeOutput);
            break;
        case GpioModeAltFunctionPushPull:
        case GpioModeAltFunctionOpenDrain:
            quor_reg_modify(port + kOtyper, 1u << n,
                            (mode == GpioModeAltFunctionOpenDrain ? 1u : 0u) << n);
            field2(port + kModer, n, kModeAlternate);
            break;
        default:
            field2(port + kModer, n, kModeAnalog);
            break;
    }
    QUOR_CRITICAL_EXIT();
}

void quor_hal_gpio_init(const GpioPin* gpio, GpioMode mode, GpioPull pull, GpioSpeed speed) {
    // No function is passed on here, and GpioAltFnUnused (16) masked to four bits would select
    // function 0.
    quor_check(mode != GpioModeAltFunctionPushPull && mode != GpioModeAltFunctionOpenDrain);
    quor_hal_gpio_init_ex(gpio, mode, pull, speed, GpioAltFnUnused);
}

void quor_hal_gpio_init_simple(const GpioPin* gpio, GpioMode mode) {
    quor_hal_gpio_init(gpio, mode, GpioPullNo, GpioSpeedLow);
}
}
