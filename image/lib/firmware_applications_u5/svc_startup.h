// Starts the services of the service table and runs the start-up hooks.
#pragma once

#include "core/thread.h"
#include "lib/firmware_applications_u5/applications.h"

#ifdef __cplusplus
extern "C" {
#endif

void orvinex_init_services(void);
void run_all_services(void);
void run_service(const OrvinexInternalApplication* row);
void run_all_startup_hooks(void);
void run_startup_hook(const OrvinexInternalOnStartHook* row);
int32_t startup_hook_thread_callback(void* context);
void startup_hook_thread_state_callback(QuorThread* thread, QuorThreadState state, void* context);

#ifdef __cplusplus
}
#endif
