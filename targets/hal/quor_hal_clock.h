// The clock tree and SystemCoreClock.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The core clock in Hz: 4 MHz after the early phase, 160 MHz after the main one.
extern uint32_t SystemCoreClock;

void quor_hal_clock_init_early(void);
void quor_hal_clock_init(void);
void quor_hal_clock_deinit_early(void);

#ifdef __cplusplus
}
#endif
