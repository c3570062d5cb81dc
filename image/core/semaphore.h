// Binary (max_count 1) and counting semaphores. Acquire and release work
// from interrupts with time-out 0.
#pragma once

#include <stdint.h>

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuorSemaphore QuorSemaphore;

QuorSemaphore* quor_semaphore_alloc(uint32_t max_count, uint32_t initial_count);
// Not while subscribed to an event loop.
void quor_semaphore_free(QuorSemaphore* instance);
QuorStatus quor_semaphore_acquire(QuorSemaphore* instance, uint32_t timeout);
// QuorStatusErrorResource when the count is already at its maximum.
QuorStatus quor_semaphore_release(QuorSemaphore* instance);
uint32_t quor_semaphore_get_count(QuorSemaphore* instance);
// Maximum minus count.
uint32_t quor_semaphore_get_space(QuorSemaphore* instance);

#ifdef __cplusplus
}
#endif
