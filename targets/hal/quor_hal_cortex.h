// The processor core: cycle counter, reset, debug behaviour.
#pragma once

#include <stdint.h>

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

void quor_hal_cortex_init_early(void);
QUOR_NORETURN void quor_hal_cortex_system_reset(void);
// Free-running, wraps at 2^32; callers subtract unsigned.
uint32_t quor_hal_cpu_get_cycle_count(void);
uint32_t quor_hal_cpu_get_cycles_per_us(void);
// Keep (or stop keeping) the debug interface alive in Stop and Standby.
void quor_hal_debug_enable(void);
void quor_hal_debug_disable(void);
// A debugger is attached (core debug status).
bool quor_hal_debug_is_attached(void);

#ifdef __cplusplus
}
#endif
