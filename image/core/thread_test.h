// Helpers shared by the core runtime's tests: a way to run code as an
// interrupt handler, and crash runs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/thread.h"
#include "harness/harness.h"
#include "mcu/mcu.h"
#include "platform/rtos/rtos.h"

namespace core_test {

// No model raises this line; its handler is whatever the test installs.
constexpr int kTestIrq = 125;
constexpr uint32_t kNvic = 0xE000E100u;

inline std::function<void()>& isr_body() {
    static std::function<void()> body;
    return body;
}

// Runs fn as the handler of kTestIrq, from a task: the line is raised and
// taken at the next kernel call. Priority 0x80 is below the kernel's mask
// level, so FromISR calls are allowed there.
inline void run_in_isr(std::function<void()> fn) {
    isr_body() = std::move(fn);
    mcu::irq_set_handler(kTestIrq, [] { isr_body()(); });
    mcu::bus_write(kNvic + 0x300u + kTestIrq, 0x80u, 1);
    mcu::bus_write(kNvic + 4u * (kTestIrq / 32), 1u << (kTestIrq % 32), 4);
    mcu::irq_raise(kTestIrq);
    (void)xTaskGetTickCount();
    EXPECT_FALSE(mcu::irq_is_pending(kTestIrq)) << "the test interrupt was not taken";
    mcu::irq_set_handler(kTestIrq, nullptr);
}

// A run that is expected to crash. halt: the non-volatile debug flag is set,
// so the crash policy halts; otherwise it reboots.
inline harness::Result run_crash(std::function<void()> body, bool halt = true,
                                 const char* task_name = "TestBody", uint32_t priority = 16) {
    harness::Options options;
    options.expect_stop = true;
    options.nvm_debug = halt;
    options.task_name = task_name;
    options.priority = priority;
    return harness::run(std::move(body), options);
}

// A parameterised crash case: body runs in the test task and must halt the
// system with `message` as the report.
struct CrashCase {
    const char* name;
    void (*body)();
    const char* message = "quor_check failed";
};

inline void expect_crash(const CrashCase& c) {
    // run_crash takes the body to another task; a plain function keeps the
    // case's body reachable from there.
    static void (*body)();
    body = c.body;
    harness::Result result = run_crash([] { body(); });
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted);
    EXPECT_TRUE(harness::is_crash_report(result.report, c.message)) << result.log;
}

inline std::string crash_case_name(const ::testing::TestParamInfo<CrashCase>& info) {
    return info.param.name;
}

// The report's first line: the red tag, the place and the message.
inline std::string crash_head(const std::string& place, const std::string& message) {
    return "\r\n\x1b[0;31m[CRASH][" + place + "] " + message + "\r\n\tr0 : ";
}

}  // namespace core_test
