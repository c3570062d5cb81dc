// What differs between the chip and the host: on the host the simulator
// follows the state of charge the service shows.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void power_port_on_charge(uint8_t charge);

#ifdef __cplusplus
}
#endif
