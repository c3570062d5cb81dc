// The graphics library's operating-system layer over the core runtime, and
// its assertion handler.
#include "core/check.h"
#include "core/critical.h"
#include "core/log.h"
#include "core/mutex.h"
#include "core/thread.h"
#include "platform/gfx/lvgl.h"

namespace {

// Indexed by lv_thread_prio_t, so the entries must keep that enum's order from lowest to highest.
// lv_thread_init checks the upper bound before the lookup.
const QuorThreadPriority lv_prio_map[] = {
    QuorThreadPriorityLowest, QuorThreadPriorityLow,     QuorThreadPriorityNormal,
    QuorThreadPriorityHigh,   QuorThreadPriorityHighest,
};

// Adapts LVGL's callback, which returns nothing, to the core's thread function, which returns an
// exit code. The context is the lv_thread_t itself, so that object must outlive the start of the
// thread.
int32_t lv_thread_quor_callback(void* context) {
    auto* thread = static_cast<lv_thread_t*>(context);
    thread->callback(thread->user_data);
    return 0;
}

lv_result_t status_result(QuorStatus s) {
    return s == QuorStatusOk ? LV_RESULT_OK : LV_RESULT_INVALID;
}

}  // namespace

extern "C" {

lv_result_t lv_thread_init(lv_thread_t* thread, const char* name, lv_thread_prio_t prio,
                           void (*callback)(void*), size_t stack_size, void* user_data) {
    quor_assert(thread != nullptr);
    quor_assert(callback != nullptr);
    quor_assert(static_cast<uint32_t>(prio) <= LV_THREAD_PRIO_HIGHEST);
    thread->quor_thread = quor_thread_alloc_ex(name, static_cast<uint32_t>(stack_size),
                                               lv_thread_quor_callback, thread);
    thread->callback = callback;
    thread->user_data = user_data;
    quor_thread_set_priority(thread->quor_thread, lv_prio_map[prio]);
    // Started last: lv_thread_quor_callback reads callback and user_data as soon as the thread
    // runs, so both must be stored by then.
    quor_thread_start(thread->quor_thread);
    return LV_RESULT_OK;
}

lv_result_t lv_thread_delete(lv_thread_t* thread) {
    quor_assert(thread != nullptr);
    // Crashes instead of returning a result, so threads made by lv_thread_init must run for as
    // long as the system does.
    quor_crash("QuorOsal: Cannot delete threads");
}

lv_result_t lv_mutex_init(lv_mutex_t* mutex) {
    quor_assert(mutex != nullptr);
    mutex->quor_mutex = quor_mutex_alloc(QuorMutexTypeNormal);
    return LV_RESULT_OK;
}

lv_result_t lv_mutex_lock(lv_mutex_t* mutex) {
    quor_assert(mutex != nullptr);
    return status_result(quor_mutex_acquire(mutex->quor_mutex, QuorWaitForever));
}

lv_result_t lv_mutex_lock_isr(lv_mutex_t* mutex) {
    quor_assert(mutex != nullptr);
    // A timeout of 0 because an interrupt handler cannot block: if the mutex is not free, the
    // caller gets LV_RESULT_INVALID at once and does not hold it.
    return status_result(quor_mutex_acquire(mutex->quor_mutex, 0));
}

lv_result_t lv_mutex_unlock(lv_mutex_t* mutex) {
    quor_assert(mutex != nullptr);
    return status_result(quor_mutex_release(mutex->quor_mutex));
}

lv_result_t lv_mutex_delete(lv_mutex_t* mutex) {
    quor_assert(mutex != nullptr);
    quor_mutex_free(mutex->quor_mutex);
    mutex->quor_mutex = nullptr;
    return LV_RESULT_OK;
}

lv_result_t lv_thread_sync_init(lv_thread_sync_t* sync) {
    quor_assert(sync != nullptr);
    sync->sync_thread = nullptr;
    sync->sync_pending = false;
    return LV_RESULT_OK;
}

lv_result_t lv_thread_sync_wait(lv_thread_sync_t* sync) {
    quor_assert(sync != nullptr);
    bool pending;
    // Testing sync_pending and registering as the waiter must be one step. Otherwise a signal
    // arriving between the two would find no waiter and only set sync_pending, and this thread
    // would sleep on.
    QUOR_CRITICAL_ENTER();
    pending = sync->sync_pending;
    sync->sync_pending = false;
    if (!pending) {
        sync->sync_thread = quor_thread_get_current_id();
    }
    QUOR_CRITICAL_EXIT();
    // The signal came first and has been used up above, so there is nothing to wait for.
    if (pending) {
        return LV_RESULT_OK;
    }
    // Blocks outside the critical section, so that other threads can run and signal. The flag must
    // be the one lv_thread_sync_signal sets.
    uint32_t r = quor_thread_flags_wait(1, QuorFlagWaitAll, QuorWaitForever);
    return (r & QuorFlagError) ? LV_RESULT_INVALID : LV_RESULT_OK;
}

lv_result_t lv_thread_sync_signal(lv_thread_sync_t* sync) {
    quor_assert(sync != nullptr);
    void* waiter;
    QUOR_CRITICAL_ENTER();
    waiter = sync->sync_thread;
    // Clearing the waiter makes one signal wake it once. With no waiter the signal is remembered
    // as a flag, not a count: two signals before a wait let one wait through, and the next one
    // blocks.
    sync->sync_thread = nullptr;
    if (waiter == nullptr) {
        sync->sync_pending = true;
    }
    QUOR_CRITICAL_EXIT();
    if (waiter != nullptr) {
        quor_thread_flags_set(waiter, 1);
    }
    return LV_RESULT_OK;
}

lv_result_t lv_thread_sync_signal_isr(lv_thread_sync_t* sync) {
    return lv_thread_sync_signal(sync);
}

lv_result_t lv_thread_sync_delete(lv_thread_sync_t* sync) {
    quor_assert(sync != nullptr);
    return LV_RESULT_OK;
}

void lv_assert_handler(const char* func, const char* expr, const char* msg) {
    // Logged before the crash, which does not return.
    lv_log_add(LV_LOG_LEVEL_ERROR, func, "Asserted at expression: %s (%s)", expr, msg);
    quor_crash("LVGL Assert");
}

}  // extern "C"
