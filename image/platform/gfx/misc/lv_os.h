// The operating-system layer, implemented by the system that uses the
// library, and the library's global lock.
#pragma once

#include "platform/gfx/misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Wraps threads, mutexes and thread signals in small structs around handles, and declares one lock
// shared by the whole library. The caller provides each struct and passes its address to the init,
// use and delete calls. Those calls report failure through lv_result_t, while lv_lock and
// lv_unlock return nothing.
typedef enum {
    LV_THREAD_PRIO_LOWEST = 0,
    LV_THREAD_PRIO_LOW = 1,
    LV_THREAD_PRIO_MID = 2,
    LV_THREAD_PRIO_HIGH = 3,
    LV_THREAD_PRIO_HIGHEST = 4,
} lv_thread_prio_t;
struct QuorThread;
struct QuorMutex;
typedef struct {
    struct QuorThread* quor_thread;
    void (*callback)(void*);
    void* user_data;
} lv_thread_t;
typedef struct {
    struct QuorMutex* quor_mutex;
} lv_mutex_t;
typedef struct {
    void* sync_thread;
    bool sync_pending;
} lv_thread_sync_t;
lv_result_t lv_thread_init(lv_thread_t* thread, const char* name, lv_thread_prio_t prio,
                           void (*callback)(void*), size_t stack_size, void* user_data);
lv_result_t lv_thread_delete(lv_thread_t* thread);
lv_result_t lv_mutex_init(lv_mutex_t* mutex);
lv_result_t lv_mutex_lock(lv_mutex_t* mutex);
lv_result_t lv_mutex_lock_isr(lv_mutex_t* mutex);
lv_result_t lv_mutex_unlock(lv_mutex_t* mutex);
lv_result_t lv_mutex_delete(lv_mutex_t* mutex);
lv_result_t lv_thread_sync_init(lv_thread_sync_t* sync);
lv_result_t lv_thread_sync_wait(lv_thread_sync_t* sync);
lv_result_t lv_thread_sync_signal(lv_thread_sync_t* sync);
lv_result_t lv_thread_sync_signal_isr(lv_thread_sync_t* sync);
lv_result_t lv_thread_sync_delete(lv_thread_sync_t* sync);

// The library's global lock (non-recursive).
void lv_lock(void);
// Since the lock is not recursive, a thread holding it must get here before it calls lv_lock
// again.
void lv_unlock(void);

#ifdef __cplusplus
}
#endif
