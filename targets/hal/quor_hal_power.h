// System power operations.
#pragma once

#include <stdbool.h>

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

QUOR_NORETURN void quor_hal_power_reset(void);
bool quor_hal_power_sleep_available(void);

#ifdef __cplusplus
}
#endif
