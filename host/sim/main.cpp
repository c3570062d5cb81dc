// quor-sim: boots the updater image on the virtual board, runs the staged
// update on the card until the device resets, the worker fails, the device
// halts, deadlocks or livelocks, the power is cut or a virtual-time limit
// passes, and ends with a one-line JSON summary on stdout.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/memmgr_heap.h"
#include "devices/card_slot.h"
#include "devices/siwx917_model.h"
#include "mcu/flash_model.h"
#include "mcu/mcu.h"
#include "mcu/rtc_model.h"
#include "platform/rtos/port_host/host.h"
#include "sim/board.h"
#include "sim/screens.h"
#include "sim/update_run.h"
#include "targets/stm32u5/quor_hal_rtc.h"

namespace {

// Exit codes, one per way the run can end.
enum ExitCode {
    kExitCompleted = 0,
    kExitUsage = 2,
    kExitFailed = 3,
    kExitPowerCut = 4,
    kExitTimeLimit = 5,
    kExitCrashedReset = 10,
    kExitCrashedHalt = 11,
    kExitDeadlock = 12,
    kExitLivelock = 13,
    kExitError = 14,
};

void usage(FILE* out) {
    std::fprintf(
        out,
        "usage: quor-sim [options]\n"
        "  --card IMAGE         card image behind SDMMC1 (see mkcard, mkupdate); the run\n"
        "                       writes to it. Default: a copy of the bundled demo card\n"
        "  --card-out FILE      run on a copy of the card written to FILE (the card\n"
        "                       itself stays as it was)\n"
        "  --sd                 the card is an SD card (default: eMMC)\n"
        "  --hw-target N        program OTP1 with hardware target N (default: blank OTP)\n"
        "  --flash-in FILE      load the internal flash from FILE before the run\n"
        "  --flash-out FILE     write the internal flash to FILE after the run\n"
        "  --flash FILE         both: read when FILE exists, written back at the end\n"
        "  --coproc-out DIR     write the images the co-processor accepted, one file\n"
        "                       per slot (NWP0.bin, M41.bin, ...)\n"
        "  --fault card-dead-at=MS       the card stops answering at MS of virtual time\n"
        "  --fault coproc=silence|install-fail|no-verdict|corrupt\n"
        "  --power-cut-at=MS    the device loses power at MS; the outputs hold what the\n"
        "                       card and flash held at that instant\n"
        "  --until TIME         stop after TIME of virtual time (e.g. 500ms, 10s, 2m;\n"
        "                       a bare number is seconds; default 10m)\n"
        "  --quiet              no progress lines on stderr\n"
        "  --battery none|MV    the cell behind the charger: none, or present with\n"
        "                       that open-circuit voltage in mV (default 3800)\n"
        "  --usb none|5v|pd-9v|pps  the USB PD source at the USB-C port (default\n"
        "                       none): 5 V 3 A only; 5 V and 9 V 2 A; 5 V and PPS\n"
        "                       3.3-11 V 3 A\n"
        "  --usb-fault never-answers|drop-goodcrc|soft-reset|ping|get-sink-cap|reject|wait\n"
        "                       how that source misbehaves (default: it does not)\n"
        "  --summary FILE       also write the summary line to FILE\n"
        "  --realtime           pace virtual time to the wall clock\n"
        "  --screens DIR        write PNG pictures of both displays to DIR each time one\n"
        "                       changes (front-<virtual ms>.png, ...), and the last\n"
        "                       frames as front.png and back.png\n"
        "  --view               draw both displays live in the terminal (24-bit colour,\n"
        "                       on stderr); with --realtime a person can watch\n"
        "  --display-test       hand a moving test pattern to both display services\n"
        "  --nvm-debug          set the debug flag in the non-volatile record\n"
        "  --boot-mode N        set the boot mode in the non-volatile record\n"
        "  --bkpsram FILE       the backup domain (backup SRAM, RTC calendar and backup\n"
        "                       registers): read at start when FILE exists, written\n"
        "                       back at the end\n"
        "  --rtc \"YYYY-MM-DD hh:mm:ss\"  the real-time clock runs from this date and\n"
        "                       time at the start (years 2000-2099)\n"
        "The last stdout line is a JSON summary: outcome, status, stage, percent,\n"
        "virtual_ms, peak_heap.\n"
        "exit status: 0 completed, 3 failed, 4 power-cut, 5 time-limit, 10 crashed\n"
        "             (reset), 11 crashed (halted), 12 deadlocked, 13 deadlocked\n"
        "             (livelock), 14 simulator error, 2 usage\n");
}

bool parse_time(const char* text, uint64_t* ns) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || value < 0) {
        return false;
    }
    double scale = 1e9;
    std::string unit(end);
    if (unit == "ns") {
        scale = 1;
    } else if (unit == "us") {
        scale = 1e3;
    } else if (unit == "ms") {
        scale = 1e6;
    } else if (unit == "s" || unit.empty()) {
        scale = 1e9;
    } else if (unit == "m") {
        scale = 60e9;
    } else {
        return false;
    }
    *ns = static_cast<uint64_t>(value * scale);
    return true;
}

