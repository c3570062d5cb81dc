// One optional periodic callback per event loop, kept in phase: after a stall
// it is called on consecutive rounds until it has caught up.
#pragma once

#include <stdint.h>

#include "core/event_loop.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*QuorEventLoopTickCallback)(void* context);

// Owner thread only. interval > 0 with a callback; a null callback switches
// the tick off. The phase starts now (and again when the loop starts running).
void quor_event_loop_tick_set(QuorEventLoop* instance, uint32_t interval,
                              QuorEventLoopTickCallback callback, void* context);

#ifdef __cplusplus
}
#endif
