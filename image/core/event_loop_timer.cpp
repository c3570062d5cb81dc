/*
 * Keeps the timers of an event loop in two structures: a queue of pending requests and a list of
 * running timers sorted by time left. Start, stop and free only record a request in the timer,
 * queue it and notify the loop. The loop drains the queue, which moves timers into or out of the
 * list, and then needs to look only at the head of the list to find what is due or how long to
 * wait. One call fires at most one timer, so requests made by its callback can be applied before
 * the next one is considered.
 */
#include "core/event_loop_timer.h"

#include <stdlib.h>

#include "core/check.h"
#include "core/critical.h"
#include "core/event_loop_i.h"
#include "core/kernel.h"

static uint32_t timer_remaining(const QuorEventLoopTimer* timer, uint32_t now) {
    // Unsigned, so it holds when the counter wraps: start 0xFFFFFFF0 and now 0x10 give 32.
    const uint32_t elapsed = now - timer->start_time;
    return elapsed < timer->interval ? timer->interval - elapsed : 0;
}

static bool timer_expired(const QuorEventLoopTimer* timer, uint32_t now) {
    return now - timer->start_time >= timer->interval;
}

// Equal remaining times keep the order of scheduling.
static void timer_schedule(QuorEventLoop* loop, QuorEventLoopTimer* timer) {
    QUOR_CRITICAL_ENTER();
    // One reading serves all comparisons, so the order cannot shift during the walk.
    const uint32_t now = quor_get_tick();
    const uint32_t remaining = timer_remaining(timer, now);
    QuorEventLoopTimer* pos = loop->timer_list.last;
    // Walks back from the tail past timers with more time left. Among 10, 30 and 50, a new 30 goes
    // between 30 and 50; if all are longer, pos ends null and the timer goes to the front. Overdue
    // timers all count as 0.
    while (pos && timer_remaining(pos, now) > remaining) {
        pos = pos->list_link.prev;
    }
    loop->timer_list.insert_after(pos, timer);
    QUOR_CRITICAL_EXIT();
}

static void timer_unschedule(QuorEventLoop* loop, QuorEventLoopTimer* timer) {
    QUOR_CRITICAL_ENTER();
    loop->timer_list.remove(timer);
    QUOR_CRITICAL_EXIT();
}

static void quor_event_loop_timer_enqueue_request(QuorEventLoopTimer* timer,
                                                  QuorEventLoopTimerRequest request) {
    QuorEventLoop* loop = timer->owner;
    // A timer holds one request, so a newer one replaces the one still queued and joins the back
    // of the queue. Free is final: nothing may replace it.
    if (timer->request != QuorEventLoopTimerRequestNone) {
        quor_check(timer->request != QuorEventLoopTimerRequestFree);
        loop->timer_queue.remove(timer);
    }
    timer->request = (uint8_t)request;
    loop->timer_queue.push_back(timer);
    quor_event_loop_notify(loop, QuorEventLoopFlagTimer);
}

QuorEventLoopTimer* quor_event_loop_timer_alloc(QuorEventLoop* instance,
                                                QuorEventLoopTimerCallback callback,
                                                QuorEventLoopTimerType type, void* context) {
    quor_event_loop_check_owner(instance);
    quor_check(callback);
    quor_check((uint32_t)type <= QuorEventLoopTimerTypePeriodic);

    QuorEventLoopTimer* timer = (QuorEventLoopTimer*)calloc(1, sizeof(QuorEventLoopTimer));
    timer->owner = instance;
    timer->callback = callback;
    timer->context = context;
    timer->periodic = type == QuorEventLoopTimerTypePeriodic;
    timer->request = QuorEventLoopTimerRequestNone;
    timer->active = false;
    return timer;
}

void quor_event_loop_timer_free(QuorEventLoopTimer* timer) {
    quor_check(timer);
    quor_event_loop_check_owner(timer->owner);
    quor_event_loop_timer_enqueue_request(timer, QuorEventLoopTimerRequestFree);
}