bool parse_int(const char* text, int* value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 0);
    if (end == text || *end != '\0' || v < 0 || v > 255) {
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

// The backup SRAM's bytes, then the rest of the backup domain (the RTC's
// state); a file of the SRAM alone is a domain whose clock was never set.
bool load_bkpsram(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return true;  // a first run: the battery was just fitted
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() < 65536) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    std::fclose(file);
    if (bytes.size() < mcu::kBkpSramSize) {
        return false;
    }
    if (bytes.size() > mcu::kBkpSramSize &&
        !mcu::rtc_model().load_state(bytes.data() + mcu::kBkpSramSize,
                                     bytes.size() - mcu::kBkpSramSize)) {
        return false;
    }
    std::memcpy(mcu::bkpsram(), bytes.data(), mcu::kBkpSramSize);
    return true;
}

bool save_bkpsram(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const std::vector<uint8_t> rtc = mcu::rtc_model().save_state();
    size_t n = std::fwrite(mcu::bkpsram(), 1, mcu::kBkpSramSize, file);
    size_t m = std::fwrite(rtc.data(), 1, rtc.size(), file);
    return std::fclose(file) == 0 && n == mcu::kBkpSramSize && m == rtc.size();
}

struct CalendarTime {
    int year, month, day, hour, minute, second;
};

// "YYYY-MM-DD hh:mm:ss", a date the RTC can hold.
bool parse_rtc(const std::string& text, CalendarTime* t) {
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t->year, &t->month, &t->day,
                    &t->hour, &t->minute, &t->second, &tail) != 6 ||
        text.size() != 19) {
        return false;
    }
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = t->year % 4 == 0;  // exact for 2000-2099
    return t->year >= 2000 && t->year <= 2099 && t->month >= 1 && t->month <= 12 && t->day >= 1 &&
           t->day <= (t->month == 2 && !leap ? 28 : kDays[t->month - 1]) && t->hour >= 0 &&
           t->hour <= 23 && t->minute >= 0 && t->minute <= 59 && t->second >= 0 && t->second <= 59;
}

// The calendar as the RTC holds it, for the closing lines.
std::string rtc_text() {
    const uint64_t seconds = mcu::rtc_model().calendar_seconds();
    uint64_t days = seconds / 86400;
    int year = 2000;
    for (;;) {
        const int in_year = year % 4 == 0 ? 366 : 365;
        if (days < uint64_t(in_year)) {
            break;
        }
        days -= in_year;
        year++;
    }
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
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

bool parse_ms(const char* text, uint64_t* ns) {
    char* end = nullptr;
    unsigned long long ms = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-') {
        return false;
    }
    *ns = ms * 1'000'000ull;
    return true;
}

struct Faults {
    std::optional<uint64_t> card_dead_ns;
    std::optional<uint64_t> power_cut_ns;
    board::Si917Faults coproc;
};

