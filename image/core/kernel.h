// Kernel state queries, the tick and delays. One tick is one millisecond.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

// True in interrupt context; also true with interrupts masked (PRIMASK), but
// only once the scheduler runs: before that, masking is the normal state.
bool quor_kernel_is_irq_or_masked(void);

bool quor_kernel_is_running(void);

// Kernel tick count; callable from any context.
uint32_t quor_get_tick(void);

uint32_t quor_ms_to_ticks(uint32_t milliseconds);

// Task context only (not the idle task). 0 yields.
void quor_delay_tick(uint32_t ticks);

// Sleeps at least `milliseconds` (one tick more, whatever the tick's phase).
// From an interrupt, masked, or before the scheduler runs it busy-waits.
void quor_delay_ms(uint32_t milliseconds);

// Busy-waits on the processor cycle counter.
void quor_delay_us(uint32_t microseconds);

#ifdef __cplusplus
}
#endif
