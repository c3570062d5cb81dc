// Software timers over the kernel's timer service: callbacks run in the
// "TimersSrv" task at priority 2, below every service thread, so they must be
// short and must never block.
#pragma once

#include <stdint.h>

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuorTimer QuorTimer;

typedef void (*QuorTimerCallback)(void* context);

typedef enum {
    QuorTimerTypeOnce = 0,
    QuorTimerTypePeriodic = 1,
} QuorTimerType;

// Thread context with interrupts enabled. Created stopped.
QuorTimer* quor_timer_alloc(QuorTimerCallback func, QuorTimerType type, void* context);
// (Re)starts from now with period `ticks` (not QuorWaitForever).
// QuorStatusErrorResource when the timer service refuses the command.
QuorStatus quor_timer_start(QuorTimer* instance, uint32_t ticks);
QuorStatus quor_timer_stop(QuorTimer* instance);

#ifdef __cplusplus
}
#endif
