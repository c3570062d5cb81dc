// Reset of the SiWx917 co-processor, optionally into its boot loader: the
// boot-select line (SWO) held low across the reset and after it.
#include "core/kernel.h"
#include "targets/board/quor_hal_resources.h"
#include "targets/hal/quor_hal_power.h"
#include "targets/stm32u5/quor_hal_gpio.h"

namespace {
constexpr uint32_t kResetPulseMs = 20;
constexpr uint32_t kBootSelectHoldMs = 150;
}  // namespace

extern "C" void quor_hal_power_reset_917(bool to_dfu) {
    quor_hal_gpio_set(&gpio_917_swo, true);
    quor_hal_gpio_set(&gpio_917_rst, true);
    quor_hal_gpio_init_simple(&gpio_917_swo, GpioModeOutputPushPull);
    quor_hal_gpio_init_simple(&gpio_917_rst, GpioModeOutputPushPull);
    if (to_dfu) {
        quor_hal_gpio_set(&gpio_917_swo, false);
    }
    quor_hal_gpio_set(&gpio_917_rst, false);
    quor_delay_ms(kResetPulseMs);
    quor_hal_gpio_set(&gpio_917_rst, true);
    if (to_dfu) {
        quor_delay_ms(kBootSelectHoldMs);
    }
    quor_hal_gpio_init_simple(&gpio_917_swo, GpioModeAnalog);
    quor_hal_gpio_init_simple(&gpio_917_rst, GpioModeAnalog);
}
