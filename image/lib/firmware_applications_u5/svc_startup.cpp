#include "lib/firmware_applications_u5/svc_startup.h"

#include "core/check.h"
#include "core/log.h"

#define TAG "SvcStartup"

extern "C" {

void orvinex_init_services(void) {
    run_all_services();
    run_all_startup_hooks();
}

void run_all_services(void) {
    QUOR_LOG_I(TAG, "Starting %d services", (int)ORVINEX_SERVICES_COUNT);
    for (size_t i = 0; i < ORVINEX_SERVICES_COUNT; i++) {
        run_service(&ORVINEX_SERVICES[i]);
    }
}

void run_service(const OrvinexInternalApplication* row) {
    QUOR_LOG_D(TAG, "Starting service %s", row->name);
    // Service threads live for the whole run: the object is never freed.
    QuorThread* thread =
        quor_thread_alloc_service(row->name, (uint32_t)row->stack_size, row->app, NULL);
    quor_thread_set_appid(thread, row->appid);
    quor_thread_start(thread);
}

void run_all_startup_hooks(void) {
    QUOR_LOG_I(TAG, "Running %d startup hooks", (int)ORVINEX_ON_SYSTEM_START_COUNT);
    for (size_t i = 0; i < ORVINEX_ON_SYSTEM_START_COUNT; i++) {
        run_startup_hook(&ORVINEX_ON_SYSTEM_START[i]);
    }
}

void run_startup_hook(const OrvinexInternalOnStartHook* row) {
    QuorThread* thread = quor_thread_alloc_ex("Hook thread", (uint32_t)row->stack_size,
                                              startup_hook_thread_callback, (void*)row);
    quor_thread_set_state_callback(thread, startup_hook_thread_state_callback);
    quor_thread_start(thread);
}

int32_t startup_hook_thread_callback(void* context) {
    const OrvinexInternalOnStartHook* row = (const OrvinexInternalOnStartHook*)context;
    row->callback();
    return 0;
}

void startup_hook_thread_state_callback(QuorThread* thread, QuorThreadState state, void* context) {
    (void)context;
    quor_assert(thread);
    // Stopped is reported by the background thread once it has reclaimed the task.
    if (state == QuorThreadStateStopped) {
        quor_thread_free(thread);
    }
}
}
