// Start of the core runtime, of the scheduler, and the background loop.
#pragma once

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

// Before the scheduler, from thread mode with interrupts enabled: thread
// bookkeeping, logger, record registry.
void quor_init(void);
// Starts the scheduler; does not return.
void quor_run(void);
// Turns the calling thread into the one that reclaims finished threads.
QUOR_NORETURN void quor_background(void);

#ifdef __cplusplus
}
#endif
