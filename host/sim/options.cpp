#include "sim/options.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {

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
        "  --power-cut-at-write=N  the device loses power as the card's N-th block write\n"
        "                       lands (1: the first); with --torn=BYTES that block keeps\n"
        "                       its first BYTES bytes of new data (default 0)\n"
        "  --power-cut-at-flash=N  the device loses power as the N-th flash operation\n"
        "                       (page erase, quad-word or burst programming) starts: it\n"
        "                       is left undone\n"
        "  --count-writes       the summary counts the card's block writes and the flash\n"
        "                       operations, by stage of the update (\"writes\")\n"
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
        "  --view               draw both displays live at the top of the terminal (on\n"
        "                       stderr, the log scrolling below); with --realtime a\n"
        "                       person can watch\n"
        "  --display-test       hand a moving test pattern to both display services (the\n"
        "                       GUI's frames are dropped meanwhile)\n"
        "  --web[=PORT]         serve a page of the running board on 127.0.0.1:PORT\n"
        "                       (default 8917, 0: any free port): both displays, the log,\n"
        "                       the progress and controls; the run starts when the page\n"
        "                       opens, at the wall clock's pace unless the page says\n"
        "                       otherwise, and a restart after a power cut runs on\n"
        "                       what the cut left\n"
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

bool parse_ms(const char* text, uint64_t* ns) {
    char* end = nullptr;
    unsigned long long ms = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-') {
        return false;
    }
    *ns = ms * 1'000'000ull;
    return true;
}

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

}  // namespace

