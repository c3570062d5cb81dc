/*
 * Turns the simulator's command line into an Options object, or into one line on stderr and a
 * usage exit status. parse_options walks the arguments once, checks each value where it is read,
 * then checks the combinations that depend on several options, and hands over to check_files last.
 * That last step looks at the files and folders the options name, fills in the demo card when no
 * card was given, and creates the output folders. A result of -1 means that the options hold and
 * the run can go ahead; 0 follows the help text, and kExitUsage follows a refusal that has already
 * been printed.
 */
#include "sim/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "mcu/flash_model.h"

namespace sim {

namespace {

// The text is passed as the format string itself, so a percent sign added to it has to be written
// doubled. Defaults quoted here are plain words, not taken from the code: the 10m of --until, for
// instance, has to be kept in step with the value parse_options sets. --scratch, --otp1-target,
// --colour, --chip-stack and --chip-bad-pointer are accepted but not listed.
void usage(FILE* out) {
    std::fprintf(
        out,
        "usage: quor-sim [options]\n"
        "Runs the updater image on the virtual board, prints the device's log on stdout\n"
        "and ends with a JSON summary line. Times are decimal numbers with a unit: ms, s\n"
        "or m (500ms, 1.5s, 2m; at most 24 hours): a bare number is refused, 0 aside.\n"
        "  --card IMAGE         card image behind SDMMC1 (see mkcard, mkupdate); the run\n"
        "                       writes to it. Default: a copy of the bundled demo card\n"
        "  --card-out FILE      run on a copy of the card written to FILE (the card\n"
        "                       itself stays as it was); FILE must not be the card\n"
        "  --sd                 the card is an SD card (default: eMMC)\n"
        "  --hw-target N        program OTP1 with hardware target N, 0-255 (default:\n"
        "                       blank OTP)\n"
        "  --flash-in FILE      load the internal flash from FILE (a --flash-out file)\n"
        "  --flash-out FILE     write the internal flash to FILE after the run\n"
        "  --flash FILE         both: read when FILE exists, written back at the end\n"
        "  --coproc-out DIR     write the images the co-processor accepted, one file\n"
        "                       per slot (NWP0.bin, M41.bin, ...)\n"
        "  --fault card-dead-at=TIME     the card stops answering at TIME\n"
        "  --fault coproc=silence|install-fail|no-verdict|corrupt\n"
        "  --power-cut-at=TIME  the device loses power at TIME (0: it never starts);\n"
        "                       the outputs hold what the card and flash held then\n"
        "  --power-cut-at-write=N  the device loses power as the card's N-th block write\n"
        "                       lands (1: the first); with --torn=BYTES that block keeps\n"
        "                       its first BYTES bytes of new data (default 0)\n"
        "  --power-cut-at-flash=N  the device loses power as the N-th flash operation\n"
        "                       (page erase, quad-word or burst programming) starts: it\n"
        "                       is left undone\n"
        "  --count-writes       the summary counts the card's block writes and the flash\n"
        "                       operations, by stage of the update (\"writes\")\n"
        "  --until TIME         stop after TIME of virtual time (default 10m)\n"
        "  --quiet              no progress lines on stderr\n"
        "  --progress=WHEN      auto (default): on a terminal one line redrawn in place,\n"
        "                       else a line each time the stage or the whole percentage\n"
        "                       changes; lines: always so; every: a line for every report\n"
        "                       of the worker, repeats included\n"
        "  --color=WHEN         colour codes in the device log: auto (default: only when\n"
        "                       stdout is a terminal and NO_COLOR is unset), always, never\n"
        "  --raw-log            the log's line ends as the device sends them (CR LF);\n"
        "                       by default a log written to a file or pipe ends lines in LF\n"
        "  --battery none|MV    the cell behind the charger: none, or present with\n"
        "                       that open-circuit voltage, 2000-4400 mV (default 3800)\n"
        "  --usb none|5v|pd-9v|pps  the USB PD source at the USB-C port (default\n"
        "                       none): 5 V 3 A only; 5 V and 9 V 2 A; 5 V and PPS\n"
        "                       3.3-11 V 3 A\n"
        "  --usb-fault never-answers|drop-goodcrc|soft-reset|ping|get-sink-cap|reject|wait\n"
        "                       how that source misbehaves (needs --usb)\n"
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
        "  --boot-mode N        set the boot mode in the non-volatile record (0-255)\n"
        "  --bkpsram FILE       the backup domain (backup SRAM, RTC calendar and backup\n"
        "                       registers): read at start when FILE exists, written\n"
        "                       back at the end\n"
        "  --rtc \"YYYY-MM-DD hh:mm:ss\"  the real-time clock runs from this date and\n"
        "                       time at the start (years 2000-2099)\n"
        "  --chip [ELF]         run the ARM image (default: the ARM build's\n"
        "                       quor_updater.elf) instruction by instruction on the board\n"
        "  --gdb PORT           chip mode: serve the GDB remote protocol on\n"
        "                       127.0.0.1:PORT (0: a free one, named on stderr) and wait\n"
        "                       for the debugger before starting\n"
        "  --chip-profile FUNCTION  chip mode: time each call of the image's FUNCTION\n"
        "                       (cycles, in the summary's \"chip\" part; repeatable)\n"
        "  -h, --help           this text\n"
        "The last stdout line is a JSON summary: outcome, status, stage, percent,\n"
        "virtual_ms, peak_heap, power.\n"
        "exit status: 0 completed, 3 failed, 4 power-cut, 5 time-limit, 10 crashed\n"
        "             (reset), 11 crashed (halted), 12 deadlocked, 13 deadlocked\n"
        "             (livelock), 14 simulator error, 2 usage\n");
}

// A bad argument: one line, and where to look.
int usage_error(const std::string& message) {
    // This goes to stderr because stdout carries the device log and the JSON summary. Returning
    // the exit status lets a caller refuse an argument with a single return statement.
    std::fprintf(stderr, "quor-sim: %s (see quor-sim --help)\n", message.c_str());
    return kExitUsage;
}

// A whole decimal number in [min, max], nothing else (no sign, no base prefix).
bool parse_decimal(const std::string& text, long min, long max, int* value) {
    // Nine digits at most keep v at or below 999999999, which fits a 32-bit long, so the loop
    // cannot overflow. Leading zeros count towards the nine. *value is written only on success, so
    // a refused text leaves the caller's default in place.
    if (text.empty() || text.size() > 9) {
        return false;
    }
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    if (v < min || v > max) {
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

// Reads "YYYY-MM-DD hh:mm:ss" and checks that the date exists. *t may be partly filled when this
// returns false, so the caller must not use it then.
bool parse_rtc(const std::string& text, CalendarTime* t) {
    char tail = 0;
    // The seventh conversion, tail, is there to fail: a character after the seconds makes sscanf
    // return 7 instead of 6. The length test adds what the field widths do not, since %2d also
    // takes one digit: "2024-1-5 7:03:00" yields six numbers but is shorter than 19 characters, so
    // it is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t->year, &t->month, &t->day,
                    &t->hour, &t->minute, &t->second, &tail) != 6 ||
        text.size() != 19) {
        return false;
    }
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = t->year % 4 == 0;  // exact for 2000-2099
    // The month range has to be tested before kDays is indexed with month - 1; the short-circuit
    // keeps a month of 0 or 13 away from the table. The table holds 29 for February and the
    // condition lowers it to 28 outside leap years: 2023-02-29 is refused, 2024-02-29 passes.
    return t->year >= 2000 && t->year <= 2099 && t->month >= 1 && t->month <= 12 && t->day >= 1 &&
           t->day <= (t->month == 2 && !leap ? 28 : kDays[t->month - 1]) && t->hour >= 0 &&
           t->hour <= 23 && t->minute >= 0 && t->minute <= 59 && t->second >= 0 && t->second <= 59;
}

// "card-dead-at=TIME" or "coproc=KIND"; false with the reason in *error.
bool parse_fault(const std::string& text, Faults* faults, std::string* error) {
    // Comparing only the first dead.size() characters is a prefix test that also works on shorter
    // text, which simply compares unequal. What follows the prefix is the value, so
    // "card-dead-at=1.5s" hands "1.5s" to parse_duration, whose reason for a refusal is passed on
    // through *error.
    const std::string dead = "card-dead-at=";
    const std::string coproc = "coproc=";
    if (text.compare(0, dead.size(), dead) == 0) {
        uint64_t ns = 0;
        if (!parse_duration(text.substr(dead.size()), &ns, error)) {
            return false;
        }
        faults->card_dead_ns = ns;
        return true;
    }
    if (text.compare(0, coproc.size(), coproc) == 0) {
        std::string kind = text.substr(coproc.size());
        // Each kind sets a field of its own and clears none, so several --fault options add up
        // instead of the last one replacing the others.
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
            *error = "not silence, install-fail, no-verdict or corrupt";
            return false;
        }
        return true;
    }
    *error = "not card-dead-at=TIME or coproc=silence|install-fail|no-verdict|corrupt";
    return false;
}

// Why a file the run reads cannot be used, or "".
std::string input_problem(const std::string& path) {
    // stat follows symbolic links, so a link is judged by its target. The folder test is separate
    // because a readable folder would pass the access check below and only fail when it is read.
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        return std::strerror(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return "a folder, not a file";
    }
    if (access(path.c_str(), R_OK) != 0) {
        return std::strerror(errno);
    }
    return "";
}

// Why a file the run writes at its end could not be written, or "": found
// before the run, so that a long run does not end in nothing.
std::string output_file_problem(const std::string& path) {
    struct stat st;
    // An existing file only has to be writable itself, since it can be overwritten in place. The
    // folder around it matters only when the file has yet to be created, which is the case handled
    // further down.
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return "a folder is in the way";
        }
        return access(path.c_str(), W_OK) == 0 ? "" : std::strerror(errno);
    }
    // Only "no such file" leads on to the check of the parent folder. Other errors, such as a path
    // component that is not a folder, are already the answer.
    if (errno != ENOENT) {
        return std::strerror(errno);
    }
    // A bare name such as "out.bin" has an empty parent path, which stat would refuse, so the
    // current folder stands in for it. ENOENT above can also mean that the parent itself is
    // absent; the stat below tells the two apart and names the parent in the message.
    std::string parent = std::filesystem::path(path).parent_path().string();
    if (parent.empty()) {
        parent = ".";
    }
    if (stat(parent.c_str(), &st) != 0) {
        return parent + ": " + std::strerror(errno);
    }
    if (!S_ISDIR(st.st_mode)) {
        return parent + ": " + std::strerror(ENOTDIR);
    }
    // Creating a file in a folder takes both write and search permission on it, hence the two
    // flags together.
    return access(parent.c_str(), W_OK | X_OK) == 0 ? "" : parent + ": " + std::strerror(errno);
}

