// The shared test harness: boots the kernel and the core runtime on the
// virtual board, runs a test body as a task and turns a crash, a deadlock or
// a livelock into a test failure that carries the report.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtos/port_host/host.h"

namespace harness {

struct Options {
    // Virtual-time limit of the whole run, in milliseconds; 0: none.
    uint64_t until_ms = 600'000;
    // The body's task.
    uint32_t priority = 16;
    uint32_t stack_size = 8192;
    const char* task_name = "TestBody";
    // When set, the run may end in something other than the body returning
    // (a crash, a deadlock) without failing the test; the caller checks the
    // result.
    bool expect_stop = false;
    // Starts services of the image before the body (harness::services, in
    // harness_services.cpp); empty: none.
    std::function<void()> services;
    // Card image file behind SDMMC1 (empty: no card in the slot).
    std::string card_image;
    bool card_is_emmc = true;
    // The non-volatile debug flag as the boot chain leaves it: a crash then
    // halts the device instead of rebooting it.
    bool nvm_debug = false;
    // OTP1 programmed with this hardware target; -1: blank OTP.
    int otp1_hw_target = -1;
    // Log level for the run (QuorLogLevel); 0 keeps the default.
    int log_level = 0;
    // The cell behind the charger (open-circuit mV, 0: none), VBUS at the
    // USB-C port (mV, 0: nothing plugged), and a charger that does not answer.
    uint32_t battery_mv = 3800;
    uint32_t usb_vbus_mv = 0;
    bool charger_absent = false;
    // A USB-C source plugged in at start (sim::BoardConfig::usb_source,
    // usb_fault); empty: none.
    std::string usb_source;
    std::string usb_fault;
    // A restart of the board the last run left (after a reset, say): virtual
    // time, scheduled model events and the backup domain carry on. Otherwise
    // the run starts at time 0 with a fresh backup domain.
    bool resume = false;
};

struct Result {
    rtos_host::Stop stop = rtos_host::Stop::Error;
    // The run's report (deadlock, livelock, halt message, loud error).
    std::string report;
    // Everything the image wrote to the log port during the run.
    std::string log;
    uint64_t end_ns = 0;
};

// Runs body as a task of a freshly booted kernel with the core runtime up.
// The run ends when body returns (Stop::Finished). Unless
// options.expect_stop is set, any other ending adds a test failure with the
// report and the log.
Result run(std::function<void()> body, const Options& options = {});

// For tests that run the kernel themselves: the run stopped with tasks still
// holding memory, so the leak check at exit would only report that.
void forgive_leaks();

// Starts the named services of the image's service table ("StorageSrv",
// ...) in the table's order; a name not in the table fails the test. For
// Options::services; links the service table (quor_harness_services).
std::function<void()> services(std::vector<std::string> names);

// A crash's halt report on the host: the device's message, then where it
// failed, "<message> at <source>:<line>", and ": <condition>" for a check.
::testing::AssertionResult is_crash_report(const std::string& report, const std::string& message);

// Virtual milliseconds since the run began.
uint64_t now_ms();

// Runs fn as a device event `ms` from now (the board changes under the image).
void at(uint64_t ms, std::function<void()> fn);

// How many times `what` stands in `text`.
size_t occurrences(const std::string& text, const std::string& what);

}  // namespace harness