int parse_options(int argc, char** argv, Options* options) {
    Options& o = *options;
    o.run.until_ns = 600'000'000'000ull;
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
            o.board.card_image = text_of("--card");
        } else if (arg == "--card-out") {
            o.card_out = text_of("--card-out");
        } else if (arg == "--sd") {
            o.board.card_kind = board::CardKind::Sd;
        } else if (arg == "--until") {
            std::string text = text_of("--until");
            if (!parse_time(text.c_str(), &o.run.until_ns)) {
                std::fprintf(stderr, "quor-sim: bad time '%s'\n", text.c_str());
                return kExitUsage;
            }
        } else if (arg == "--realtime") {
            o.run.pace = 1.0;
        } else if (arg == "--screens") {
            o.screens.dir = text_of("--screens");
        } else if (arg == "--power-cut-at-write" || arg == "--power-cut-at-flash" ||
                   arg == "--torn") {
            const std::string text = text_of(arg.c_str());
            char* end = nullptr;
            errno = 0;
            const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
            const bool torn = arg == "--torn";
            if (text.empty() || text[0] == '-' || *end != '\0' || errno == ERANGE ||
                (!torn && n == 0) || (torn && n > 511)) {
                std::fprintf(stderr, "quor-sim: bad %s '%s' (%s)\n", arg.c_str(), text.c_str(),
                             torn ? "0 to 511 bytes" : "1 or more: the first is 1");
                return kExitUsage;
            }
            if (torn) {
                o.torn_bytes = size_t(n);
            } else if (arg == "--power-cut-at-write") {
                o.cut_at_write = n;
            } else {
                o.cut_at_flash = n;
            }
        } else if (arg == "--count-writes") {
            o.count_writes = true;
        } else if (arg == "--web") {
            o.web = true;
            if (has_inline) {
                char* end = nullptr;
                long port = std::strtol(inline_value.c_str(), &end, 10);
                if (inline_value.empty() || *end != '\0' || port < 0 || port > 65535) {
                    std::fprintf(stderr, "quor-sim: bad port '%s' (0 to 65535; 0: any free one)\n",
                                 inline_value.c_str());
                    return kExitUsage;
                }
                o.web_port = int(port);
            }
        } else if (arg == "--scratch") {
            // A restart's own: the run removes that file when it ends.
            o.scratch_files.push_back(text_of("--scratch"));
        } else if (arg == "--view") {
            o.screens.view = true;
        } else if (arg == "--display-test") {
            sim::display_test_enable();
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--nvm-debug") {
            o.board.nvm_debug = true;
        } else if (arg == "--boot-mode") {
            std::string text = text_of("--boot-mode");
            if (!parse_int(text.c_str(), &o.board.boot_mode)) {
                std::fprintf(stderr, "quor-sim: bad boot mode '%s'\n", text.c_str());
                return kExitUsage;
            }
        } else if (arg == "--battery") {
            std::string text = text_of("--battery");
            char* end = nullptr;
            long v = std::strtol(text.c_str(), &end, 10);
            if (text == "none") {
                o.board.battery_mv = 0;
            } else if (end != text.c_str() && *end == '\0' && v >= 2000 && v <= 4400) {
                o.board.battery_mv = uint32_t(v);
            } else {
                std::fprintf(stderr, "quor-sim: bad battery '%s' (none, or 2000 to 4400 mV)\n",
                             text.c_str());
                return kExitUsage;
            }
        } else if (arg == "--usb") {
            o.usb = text_of("--usb");
            if (o.usb == "none") {
                o.board.usb_source.clear();
            } else if (o.usb == "5v" || o.usb == "pd-9v" || o.usb == "pps") {
                o.board.usb_source = o.usb;
            } else {
                std::fprintf(stderr, "quor-sim: bad USB source '%s' (none, 5v, pd-9v, pps)\n",
                             o.usb.c_str());
                return kExitUsage;
            }
        } else if (arg == "--usb-fault") {
            o.board.usb_fault = text_of("--usb-fault");
            board::UsbcFault fault;
            if (!board::usbc_fault_from_name(o.board.usb_fault, &fault)) {
                std::fprintf(stderr,
                             "quor-sim: bad USB fault '%s' (never-answers, drop-goodcrc, "
                             "soft-reset, ping, get-sink-cap, reject, wait)\n",
                             o.board.usb_fault.c_str());
                return kExitUsage;
            }
        } else if (arg == "--summary") {
            o.summary_file = text_of("--summary");
        } else if (arg == "--bkpsram") {
            o.bkpsram_file = text_of("--bkpsram");
        } else if (arg == "--rtc") {
            std::string text = text_of("--rtc");
            CalendarTime t{};
            if (!parse_rtc(text, &t)) {
                std::fprintf(stderr,
                             "quor-sim: bad RTC time '%s' (\"YYYY-MM-DD hh:mm:ss\", 2000-2099)\n",
                             text.c_str());
                return kExitUsage;
            }
            o.rtc = t;
        } else if (arg == "--flash") {
            o.flash_in = o.flash_out = text_of("--flash");
        } else if (arg == "--flash-in") {
            o.flash_in = text_of("--flash-in");
            if (access(o.flash_in.c_str(), F_OK) != 0) {
                std::fprintf(stderr, "quor-sim: %s: no such file\n", o.flash_in.c_str());
                return kExitUsage;
            }
        } else if (arg == "--flash-out") {
            o.flash_out = text_of("--flash-out");
        } else if (arg == "--coproc-out") {
            o.coproc_out = text_of("--coproc-out");
        } else if (arg == "--hw-target" || arg == "--otp1-target") {
            std::string text = text_of(arg.c_str());
            if (!parse_int(text.c_str(), &o.board.otp1_hw_target)) {
                std::fprintf(stderr, "quor-sim: bad hardware target '%s' (0..255)\n", text.c_str());
                return kExitUsage;
            }
        } else if (arg == "--fault") {
            std::string text = text_of("--fault");
            if (!parse_fault(text, &o.faults)) {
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
            o.faults.power_cut_ns = ns;
        } else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "quor-sim: unknown option '%s'\n", argv[i]);
            usage(stderr);
            return kExitUsage;
        }
    }
    const int cuts = int(o.faults.power_cut_ns.has_value()) + int(o.cut_at_write.has_value()) +
                     int(o.cut_at_flash.has_value());
    if (cuts > 1) {
        std::fprintf(stderr,
                     "quor-sim: one power cut per run: --power-cut-at, "
                     "--power-cut-at-write or --power-cut-at-flash\n");
        return kExitUsage;
    }
    if (o.torn_bytes && !o.cut_at_write) {
        std::fprintf(stderr, "quor-sim: --torn needs --power-cut-at-write\n");
        return kExitUsage;
    }
    return -1;
}

}  // namespace sim
