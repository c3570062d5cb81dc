// The graphics library's operating-system layer for host programs that run
// it without the kernel (benchmarks, fuzz targets): nothing runs
// concurrently, no render thread starts, so frames are drawn by the caller.
#include <cstdio>
#include <cstdlib>

#include "platform/gfx/lvgl.h"

extern "C" {

lv_result_t lv_thread_init(lv_thread_t*, const char*, lv_thread_prio_t, void (*)(void*), size_t,
                           void*) {
    return LV_RESULT_INVALID;
}
lv_result_t lv_thread_delete(lv_thread_t*) {
    abort();
}
lv_result_t lv_mutex_init(lv_mutex_t*) {
    return LV_RESULT_OK;
}
lv_result_t lv_mutex_lock(lv_mutex_t*) {
    return LV_RESULT_OK;
}
lv_result_t lv_mutex_lock_isr(lv_mutex_t*) {
    return LV_RESULT_OK;
}
lv_result_t lv_mutex_unlock(lv_mutex_t*) {
    return LV_RESULT_OK;
}
lv_result_t lv_mutex_delete(lv_mutex_t*) {
    return LV_RESULT_OK;
}
lv_result_t lv_thread_sync_init(lv_thread_sync_t*) {
    return LV_RESULT_OK;
}
lv_result_t lv_thread_sync_wait(lv_thread_sync_t*) {
    abort();
}
lv_result_t lv_thread_sync_signal(lv_thread_sync_t*) {
    abort();
}
lv_result_t lv_thread_sync_signal_isr(lv_thread_sync_t*) {
    abort();
}
lv_result_t lv_thread_sync_delete(lv_thread_sync_t*) {
    return LV_RESULT_OK;
}
void lv_assert_handler(const char* func, const char* expr, const char* msg) {
    fprintf(stderr, "library assertion in %s: %s (%s)\n", func, expr, msg);
    abort();
}
}
