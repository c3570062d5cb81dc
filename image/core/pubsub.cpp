#include "core/pubsub.h"

#include <stdlib.h>

#include "core/check.h"
#include "core/mutex.h"

struct QuorPubSubSubscription {
    QuorPubSubCallback callback;
    void* callback_context;
    QuorPubSubSubscription* next;
};

struct QuorPubSub {
    QuorPubSubSubscription* items;  // newest first
    QuorMutex* mutex;
};

static void pubsub_lock(QuorPubSub* pubsub) {
    quor_check(quor_mutex_acquire(pubsub->mutex, QuorWaitForever) == QuorStatusOk);
}

static void pubsub_unlock(QuorPubSub* pubsub) {
    quor_check(quor_mutex_release(pubsub->mutex) == QuorStatusOk);
}

QuorPubSub* quor_pubsub_alloc(void) {
    QuorPubSub* pubsub = (QuorPubSub*)calloc(1, sizeof(QuorPubSub));
    pubsub->items = NULL;
    pubsub->mutex = quor_mutex_alloc(QuorMutexTypeNormal);
    return pubsub;
}

QuorPubSubSubscription* quor_pubsub_subscribe(QuorPubSub* pubsub, QuorPubSubCallback callback,
                                              void* callback_context) {
    quor_check(pubsub);
    quor_check(callback);

    QuorPubSubSubscription* subscription =
        (QuorPubSubSubscription*)calloc(1, sizeof(QuorPubSubSubscription));
    pubsub_lock(pubsub);
    subscription->callback = callback;
    subscription->callback_context = callback_context;
    subscription->next = pubsub->items;
    pubsub->items = subscription;
    pubsub_unlock(pubsub);
    return subscription;
}

void quor_pubsub_unsubscribe(QuorPubSub* pubsub, QuorPubSubSubscription* pubsub_subscription) {
    quor_assert(pubsub);
    quor_assert(pubsub_subscription);

    bool found = false;
    pubsub_lock(pubsub);
    for (QuorPubSubSubscription** link = &pubsub->items; *link; link = &(*link)->next) {
        if (*link == pubsub_subscription) {
            *link = pubsub_subscription->next;
            free(pubsub_subscription);
            found = true;
            break;
        }
    }
    pubsub_unlock(pubsub);
    quor_check(found);
}

void quor_pubsub_publish(QuorPubSub* pubsub, void* message) {
    quor_check(pubsub);

    pubsub_lock(pubsub);
    for (QuorPubSubSubscription* item = pubsub->items; item; item = item->next) {
        item->callback(message, item->callback_context);
    }
    pubsub_unlock(pubsub);
}
