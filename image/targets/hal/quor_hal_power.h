// System power operations.
#pragma once

#include <stdbool.h>

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

QUOR_NORETURN void quor_hal_power_reset(void);
bool quor_hal_power_sleep_available(void);
// Resets the SiWx917 co-processor, into its boot loader when to_dfu is set.
void quor_hal_power_reset_917(bool to_dfu);

#ifdef __cplusplus
}
#endif
