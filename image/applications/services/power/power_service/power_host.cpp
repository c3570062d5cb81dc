/*
 * Passes each charge reported through the C hook to the one registered observer, or drops it while
 * none is set.
 */
#include "applications/services/power/power_service/power_host.h"

#include "applications/services/power/power_service/power_side.h"

namespace power_host {

namespace {
Observer observer = nullptr;
}

void set_observer(Observer value) {
    observer = value;
}

}  // namespace power_host

extern "C" void power_port_on_charge(uint8_t charge) {
    if (power_host::observer) {
        power_host::observer(charge);
    }
}
