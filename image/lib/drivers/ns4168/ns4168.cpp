/*
 * Keeps the amplifier's enable line low: alloc just stores the caller's pin pointer, which must
 * stay valid, and init then drives the pin.
 */
#include "lib/drivers/ns4168/ns4168.h"

#include <stdlib.h>

#include "core/check.h"

extern "C" {

NS4168* ns4168_alloc(const GpioPin* gpio_pin) {
    quor_check(gpio_pin);
    NS4168* instance = static_cast<NS4168*>(malloc(sizeof(NS4168)));
    instance->gpio_pin = gpio_pin;
    return instance;
}

void ns4168_init(NS4168* instance) {
    quor_check(instance);
    quor_hal_gpio_set(instance->gpio_pin, false);
    quor_hal_gpio_init_simple(instance->gpio_pin, GpioModeOutputPushPull);
}
}
