// Internals shared by the event loop, its timers and its tick.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "core/event_loop.h"
#include "core/event_loop_tick.h"
#include "core/event_loop_timer.h"
#include "core/thread.h"

// Intrusive doubly linked list. A node that is in no list has both links null.
template <typename T>
struct QuorListLink {
    T* prev;
    T* next;
};

template <typename T, QuorListLink<T> T::*L>
struct QuorList {
    T* first;
    T* last;

    bool empty() const { return first == nullptr; }
    bool contains(const T* node) const { return (node->*L).prev != nullptr || first == node; }

    // pos null: insert at the front.
    void insert_after(T* pos, T* node) {
        QuorListLink<T>& link = node->*L;
        link.prev = pos;
        link.next = pos ? (pos->*L).next : first;
        if (link.next) {
            (link.next->*L).prev = node;
        } else {
            last = node;
        }
        if (pos) {
            (pos->*L).next = node;
        } else {
            first = node;
        }
    }
    void push_back(T* node) { insert_after(last, node); }
    void remove(T* node) {
        QuorListLink<T>& link = node->*L;
        if (link.prev) {
            (link.prev->*L).next = link.next;
        } else {
            first = link.next;
        }
        if (link.next) {
            (link.next->*L).prev = link.prev;
        } else {
            last = link.prev;
        }
        link.prev = nullptr;
        link.next = nullptr;
    }
    T* pop_front() {
        T* node = first;
        if (node) {
            remove(node);
        }
        return node;
    }
};

struct QuorEventLoopItem {
    QuorEventLoop* owner;  // cleared when the item is to be released after its callback
    QuorEventLoopEvent event;
    QuorEventLoopObject* object;
    const QuorEventLoopContract* contract;
    QuorEventLoopEventCallback callback;
    void* callback_context;
    QuorListLink<QuorEventLoopItem> waiting_link;
};

struct QuorEventLoopTimer {
    QuorEventLoop* owner;
    QuorEventLoopTimerCallback callback;
    void* context;
    uint32_t interval;
    uint32_t start_time;
    uint32_t next_interval;
    QuorListLink<QuorEventLoopTimer> list_link;
    QuorListLink<QuorEventLoopTimer> queue_link;
    uint8_t request;  // QuorEventLoopTimerRequest
    bool active;
    bool periodic;
};

struct QuorEventLoopPendingCall {
    QuorEventLoopPendingCallback callback;
    void* context;
    QuorListLink<QuorEventLoopPendingCall> link;
};

// Ordered map object address -> item: a sorted array, searched by bisection.
// Only the owner thread touches it.
struct QuorEventLoopTree {
    QuorEventLoopItem** items;
    size_t count;
    size_t capacity;
};

using WaitingList = QuorList<QuorEventLoopItem, &QuorEventLoopItem::waiting_link>;
using TimerList = QuorList<QuorEventLoopTimer, &QuorEventLoopTimer::list_link>;
using TimerQueue = QuorList<QuorEventLoopTimer, &QuorEventLoopTimer::queue_link>;
using PendingQueue = QuorList<QuorEventLoopPendingCall, &QuorEventLoopPendingCall::link>;

struct QuorEventLoopTick {
    uint32_t interval;
    uint32_t prev_time;
    QuorEventLoopTickCallback callback;
    void* callback_context;
};

struct QuorEventLoopCustom {
    uint32_t events;
    QuorEventLoopCustomCallback callback;
    void* context;
};

struct QuorEventLoop {
    QuorThreadId thread_id;
    volatile QuorEventLoopState state;
    QuorEventLoopItem* current_item;
    QuorEventLoopTree tree;
    WaitingList waiting_list;
    TimerList timer_list;
    TimerQueue timer_queue;
    PendingQueue pending_queue;
    QuorEventLoopTick tick;
    QuorEventLoopCustom custom;
    // This loop installed the thread's signal callback (a second loop on the
    // same thread finds one in place and leaves it alone).
    bool owns_signal_callback;
};

// Sets `flag` in the owner's notification index 2; any context.
void quor_event_loop_notify(QuorEventLoop* instance, uint32_t flag);
void quor_event_loop_check_owner(const QuorEventLoop* instance);

// Timers (loop thread only).
void quor_event_loop_process_timer_queue(QuorEventLoop* instance);
// Fires at most one expired timer; true when one fired.
bool quor_event_loop_process_expired_timers(QuorEventLoop* instance);
uint32_t quor_event_loop_get_timer_wait_time(QuorEventLoop* instance);

// Tick (loop thread only).
void quor_event_loop_tick_init(QuorEventLoop* instance);
void quor_event_loop_process_tick(QuorEventLoop* instance);
uint32_t quor_event_loop_get_tick_wait_time(const QuorEventLoop* instance);