// Makes an output folder now (as mkdir -p) and says why it cannot be, or "".
std::string output_dir_problem(const std::string& path) {
    std::error_code ec;
    // A folder that already exists is not an error for create_directories, so a second run into
    // the same place passes. The checks after it cover what the error code does not: that the path
    // really is a folder and that files can be created in it.
    std::filesystem::create_directories(path, ec);
    if (ec) {
        return ec.message();
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return "not a folder";
    }
    return access(path.c_str(), W_OK | X_OK) == 0 ? "" : std::strerror(errno);
}

// Compares device and inode numbers rather than names, so a relative path, a symbolic link or a
// hard link to the same file is recognised. If either path cannot be looked up the answer is
// false, which suits an output file that does not exist yet.
bool same_file(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The files the options name, checked before anything is made.
int check_files(Options& o) {
    // Filled in before the checks so that the demo card passes through the same ones as a named
    // card. demo_card records that the user named none, which exempts it from the write check
    // below.
    if (o.board.card_image.empty()) {
        o.board.card_image = QUOR_DEMO_CARD;
        o.demo_card = true;
    }
    if (std::string why = input_problem(o.board.card_image); !why.empty()) {
        return usage_error("card " + o.board.card_image + ": " + why);
    }
    // There are three cases. With --card-out the card is only read, so it is the output that must
    // be writable, and it must not be the card, or the original would not stay as it was. Without
    // it, a named card has to be writable because the run writes to it. The demo card skips that
    // check, as the run uses a copy of it.
    if (!o.card_out.empty()) {
        if (same_file(o.card_out, o.board.card_image)) {
            return usage_error("--card-out " + o.card_out + " is the card " + o.board.card_image +
                               " itself; name another file, or leave --card-out out to run on "
                               "the card");
        }
        if (std::string why = output_file_problem(o.card_out); !why.empty()) {
            return usage_error("--card-out " + o.card_out + ": " + why);
        }
    } else if (!o.demo_card && access(o.board.card_image.c_str(), W_OK) != 0) {
        return usage_error("card " + o.board.card_image + ": " + std::strerror(errno) +
                           " (the run writes to it; --card-out runs on a copy)");
    }
    // --flash reads its file only when it exists.
    const bool flash_in_named = !o.flash_in.empty() && o.flash_in != o.flash_out;
    // Equal names in flash_in and flash_out are how --flash is recognised, so an absent file is
    // accepted in that case alone. "--flash new.bin" on a first run fails the access test and
    // takes the branch that clears flash_in, while flash_out keeps the name for the end of the
    // run. "--flash-in new.bin" by itself counts as named and is refused when the file is absent.
    if (!o.flash_in.empty() && (flash_in_named || access(o.flash_in.c_str(), F_OK) == 0)) {
        if (std::string why = input_problem(o.flash_in); !why.empty()) {
            return usage_error("flash image " + o.flash_in + ": " + why);
        }
        struct stat st;
        const size_t flash = mcu::flash_model().array_size();
        // The image has to cover the flash array exactly; a shorter or longer file is refused
        // here, with both sizes in the message, before the run starts.
        if (stat(o.flash_in.c_str(), &st) == 0 && uint64_t(st.st_size) != flash) {
            return usage_error("flash image " + o.flash_in + ": " + std::to_string(st.st_size) +
                               " bytes; a flash image is " + std::to_string(flash) +
                               " bytes, as --flash-out writes it");
        }
    } else if (!o.flash_in.empty()) {
        o.flash_in.clear();  // --flash on a file that is not there yet
    }
    // The backup domain file is both input and output. It is checked for reading only when it
    // exists, and again for writing in the table below, which also covers the first run, when it
    // has yet to be created.
    if (!o.bkpsram_file.empty() && access(o.bkpsram_file.c_str(), F_OK) == 0) {
        if (std::string why = input_problem(o.bkpsram_file); !why.empty()) {
            return usage_error("--bkpsram " + o.bkpsram_file + ": " + why);
        }
    }
    // The table holds references to the strings in o, not copies, so it must not outlive o. It is
    // built after the flash handling, which may have cleared flash_in but leaves flash_out alone.
    const struct {
        const char* option;
        const std::string& path;
    } files[] = {
        {"--summary", o.summary_file}, {"--flash-out", o.flash_out}, {"--bkpsram", o.bkpsram_file}};
    for (const auto& f : files) {
        if (!f.path.empty()) {
            if (std::string why = output_file_problem(f.path); !why.empty()) {
                return usage_error(std::string(f.option) + " " + f.path + ": " + why);
            }
        }
    }
    // Folders come last because output_dir_problem creates them: a refused card, flash image or
    // output file above then leaves no new folder behind.
    const struct {
        const char* option;
        const std::string& path;
    } dirs[] = {{"--coproc-out", o.coproc_out}, {"--screens", o.screens.dir}};
    for (const auto& d : dirs) {
        if (!d.path.empty()) {
            if (std::string why = output_dir_problem(d.path); !why.empty()) {
                return usage_error(std::string(d.option) + " " + d.path + ": " + why);
            }
        }
    }
    // -1 cannot be confused with the 0 that --help returns, which would end the program as a
    // success.
    return -1;
}

}  // namespace