bool parse_fault(const std::string& text, Faults* faults) {
    const std::string dead = "card-dead-at=";
    const std::string coproc = "coproc=";
    if (text.compare(0, dead.size(), dead) == 0) {
        uint64_t ns = 0;
        if (!parse_ms(text.c_str() + dead.size(), &ns)) {
            return false;
        }
        faults->card_dead_ns = ns;
        return true;
    }
    if (text.compare(0, coproc.size(), coproc) == 0) {
        std::string kind = text.substr(coproc.size());
        if (kind == "silence") {
            faults->coproc.silent = true;
        } else if (kind == "install-fail") {
            faults->coproc.install_fails = true;
        } else if (kind == "no-verdict") {
            faults->coproc.install_silent = true;
        } else if (kind == "corrupt") {
            // A damaged byte on the line: the receiver refuses the packet and
            // the transfer recovers.
            faults->coproc.corrupt_rx_byte = 700;
        } else {
            return false;
        }
        return true;
    }
    return false;
}

// Card images are mostly holes: copy only the data and keep the copy sparse.
bool copy_file(const std::string& from, const std::string& to, std::string* error) {
    int in = open(from.c_str(), O_RDONLY);
    int out = in < 0 ? -1 : open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    struct stat st = {};
    bool ok = in >= 0 && out >= 0 && fstat(in, &st) == 0 && ftruncate(out, st.st_size) == 0;
    std::vector<char> buf(1 << 20);
    off_t at = 0;
    while (ok && at < st.st_size) {
        off_t data = lseek(in, at, SEEK_DATA);
        if (data < 0) {
            break;  // only a hole is left
        }
        off_t hole = lseek(in, data, SEEK_HOLE);
        ok = hole > data;
        for (off_t pos = data; ok && pos < hole;) {
            size_t want = static_cast<size_t>(std::min<off_t>(hole - pos, buf.size()));
            ssize_t n = pread(in, buf.data(), want, pos);
            ok = n > 0 && pwrite(out, buf.data(), static_cast<size_t>(n), pos) == n;
            pos += n > 0 ? n : 0;
        }
        at = hole;
    }
    if (in >= 0) {
        close(in);
    }
    if (out >= 0 && close(out) != 0) {
        ok = false;
    }
    if (!ok) {
        *error = "cannot copy " + from + " to " + to + ": " + std::strerror(errno);
    }
    return ok;
}

