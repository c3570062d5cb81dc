/*
 * Runs a loop's one periodic callback from a stored time and interval: setting or initialising it
 * restarts the phase, the wait time says how long until the next call is due, and processing makes
 * at most one call.
 */
#include "core/event_loop_tick.h"

#include "core/check.h"
#include "core/event_loop_i.h"
#include "core/kernel.h"

void quor_event_loop_tick_set(QuorEventLoop* instance, uint32_t interval,
                              QuorEventLoopTickCallback callback, void* context) {
    quor_event_loop_check_owner(instance);
    quor_check(!callback || interval > 0);
    instance->tick.interval = interval;
    instance->tick.callback = callback;
    instance->tick.callback_context = context;
    instance->tick.prev_time = quor_get_tick();
}

void quor_event_loop_tick_init(QuorEventLoop* instance) {
    if (instance->tick.callback) {
        instance->tick.prev_time = quor_get_tick();
    }
}

uint32_t quor_event_loop_get_tick_wait_time(const QuorEventLoop* instance) {
    if (!instance->tick.callback) {
        return QuorWaitForever;
    }
    // Unsigned, so the difference survives a wrap of the tick counter.
    const uint32_t elapsed = quor_get_tick() - instance->tick.prev_time;
    return elapsed >= instance->tick.interval ? 0 : instance->tick.interval - elapsed;
}

void quor_event_loop_process_tick(QuorEventLoop* instance) {
    QuorEventLoopTick* tick = &instance->tick;
    if (!tick->callback) {
        return;
    }
    if (quor_get_tick() - tick->prev_time >= tick->interval) {
        // One step at a time keeps the phase; a stall is caught up round by round.
        tick->prev_time += tick->interval;
        // Called after prev_time has moved, so a callback that sets the tick again keeps its new
        // phase.
        tick->callback(tick->callback_context);
    }
}
