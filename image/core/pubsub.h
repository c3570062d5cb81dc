// Synchronous fan-out: publish calls every subscriber, newest first, in the
// publisher's thread with the pubsub's (non-recursive) mutex held. So a
// callback must not subscribe, unsubscribe or publish on the same pubsub.
#pragma once

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuorPubSub QuorPubSub;
typedef struct QuorPubSubSubscription QuorPubSubSubscription;

typedef void (*QuorPubSubCallback)(const void* message, void* context);

QuorPubSub* quor_pubsub_alloc(void);
// The returned address is the handle for unsubscribing.
QuorPubSubSubscription* quor_pubsub_subscribe(QuorPubSub* pubsub, QuorPubSubCallback callback,
                                              void* callback_context);
void quor_pubsub_unsubscribe(QuorPubSub* pubsub, QuorPubSubSubscription* pubsub_subscription);
void quor_pubsub_publish(QuorPubSub* pubsub, void* message);

#ifdef __cplusplus
}
#endif
