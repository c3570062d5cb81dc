// The image's register accessor (targets/stm32u5/reg.h) on the host: every
// access goes over the virtual MCU's bus.
#include "mcu/mcu.h"
#include "targets/stm32u5/reg.h"

extern "C" {

uint32_t quor_bus_read(uint32_t address, unsigned size) {
    return mcu::bus_read(address, size);
}

void quor_bus_write(uint32_t address, uint32_t value, unsigned size) {
    mcu::bus_write(address, value, size);
}
}
