#include "targets/board/quor_hal_resources.h"
#include "targets/hal/quor_hal_bus.h"

// The pin resources' start-up, apart from the pin map: the chip's drivers
// link the map, and this calls into them.
extern "C" {

void quor_hal_resources_init_early(void) {
    for (int bus = QuorHalBusGPIOA; bus <= QuorHalBusGPIOJ; bus++) {
        quor_hal_bus_enable(static_cast<QuorHalBus>(bus));
    }
    // Every pin set-up also writes the pin's standby pull in the power
    // controller; with that block's clock off the chip would drop the write.
    quor_hal_bus_enable(QuorHalBusPWR);
    quor_hal_gpio_exti_init_early();
}

void quor_hal_resources_deinit_early(void) {
    for (int bus = QuorHalBusGPIOA; bus <= QuorHalBusGPIOJ; bus++) {
        quor_hal_bus_disable(static_cast<QuorHalBus>(bus));
    }
}
}