bool write_coproc_images(const std::string& dir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const auto& [slot, image] : board::Si917Model::instance().images()) {
        if (!image.installed) {
            continue;
        }
        std::string path = dir + "/" + slot + ".bin";
        FILE* file = std::fopen(path.c_str(), "wb");
        bool ok =
            file && std::fwrite(image.data.data(), 1, image.data.size(), file) == image.data.size();
        if (file && std::fclose(file) != 0) {
            ok = false;
        }
        if (!ok) {
            *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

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
    const board::UsbcSourceModel& source = sim::usbc_source();
    const board::UsbcSourceModel::Contract& c = source.contract();
    if (!source.plugged() || source.vbus_mv() == 0) {
        return sim::charger().vbus_mv() ? "5V default" : "none";
    }
    if (c.pdo == 0) {
        return "5V default";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s %umV %umA", c.pps ? "PPS" : "fixed", c.mv, c.ma);
    return text;
}

// The power state at the end of the run, as the summary's "power" member.
std::string power_json(const std::string& usb) {
    board::Bq25798Model& charger = sim::charger();
    board::BatteryModel& cell = sim::battery();
    charger.update();
    const std::string contract = contract_text();
    char text[640];
    std::snprintf(
        text, sizeof text,
        "{\"battery\":{\"present\":%s,\"voltage_mv\":%u,\"soc_percent\":%.1f},"
        "\"charging\":{\"state\":\"%s\",\"current_ma\":%d},"
        "\"usb\":{\"source\":\"%s\",\"vbus_mv\":%u,\"contract\":\"%s\",\"input_limit_ma\":%u}}",
        cell.present() ? "true" : "false", cell.terminal_mv(charger.battery_current_ma()),
        cell.present() ? double(cell.soc() < 0 ? 0 : cell.soc()) * 100.0 : 0.0,
        phase_name(charger.phase()), charger.battery_current_ma(), usb.c_str(), charger.vbus_mv(),
        contract.c_str(), charger.input_limit_ma());
    return text;
}

struct Outcome {
    const char* name;
    int exit_code;
};

Outcome outcome_of(const rtos_host::RunResult& result, const Faults& faults) {
    const sim::UpdateProgress& p = sim::update_run_progress();
    switch (result.stop) {
        case rtos_host::Stop::Reset:
            // Only the worker's reset after Completed is the end of an update.
            if (p.stage == 12 && result.report.find(" after ") == std::string::npos) {
                return {"completed", kExitCompleted};
            }
            return {"crashed", kExitCrashedReset};
        case rtos_host::Stop::Finished:
            return p.worker_ended ? Outcome{"failed", kExitFailed} : Outcome{"crashed", kExitError};
        case rtos_host::Stop::Halted:
            return {"crashed", kExitCrashedHalt};
        case rtos_host::Stop::Deadlock:
            return {"deadlocked", kExitDeadlock};
        case rtos_host::Stop::Livelock:
            return {"deadlocked", kExitLivelock};
        case rtos_host::Stop::TimeLimit:
            if (faults.power_cut_ns && result.end_ns >= *faults.power_cut_ns) {
                return {"power-cut", kExitPowerCut};
            }
            return {"time-limit", kExitTimeLimit};
        case rtos_host::Stop::Error:
            break;
    }
    return {"crashed", kExitError};
}

}  // namespace

int main(int argc, char** argv) {
    sim::BoardConfig board;
    rtos_host::RunOptions run;
    run.until_ns = 600'000'000'000ull;
    std::string bkpsram_file;
    std::optional<CalendarTime> rtc;
    std::string flash_in, flash_out, card_out, coproc_out;
    bool quiet = false;
    Faults faults;
    std::string summary_file;
    std::string usb = "none";
    sim::ScreensOptions screens;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quor-sim: %s needs a value\n", name);
                std::exit(kExitUsage);
            }
            return argv[++i];
        };
        // --name=value as well as --name value.
        std::string inline_value;
        bool has_inline = false;
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inline_value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_inline = true;
        }
        auto text_of = [&](const char* name) -> std::string {
            return has_inline ? inline_value : std::string(value(name));
        };
        if (arg == "--card") {
            board.card_image = text_of("--card");
        } else if (arg == "--card-out") {
            card_out = text_of("--card-out");
        } else if (arg == "--sd") {
            board.card_kind = board::CardKind::Sd;
        } else if (arg == "--until") {
            std::string text = text_of("--until");
            if (!parse_time(text.c_str(), &run.until_ns)) {
                std::fprintf(stderr, "quor-sim: bad time '%s'\n", text.c_str());
                return kExitUsage;
            }
        } else if (arg == "--realtime") {
            run.pace = 1.0;
        } else if (arg == "--screens") {
            screens.dir = text_of("--screens");
        } else if (arg == "--view") {
            screens.view = true;
        } else if (arg == "--display-test") {
            sim::display_test_enable();
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--nvm-debug") {
            board.nvm_debug = true;
        } else if (arg == "--boot-mode") {
            std::string text = text_of("--boot-mode");
            if (!parse_int(text.c_str(), &board.boot_mode)) {
                std::fprintf(stderr, "quor-sim: bad boot mode '%s'\n", text.c_str());
                return kExitUsage;
            }
        } else if (arg == "--battery") {
            std::string text = text_of("--battery");
            char* end = nullptr;
            long v = std::strtol(text.c_str(), &end, 10);
            if (text == "none") {
                board.battery_mv = 0;
            } else if (end != text.c_str() && *end == '\0' && v >= 2000 && v <= 4400) {
                board.battery_mv = uint32_t(v);
            } else {
                std::fprintf(stderr, "quor-sim: bad battery '%s' (none, or 2000 to 4400 mV)\n",
                             text.c_str());
                return kExitUsage;
            }
        } else if (arg == "--usb") {
            usb = text_of("--usb");
            if (usb == "none") {
                board.usb_source.clear();
            } else if (usb == "5v" || usb == "pd-9v" || usb == "pps") {
                board.usb_source = usb;
            } else {
                std::fprintf(stderr, "quor-sim: bad USB source '%s' (none, 5v, pd-9v, pps)\n",
                             usb.c_str());
                return kExitUsage;
            }
        } else if (arg == "--usb-fault") {
            board.usb_fault = text_of("--usb-fault");
            board::UsbcFault fault;
            if (!board::usbc_fault_from_name(board.usb_fault, &fault)) {
                std::fprintf(stderr,
                             "quor-sim: bad USB fault '%s' (never-answers, drop-goodcrc, "
                             "soft-reset, ping, get-sink-cap, reject, wait)\n",
                             board.usb_fault.c_str());
                return kExitUsage;
            }
        } else if (arg == "--summary") {
            summary_file = text_of("--summary");
        } else if (arg == "--bkpsram") {
            bkpsram_file = text_of("--bkpsram");
        } else if (arg == "--rtc") {
            std::string text = text_of("--rtc");
            CalendarTime t{};
            if (!parse_rtc(text, &t)) {
                std::fprintf(stderr,
                             "quor-sim: bad RTC time '%s' (\"YYYY-MM-DD hh:mm:ss\", 2000-2099)\n",
                             text.c_str());
                return kExitUsage;
            }
            rtc = t;
        } else if (arg == "--flash") {
            flash_in = flash_out = text_of("--flash");
        } else if (arg == "--flash-in") {
            flash_in = text_of("--flash-in");
            if (access(flash_in.c_str(), F_OK) != 0) {
                std::fprintf(stderr, "quor-sim: %s: no such file\n", flash_in.c_str());
                return kExitUsage;
            }
        } else if (arg == "--flash-out") {
            flash_out = text_of("--flash-out");
        } else if (arg == "--coproc-out") {
            coproc_out = text_of("--coproc-out");
        } else if (arg == "--hw-target" || arg == "--otp1-target") {
            std::string text = text_of(arg.c_str());
            if (!parse_int(text.c_str(), &board.otp1_hw_target)) {
                std::fprintf(stderr, "quor-sim: bad hardware target '%s' (0..255)\n", text.c_str());
                return kExitUsage;
            }
        } else if (arg == "--fault") {
            std::string text = text_of("--fault");
            if (!parse_fault(text, &faults)) {
                std::fprintf(stderr,
                             "quor-sim: bad fault '%s' (card-dead-at=MS, "
                             "coproc=silence|install-fail|no-verdict|corrupt)\n",
                             text.c_str());
                return kExitUsage;
            }
        } else if (arg == "--power-cut-at") {
            std::string text = text_of("--power-cut-at");
            uint64_t ns = 0;
            if (!parse_ms(text.c_str(), &ns)) {
                std::fprintf(stderr, "quor-sim: bad power-cut time '%s' (milliseconds)\n",
                             text.c_str());
                return kExitUsage;
            }
            faults.power_cut_ns = ns;
        } else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "quor-sim: unknown option '%s'\n", argv[i]);
            usage(stderr);
            return kExitUsage;
        }
    }

    std::string error;
    std::string scratch_card;
    if (board.card_image.empty()) {
        // The bundled demo card stays as built: the run works on a copy.
        if (card_out.empty()) {
            scratch_card = "/tmp/quor-sim-demo-" + std::to_string(getpid()) + ".img";
            card_out = scratch_card;
        }
        board.card_image = QUOR_DEMO_CARD;
    }
    if (!card_out.empty()) {
        if (!copy_file(board.card_image, card_out, &error)) {
            std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
            return kExitUsage;
        }
        board.card_image = card_out;
    }

    if (!bkpsram_file.empty() && !load_bkpsram(bkpsram_file)) {
        std::fprintf(stderr,
                     "quor-sim: %s: not a backup domain image (%u bytes of SRAM, then the clock)\n",
                     bkpsram_file.c_str(), (unsigned)mcu::kBkpSramSize);
        return kExitUsage;
    }
    if (rtc) {
        // A clock set earlier by this image: it finds its marker and keeps the date.
        mcu::rtc_model().set_calendar(rtc->year, rtc->month, rtc->day, rtc->hour, rtc->minute,
                                      rtc->second);
        mcu::rtc_model().set_backup_register(0, QUOR_HAL_RTC_CALENDAR_MARKER);
    }
    if (!sim::board_setup(board, &error)) {
        std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
        return kExitUsage;
    }
    if (!flash_in.empty() && access(flash_in.c_str(), F_OK) == 0) {
        if (!mcu::flash_model().load(flash_in, &error)) {
            std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
            return kExitUsage;
        }
    }
    board::Si917Config coproc;
    coproc.faults = faults.coproc;
    board::Si917Model::instance().configure(coproc);
    if (board::CardModel* card = board::card()) {
        if (faults.card_dead_ns) {
            card->set_fault({board::CardFault::Silent, {}, *faults.card_dead_ns});
        }
        if (faults.power_cut_ns) {
            // The block in flight keeps part of its new data, as a real card may.
            card->set_power_cut({{}, *faults.power_cut_ns, 256});
        }
    }
    if (faults.power_cut_ns && *faults.power_cut_ns < run.until_ns) {
        run.until_ns = *faults.power_cut_ns;
    }

    sim::update_run_set_quiet(quiet);
    if (!screens.dir.empty() || screens.view) {
        sim::screens_start(screens);
    }
    rtos_host::RunResult result = rtos_host::run(sim::update_run_boot, nullptr, run);
    std::fflush(stdout);

    int status = 0;
    if (!sim::screens_finish(&error)) {
        std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
        status = kExitError;
    }
    if (!flash_out.empty() && !mcu::flash_model().save(flash_out, &error)) {
        std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
        status = kExitError;
    }
    if (!coproc_out.empty() && !write_coproc_images(coproc_out, &error)) {
        std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
        status = kExitError;
    }
    if (!bkpsram_file.empty() && !save_bkpsram(bkpsram_file)) {
        std::fprintf(stderr, "quor-sim: cannot write %s\n", bkpsram_file.c_str());
        status = kExitError;
    }
    board::card_detach();
    if (!scratch_card.empty()) {
        std::remove(scratch_card.c_str());
    }

    Outcome outcome = outcome_of(result, faults);
    double seconds = static_cast<double>(result.end_ns) / 1e9;
    std::fprintf(stderr, "quor-sim: %s (%s) at %.3f s\n", outcome.name,
                 rtos_host::stop_name(result.stop), seconds);
    std::fprintf(stderr, "quor-sim: real-time clock at %s\n", rtc_text().c_str());
    if (!result.report.empty()) {
        std::fprintf(stderr, "%s\n", result.report.c_str());
    }
    const sim::UpdateProgress& p = sim::update_run_progress();
    size_t peak_heap = xPortGetTotalHeapSize() - xPortGetMinimumEverFreeHeapSize();
    char head[512];
    std::snprintf(head, sizeof head,
                  "{\"outcome\":\"%s\",\"status\":%s,\"stage\":%d,\"percent\":%d,"
                  "\"virtual_ms\":%llu,\"peak_heap\":%zu,\"power\":",
                  outcome.name, sim::json_string(p.status).c_str(), p.stage, p.percent,
                  static_cast<unsigned long long>(result.end_ns / 1'000'000ull), peak_heap);
    std::string summary = head + power_json(usb) + "}\n";
    std::fputs(summary.c_str(), stdout);
    if (!summary_file.empty()) {
        FILE* file = std::fopen(summary_file.c_str(), "w");
        bool ok = file && std::fputs(summary.c_str(), file) >= 0;
        if (!file || std::fclose(file) != 0 || !ok) {
            std::fprintf(stderr, "quor-sim: cannot write %s\n", summary_file.c_str());
            status = kExitError;
        }
    }
    std::fflush(stdout);
    return status != 0 ? status : outcome.exit_code;
}
