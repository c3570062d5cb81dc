/*
 * Turns the end of a simulator run into an outcome with its exit code, a closing sentence for
 * people and one line of JSON for programs. outcome_of() classifies the stop reason first, and the
 * two texts are then built from its result. All three also read the last progress report kept by
 * the update run, so they have to be called before that is reset for another run. The JSON is put
 * together from fragments: a head, the power state read from the board models, and optional parts
 * for writes and chip statistics.
 */
#include "sim/summary.h"

#include <cstdio>

#include "core/memmgr_heap.h"
#include "devices/bq25798_model.h"
#include "mcu/rtc_model.h"
#include "sim/update_run.h"

namespace sim {

namespace {

// Phases without a case of their own share the default text, so a phase added to the model reads
// as "not charging" until it gets one here.
const char* phase_name(board::Bq25798Model::Phase phase) {
    switch (phase) {
        case board::Bq25798Model::PhaseTrickle:
            return "trickle";
        case board::Bq25798Model::PhasePre:
            return "pre-charge";
        case board::Bq25798Model::PhaseFast:
            return "fast";
        case board::Bq25798Model::PhaseTaper:
            return "taper";
        case board::Bq25798Model::PhaseTopOff:
            return "top-off";
        case board::Bq25798Model::PhaseTermination:
            return "done";
        default:
            return "not charging";
    }
}

// The contract the source is in: "none" without VBUS, "5V default" at the
// Type-C current, else the PD object's kind, voltage and current.
std::string contract_text() {
    const board::UsbcSourceModel& source = usbc_source();
    const board::UsbcSourceModel::Contract& c = source.contract();
    // The charger is asked as well, because it can have VBUS while the source model supplies none.
    if (!source.plugged() || source.vbus_mv() == 0) {
        return charger().vbus_mv() ? "5V default" : "none";
    }
    // With no PD object chosen, c.pps, c.mv and c.ma are left out of the text.
    if (c.pdo == 0) {
        return "5V default";
    }
    char text[64];
    // A PPS contract of 9000 mV and 2000 mA reads "PPS 9000mV 2000mA".
    std::snprintf(text, sizeof text, "%s %umV %umA", c.pps ? "PPS" : "fixed", c.mv, c.ma);
    return text;
}

// The power state at the end of the run, as the summary's "power" member.
std::string power_json(const std::string& usb) {
    board::Bq25798Model& charger = sim::charger();
    board::BatteryModel& cell = sim::battery();
    // Comes before contract_text() and before the charger is read, so that all the figures below
    // follow the same update.
    charger.update();
    const std::string contract = contract_text();
    // Two estimates: the device's (what the power service shows), and the
    // cell model's own, which the device can only approach.
    const int device_soc = update_run_progress().device_soc_percent;
    // -1 means that the power service has given no estimate yet. It becomes a bare null, which a
    // reader can tell from a real 0 percent.
    const std::string device = device_soc < 0 ? "null" : std::to_string(device_soc);
    char text[640];
    // The cell voltage is asked for at the charger's present battery current. A negative state of
    // charge counts as 0, and a missing cell reports 0.0. The usb text goes between quotes as it
    // is, so the caller must pass one that needs no JSON escaping.
    std::snprintf(
        text, sizeof text,
        "{\"battery\":{\"present\":%s,\"voltage_mv\":%u,\"device_soc_percent\":%s,"
        "\"cell_soc_percent\":%.1f},"
        "\"charging\":{\"state\":\"%s\",\"current_ma\":%d},"
        "\"usb\":{\"source\":\"%s\",\"vbus_mv\":%u,\"contract\":\"%s\",\"input_limit_ma\":%u}}",
        cell.present() ? "true" : "false", cell.terminal_mv(charger.battery_current_ma()),
        device.c_str(), cell.present() ? double(cell.soc() < 0 ? 0 : cell.soc()) * 100.0 : 0.0,
        phase_name(charger.phase()), charger.battery_current_ma(), usb.c_str(), charger.vbus_mv(),
        contract.c_str(), charger.input_limit_ma());
    return text;
}

}  // namespace

// Maps the stop reason to a name and an exit code. The name alone can be ambiguous, since several
// stops share "crashed" or "deadlocked"; the exit code and result.stop keep them apart.
Outcome outcome_of(const rtos_host::RunResult& result, const Faults& faults) {
    const UpdateProgress& p = update_run_progress();
    switch (result.stop) {
        case rtos_host::Stop::Reset:
            // Only the worker's reset after Completed is the end of an update.
            if (p.stage == 12 && result.report.find(" after ") == std::string::npos) {
                return {"completed", kExitCompleted};
            }
            return {"crashed", kExitCrashedReset};
        case rtos_host::Stop::Finished:
            // worker_ended is set by the timer that update_run_note_progress() starts on an error
            // report. A run that finishes without it did not end through a failed update.
            return p.worker_ended ? Outcome{"failed", kExitFailed} : Outcome{"crashed", kExitError};
        case rtos_host::Stop::Halted:
            return {"crashed", kExitCrashedHalt};
        case rtos_host::Stop::Deadlock:
            return {"deadlocked", kExitDeadlock};
        case rtos_host::Stop::Livelock:
            return {"deadlocked", kExitLivelock};
        case rtos_host::Stop::TimeLimit:
            // A power cut ends the run through the time limit, so the end time decides. With a cut
            // set for 5 s, a run that ends at 5 s is a power cut, while one stopped at 3 s only
            // ran out of time.
            if (faults.power_cut_ns && result.end_ns >= *faults.power_cut_ns) {
                return {"power-cut", kExitPowerCut};
            }
            return {"time-limit", kExitTimeLimit};
        case rtos_host::Stop::Error:
            // Leaves the switch for the return below, which also covers a stop value that has no
            // case.
            break;
    }
    return {"crashed", kExitError};
}

std::string closing_line(const Outcome& outcome, const rtos_host::RunResult& result) {
    const UpdateProgress& p = update_run_progress();
    // Works on a copy, because the summary still needs the status with its line breaks.
    std::string status = p.status;
    for (char& c : status) {
        if (c == '\n') {
            c = ' ';
        }
    }
    // Drops the spaces left by line breaks at the end: "Check\nbattery\n" becomes "Check battery".
    while (!status.empty() && status.back() == ' ') {
        status.pop_back();
    }
    char at[64];
    std::snprintf(at, sizeof at, "at %.3f s", static_cast<double>(result.end_ns) / 1e9);
    char where[64];
    std::snprintf(where, sizeof where, "stage %d, %d %%", p.stage, p.percent);
    const std::string stood =
        p.reported ? std::string(" (") + where + ": " + status + ")" : " (before the first report)";
    // Held as a std::string so that the comparisons below look at the text and not at pointers.
    const std::string name = outcome.name;
    if (name == "completed") {
        return std::string("update completed; the device restarted ") + at;
    }
    if (name == "failed") {
        return std::string("update failed ") + at + ": " + status;
    }
    if (name == "power-cut") {
        return std::string("power cut ") + at + stood;
    }
    if (name == "time-limit") {
        return std::string("time limit reached ") + at + stood;
    }
    if (name == "deadlocked") {
        // Both kinds of standstill carry the name "deadlocked", so the stop reason picks the word.
        return std::string(result.stop == rtos_host::Stop::Livelock ? "livelock " : "deadlock ") +
               at + stood + "; every task and what it waits on below";
    }
    // What is left is "crashed". Finished counts as a simulator error here, since a worker that
    // had failed would have returned above as "failed".
    switch (result.stop) {
        case rtos_host::Stop::Reset:
            return std::string("crashed: the device reset without completing the update ") + at +
                   stood;
        case rtos_host::Stop::Halted:
            return std::string("crashed: the device halted ") + at + stood;
        case rtos_host::Stop::Finished:
        case rtos_host::Stop::Error:
        default:
            return std::string("simulator error ") + at + stood;
    }
}

// Converts seconds since the start of 2000 by taking off whole years, then whole months. 5184000
// seconds are 60 days: January leaves 29, the leap February leaves 0, and the result is 2000-03-01
// 00:00:00.
std::string rtc_text() {
    const uint64_t seconds = mcu::rtc_model().calendar_seconds();
    uint64_t days = seconds / 86400;
    int year = 2000;
    for (;;) {
        // Divisibility by four alone matches the calendar from 2000 to 2099.
        const int in_year = year % 4 == 0 ? 366 : 365;
        if (days < uint64_t(in_year)) {
            break;
        }
        days -= in_year;
        year++;
    }
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    // Index 1 is February, which is one day longer in a leap year. days counts from 0, so a value
    // equal to the month's length already belongs to the next month.
    while (days >= uint64_t(kDays[month] + (month == 1 && year % 4 == 0))) {
        days -= kDays[month] + (month == 1 && year % 4 == 0);
        month++;
    }
    const unsigned in_day = unsigned(seconds % 86400);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02u:%02u:%02u", year, month + 1,
                  int(days) + 1, in_day / 3600, in_day / 60 % 60, in_day % 60);
    return text;
}

