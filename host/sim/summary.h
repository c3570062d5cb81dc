// How a run ended, as the closing lines and the JSON summary say it.
#pragma once

#include <string>

#include "iss/chip.h"
#include "platform/rtos/port_host/host.h"
#include "sim/options.h"

namespace sim {

struct Outcome {
    const char* name;
    int exit_code;
};

Outcome outcome_of(const rtos_host::RunResult& result, const Faults& faults);

// The closing line: what happened, when, and where the update stood.
std::string closing_line(const Outcome& outcome, const rtos_host::RunResult& result);

// The calendar as the RTC holds it, for the closing lines.
std::string rtc_text();

// The summary line (with its newline) for a run that ended with outcome;
// chip mode adds its stacks and CPU load; writes, when not empty, is its
// "writes" member.
std::string summary_json(const Outcome& outcome, const rtos_host::RunResult& result,
                         const std::string& usb, const std::string& writes = "",
                         const iss::ChipStats* chip = nullptr);

}  // namespace sim
