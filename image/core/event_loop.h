// Single-threaded reactor. The owner thread subscribes kernel objects
// (message queues, stream buffers, semaphores) with a callback each, adds
// timers and a tick, then runs the loop, which sleeps on notification index 2
// of the owner and dispatches callbacks in the owner thread until stopped.
//
// Objects meet the loop through a QuorEventLoopLink embedded in each object
// and a QuorEventLoopContract per object kind. Every successful operation on
// an object calls quor_event_loop_link_notify (any context); readiness is
// level-triggered unless the subscription asks for edge.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuorEventLoop QuorEventLoop;
typedef struct QuorEventLoopItem QuorEventLoopItem;
typedef struct QuorMessageQueue QuorMessageQueue;
typedef struct QuorStreamBuffer QuorStreamBuffer;
typedef struct QuorSemaphore QuorSemaphore;

// Any subscribable kernel object.
typedef void QuorEventLoopObject;

typedef enum {
    QuorEventLoopEventIn = 0x00000001u,   // something to take: message, bytes, a count
    QuorEventLoopEventOut = 0x00000002u,  // room: for a message, bytes or a give
    QuorEventLoopEventMask = 0x00000003u,
    // Call once per notification instead of while ready.
    QuorEventLoopEventFlagEdge = 0x00000004u,
    // Remove the subscription after the first call.
    QuorEventLoopEventFlagOnce = 0x00000008u,
    QuorEventLoopEventFlagMask = 0xFFFFFFFCu,
    QuorEventLoopEventReserved = 0xFFFFFFFFu,
} QuorEventLoopEvent;

// Bits of the loop's wake-up notification (index 2 of the owner thread).
typedef enum {
    QuorEventLoopFlagEvent = 0x00000001u,
    QuorEventLoopFlagStop = 0x00000002u,
    QuorEventLoopFlagTimer = 0x00000004u,
    QuorEventLoopFlagPending = 0x00000008u,
    QuorEventLoopFlagCustom = 0x00000010u,
} QuorEventLoopFlag;

#define QUOR_EVENT_LOOP_FLAG_ALL                                               \
    (QuorEventLoopFlagEvent | QuorEventLoopFlagStop | QuorEventLoopFlagTimer | \
     QuorEventLoopFlagPending | QuorEventLoopFlagCustom)

typedef enum {
    QuorEventLoopStateStopped = 0,
    QuorEventLoopStateRunning = 1,
} QuorEventLoopState;

typedef enum {
    QuorEventLoopProcessStatusComplete = 0,
    QuorEventLoopProcessStatusIncomplete = 1,  // still ready; handled again later
    QuorEventLoopProcessStatusFreeLater = 2,   // unsubscribed during its own callback
} QuorEventLoopProcessStatus;

// Thread signals; the loop stops on QuorSignalExit and declines the others.
typedef enum {
    QuorSignalExit = 0,
    QuorSignalAboutToExit = 1,
    QuorSignalCustom = 100,
} QuorSignal;

// Embedded in every subscribable object: one subscriber per direction.
typedef struct {
    QuorEventLoopItem* item_in;
    QuorEventLoopItem* item_out;
} QuorEventLoopLink;

// One constant per object kind. get_level reports readiness for
// QuorEventLoopEventIn or QuorEventLoopEventOut; any other value is fatal.
typedef struct {
    QuorEventLoopLink* (*get_link)(QuorEventLoopObject* object);
    bool (*get_level)(QuorEventLoopObject* object, QuorEventLoopEvent event);
} QuorEventLoopContract;

extern const QuorEventLoopContract quor_message_queue_event_loop_contract;
extern const QuorEventLoopContract quor_stream_buffer_event_loop_contract;
extern const QuorEventLoopContract quor_semaphore_event_loop_contract;

// Runs in the owner thread; expected to consume from the object. A
// level-triggered callback that does not consume is called again.
typedef void (*QuorEventLoopEventCallback)(QuorEventLoopObject* object, void* context);

// Receives the custom event bits taken at once (possibly 0).
typedef void (*QuorEventLoopCustomCallback)(uint32_t events, void* context);

// A deferred call, run once by the loop thread.
typedef void (*QuorEventLoopPendingCallback)(void* context);

// Must be called by a QuorThread, which becomes the owner.
QuorEventLoop* quor_event_loop_alloc(void);
// Owner only; Stopped, no subscription waiting, every timer freed.
void quor_event_loop_free(QuorEventLoop* instance);
// Owner only; returns when stopped. May be called again afterwards.
void quor_event_loop_run(QuorEventLoop* instance);
// Any thread or interrupt. Items still waiting are left for the next run.
void quor_event_loop_stop(QuorEventLoop* instance);

// Owner only. `event` holds exactly one direction plus optional flags.
void quor_event_loop_subscribe_message_queue(QuorEventLoop* instance,
                                             QuorMessageQueue* message_queue,
                                             QuorEventLoopEvent event,
                                             QuorEventLoopEventCallback callback, void* context);
void quor_event_loop_subscribe_stream_buffer(QuorEventLoop* instance,
                                             QuorStreamBuffer* stream_buffer,
                                             QuorEventLoopEvent event,
                                             QuorEventLoopEventCallback callback, void* context);
void quor_event_loop_subscribe_semaphore(QuorEventLoop* instance, QuorSemaphore* semaphore,
                                         QuorEventLoopEvent event,
                                         QuorEventLoopEventCallback callback, void* context);
void quor_event_loop_object_subscribe(QuorEventLoop* instance, QuorEventLoopObject* object,
                                      const QuorEventLoopContract* contract,
                                      QuorEventLoopEvent event, QuorEventLoopEventCallback callback,
                                      void* context);
// Owner only; also from the object's own callback (released after it returns).
void quor_event_loop_unsubscribe(QuorEventLoop* instance, QuorEventLoopObject* object);

// Owner only.
void quor_event_loop_set_custom_event_callback(QuorEventLoop* instance,
                                               QuorEventLoopCustomCallback callback, void* context);
// Any thread or interrupt: ORs `events` into the pending bits.
void quor_event_loop_set_custom_event(QuorEventLoop* instance, uint32_t events);

// Any thread (not interrupts: it allocates): queues a call that the loop
// thread runs at its next wake-up.
void quor_event_loop_pend_callback(QuorEventLoop* instance, QuorEventLoopPendingCallback callback,
                                   void* context);

// Called by the objects after every successful operation, from any context.
void quor_event_loop_link_notify(QuorEventLoopLink* instance, QuorEventLoopEvent event);

// Installed as the owner's thread signal callback; context is the loop.
bool quor_event_loop_signal_callback(uint32_t signal, void* arg, void* context);

#ifdef __cplusplus
}
#endif
