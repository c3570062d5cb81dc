// Event flags: 24 bits (every flag argument below 0x1000000). Set and clear
// work from interrupts (deferred to the timer service task); waiting does not.
#pragma once

#include <stdint.h>

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuorEventFlag QuorEventFlag;

QuorEventFlag* quor_event_flag_alloc(void);
void quor_event_flag_free(QuorEventFlag* instance);
// Returns the bits after setting (from an interrupt: `flags`, or
// QuorFlagErrorResource when the deferral queue is full).
uint32_t quor_event_flag_set(QuorEventFlag* instance, uint32_t flags);
// Returns the bits before clearing.
uint32_t quor_event_flag_clear(QuorEventFlag* instance, uint32_t flags);
// options: QuorFlagWaitAny/WaitAll, QuorFlagNoClear. Returns the bits when the
// wait ended, or QuorFlagErrorTimeout / QuorFlagErrorResource (time-out 0).
uint32_t quor_event_flag_wait(QuorEventFlag* instance, uint32_t flags, uint32_t options,
                              uint32_t timeout);

#ifdef __cplusplus
}
#endif
