/*
 * Drives the front display's power line and reads its level, all through one pin. Set-up comes
 * first, then attaching a callback, which also unmasks the interrupt line; after that the
 * interrupt can be switched off and on without registering the callback again.
 */
#include "targets/hal/quor_hal_display_power.h"

#include "core/check.h"
#include "targets/board/quor_hal_resources.h"
#include "targets/stm32u5/quor_hal_gpio.h"

extern "C" {

void quor_hal_display_power_pin_init(void) {
    // The interrupt configuration routes EXTI12 and arms both edges; the
    // output set-up after it keeps them, since the line is still masked.
    quor_hal_gpio_init(&gpio_front_display_power_en, GpioModeInterruptRiseFall, GpioPullUp,
                       GpioSpeedLow);
    // The level is set high while the pin is still an input, so it turns into an output already
    // released and the display sees no low pulse.
    quor_hal_gpio_set(&gpio_front_display_power_en, true);
    quor_hal_gpio_init(&gpio_front_display_power_en, GpioModeOutputOpenDrain, GpioPullUp,
                       GpioSpeedLow);
}

bool quor_hal_display_power_pin_read(void) {
    // This is the input level, so it can read low after an enable while something else pulls the
    // line down.
    return quor_hal_gpio_get(&gpio_front_display_power_en);
}

void quor_hal_display_power_pin_attach_callback(QuorHalDisplayPowerCallback cb, void* context) {
    quor_check(cb);
    quor_hal_gpio_add_int_callback(&gpio_front_display_power_en, cb, context);
}

void quor_hal_display_power_pin_interrupt_enable(void) {
    quor_hal_gpio_enable_int_callback(&gpio_front_display_power_en);
}

void quor_hal_display_power_pin_interrupt_disable(void) {
    quor_hal_gpio_disable_int_callback(&gpio_front_display_power_en);
}

void quor_hal_display_power_enable(void) {
    quor_hal_gpio_set(&gpio_front_display_power_en, true);
}

void quor_hal_display_power_disable(void) {
    quor_hal_gpio_set(&gpio_front_display_power_en, false);
}

}  // extern "C"
