#include "targets/hal/quor_hal_power.h"

#include "targets/hal/quor_hal_cortex.h"

namespace {
// Nothing in this image asks for insomnia; kept for the boot chain's layout.
volatile uint8_t insomnia = 0;
}  // namespace

extern "C" {

void quor_hal_power_reset(void) {
    quor_hal_cortex_system_reset();
}

bool quor_hal_power_sleep_available(void) {
    return insomnia == 0;
}
}
