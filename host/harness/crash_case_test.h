// Table-driven misuse cases: each body must stop the device with a crash
// whose report starts with the case's message.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "harness/harness.h"

namespace harness {

struct CrashCase {
    const char* name;
    const char* message;  // "quor_check failed" for a failed check
    void (*body)();
};

inline void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << c.name;
}

inline std::string crash_case_name(const testing::TestParamInfo<CrashCase>& i) {
    return i.param.name;
}

// Runs the case on a freshly booted board that halts on a crash.
inline void expect_crash(const CrashCase& c) {
    Options options;
    options.expect_stop = true;
    options.nvm_debug = true;  // halt, so the report is the crash itself
    bool returned = false;
    Result result = run(
        [&] {
            c.body();
            returned = true;
        },
        options);
    EXPECT_FALSE(returned);
    EXPECT_TRUE(is_crash_report(result.report, c.message)) << result.log;
}

}  // namespace harness
