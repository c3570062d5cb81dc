// quor-sim: boots the updater image on the virtual board and runs it until
// the device resets, halts, deadlocks or livelocks, or a virtual-time limit.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/mcu/flash_model.h"
#include "platform/mcu/mcu.h"
#include "platform/rtos/host.h"
#include "sim/board.h"
#include "targets/stm32u5/startup.h"

namespace {

// Exit codes, one per way the run can end.
enum ExitCode {
    kExitTimeLimit = 0,
    kExitUsage = 2,
    kExitReset = 10,
    kExitHalted = 11,
    kExitDeadlock = 12,
    kExitLivelock = 13,
    kExitError = 14,
};

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: quor-sim [options]\n"
                 "  --card IMAGE     card image behind SDMMC1 (see mkcard)\n"
                 "  --sd             the card is an SD card (default: eMMC)\n"
                 "  --until TIME     stop after TIME of virtual time (e.g. 500ms, 10s, 2m;\n"
                 "                   a bare number is seconds)\n"
                 "  --realtime       pace virtual time to the wall clock\n"
                 "  --nvm-debug      set the debug flag in the non-volatile record\n"
                 "  --boot-mode N    set the boot mode in the non-volatile record\n"
                 "  --bkpsram FILE   the backup SRAM's content: read at start when FILE\n"
                 "                   exists, written back at the end (a battery that\n"
                 "                   keeps the backup domain between runs)\n"
                 "  --flash FILE     the internal flash's content: read at start when FILE\n"
                 "                   exists, written back at the end\n"
                 "  --otp1-target N  program the OTP1 record with hardware target N\n"
                 "                   (default: blank OTP)\n"
                 "exit status: 0 time limit reached, 10 device reset, 11 device halted,\n"
                 "             12 deadlock, 13 livelock, 14 simulator error, 2 usage\n");
}

// Reads a number, fractions allowed, and takes everything after it as the unit: "1.5s" gives
// 1500000000 ns and "500ms" gives 500000000 ns. The unit has to match exactly, so "10 s" with a
// space is refused. *ns is written on success only, which keeps the caller's default after bad
// text.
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
        // A lone "m" is minutes, so "2m" gives 120000000000 ns; milliseconds need the full "ms".
        scale = 60e9;
    } else {
        return false;
    }
    *ns = static_cast<uint64_t>(value * scale);
    return true;
}

// Base 0 lets strtol honour prefixes: "0x10" is 16 and "010" is 8. The text has to be a number to
// its end and lie in 0..255, so the -1 that BoardConfig uses for "not set" cannot be typed on the
// command line.
bool parse_int(const char* text, int* value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 0);
    if (end == text || *end != '\0' || v < 0 || v > 255) {
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

void boot(void*) {
    Reset_Handler();
}

// Fills the backup SRAM in place. A file that does not open leaves the SRAM as it was and still
// counts as success; one that opens has to hold exactly kBkpSramSize bytes.
bool load_bkpsram(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return true;  // a first run: the battery was just fitted
    }
    size_t n = std::fread(mcu::bkpsram(), 1, mcu::kBkpSramSize, file);
    // One read past the full block tells an exact file from a longer one, whose tail would
    // otherwise be dropped unnoticed.
    bool more = std::fgetc(file) != EOF;
    std::fclose(file);
    return n == mcu::kBkpSramSize && !more;
}

bool save_bkpsram(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    size_t n = std::fwrite(mcu::bkpsram(), 1, mcu::kBkpSramSize, file);
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may reach the disk, and fail to, only at this point.
    return std::fclose(file) == 0 && n == mcu::kBkpSramSize;
}

}  // namespace

