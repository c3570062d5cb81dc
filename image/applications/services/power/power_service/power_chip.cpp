/*
 * Ignores the charge reported by the power service, as nothing follows it here.
 */
#include "applications/services/power/power_service/power_side.h"

extern "C" void power_port_on_charge(uint8_t charge) {
    (void)charge;
}
