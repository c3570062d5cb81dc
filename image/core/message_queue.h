// Bounded FIFO of equal-sized messages copied by value. Any number of
// writers and readers, threads or interrupts (interrupts never wait).
#pragma once

#include <stdint.h>

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuorMessageQueue QuorMessageQueue;

QuorMessageQueue* quor_message_queue_alloc(uint32_t msg_count, uint32_t msg_size);
// Not while subscribed to an event loop.
void quor_message_queue_free(QuorMessageQueue* instance);
// Copies msg_size bytes in at the tail. From interrupts the time-out must be 0.
QuorStatus quor_message_queue_put(QuorMessageQueue* instance, const void* msg_ptr,
                                  uint32_t timeout);
// Copies the head message out.
QuorStatus quor_message_queue_get(QuorMessageQueue* instance, void* msg_ptr, uint32_t timeout);
uint32_t quor_message_queue_get_count(QuorMessageQueue* instance);
uint32_t quor_message_queue_get_space(QuorMessageQueue* instance);

#ifdef __cplusplus
}
#endif
