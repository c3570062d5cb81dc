/*
 * Runs an event loop on one thread, woken through a task notification slot. Work is first recorded
 * in the loop under a critical section, then a flag is raised for the owner thread. The owner
 * sleeps until a flag or the nearest deadline, handles the flagged work kind by kind, then looks
 * at expired timers and the tick. A subscribed object reaches its item through a link and the item
 * names its loop, so a change finds the right thread. Subscribing, running and freeing belong to
 * the owner; stopping and notifying may come from elsewhere.
 */
#include "core/event_loop.h"

#include <stdlib.h>
#include <string.h>

#include "core/check.h"
#include "core/critical.h"
#include "core/event_loop_i.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/thread.h"
#include "platform/rtos/rtos.h"

#define TAG "QuorEventLoop"

// The owner thread's notification slot that carries the loop's flags.
#define QUOR_EVENT_LOOP_NOTIFY_INDEX 2

static void quor_event_loop_process_waiting_list(QuorEventLoop* instance);

// ---- Tree -----------------------------------------------------------------------

// Position of `object`, or where it would be inserted.
static size_t tree_lower_bound(const QuorEventLoopTree* tree, const QuorEventLoopObject* object) {
    // Binary search in items sorted by object address: those before lo are lower than the object,
    // those from hi on are not. With addresses 10, 20 and 30, looking for 25 gives position 2,
    // where it would be inserted.
    size_t lo = 0;
    size_t hi = tree->count;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        // Compared as integers, because the order of pointers to unrelated objects is not defined
        // by the language.
        if ((uintptr_t)tree->items[mid]->object < (uintptr_t)object) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

static QuorEventLoopItem* tree_find(const QuorEventLoopTree* tree,
                                    const QuorEventLoopObject* object) {
    const size_t pos = tree_lower_bound(tree, object);
    // The position equals count when all addresses are lower, so it is tested before the item is
    // read.
    if (pos < tree->count && tree->items[pos]->object == object) {
        return tree->items[pos];
    }
    return NULL;
}

// Grows outside critical sections, so that insertion inside one never allocates.
static void tree_reserve_one(QuorEventLoopTree* tree) {
    if (tree->count < tree->capacity) {
        return;
    }
    // Capacity goes 4, 8, 16 and so on, which keeps reallocation rare. The first time items is
    // null and realloc acts as malloc.
    const size_t capacity = tree->capacity ? tree->capacity * 2 : 4;
    QuorEventLoopItem** items =
        (QuorEventLoopItem**)realloc(tree->items, capacity * sizeof(QuorEventLoopItem*));
    quor_check(items);
    tree->items = items;
    tree->capacity = capacity;
}

// Relies on tree_reserve_one having made room and on the object not being in the tree yet;
// subscribing sees to both.
static void tree_insert(QuorEventLoopTree* tree, QuorEventLoopItem* item) {
    const size_t pos = tree_lower_bound(tree, item->object);
    // The ranges overlap, hence memmove. With three items and position 1, two pointers move up.
    memmove(&tree->items[pos + 1], &tree->items[pos],
            (tree->count - pos) * sizeof(QuorEventLoopItem*));
    tree->items[pos] = item;
    tree->count++;
}

// Returns null for an unknown object. The array is not shrunk, so nothing is allocated or freed
// inside the caller's critical section.
static QuorEventLoopItem* tree_remove(QuorEventLoopTree* tree, const QuorEventLoopObject* object) {
    const size_t pos = tree_lower_bound(tree, object);
    if (pos >= tree->count || tree->items[pos]->object != object) {
        return NULL;
    }
    QuorEventLoopItem* item = tree->items[pos];
    memmove(&tree->items[pos], &tree->items[pos + 1],
            (tree->count - pos - 1) * sizeof(QuorEventLoopItem*));
    tree->count--;
    return item;
}

// ---- Items ----------------------------------------------------------------------

static QuorEventLoopLink* item_get_link(const QuorEventLoopItem* item) {
    return item->contract->get_link(item->object);
}

// Drops the Edge and Once flags, which share the field with the direction.
static uint32_t item_direction(const QuorEventLoopItem* item) {
    return item->event & QuorEventLoopEventMask;
}

// Inside a critical section; the caller wakes the returned owner afterwards.
static QuorEventLoop* item_enqueue(QuorEventLoopItem* item) {
    // An item loses its owner when it is unsubscribed during its own callback, and such an item
    // must not be queued again.
    quor_assert(item->owner);
    QuorEventLoop* owner = item->owner;
    // An item waits at most once, so several changes before its turn become a single entry.
    if (!owner->waiting_list.contains(item)) {
        owner->waiting_list.push_back(item);
    }
    return owner;
}

// Puts the item at the end of the list, behind others that are already waiting.
static void quor_event_loop_item_notify(QuorEventLoopItem* item) {
    QUOR_CRITICAL_ENTER();
    QuorEventLoop* owner = item_enqueue(item);
    QUOR_CRITICAL_EXIT();
    quor_event_loop_notify(owner, QuorEventLoopFlagEvent);
}

// ---- Common -----------------------------------------------------------------------

void quor_event_loop_check_owner(const QuorEventLoop* instance) {
    quor_check(instance);
    // Only the thread that allocated the loop passes. That is why state and current_item can be
    // changed without a critical section.
    quor_check(instance->thread_id == quor_thread_get_current_id());
}

// Flags are ORed into the slot: different flags add up until the owner wakes, but the same flag
// raised twice is seen once.
void quor_event_loop_notify(QuorEventLoop* instance, uint32_t flag) {
    TaskHandle_t task = (TaskHandle_t)instance->thread_id;
    if (quor_kernel_is_irq_or_masked()) {
        BaseType_t woken = pdFALSE;
        xTaskGenericNotifyFromISR(task, QUOR_EVENT_LOOP_NOTIFY_INDEX, flag, eSetBits, NULL, &woken);
        // Requests the switch at once if the owner should run before the interrupted thread.
        portYIELD_FROM_ISR(woken);
    } else {
        xTaskGenericNotify(task, QUOR_EVENT_LOOP_NOTIFY_INDEX, flag, eSetBits, NULL);
    }
}

// ---- Life cycle -------------------------------------------------------------------

QuorEventLoop* quor_event_loop_alloc(void) {
    QuorThread* thread = quor_thread_get_current();
    quor_check(thread);

    QuorEventLoop* instance = (QuorEventLoop*)calloc(1, sizeof(QuorEventLoop));
    instance->thread_id = quor_thread_get_current_id();
    instance->state = QuorEventLoopStateStopped;

    TaskHandle_t task = (TaskHandle_t)instance->thread_id;
    // Leftovers in the slot would wake the new loop for work it does not have. One call clears the
    // pending state, the other the flag bits.
    xTaskGenericNotifyStateClear(task, QUOR_EVENT_LOOP_NOTIFY_INDEX);
    ulTaskGenericNotifyValueClear(task, QUOR_EVENT_LOOP_NOTIFY_INDEX, 0xFFFFFFFFu);

    // A callback the thread already has is left in place, and owns_signal_callback records whether
    // there is one to remove later.
    if (quor_thread_get_signal_callback(thread) == NULL) {
        quor_thread_set_signal_callback(thread, quor_event_loop_signal_callback, instance);
        instance->owns_signal_callback = true;
    }
    return instance;
}

void quor_event_loop_free(QuorEventLoop* instance) {
    quor_event_loop_check_owner(instance);
    quor_check(instance->state == QuorEventLoopStateStopped);

    QuorThread* thread = quor_thread_get_current();
    // Somebody may have replaced the callback since, so it is removed only if it is still the
    // loop's own.
    if (thread && instance->owns_signal_callback &&
        quor_thread_get_signal_callback(thread) == quor_event_loop_signal_callback) {
        quor_thread_set_signal_callback(thread, NULL, NULL);
    }

    // Queued timer requests are applied first, because the next check demands an empty timer list.
    quor_event_loop_process_timer_queue(instance);
    quor_check(instance->timer_list.empty());
    quor_check(instance->waiting_list.empty());

    free(instance->tree.items);
    // Calls still waiting are dropped without being run.
    while (QuorEventLoopPendingCall* call = instance->pending_queue.pop_front()) {
        free(call);
    }

    uint32_t flags = 0;
    // A wait of 0 collects what is left and empties the slot for later users on this thread.
    if (xTaskGenericNotifyWait(QUOR_EVENT_LOOP_NOTIFY_INDEX, 0, QUOR_EVENT_LOOP_FLAG_ALL, &flags,
                               0) == pdTRUE) {
        flags &= QUOR_EVENT_LOOP_FLAG_ALL;
        if (flags) {
            QUOR_LOG_D(TAG, "Some events were not processed: 0x%lx", (unsigned long)flags);
        }
    }

    free(instance);
}

// A loop stopped with work outstanding lost the flags of that wake-up; raise
// them again so that a new run picks the work up.
static void quor_event_loop_restore_flags(QuorEventLoop* instance) {
    uint32_t flags = 0;
    QUOR_CRITICAL_ENTER();
    if (!instance->waiting_list.empty()) {
        flags |= QuorEventLoopFlagEvent;
    }
    if (!instance->pending_queue.empty()) {
        flags |= QuorEventLoopFlagPending;
    }
    // Without a callback the events stay recorded; setting a callback raises the flag for them.
    if (instance->custom.callback && instance->custom.events) {
        flags |= QuorEventLoopFlagCustom;
    }
    QUOR_CRITICAL_EXIT();
    if (!instance->timer_queue.empty()) {
        flags |= QuorEventLoopFlagTimer;
    }
    if (flags) {
        quor_event_loop_notify(instance, flags);
    }
}

static void quor_event_loop_process_pending(QuorEventLoop* instance) {
    for (;;) {
        // Each call is taken under the lock but run outside it, so the callback may block or defer
        // further calls. Those run in this same pass, as the loop ends only on an empty queue.
        QUOR_CRITICAL_ENTER();
        QuorEventLoopPendingCall* call = instance->pending_queue.pop_front();
        QUOR_CRITICAL_EXIT();
        if (!call) {
            break;
        }
        call->callback(call->context);
        free(call);
    }
}

static void quor_event_loop_process_custom(QuorEventLoop* instance) {
    // Returns before the events are taken, so they are kept for a later callback.
    if (!instance->custom.callback) {
        return;
    }
    QUOR_CRITICAL_ENTER();
    // Read and reset in one section, so an event set meanwhile lands either in this batch or in
    // the next. The callback may get 0 if an earlier batch already took the events of a late flag.
    const uint32_t events = instance->custom.events;
    instance->custom.events = 0;
    QUOR_CRITICAL_EXIT();
    instance->custom.callback(events, instance->custom.context);
}

void quor_event_loop_run(QuorEventLoop* instance) {
    quor_event_loop_check_owner(instance);

    quor_event_loop_tick_init(instance);
    instance->state = QuorEventLoopStateRunning;
    // Comes before the first wait, so work left by an earlier run wakes the loop immediately.
    quor_event_loop_restore_flags(instance);

    for (;;) {
        const uint32_t timer_wait = quor_event_loop_get_timer_wait_time(instance);
        const uint32_t tick_wait = quor_event_loop_get_tick_wait_time(instance);
        // The nearer deadline wins: 30 ticks to a timer and 10 to the tick give a wait of 10.
        // QuorWaitForever is the largest 32-bit value and so gives way to any finite wait.
        const uint32_t wait = timer_wait < tick_wait ? timer_wait : tick_wait;

        uint32_t flags = 0;
        if (xTaskGenericNotifyWait(QUOR_EVENT_LOOP_NOTIFY_INDEX, 0, QUOR_EVENT_LOOP_FLAG_ALL,
                                   &flags, wait) == pdTRUE) {
            // Stop goes before the other flags of the same wake-up. They are already cleared from
            // the slot, which is why the next run restores them from the lists.
            if (flags & QuorEventLoopFlagStop) {
                instance->state = QuorEventLoopStateStopped;
                return;
            }
            if (flags & QuorEventLoopFlagEvent) {
                quor_event_loop_process_waiting_list(instance);
            }
            if (flags & QuorEventLoopFlagTimer) {
                quor_event_loop_process_timer_queue(instance);
            }
            if (flags & QuorEventLoopFlagPending) {
                quor_event_loop_process_pending(instance);
            }
            if (flags & QuorEventLoopFlagCustom) {
                quor_event_loop_process_custom(instance);
            }
        }

        // The tick gets its turn only in a pass where no expired timer was handled.
        if (!quor_event_loop_process_expired_timers(instance)) {
            quor_event_loop_process_tick(instance);
        }
    }
}

// Merely raises a flag, so it may be called from other threads and from interrupts. A callback in
// progress finishes first.
void quor_event_loop_stop(QuorEventLoop* instance) {
    quor_check(instance);
    quor_event_loop_notify(instance, QuorEventLoopFlagStop);
}

// ---- Subscriptions ------------------------------------------------------------------

void quor_event_loop_subscribe_message_queue(QuorEventLoop* instance,
                                             QuorMessageQueue* message_queue,
                                             QuorEventLoopEvent event,
                                             QuorEventLoopEventCallback callback, void* context) {
    // The three typed functions differ only in the contract, which tells the common code how to
    // find the object's link and its level.
    quor_event_loop_object_subscribe(
        instance, message_queue, &quor_message_queue_event_loop_contract, event, callback, context);
}

void quor_event_loop_subscribe_stream_buffer(QuorEventLoop* instance,
                                             QuorStreamBuffer* stream_buffer,
                                             QuorEventLoopEvent event,
                                             QuorEventLoopEventCallback callback, void* context) {
    quor_event_loop_object_subscribe(
        instance, stream_buffer, &quor_stream_buffer_event_loop_contract, event, callback, context);
}

void quor_event_loop_subscribe_semaphore(QuorEventLoop* instance, QuorSemaphore* semaphore,
                                         QuorEventLoopEvent event,
                                         QuorEventLoopEventCallback callback, void* context) {
    quor_event_loop_object_subscribe(instance, semaphore, &quor_semaphore_event_loop_contract,
                                     event, callback, context);
}

void quor_event_loop_object_subscribe(QuorEventLoop* instance, QuorEventLoopObject* object,
                                      const QuorEventLoopContract* contract,
                                      QuorEventLoopEvent event, QuorEventLoopEventCallback callback,
                                      void* context) {
    quor_event_loop_check_owner(instance);
    quor_check(object);
    quor_check(callback);
    quor_assert(contract);

    // Memory first: the critical section below must not allocate.
    QuorEventLoopItem* item = (QuorEventLoopItem*)calloc(1, sizeof(QuorEventLoopItem));
    tree_reserve_one(&instance->tree);

    bool ready = false;
    QUOR_CRITICAL_ENTER();
    // An object can be in a loop's tree once, whatever the direction. Listening to both In and Out
    // of one object takes two loops.
    quor_check(tree_find(&instance->tree, object) == NULL);

    item->owner = instance;
    item->contract = contract;
    item->object = object;
    item->event = event;
    item->callback = callback;
    item->callback_context = context;
    tree_insert(&instance->tree, item);

    // From the moment the link is set, changes in the object reach the item. The level is read in
    // the same critical section, so no change can fall between the two.
    QuorEventLoopLink* link = contract->get_link(object);
    const uint32_t direction = item_direction(item);
    if (direction == QuorEventLoopEventIn) {
        // The link has one place for each direction, shared by all loops.
        quor_check(link->item_in == NULL);
        link->item_in = item;
    } else if (direction == QuorEventLoopEventOut) {
        quor_check(link->item_out == NULL);
        link->item_out = item;
    } else {
        // Neither direction was given, or both at once.
        quor_crash();
    }

    // Whatever was queued before the subscription is handled too.
    if (!(event & QuorEventLoopEventFlagEdge) &&
        contract->get_level(object, (QuorEventLoopEvent)direction)) {
        item_enqueue(item);
        ready = true;
    }
    QUOR_CRITICAL_EXIT();

    if (ready) {
        quor_event_loop_notify(instance, QuorEventLoopFlagEvent);
    }
}

void quor_event_loop_unsubscribe(QuorEventLoop* instance, QuorEventLoopObject* object) {
    quor_event_loop_check_owner(instance);
    quor_check(object);

    bool release = false;
    QUOR_CRITICAL_ENTER();
    QuorEventLoopItem* item = tree_remove(&instance->tree, object);
    quor_check(item);
    quor_check(item->owner == instance);

    QuorEventLoopLink* link = item_get_link(item);
    if (item_direction(item) == QuorEventLoopEventIn) {
        quor_check(link->item_in == item);
        link->item_in = NULL;
    } else {
        quor_check(link->item_out == item);
        link->item_out = NULL;
    }

    // Left in the list, the item would be dispatched after it was freed.
    if (instance->waiting_list.contains(item)) {
        instance->waiting_list.remove(item);
    }

    // The dispatcher still uses an item whose callback is running. It is only marked by removing
    // its owner, and quor_event_loop_process_waiting_list frees it afterwards.
    if (instance->current_item == item) {
        item->owner = NULL;
    } else {
        release = true;
    }
    QUOR_CRITICAL_EXIT();

    if (release) {
        free(item);
    }
}

// Called by the objects when their state changes, possibly from an interrupt or inside their own
// critical section. Without a subscriber for that direction nothing happens.
void quor_event_loop_link_notify(QuorEventLoopLink* instance, QuorEventLoopEvent event) {
    quor_check(instance);

    QuorEventLoop* owner = NULL;
    QUOR_CRITICAL_ENTER();
    if (event & QuorEventLoopEventIn) {
        if (instance->item_in) {
            owner = item_enqueue(instance->item_in);
        }
    } else if (event & QuorEventLoopEventOut) {
        if (instance->item_out) {
            owner = item_enqueue(instance->item_out);
        }
    } else {
        quor_crash();
    }
    QUOR_CRITICAL_EXIT();

    // Only the loop's address leaves the critical section, since the item may be unsubscribed and
    // freed as soon as the section ends.
    if (owner) {
        quor_event_loop_notify(owner, QuorEventLoopFlagEvent);
    }
}

// ---- Dispatch ---------------------------------------------------------------------

static QuorEventLoopProcessStatus quor_event_loop_item_process(QuorEventLoopItem* item) {
    // An edge item is called for the change itself, without asking for the level. If the callback
    // unsubscribed it, the caller notices the missing owner.
    if (item->event & QuorEventLoopEventFlagEdge) {
        item->callback(item->object, item->callback_context);
        return QuorEventLoopProcessStatusComplete;
    }

    const QuorEventLoopEvent direction = (QuorEventLoopEvent)item_direction(item);
    // The level may have gone since the item was queued, for example when another thread took the
    // message first; then there is nothing to report.
    if (!item->contract->get_level(item->object, direction)) {
        return QuorEventLoopProcessStatusComplete;
    }
    item->callback(item->object, item->callback_context);
    // Unsubscribed by its callback: the object may be gone already.
    if (item->owner == NULL) {
        return QuorEventLoopProcessStatusFreeLater;
    }
    // A level that still holds brings the item back: a callback that takes one of three queued
    // messages at a time is called three times.
    return item->contract->get_level(item->object, direction) ? QuorEventLoopProcessStatusIncomplete
                                                              : QuorEventLoopProcessStatusComplete;
}

// Handles one item per wake-up, so that timers, deferred calls and custom events get their turn
// between items.
static void quor_event_loop_process_waiting_list(QuorEventLoop* instance) {
    QUOR_CRITICAL_ENTER();
    QuorEventLoopItem* item = instance->waiting_list.pop_front();
    QUOR_CRITICAL_EXIT();
    // The flag can outlast its item, for instance when the item was unsubscribed while it waited.
    if (!item) {
        return;
    }

    // Current before the Once rule unsubscribes, so the item outlives its call.
    instance->current_item = item;
    // Unsubscribing before the call lets the callback subscribe the same object again.
    if (item->event & QuorEventLoopEventFlagOnce) {
        quor_event_loop_unsubscribe(instance, item->object);
    }

    QuorEventLoopProcessStatus status = quor_event_loop_item_process(item);

    instance->current_item = NULL;
    // Covers the results that do not consider the owner: an edge callback that unsubscribed, or a
    // Once item whose level had gone.
    if (item->owner == NULL) {
        status = QuorEventLoopProcessStatusFreeLater;
    }

    if (status == QuorEventLoopProcessStatusIncomplete) {
        quor_event_loop_item_notify(item);
    } else if (status == QuorEventLoopProcessStatusFreeLater) {
        free(item);
    } else if (status != QuorEventLoopProcessStatusComplete) {
        quor_crash();
    }

    // One flag may stand for several queued items, so it is raised again while any remain.
    bool more;
    {
        // Needs a block of its own, because the macro declares a variable that this function
        // already has.
        QUOR_CRITICAL_ENTER();
        more = !instance->waiting_list.empty();
        QUOR_CRITICAL_EXIT();
    }
    if (more) {
        quor_event_loop_notify(instance, QuorEventLoopFlagEvent);
    }
}

// ---- Custom events, deferred calls, signals -------------------------------------------

void quor_event_loop_set_custom_event_callback(QuorEventLoop* instance,
                                               QuorEventLoopCustomCallback callback,
                                               void* context) {
    quor_event_loop_check_owner(instance);
    quor_check(callback);

    QUOR_CRITICAL_ENTER();
    instance->custom.callback = callback;
    instance->custom.context = context;
    // Events may have been set before there was a callback, and their flag may already have been
    // used up.
    const bool pending = instance->custom.events != 0;
    QUOR_CRITICAL_EXIT();

    if (pending) {
        quor_event_loop_notify(instance, QuorEventLoopFlagCustom);
    }
}

void quor_event_loop_set_custom_event(QuorEventLoop* instance, uint32_t events) {
    quor_check(instance);
    QUOR_CRITICAL_ENTER();
    // Bits add up until the loop takes them: 0x1 and then 0x4 can arrive as one call with 0x5.
    instance->custom.events |= events;
    QUOR_CRITICAL_EXIT();
    // Raised after the events are recorded; the other way round the owner could wake and find
    // nothing.
    quor_event_loop_notify(instance, QuorEventLoopFlagCustom);
}

void quor_event_loop_pend_callback(QuorEventLoop* instance, QuorEventLoopPendingCallback callback,
                                   void* context) {
    quor_check(instance);
    quor_check(callback);
    // The call record is allocated here, which an interrupt must not do.
    quor_check(!quor_kernel_is_irq_or_masked());

    QuorEventLoopPendingCall* call =
        (QuorEventLoopPendingCall*)calloc(1, sizeof(QuorEventLoopPendingCall));
    call->callback = callback;
    call->context = context;

    QUOR_CRITICAL_ENTER();
    // Added at the back and taken from the front, so calls run in the order they were deferred.
    instance->pending_queue.push_back(call);
    QUOR_CRITICAL_EXIT();
    quor_event_loop_notify(instance, QuorEventLoopFlagPending);
}

bool quor_event_loop_signal_callback(uint32_t signal, void* arg, void* context) {
    QUOR_UNUSED(arg);
    quor_assert(context);
    // Exit becomes a stop request, and the loop ends once its thread collects the flag. Other
    // signals return false, as not handled here.
    if (signal == QuorSignalExit) {
        quor_event_loop_stop((QuorEventLoop*)context);
        return true;
    }
    return false;
}
