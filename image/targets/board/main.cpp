/*
 * Brings the image up in two stages. main prepares the kernel and the early hardware, creates the
 * Init thread and gives control to the scheduler; that thread then finishes the hardware, starts
 * the services and goes on as the background worker.
 */
#include "targets/board/main.h"

#include "core/check.h"
#include "core/core_init.h"
#include "core/log.h"
#include "core/thread.h"
#include "lib/firmware_applications_u5/svc_startup.h"
#include "targets/hal/quor_hal.h"
#include "targets/hal/quor_hal_nvm.h"

#define TAG "Orvinex"

extern "C" {

int main(void) {
    quor_init();
    quor_hal_init_early();

    QuorThread* init = quor_thread_alloc_ex("Init", 4096, init_task, NULL);
    quor_thread_set_priority(init, QuorThreadPriorityInit);
    quor_thread_start(init);

    // The scheduler takes over here, so the work of init_task happens behind this call; getting
    // past it is treated as fatal.
    quor_run();
    quor_crash("Kernel is Dead");
}

int32_t init_task(void* context) {
    (void)context;
    quor_hal_init();
    orvinex_init();
    quor_thread_set_current_priority(QuorThreadPriorityHighest);
    quor_background();
    return 0;
}

void orvinex_init(void) {
    orvinex_print_version("Firmware", version_get());
    QUOR_LOG_I(TAG, "Boot mode %d", (int)quor_hal_nvm_get_boot_mode());
    orvinex_init_services();
    QUOR_LOG_I(TAG, "Startup complete");
}

void orvinex_print_version(const char* target, const Version* version) {
    // A null version still leaves a log line naming the target, and returns before the accessors
    // below are handed the pointer.
    if (!version) {
        QUOR_LOG_I(TAG, "No build info for %s", target);
        return;
    }
    QUOR_LOG_I(TAG,
               "\r\n\t%s version:\t%s\r\n\tBuild date:\t\t%s\r\n\tGit Commit:\t\t%s (%s)%s"
               "\r\n\tGit Branch:\t\t%s",
               target, version_get_version(version), version_get_builddate(version),
               version_get_githash(version), version_get_gitbranchnum(version),
               version_get_dirty_flag(version) ? " (dirty)" : "", version_get_gitbranch(version));
}
}
