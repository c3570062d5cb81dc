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

constexpr uint32_t kExtiBase = 0x46022000u;
constexpr uint32_t kExtiRtsr1 = kExtiBase + 0x00u;
constexpr uint32_t kExtiFtsr1 = kExtiBase + 0x04u;
constexpr uint32_t kExtiRpr1 = kExtiBase + 0x0Cu;
constexpr uint32_t kExtiFpr1 = kExtiBase + 0x10u;
constexpr uint32_t kExtiExticr1 = kExtiBase + 0x60u;
constexpr uint32_t kExtiImr1 = kExtiBase + 0x80u;
constexpr uint32_t kExtiEmr1 = kExtiBase + 0x84u;
constexpr int16_t kExti0Irqn = 11;
constexpr uint32_t kNvicIser = 0xE000E100u;
constexpr uint32_t kNvicIpr = 0xE000E400u;
constexpr uint32_t kExtiNvicPriority = 10u;
constexpr uint32_t kScbAircr = 0xE000ED0Cu;
constexpr uint32_t kPwrPucra = 0x46020800u + 0x50u;

GpioInterrupt gpio_interrupt[16];

uint32_t exticr(unsigned line) {
    return kExtiExticr1 + 4u * (line / 4u);
}
unsigned exticr_shift(unsigned line) {
    return 8u * (line % 4u);
}
unsigned exti_port(unsigned line) {
    return (quor_reg_read32(exticr(line)) >> exticr_shift(line)) & 0xFFu;
}

// Checks the pin like the configuration does and answers its line.
unsigned checked_line(const GpioPin* gpio) {
    quor_check(gpio);
    uint32_t offset = gpio->port - QUOR_GPIO_BASE;
    bool port_ok = gpio->port >= QUOR_GPIO_BASE && offset % QUOR_GPIO_PORT_STRIDE == 0 &&
                   offset / QUOR_GPIO_PORT_STRIDE < 10;
    bool one_bit = gpio->pin != 0 && (gpio->pin & (gpio->pin - 1u)) == 0;
    if (!port_ok || !one_bit) {
        quor_crash("Invalid argument");
    }
    return quor_hal_gpio_get_pin_num(gpio);
}

// A flag is cleared before its callback runs: an edge that comes while the
// callback runs sets it again and is not lost.
void exti_dispatch_edge(uint32_t pending_reg, unsigned line) {
    const uint32_t bit = 1u << line;
    if (quor_reg_read32(pending_reg) & bit) {
        quor_reg_write32(pending_reg, bit);
        if (gpio_interrupt[line].callback) {
            gpio_interrupt[line].callback(gpio_interrupt[line].context);
        }
    }
}