// Works in whole nanoseconds without floating point, so a time is either exact or refused. *ns is
// written only on success and *error only on failure. For "1.5s" whole is 1, fraction is 5 and
// fraction_scale is 10: 1 * 1000000000 + 5 * 1000000000 / 10 gives 1500000000.
bool parse_duration(const std::string& text, uint64_t* ns, std::string* error) {
    constexpr uint64_t kMax = 24ull * 3600 * 1'000'000'000ull;
    const std::string expected = "a decimal number with a unit, ms, s or m (500ms, 1.5s, 2m)";
    // Only the exact text "0" passes without a unit; "0.0" or "00" goes through the general path
    // and needs one.
    if (text == "0") {
        *ns = 0;  // the one time that needs no unit
        return true;
    }
    size_t i = 0;
    uint64_t whole = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++, digits++) {
        // A thirteenth digit is refused before it is added, which keeps whole far below the 64-bit
        // limit. The comparison with the real 24-hour limit has to wait until the unit is known.
        if (digits >= 12) {
            *error = "longer than 24 hours";
            return false;
        }
        whole = whole * 10 + uint64_t(text[i] - '0');
    }
    uint64_t fraction = 0, fraction_scale = 1;
    size_t fraction_digits = 0;
    if (i < text.size() && text[i] == '.') {
        for (i++; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++, fraction_digits++) {
            if (fraction_digits >= 9) {
                *error = "finer than a nanosecond";
                return false;
            }
            fraction = fraction * 10 + uint64_t(text[i] - '0');
            fraction_scale *= 10;
        }
    }
    // One side of the point is enough: ".5s" and "5.s" are both accepted, while "." or a bare unit
    // has no digits at all and is refused.
    if (digits == 0 && fraction_digits == 0) {
        *error = expected;
        return false;
    }
    const std::string unit = text.substr(i);
    // The unit is all the text left after the number, so "1s2" or "1 s" matches none of the three.
    // Zero is no real scale and marks an unknown unit, which is tested before scale is used as a
    // divisor.
    const uint64_t scale = unit == "ms"  ? 1'000'000ull
                           : unit == "s" ? 1'000'000'000ull
                           : unit == "m" ? 60'000'000'000ull
                                         : 0;
    if (scale == 0) {
        *error = unit.empty() ? "a unit is needed: " + expected
                              : "unknown unit '" + unit + "': " + expected;
        return false;
    }
    // Dividing the limit instead of multiplying the input avoids overflow: a twelve-digit count of
    // minutes times 60000000000 would not fit in 64 bits. Past this test whole * scale is at most
    // 24 hours.
    if (whole > kMax / scale) {
        *error = "longer than 24 hours";
        return false;
    }
    // Nine fraction digits times the scale of a minute reach almost 6e19, beyond 64 bits, hence
    // the wider type. The remainder test refuses what is not a whole nanosecond: "0.0000001ms"
    // gives 1 * 1000000 over 10000000, a tenth of one.
    const unsigned __int128 part = static_cast<unsigned __int128>(fraction) * scale;
    if (part % fraction_scale != 0) {
        *error = "finer than a nanosecond";
        return false;
    }
    const uint64_t total = whole * scale + static_cast<uint64_t>(part / fraction_scale);
    // The earlier test saw only the whole part. "86400.5s" passes it with exactly 86400 and is
    // caught here by its extra half second.
    if (total > kMax) {
        *error = "longer than 24 hours";
        return false;
    }
    *ns = total;
    return true;
}

