// Timers whose callbacks run in the thread of the event loop that owns them.
// Every change is a request that the loop applies in its own thread, so
// quor_event_loop_timer_is_running reports the old state until the loop has
// run a round. Times are kernel ticks (ms).
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "core/event_loop.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuorEventLoopTimer QuorEventLoopTimer;

typedef void (*QuorEventLoopTimerCallback)(void* context);

typedef enum {
    QuorEventLoopTimerTypeOnce = 0,
    QuorEventLoopTimerTypePeriodic = 1,  // interval of at least 1 tick
} QuorEventLoopTimerType;

typedef enum {
    QuorEventLoopTimerRequestNone = 0,
    QuorEventLoopTimerRequestStart = 1,
    QuorEventLoopTimerRequestStop = 2,
    QuorEventLoopTimerRequestFree = 3,
} QuorEventLoopTimerRequest;

// All but the getters: owner thread of the loop only.
QuorEventLoopTimer* quor_event_loop_timer_alloc(QuorEventLoop* instance,
                                                QuorEventLoopTimerCallback callback,
                                                QuorEventLoopTimerType type, void* context);
// The callback is never called after this; the memory goes when the loop
// applies the request. Every timer must be freed before its loop.
void quor_event_loop_timer_free(QuorEventLoopTimer* timer);
// (Re)starts from now with `interval`.
void quor_event_loop_timer_start(QuorEventLoopTimer* timer, uint32_t interval);
// (Re)starts from now with the current interval.
void quor_event_loop_timer_restart(QuorEventLoopTimer* timer);
void quor_event_loop_timer_stop(QuorEventLoopTimer* timer);

// From interval and start as they are, active or not.
uint32_t quor_event_loop_timer_get_remaining_time(const QuorEventLoopTimer* timer);
uint32_t quor_event_loop_timer_get_interval(const QuorEventLoopTimer* timer);
bool quor_event_loop_timer_is_running(const QuorEventLoopTimer* timer);

#ifdef __cplusplus
}
#endif
