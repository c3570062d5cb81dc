#include "sim/update_run.h"

#include <cstdio>
#include <cstring>

#include "applications/system/updater/update_executor/worker/update_task.h"
#include "core/core_init.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/thread.h"
#include "platform/mcu/core.h"
#include "platform/mcu/mcu.h"
#include "platform/rtos/host.h"
#include "sim/screens.h"
#include "targets/hal/quor_hal.h"
#include "targets/stm32u5/main.h"
#include "targets/stm32u5/startup.h"

#define TAG "UpdExecSim"

namespace sim {

namespace {

bool quiet = false;
UpdateProgress progress;

void on_progress(const char* status, uint8_t stage, uint8_t percent, void*) {
    QUOR_LOG_I(TAG, "Progress: stage %u, %u%%, %s", stage, percent, status);
    mcu::core::HostScope host;
    progress.reported = true;
    std::snprintf(progress.status, sizeof progress.status, "%s", status);
    progress.stage = stage;
    progress.percent = percent;
    progress.at_ns = mcu::now_ns();
    if (!quiet) {
        std::string shown = status;
        for (char& c : shown) {
            if (c == '\n') {
                c = ' ';
            }
        }
        std::fprintf(stderr, "quor-sim: [%9.3f s] stage %2u %3u%%  %s\n",
                     static_cast<double>(progress.at_ns) / 1e9, stage, percent, shown.c_str());
    }
}

// Stands in for the update executor service: starts the worker as it
// does and waits for it. After a failure nothing else will happen on the
// device (it stays on the failure screen), so the run ends there; after
// success the worker's thread callback resets the device.
int32_t executor_stand_in(void*) {
    UpdateExecutorTask* task = update_executor_task_alloc();
    update_executor_task_set_progress_callback(task, on_progress, nullptr);
    update_executor_task_start(task);
    for (;;) {
        quor_delay_ms(10);
        uint8_t stage = update_executor_task_get_state(task)->stage;
        if (!update_executor_task_is_running(task) && stage == UpdateExecutorTaskStageError) {
            break;
        }
    }
    update_executor_task_free(task);
    progress.worker_ended = true;
    rtos_host::finish();
}

int32_t init_thread(void*) {
    quor_hal_init();
    orvinex_init();
    QuorThread* executor =
        quor_thread_alloc_ex("UpdateExecutorSvc", 2048, executor_stand_in, nullptr);
    quor_thread_start(executor);
    if (display_test_enabled()) {
        display_test_start();
    }
    quor_thread_set_current_priority(QuorThreadPriorityHighest);
    quor_background();
}

}  // namespace

void update_run_set_quiet(bool value) {
    quiet = value;
}

void update_run_boot(void*) {
    progress = UpdateProgress{};
    screens_arm();
    // As the reset handler and main do, with this Init thread in place of the image's.
    SystemInit();
    quor_init();
    quor_hal_init_early();
    QuorThread* init = quor_thread_alloc_ex("Init", 4096, init_thread, nullptr);
    quor_thread_set_priority(init, QuorThreadPriorityInit);
    quor_thread_start(init);
    quor_run();
}

const UpdateProgress& update_run_progress() {
    return progress;
}

std::string json_string(const char* text) {
    std::string out = "\"";
    for (const char* p = text; *p; p++) {
        // Unsigned, because a negative char from a UTF-8 byte would pass the test for control
        // characters; bytes from 0x80 up are copied unchanged.
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace sim