void quor_event_loop_timer_start(QuorEventLoopTimer* timer, uint32_t interval) {
    quor_check(timer);
    quor_event_loop_check_owner(timer->owner);
    // A zero period would expire on every round (and divide by zero when firing).
    quor_check(!timer->periodic || interval > 0);
    // Kept apart from interval, so a running timer keeps its old period until the loop applies the
    // request.
    timer->next_interval = interval;
    quor_event_loop_timer_enqueue_request(timer, QuorEventLoopTimerRequestStart);
}

void quor_event_loop_timer_restart(QuorEventLoopTimer* timer) {
    quor_check(timer);
    quor_event_loop_check_owner(timer->owner);
    // A periodic timer whose start was never applied still has the interval 0 from calloc.
    quor_check(!timer->periodic || timer->interval > 0);
    timer->next_interval = timer->interval;
    quor_event_loop_timer_enqueue_request(timer, QuorEventLoopTimerRequestStart);
}

void quor_event_loop_timer_stop(QuorEventLoopTimer* timer) {
    quor_check(timer);
    quor_event_loop_check_owner(timer->owner);
    quor_event_loop_timer_enqueue_request(timer, QuorEventLoopTimerRequestStop);
}

uint32_t quor_event_loop_timer_get_remaining_time(const QuorEventLoopTimer* timer) {
    quor_check(timer);
    return timer_remaining(timer, quor_get_tick());
}

uint32_t quor_event_loop_timer_get_interval(const QuorEventLoopTimer* timer) {
    quor_check(timer);
    return timer->interval;
}

bool quor_event_loop_timer_is_running(const QuorEventLoopTimer* timer) {
    quor_check(timer);
    return timer->active;
}

// ---- Loop side --------------------------------------------------------------------

void quor_event_loop_process_timer_queue(QuorEventLoop* instance) {
    while (QuorEventLoopTimer* timer = instance->timer_queue.pop_front()) {
        // An active timer is in the sorted list. It is taken out whatever the request, so a start
        // sorts it in afresh and a free leaves no link behind.
        if (timer->active) {
            timer_unschedule(instance, timer);
        }
        switch (timer->request) {
            case QuorEventLoopTimerRequestStart:
                timer->active = true;
                timer->interval = timer->next_interval;
                // The interval counts from when the request is applied, not from when it was made.
                timer->start_time = quor_get_tick();
                timer->request = QuorEventLoopTimerRequestNone;
                timer_schedule(instance, timer);
                break;
            case QuorEventLoopTimerRequestStop:
                timer->active = false;
                timer->request = QuorEventLoopTimerRequestNone;
                break;
            case QuorEventLoopTimerRequestFree:
                free(timer);
                break;
            default:
                quor_crash();
        }
    }
}

bool quor_event_loop_process_expired_timers(QuorEventLoop* instance) {
    QuorEventLoopTimer* timer = instance->timer_list.first;
    if (!timer) {
        return false;
    }
    const uint32_t now = quor_get_tick();
    // A stop or free queued since the last drain still beats the expiry; a pending start does not
    // hold it back.
    if (!timer_expired(timer, now) || timer->request == QuorEventLoopTimerRequestStop ||
        timer->request == QuorEventLoopTimerRequestFree) {
        return false;
    }

    // Taken out before start_time changes, because the position in the list depends on it.
    timer_unschedule(instance, timer);
    if (timer->periodic) {
        // Whole periods only: missed expiries are skipped and the phase kept.
        const uint32_t elapsed = now - timer->start_time;
        // With start 0, interval 10 and now 36, start becomes 30 and the next expiry is at 40.
        timer->start_time += (elapsed / timer->interval) * timer->interval;
        timer_schedule(instance, timer);
    } else {
        timer->active = false;
    }
    // The timer's state is settled by now, so the callback may start, stop or free its own timer;
    // a free is only queued.
    timer->callback(timer->context);
    return true;
}

uint32_t quor_event_loop_get_timer_wait_time(QuorEventLoop* instance) {
    QUOR_CRITICAL_ENTER();
    const QuorEventLoopTimer* timer = instance->timer_list.first;
    const uint32_t wait =
        timer ? timer_remaining(timer, quor_get_tick()) : (uint32_t)QuorWaitForever;
    QUOR_CRITICAL_EXIT();
    return wait;
}