// Chip mode's figures: each stack's peak against its size, and the share of
// virtual cycles of each task, handler and idle.
std::string chip_json(const iss::ChipStats& chip) {
    // Begins with a comma because the text is appended inside an object that already has members;
    // summary_json() closes that object.
    std::string out = ",\"chip\":{\"instructions\":" + std::to_string(chip.instructions) +
                      ",\"cycles\":" + std::to_string(chip.cycles) + ",\"stacks\":[";
    for (size_t i = 0; i < chip.stacks.size(); i++) {
        const iss::StackUse& s = chip.stacks[i];
        out += (i ? "," : "") + std::string("{\"name\":") + json_string(s.name.c_str()) +
               ",\"size\":" + std::to_string(s.size_bytes) +
               ",\"peak\":" + std::to_string(s.peak_bytes) + "}";
    }
    out += "],\"load\":[";
    for (size_t i = 0; i < chip.load.size(); i++) {
        const iss::CpuShare& l = chip.load[i];
        char share[32];
        // A run of no cycles gives 0.00 instead of a division by zero; 250 of 1000 cycles give
        // 25.00.
        std::snprintf(share, sizeof share, "%.2f",
                      chip.cycles ? 100.0 * double(l.cycles) / double(chip.cycles) : 0.0);
        out += (i ? "," : "") + std::string("{\"who\":") + json_string(l.who.c_str()) +
               ",\"cycles\":" + std::to_string(l.cycles) + ",\"percent\":" + share + "}";
    }
    out += "]";
    // Without profiled calls the member is left out, not written as an empty list.
    if (!chip.calls.empty()) {
        out += ",\"calls\":[";
        for (size_t i = 0; i < chip.calls.size(); i++) {
            const iss::CallProfile& c = chip.calls[i];
            out += (i ? "," : "") + std::string("{\"function\":") +
                   json_string(c.function.c_str()) + ",\"key\":" + std::to_string(c.key) +
                   ",\"calls\":" + std::to_string(c.calls) +
                   ",\"cycles\":" + std::to_string(c.cycles) +
                   ",\"max_cycles\":" + std::to_string(c.max_cycles) + "}";
        }
        out += "]";
    }
    return out + "}";
}

