#include "sim/update_run.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "applications/services/power/power_service/power.h"
#include "applications/system/updater/update_executor/update_executor.h"
#include "applications/system/updater/update_executor/worker/update_task.h"
#include "core/core_init.h"
#include "core/kernel.h"
#include "core/thread.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "platform/rtos/port_host/host.h"
#include "sim/screens.h"
#include "sim/web.h"
#include "targets/board/main.h"
#include "targets/hal/quor_hal.h"
#include "targets/stm32u5/startup.h"

namespace sim {

namespace {

ProgressMode mode = ProgressMode::Off;
uint32_t failure_linger_ms = 1000;
UpdateProgress progress;
// The last state shown, and the live line as drawn.
int shown_stage = -1, shown_percent = -1;
std::string live_line;
bool live_shown = false;
// The log shares the terminal: the live line steps aside for each log line.
bool log_on_same_terminal = false;
size_t terminal_columns = 80;

std::string progress_line() {
    std::string shown = progress.status;
    for (char& c : shown) {
        if (c == '\n') {
            c = ' ';
        }
    }
    char head[64];
    std::snprintf(head, sizeof head, "quor-sim: [%9.3f s] stage %2u %3u%%  ",
                  static_cast<double>(progress.at_ns) / 1e9, unsigned(progress.stage),
                  unsigned(progress.percent));
    return head + shown;
}

// The image's Init thread, with the display test pattern when asked for.
int32_t init_thread(void*) {
    quor_hal_init();
    orvinex_init();
    if (display_test_enabled()) {
        display_test_start();
    }
    quor_thread_set_current_priority(QuorThreadPriorityHighest);
    quor_background();
}

}  // namespace

// Every report the update executor receives from the worker.
void update_run_note_progress(const char* status, uint8_t stage, uint8_t percent) {
    mcu::processor::HostScope host;
    progress.reported = true;
    std::snprintf(progress.status, sizeof progress.status, "%s", status);
    progress.stage = stage;
    progress.percent = percent;
    progress.at_ns = mcu::now_ns();
    const bool changed = stage != shown_stage || percent != shown_percent;
    if (mode == ProgressMode::Every || (mode == ProgressMode::Changes && changed)) {
        std::fprintf(stderr, "%s\n", progress_line().c_str());
    } else if (mode == ProgressMode::Live) {
        // A line that wraps could not be redrawn in place.
        live_line = progress_line().substr(0, terminal_columns - 1);
        live_shown = false;
        update_run_progress_redraw();
    }
    shown_stage = stage;
    shown_percent = percent;
    // After a failure nothing else happens on the device (it stays on its
    // failure screen): the run ends once that screen has been shown.
    if (stage == UpdateExecutorTaskStageError) {
        mcu::schedule_in(uint64_t(failure_linger_ms) * 1'000'000ull, [] {
            progress.worker_ended = true;
            // Whoever runs the image (the host port, chip mode) ends the run.
            mcu::processor::hooks().stop(mcu::processor::Stop::Finished, "");
        });
    }
}

namespace {

// The state of charge the power service shows, at each of its updates.
void on_charge(uint8_t charge) {
    progress.device_soc_percent = charge;
}

}  // namespace

void update_run_set_progress(ProgressMode value) {
    mode = value;
    log_on_same_terminal = isatty(STDOUT_FILENO) && isatty(STDERR_FILENO);
    winsize size = {};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20) {
        terminal_columns = size.ws_col;
    }
}

void update_run_progress_clear() {
    if (live_shown && log_on_same_terminal) {
        std::fputs("\r\x1b[K", stderr);
        live_shown = false;
    }
}

void update_run_progress_redraw(bool overwritten) {
    if (overwritten) {
        live_shown = false;
    }
    if (mode == ProgressMode::Live && !live_shown && !live_line.empty()) {
        std::fprintf(stderr, "\r\x1b[K%s", live_line.c_str());
        std::fflush(stderr);
        live_shown = true;
    }
}

void update_run_progress_finish() {
    if (mode == ProgressMode::Live && live_shown) {
        std::fputs("\r\x1b[K", stderr);
        live_shown = false;
    }
    live_line.clear();
}

void update_run_set_failure_linger_ms(uint32_t ms) {
    failure_linger_ms = ms;
}

void update_run_reset_progress() {
    progress = UpdateProgress{};
    shown_stage = shown_percent = -1;
}

void update_run_arm_observers() {
    screens_arm();
    web_arm();
}

void update_run_boot(void*) {
    update_run_reset_progress();
    update_executor_set_observer(update_run_note_progress);
    power_set_charge_observer(on_charge);
    update_run_arm_observers();
    // As the reset handler and main do.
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
