// quor-sim's command line: what a run is asked to do.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "devices/siwx917_model.h"
#include "platform/rtos/port_host/host.h"
#include "sim/board.h"
#include "sim/screens.h"

namespace sim {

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

struct CalendarTime {
    int year, month, day, hour, minute, second;
};

struct Faults {
    std::optional<uint64_t> card_dead_ns;
    std::optional<uint64_t> power_cut_ns;
    board::Si917Faults coproc;
};

// When the device log keeps its colour codes.
enum class Color { Auto, Always, Never };

struct Options {
    BoardConfig board;
    rtos_host::RunOptions run;
    std::string bkpsram_file;
    std::optional<CalendarTime> rtc;
    std::string flash_in, flash_out, card_out, coproc_out;
    bool quiet = false;
    std::string progress = "auto";  // auto, lines or every
    Color color = Color::Auto;
    bool raw_log = false;    // the log's CR LF line ends as the device sends them
    bool demo_card = false;  // no --card: the bundled demo card, which the run never changes
    Faults faults;
    std::string summary_file;
    std::string usb = "none";
    ScreensOptions screens;
    // Chip mode: the ARM image at this path, instruction by instruction.
    bool chip = false;
    std::string chip_elf;
    int gdb_port = -1;                      // chip mode's debugger port (0: any free one); -1: none
    std::string chip_bad_pointer_in;        // test only (iss::ChipOptions)
    std::vector<std::string> chip_profile;  // functions whose calls chip mode times
    std::string chip_shrink_stack_of;
    uint32_t chip_shrink_stack_bytes = 0;
    // Cuts by index, and the count of the writes they can fall on.
    std::optional<uint64_t> cut_at_write, cut_at_flash;
    size_t torn_bytes = 0;
    bool count_writes = false;
    bool web = false;
    int web_port = 8917;
    // Files this run removes when it ends (a restart's copies of the card
    // and the flash).
    std::vector<std::string> scratch_files;
};

// Reads the command line into options and checks the files it names (inputs
// readable and of the right kind, outputs creatable). Returns -1 when the run
// goes ahead, else the exit code (0 after --help, kExitUsage after a bad
// argument or file, with the message printed).
int parse_options(int argc, char** argv, Options* options);

// "N ms|s|m" (decimal, whole nanoseconds) into nanoseconds, at most 24 h;
// false, with what was expected in *error, otherwise.
bool parse_duration(const std::string& text, uint64_t* ns, std::string* error);

}  // namespace sim