void exti_dispatch(unsigned line) {
    exti_dispatch_edge(kExtiRpr1, line);
    exti_dispatch_edge(kExtiFpr1, line);
}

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
    const unsigned n = checked_line(gpio);
    const uint32_t port = gpio->port;
    const unsigned port_index = (port - QUOR_GPIO_BASE) / QUOR_GPIO_PORT_STRIDE;
    const uint32_t bit = 1u << n;
    // The port's pull-up and pull-down configuration for standby.
    const uint32_t pucr = kPwrPucra + 8u * port_index;
    const uint32_t pdcr = pucr + 4u;

    QUOR_CRITICAL_ENTER();
    if ((unsigned)speed <= GpioSpeedVeryHigh) {
        field2(port + kOspeedr, n, speed);
    }
    switch (pull) {
        case GpioPullNo:
            quor_reg_clear(pucr, bit);
            quor_reg_clear(pdcr, bit);
            break;
        case GpioPullUp:
            quor_reg_set(pucr, bit);
            quor_reg_clear(pdcr, bit);
            break;
        case GpioPullDown:
            quor_reg_set(pdcr, bit);
            quor_reg_clear(pucr, bit);
            break;
        default:
            quor_crash("Incorrect GpioPull");
    }
    field2(port + kPupdr, n, pull);
    if (mode >= GpioModeInterruptRise && mode <= GpioModeEventRiseFall) {
        field2(port + kModer, n, kModeInput);
        quor_reg_modify(exticr(n), 0xFFu << exticr_shift(n), port_index << exticr_shift(n));
        bool event = mode >= GpioModeEventRise;
        GpioMode edge = (GpioMode)(event ? mode - 3 : mode);
        if (edge == GpioModeInterruptRise || edge == GpioModeInterruptRiseFall) {
            quor_reg_set(kExtiRtsr1, bit);
        }
        if (edge == GpioModeInterruptFall || edge == GpioModeInterruptRiseFall) {
            quor_reg_set(kExtiFtsr1, bit);
        }
        if (event) {
            quor_reg_set(kExtiEmr1, bit);
        }
        QUOR_CRITICAL_EXIT();
        return;
    }
    if (exti_port(n) == port_index && (quor_reg_read32(kExtiImr1) & bit)) {
        quor_reg_clear(kExtiImr1, bit);
        quor_reg_write32(kExtiRpr1, bit);
        quor_reg_write32(kExtiFpr1, bit);
        quor_reg_clear(kExtiRtsr1, bit);
        quor_reg_clear(kExtiFtsr1, bit);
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

void quor_hal_nvic_enable(int16_t irqn) {
    // Four priority bits, split by the current grouping as the core reads them.
    const uint32_t group = (quor_reg_read32(kScbAircr) >> 8) & 7u;
    const uint32_t preempt_bits = 7u - group > 4u ? 4u : 7u - group;
    const uint32_t sub_bits = group + 4u > 7u ? group + 4u - 7u : 0u;
    const uint32_t encoded = (kExtiNvicPriority & ((1u << preempt_bits) - 1u)) << sub_bits;
    quor_reg_write8(kNvicIpr + (uint32_t)irqn, (uint8_t)(encoded << 4));
    quor_reg_write32(kNvicIser + 4u * ((uint32_t)irqn / 32u), 1u << ((uint32_t)irqn % 32u));
}

void quor_hal_gpio_exti_init_early(void) {
    // Empty at every start (zero-initialised memory does it on the chip; a
    // host process boots many times).
    for (GpioInterrupt& slot : gpio_interrupt) {
        slot = GpioInterrupt{};
    }
    for (int16_t irqn = kExti0Irqn; irqn < kExti0Irqn + 16; ++irqn) {
        quor_hal_nvic_enable(irqn);
    }
}

void quor_hal_gpio_add_int_callback(const GpioPin* gpio, GpioExtiCallback cb, void* ctx) {
    quor_check(gpio);
    quor_check(cb);
    const unsigned n = checked_line(gpio);
    QUOR_CRITICAL_ENTER();
    quor_check(gpio_interrupt[n].callback == nullptr);
    gpio_interrupt[n].callback = cb;
    gpio_interrupt[n].context = ctx;
    quor_reg_set(kExtiImr1, 1u << n);
    QUOR_CRITICAL_EXIT();
}

void quor_hal_gpio_enable_int_callback(const GpioPin* gpio) {
    const unsigned n = checked_line(gpio);
    QUOR_CRITICAL_ENTER();
    quor_reg_set(kExtiImr1, 1u << n);
    QUOR_CRITICAL_EXIT();
}

void quor_hal_gpio_disable_int_callback(const GpioPin* gpio) {
    const unsigned n = checked_line(gpio);
    QUOR_CRITICAL_ENTER();
    quor_reg_clear(kExtiImr1, 1u << n);
    quor_reg_write32(kExtiRpr1, 1u << n);
    quor_reg_write32(kExtiFpr1, 1u << n);
    QUOR_CRITICAL_EXIT();
}

#define QUOR_EXTI_HANDLER(n)          \
    void EXTI##n##_IRQHandler(void) { \
        exti_dispatch(n);             \
    }
QUOR_EXTI_HANDLER(0)
QUOR_EXTI_HANDLER(1)
QUOR_EXTI_HANDLER(2)
QUOR_EXTI_HANDLER(3)
QUOR_EXTI_HANDLER(4)
QUOR_EXTI_HANDLER(5)
QUOR_EXTI_HANDLER(6)
QUOR_EXTI_HANDLER(7)
QUOR_EXTI_HANDLER(8)
QUOR_EXTI_HANDLER(9)
QUOR_EXTI_HANDLER(10)
QUOR_EXTI_HANDLER(11)
QUOR_EXTI_HANDLER(12)
QUOR_EXTI_HANDLER(13)
QUOR_EXTI_HANDLER(14)
QUOR_EXTI_HANDLER(15)

void quor_hal_gpio_init(const GpioPin* gpio, GpioMode mode, GpioPull pull, GpioSpeed speed) {
    quor_check(mode != GpioModeAltFunctionPushPull && mode != GpioModeAltFunctionOpenDrain);
    quor_hal_gpio_init_ex(gpio, mode, pull, speed, GpioAltFnUnused);
}

void quor_hal_gpio_init_simple(const GpioPin* gpio, GpioMode mode) {
    quor_hal_gpio_init(gpio, mode, GpioPullNo, GpioSpeedLow);
}

void quor_hal_gpio_set(const GpioPin* gpio, bool level) {
    quor_hal_gpio_write(gpio, level);
}

bool quor_hal_gpio_get(const GpioPin* gpio) {
    return quor_hal_gpio_read(gpio);
}
}