std::string summary_json(const Outcome& outcome, const rtos_host::RunResult& result,
                         const std::string& usb, const std::string& writes,
                         const iss::ChipStats* chip) {
    const UpdateProgress& p = update_run_progress();
    // A run cut off at 0 never set the heap up.
    size_t peak_heap = chip != nullptr ? chip->peak_heap
                       : result.end_ns == 0
                           ? 0
                           : xPortGetTotalHeapSize() - xPortGetMinimumEverFreeHeapSize();
    char head[512];
    // The head stops right after "power": so that power_json() supplies its value. Time is cut to
    // whole milliseconds: 1999999 ns count as 1.
    std::snprintf(head, sizeof head,
                  "{\"outcome\":\"%s\",\"status\":%s,\"stage\":%d,\"percent\":%d,"
                  "\"virtual_ms\":%llu,\"peak_heap\":%zu,\"power\":",
                  outcome.name, json_string(p.status).c_str(), p.stage, p.percent,
                  static_cast<unsigned long long>(result.end_ns / 1'000'000ull), peak_heap);
    // writes is inserted unquoted and must therefore be a complete JSON value. The closing brace
    // and the newline end the object opened in the head.
    return head + power_json(usb) + (writes.empty() ? "" : ",\"writes\":" + writes) +
           (chip != nullptr ? chip_json(*chip) : std::string()) + "}\n";
}

}  // namespace sim
