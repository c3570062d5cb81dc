// The NS4168 class-D amplifier's enable line (high: amplifier on), the pin
// the board's wiring table names for it.
#pragma once

#include "targets/hal/quor_hal_gpio.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NS4168 {
    const GpioPin* gpio_pin;
} NS4168;

NS4168* ns4168_alloc(const GpioPin* gpio_pin);
// Drives the line low before making it an output, so the amplifier never
// glitches on.
void ns4168_init(NS4168* instance);

#ifdef __cplusplus
}
#endif