int main(int argc, char** argv) {
    sim::BoardConfig board;
    rtos_host::RunOptions run;
    std::string bkpsram_file;
    std::string flash_file;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quor-sim: %s needs a value\n", name);
                std::exit(kExitUsage);
            }
            return argv[++i];
        };
        if (arg == "--card") {
            board.card_image = value("--card");
        } else if (arg == "--sd") {
            board.card_kind = board::CardKind::Sd;
        } else if (arg == "--until") {
            const char* text = value("--until");
            if (!parse_time(text, &run.until_ns)) {
                std::fprintf(stderr, "quor-sim: bad time '%s'\n", text);
                return kExitUsage;
            }
        } else if (arg == "--realtime") {
            run.pace = 1.0;
        } else if (arg == "--nvm-debug") {
            board.nvm_debug = true;
        } else if (arg == "--boot-mode") {
            const char* text = value("--boot-mode");
            if (!parse_int(text, &board.boot_mode)) {
                std::fprintf(stderr, "quor-sim: bad boot mode '%s'\n", text);
                return kExitUsage;
            }
        } else if (arg == "--bkpsram") {
            bkpsram_file = value("--bkpsram");
        } else if (arg == "--flash") {
            flash_file = value("--flash");
        } else if (arg == "--otp1-target") {
            const char* text = value("--otp1-target");
            if (!parse_int(text, &board.otp1_hw_target) || board.otp1_hw_target < 0 ||
                board.otp1_hw_target > 255) {
                std::fprintf(stderr, "quor-sim: bad hardware target '%s'\n", text);
                return kExitUsage;
            }
        } else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "quor-sim: unknown option '%s'\n", arg.c_str());
            usage(stderr);
            return kExitUsage;
        }
    }

    if (!bkpsram_file.empty() && !load_bkpsram(bkpsram_file)) {
        std::fprintf(stderr, "quor-sim: %s: not a backup SRAM image of %u bytes\n",
                     bkpsram_file.c_str(), (unsigned)mcu::kBkpSramSize);
        return kExitUsage;
    }
    std::string error;
    if (!sim::board_setup(board, &error)) {
        std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
        return kExitUsage;
    }

    if (!flash_file.empty() && access(flash_file.c_str(), F_OK) == 0) {
        if (!mcu::flash_model().load(flash_file, &error)) {
            std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
            return kExitUsage;
        }
    }

    rtos_host::RunResult result = rtos_host::run(boot, nullptr, run);
    std::fflush(stdout);
    if (!flash_file.empty() && !mcu::flash_model().save(flash_file, &error)) {
        std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
    }
    if (!bkpsram_file.empty() && !save_bkpsram(bkpsram_file)) {
        std::fprintf(stderr, "quor-sim: cannot write %s\n", bkpsram_file.c_str());
    }
    double seconds = static_cast<double>(result.end_ns) / 1e9;
    switch (result.stop) {
        case rtos_host::Stop::TimeLimit:
            std::fprintf(stderr, "\nquor-sim: time limit reached at %.3f s\n", seconds);
            return kExitTimeLimit;
        case rtos_host::Stop::Reset:
            // The report names who asked, and after a crash where it failed.
            std::fprintf(stderr, "\nquor-sim: device reset at %.3f s\n%s\n", seconds,
                         result.report.c_str());
            return kExitReset;
        case rtos_host::Stop::Halted:
            std::fprintf(stderr, "\nquor-sim: device halted at %.3f s\n%s\n", seconds,
                         result.report.c_str());
            return kExitHalted;
        case rtos_host::Stop::Deadlock:
            std::fprintf(stderr, "\nquor-sim: deadlock at %.3f s\n%s\n", seconds,
                         result.report.c_str());
            return kExitDeadlock;
        case rtos_host::Stop::Livelock:
            std::fprintf(stderr, "\nquor-sim: livelock at %.3f s\n%s\n", seconds,
                         result.report.c_str());
            return kExitLivelock;
        case rtos_host::Stop::Finished:
        case rtos_host::Stop::Error:
            break;
    }
    std::fprintf(stderr, "\nquor-sim: simulator error at %.3f s\n%s\n", seconds,
                 result.report.c_str());
    return kExitError;
}
