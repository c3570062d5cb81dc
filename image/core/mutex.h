// Mutexes with owner tracking and priority inheritance. Threads only.
#pragma once

#include <stdint.h>

#include "core/core_defines.h"
#include "core/thread.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuorMutex QuorMutex;

typedef enum {
    QuorMutexTypeNormal = 0,
    // May be taken again by its holder; released as often as taken.
    QuorMutexTypeRecursive = 1,
} QuorMutexType;

QuorMutex* quor_mutex_alloc(QuorMutexType type);
void quor_mutex_free(QuorMutex* instance);
// A normal mutex taken twice by its holder blocks for the full time-out.
QuorStatus quor_mutex_acquire(QuorMutex* instance, uint32_t timeout);
QuorStatus quor_mutex_release(QuorMutex* instance);
// The holder or null; any context.
QuorThreadId quor_mutex_get_owner(QuorMutex* instance);

#ifdef __cplusplus
}
#endif
