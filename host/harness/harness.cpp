#include "harness/harness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "core/core_init.h"
#include "core/log.h"
#include "core/thread.h"
#include "mcu/mcu.h"
#include "sim/board.h"
#include "targets/hal/quor_hal.h"
#include "targets/stm32u5/startup.h"

namespace {
// A run that ends in a crash, halt or deadlock leaves its tasks where they
// stood: what they held is never freed, by design.
bool stopped_run = false;
}  // namespace

#if defined(QUOR_SANITIZE)
// LeakSanitizer asks this at exit.
extern "C" int __lsan_is_turned_off() {
    return stopped_run ? 1 : 0;
}
#endif

namespace harness {

void forgive_leaks() {
    stopped_run = true;
}

namespace {

struct Session {
    std::function<void()> body;
    const Options* options = nullptr;
};

Session* session = nullptr;

// The "Init" thread of a test: the hardware layer as the image brings it up,
// the services asked for, then the body.
int32_t body_thread(void*) {
    quor_hal_init();
    if (session->options->log_level != 0) {
        quor_log_set_level(static_cast<QuorLogLevel>(session->options->log_level));
    }
    if (session->options->services) {
        session->options->services();
    }
    session->body();
    // Services stop wherever they stand, perhaps inside a request whose
    // blocks only their stacks hold; the leak check cannot see those.
    if (session->options->services) {
        forgive_leaks();
    }
    rtos_host::finish();
}

// What the image's "Init" becomes after start-up: it reclaims finished threads.
int32_t background_thread(void*) {
    quor_background();
    return 0;
}

void boot(void*) {
    // As the reset handler does: vector table, clock tree at reset.
    SystemInit();
    quor_init();
    quor_hal_init_early();
    QuorThread* background = quor_thread_alloc_ex("Init", 2048, background_thread, nullptr);
    quor_thread_set_priority(background, QuorThreadPriorityHighest);
    quor_thread_start(background);

    const Options& options = *session->options;
    QuorThread* thread =
        quor_thread_alloc_ex(options.task_name, options.stack_size, body_thread, nullptr);
    quor_thread_set_priority(thread, static_cast<QuorThreadPriority>(options.priority));
    quor_thread_start(thread);
    quor_run();
}

}  // namespace

Result run(std::function<void()> body, const Options& options) {
    Result result;
    // A new boot in this process drops what the last one's image still held,
    // as a reset clears the device's RAM.
    static bool booted_before = false;
    if (booted_before) {
        forgive_leaks();
    }
    booted_before = true;
    sim::BoardConfig board;
    board.card_image = options.card_image;
    board.card_kind = options.card_is_emmc ? board::CardKind::Emmc : board::CardKind::Sd;
    board.nvm_debug = options.nvm_debug;
    board.battery_mv = options.battery_mv;
    board.usb_vbus_mv = options.usb_vbus_mv;
    board.usb_source = options.usb_source;
    board.usb_fault = options.usb_fault;
    board.charger_absent = options.charger_absent;
    board.otp1_hw_target = options.otp1_hw_target;
    std::string error;
    // Every run starts from a fresh backup domain, unless the board goes on.
    if (!options.resume) {
        mcu::bkpsram_clear();
    }
    if (!sim::board_setup(board, &error)) {
        ADD_FAILURE() << "board set-up: " << error;
        result.report = error;
        return result;
    }

    Session current{std::move(body), &options};
    session = &current;
    mcu::usart6_set_sink([](uint8_t) {});
    mcu::usart6_capture_start();

    rtos_host::RunOptions run_options;
    run_options.until_ns = options.until_ms * 1'000'000ull;
    run_options.resume = options.resume;
    rtos_host::RunResult outcome = rtos_host::run(boot, nullptr, run_options);
    session = nullptr;

    if (outcome.stop != rtos_host::Stop::Finished) {
        forgive_leaks();
    }
    result.stop = outcome.stop;
    result.report = outcome.report;
    result.end_ns = outcome.end_ns;
    result.log = mcu::usart6_captured();
    mcu::usart6_set_sink(nullptr);

    if (!options.expect_stop && outcome.stop != rtos_host::Stop::Finished) {
        ADD_FAILURE() << "run ended with " << rtos_host::stop_name(outcome.stop) << " at "
                      << outcome.end_ns / 1'000'000 << " ms\n"
                      << outcome.report << "\n--- log ---\n"
                      << result.log;
    }
    return result;
}

::testing::AssertionResult is_crash_report(const std::string& report, const std::string& message) {
    const std::string head = message + " at ";
    if (report.compare(0, head.size(), head) != 0) {
        return ::testing::AssertionFailure() << "'" << report << "' is not '" << head << "...'";
    }
    const size_t colon = report.find(':', head.size());
    size_t digits = colon == std::string::npos ? colon : colon + 1;
    while (digits != std::string::npos && digits < report.size() && std::isdigit(report[digits])) {
        digits++;
    }
    const bool has_line = colon != std::string::npos && colon > head.size() && digits > colon + 1;
    const bool rest_ok =
        has_line && (digits == report.size() ||
                     (report.compare(digits, 2, ": ") == 0 && digits + 2 < report.size()));
    if (!rest_ok) {
        return ::testing::AssertionFailure() << "'" << report << "' names no source and line";
    }
    return ::testing::AssertionSuccess();
}

uint64_t now_ms() {
    return mcu::now_ns() / 1'000'000ull;
}

void at(uint64_t ms, std::function<void()> fn) {
    mcu::schedule_in(ms * 1'000'000ull, std::move(fn));
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) {
        n++;
    }
    return n;
}

}  // namespace harness