// Values go straight into *options as they are read, so after a refusal the object is partly
// filled and should not be used. For options that hold a single value the last one given wins.
// Checks that involve two options wait until the loop is over, which lets them come in either
// order.
int parse_options(int argc, char** argv, Options* options) {
    Options& o = *options;
    // Ten minutes of virtual time, set before the loop so that --until can replace it.
    o.run.until_ns = 600'000'000'000ull;
    bool display_test = false;
    bool usb_fault_given = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // --name=value as well as --name value.
        std::string inline_value;
        bool has_inline = false;
        // Only the first '=' splits, so a value may contain more of them: "--fault=coproc=silence"
        // becomes the name --fault and the value "coproc=silence".
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inline_value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_inline = true;
        }
        bool missing = false;
        // Fetches the value of the current option, either the inline part or the next argument, in
        // which case it advances i past it; call it once per option. When nothing is left it
        // returns an empty string and sets missing. Most branches skip their own check in that
        // case, so that the shared test at the end of the loop body reports "needs a value" rather
        // than a bad value.
        auto text_of = [&](const char*) -> std::string {
            if (has_inline) {
                return inline_value;
            }
            if (i + 1 >= argc) {
                missing = true;
                return "";
            }
            return argv[++i];
        };
        // Prints the refusal itself, so a caller that gets false returns kExitUsage without a
        // second message.
        auto duration = [&](const std::string& text, uint64_t* ns) {
            std::string why;
            if (parse_duration(text, ns, &why)) {
                return true;
            }
            usage_error(arg + " " + text + ": " + why);
            return false;
        };
        std::string why;
        if (arg == "--card") {
            o.board.card_image = text_of("--card");
        } else if (arg == "--card-out") {
            o.card_out = text_of("--card-out");
        } else if (arg == "--sd") {
            o.board.card_kind = board::CardKind::Sd;
        } else if (arg == "--until") {
            std::string text = text_of("--until");
            if (!missing && !duration(text, &o.run.until_ns)) {
                return kExitUsage;
            }
            // parse_duration accepts 0, which is meaningful for a power cut but would leave a time
            // limit with nothing to run.
            if (!missing && o.run.until_ns == 0) {
                return usage_error("--until " + text + ": a time limit is more than 0");
            }
        } else if (arg == "--realtime") {
            o.run.pace = 1.0;
        } else if (arg == "--screens") {
            o.screens.dir = text_of("--screens");
        } else if (arg == "--power-cut-at-write" || arg == "--power-cut-at-flash" ||
                   arg == "--torn") {
            const std::string text = text_of(arg.c_str());
            char* end = nullptr;
            // strtoull reports overflow only through errno and does not clear it on success, so a
            // stale ERANGE would refuse a good number.
            errno = 0;
            const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
            const bool torn = arg == "--torn";
            // The minus sign is tested by hand because strtoull accepts one and wraps "-1" to a
            // huge count. Empty text, which is also what a missing value looks like, is refused
            // here too. Zero is valid for --torn but not for the two counts, which start at 1.
            if (text.empty() || text[0] == '-' || *end != '\0' || errno == ERANGE ||
                (!torn && n == 0) || (torn && n > 511)) {
                return usage_error("bad " + arg + " '" + text + "' (" +
                                   (torn ? "0 to 511 bytes" : "a decimal number, 1 or more") + ")");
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
            // The port is optional, so it is taken only from the inline form: in "--web 8080" the
            // number would be read as the next option and refused.
            if (has_inline && !parse_decimal(inline_value, 0, 65535, &o.web_port)) {
                return usage_error("bad port '" + inline_value +
                                   "' (a decimal number, 0 to 65535; 0: any free one)");
            }
        } else if (arg == "--scratch") {
            // A restart's own: the run removes that file when it ends.
            o.scratch_files.push_back(text_of("--scratch"));
        } else if (arg == "--view") {
            o.screens.view = true;
        } else if (arg == "--display-test") {
            display_test = true;
            // This takes effect at once, not through Options. The local flag is kept besides, for
            // the check against --chip after the loop.
            sim::display_test_enable();
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--color" || arg == "--colour") {
            // As ls and grep: --color alone is always; the value may also follow.
            std::string when = has_inline ? inline_value : "always";
            // The next argument is consumed only when it is one of the three known words, so in
            // "--color --sd" the second stays an option of its own.
            if (!has_inline && i + 1 < argc &&
                (!std::strcmp(argv[i + 1], "auto") || !std::strcmp(argv[i + 1], "always") ||
                 !std::strcmp(argv[i + 1], "never"))) {
                when = argv[++i];
            }
            if (when == "auto") {
                o.color = Color::Auto;
            } else if (when == "always") {
                o.color = Color::Always;
            } else if (when == "never") {
                o.color = Color::Never;
            } else {
                return usage_error("bad --color '" + when + "' (auto, always or never)");
            }
        } else if (arg == "--progress") {
            o.progress = text_of("--progress");
            if (!missing && o.progress != "auto" && o.progress != "lines" &&
                o.progress != "every") {
                return usage_error("bad --progress '" + o.progress + "' (auto, lines or every)");
            }
        } else if (arg == "--raw-log") {
            o.raw_log = true;
        } else if (arg == "--nvm-debug") {
            o.board.nvm_debug = true;
        } else if (arg == "--boot-mode") {
            std::string text = text_of("--boot-mode");
            if (!missing && !parse_decimal(text, 0, 255, &o.board.boot_mode)) {
                return usage_error("bad boot mode '" + text + "' (a decimal number, 0-255)");
            }
        } else if (arg == "--battery") {
            std::string text = text_of("--battery");
            int mv = 0;
            // "none" is stored as 0 mV, which cannot clash with a real cell because the accepted
            // range starts at 2000.
            if (text == "none") {
                o.board.battery_mv = 0;
            } else if (parse_decimal(text, 2000, 4400, &mv)) {
                o.board.battery_mv = uint32_t(mv);
            } else if (!missing) {
                return usage_error("bad battery '" + text + "' (none, or 2000 to 4400 mV)");
            }
        } else if (arg == "--usb") {
            o.usb = text_of("--usb");
            if (o.usb == "none") {
                o.board.usb_source.clear();
            } else if (o.usb == "5v" || o.usb == "pd-9v" || o.usb == "pps") {
                o.board.usb_source = o.usb;
            } else if (!missing) {
                return usage_error("bad USB source '" + o.usb + "' (none, 5v, pd-9v, pps)");
            }
        } else if (arg == "--usb-fault") {
            o.board.usb_fault = text_of("--usb-fault");
            usb_fault_given = true;
            // The parsed value is dropped: the call only proves that the name is known, and the
            // board options carry the name itself.
            board::UsbcFault fault;
            if (!missing && !board::usbc_fault_from_name(o.board.usb_fault, &fault)) {
                return usage_error("bad USB fault '" + o.board.usb_fault +
                                   "' (never-answers, drop-goodcrc, soft-reset, ping, "
                                   "get-sink-cap, reject, wait)");
            }
        } else if (arg == "--summary") {
            o.summary_file = text_of("--summary");
        } else if (arg == "--bkpsram") {
            o.bkpsram_file = text_of("--bkpsram");
        } else if (arg == "--rtc") {
            std::string text = text_of("--rtc");
            CalendarTime t{};
            if (!missing && !parse_rtc(text, &t)) {
                return usage_error("bad RTC time '" + text +
                                   "' (\"YYYY-MM-DD hh:mm:ss\", 2000-2099)");
            }
            o.rtc = t;
        } else if (arg == "--flash") {
            // Later options can still split the pair: "--flash A --flash-out B" reads A and writes
            // B, and A must then exist, because check_files no longer sees equal names.
            o.flash_in = o.flash_out = text_of("--flash");
        } else if (arg == "--flash-in") {
            o.flash_in = text_of("--flash-in");
        } else if (arg == "--flash-out") {
            o.flash_out = text_of("--flash-out");
        } else if (arg == "--coproc-out") {
            o.coproc_out = text_of("--coproc-out");
        } else if (arg == "--hw-target" || arg == "--otp1-target") {
            std::string text = text_of(arg.c_str());
            if (!missing && !parse_decimal(text, 0, 255, &o.board.otp1_hw_target)) {
                return usage_error("bad hardware target '" + text + "' (a decimal number, 0-255)");
            }
        } else if (arg == "--fault") {
            std::string text = text_of("--fault");
            if (!missing && !parse_fault(text, &o.faults, &why)) {
                return usage_error("bad fault '" + text + "': " + why);
            }
        } else if (arg == "--power-cut-at") {
            std::string text = text_of("--power-cut-at");
            uint64_t ns = 0;
            if (!missing && !duration(text, &ns)) {
                return kExitUsage;
            }
            // A cut at 0 is still a cut: the field is tested for holding a value, not for being
            // non-zero.
            o.faults.power_cut_ns = ns;
        } else if (arg == "--chip") {
            o.chip = true;
            if (has_inline) {
                o.chip_elf = inline_value;
            } else if (i + 1 < argc && argv[i + 1][0] != '-') {
                o.chip_elf = argv[++i];
            }
        } else if (arg == "--chip-bad-pointer") {
            // Test only: a wild pointer into the named function of the image.
            o.chip_bad_pointer_in = text_of("--chip-bad-pointer");
        } else if (arg == "--chip-profile") {
            o.chip_profile.push_back(text_of("--chip-profile"));
        } else if (arg == "--chip-stack") {
            // Test only: NAME=BYTES, a task's stack shrunk inside its buffer.
            std::string text = text_of("--chip-stack");
            // Tested before parsing, since the empty text would otherwise be reported below as a
            // bad value.
            if (missing) {
                return usage_error(arg + " needs a value");
            }
            size_t eq = text.find('=');
            char* end = nullptr;
            unsigned long bytes =
                eq == std::string::npos ? 0 : std::strtoul(text.c_str() + eq + 1, &end, 10);
            // The test for a missing '=' has to come first: in that case strtoul was not called
            // and end is still null. "NAME=" parses as 0 bytes and falls to the lower bound.
            if (eq == std::string::npos || eq == 0 || *end != '\0' || bytes < 64 || bytes > 65536) {
                return usage_error("bad --chip-stack '" + text + "' (NAME=BYTES)");
            }
            o.chip_shrink_stack_of = text.substr(0, eq);
            o.chip_shrink_stack_bytes = static_cast<uint32_t>(bytes);
        } else if (arg == "--gdb") {
            std::string text = text_of("--gdb");
            if (missing) {
                return usage_error(arg + " needs a value");
            }
            char* end = nullptr;
            long port = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || port < 0 || port > 65535) {
                return usage_error("bad debugger port '" + text + "'");
            }
            o.gdb_port = static_cast<int>(port);
        } else if (arg == "--help" || arg == "-h") {
            // Help ends the parse on the spot, so later arguments are not looked at, while a bad
            // argument before it has already been refused.
            usage(stdout);
            return 0;
        } else {
            // Prints argv[i] rather than arg, which has lost its "=value" part by now.
            return usage_error("unknown option '" + std::string(argv[i]) + "'");
        }
        if (missing) {
            return usage_error(arg + " needs a value");
        }
    }
    // Port 0 is a valid request for a free port, so a negative gdb_port is what stands for no
    // debugger.
    if ((o.gdb_port >= 0 || !o.chip_bad_pointer_in.empty() || !o.chip_shrink_stack_of.empty() ||
         !o.chip_profile.empty()) &&
        !o.chip) {
        return usage_error("--gdb and the --chip-... options need --chip");
    }
    if (!o.chip_elf.empty() && access(o.chip_elf.c_str(), R_OK) != 0) {
        return usage_error("cannot read the chip image " + o.chip_elf);
    }
    if (display_test && o.chip) {
        // The pattern comes from a thread of the host build's image only.
        return usage_error("--display-test runs in the host build, not with --chip");
    }
    // Counts which kinds of cut hold a value, so giving the same option twice is still one cut.
    const int cuts = int(o.faults.power_cut_ns.has_value()) + int(o.cut_at_write.has_value()) +
                     int(o.cut_at_flash.has_value());
    if (cuts > 1) {
        return usage_error(
            "one power cut per run: --power-cut-at, --power-cut-at-write or "
            "--power-cut-at-flash");
    }
    if (o.torn_bytes && !o.cut_at_write) {
        return usage_error("--torn needs --power-cut-at-write");
    }
    // Tested after the loop, when the last --usb has settled the source; "none" leaves usb_source
    // empty and so counts as no source.
    if (usb_fault_given && o.board.usb_source.empty()) {
        return usage_error("--usb-fault " + o.board.usb_fault +
                           " needs a source that misbehaves: --usb 5v, pd-9v or pps");
    }
    // Comes last because it creates folders: a contradictory command line is refused before
    // anything on disk changes.
    return check_files(o);
}

}  // namespace sim
