// quor-sim: boots the updater image on the virtual board, runs the staged
// update on the card until the device resets, the worker fails, the device
// halts, deadlocks or livelocks, the power is cut or a virtual-time limit
// passes, and ends with a one-line JSON summary on stdout.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/card_slot.h"
#include "devices/siwx917_model.h"
#include "iss/chip.h"
#include "mcu/flash_model.h"
#include "mcu/mcu.h"
#include "mcu/rtc_model.h"
#include "platform/rtos/port_host/host.h"
#include "sim/board.h"
#include "sim/log_output.h"
#include "sim/options.h"
#include "sim/power_cuts.h"
#include "sim/screens.h"
#include "sim/summary.h"
#include "sim/update_run.h"
#include "sim/web.h"
#include "targets/stm32u5/quor_hal_rtc.h"

using namespace sim;

namespace {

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
    // The run ends as the device loses its supply, the battery keeping the
    // backup domain.
    mcu::bkpsram_power_down();
    const std::vector<uint8_t> rtc = mcu::rtc_model().save_state();
    size_t n = std::fwrite(mcu::bkpsram(), 1, mcu::kBkpSramSize, file);
    size_t m = std::fwrite(rtc.data(), 1, rtc.size(), file);
    return std::fclose(file) == 0 && n == mcu::kBkpSramSize && m == rtc.size();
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
    for (const auto& [slot, image] : sim::coprocessor().images()) {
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
            *error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// Scratch files (the copy of the demo card, a restart's copies) go on every
// way out: a normal end, an error, exit() from deep inside, and the signals
// that end a run. Fixed buffers: the signal handler may only unlink.
char scratch_paths[4][4096];

void remove_scratch() {
    for (char* path : scratch_paths) {
        if (path[0]) {
            unlink(path);
            path[0] = 0;
        }
    }
}

void on_fatal_signal(int sig) {
    for (char* path : scratch_paths) {
        if (path[0]) {
            unlink(path);
        }
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

void catch_signals() {
    static bool caught = false;
    if (!caught) {
        caught = true;
        std::atexit(remove_scratch);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGPIPE}) {
            signal(sig, on_fatal_signal);
        }
    }
}

char* scratch_slot() {
    for (char* path : scratch_paths) {
        if (!path[0]) {
            return path;
        }
    }
    return nullptr;
}

void add_scratch(const std::string& path) {
    char* slot = scratch_slot();
    if (slot && path.size() < sizeof scratch_paths[0]) {
        catch_signals();
        std::memcpy(slot, path.c_str(), path.size() + 1);
    }
}

// The kept files of a restart: not removed when this process execs the next.
void forget_scratch() {
    for (char* path : scratch_paths) {
        path[0] = 0;
    }
}

bool make_scratch(std::string* path, std::string* error) {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/quor-sim-demo-XXXXXX.img";
    char* slot = scratch_slot();
    if (!slot || name.size() >= sizeof scratch_paths[0]) {
        *error = "TMPDIR is too long";
        return false;
    }
    catch_signals();
    std::memcpy(slot, name.c_str(), name.size() + 1);
    int fd = mkstemps(slot, 4);
    if (fd < 0) {
        *error = "scratch card " + name + ": " + std::strerror(errno);
        slot[0] = 0;
        return false;
    }
    close(fd);
    *path = slot;
    return true;
}

}  // namespace

// The command line of the restart: the same options, on the card and the
// flash as the run left them, without the faults that ended it.
std::vector<std::string> restart_arguments(int argc, char** argv, const Options& o,
                                           const std::string& scratch_card, std::string* error) {
    const std::string flash = "/tmp/quor-sim-flash-" + std::to_string(getpid()) + ".bin";
    if (!mcu::flash_model().save(flash, error)) {
        return {};
    }
    // Options whose value is the next argument unless given as --name=value.
    static const char* const kDropped[] = {"--card",         "--card-out", "--flash-in", "--flash",
                                           "--power-cut-at", "--web",      "--scratch"};
    std::vector<std::string> args = {argv[0]};
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        const std::string name = arg.substr(0, arg.find('='));
        const bool inline_value = name.size() != arg.size();
        bool dropped = false;
        for (const char* d : kDropped) {
            dropped = dropped || name == d;
        }
        if (name == "--fault") {
            const std::string value =
                inline_value ? arg.substr(name.size() + 1) : (i + 1 < argc ? argv[i + 1] : "");
            dropped = value.rfind("card-dead-at=", 0) == 0;
            if (!dropped) {
                args.push_back(arg);
                if (!inline_value && i + 1 < argc) {
                    args.push_back(argv[++i]);
                }
                continue;
            }
        }
        if (dropped) {
            const bool takes_value = name != "--web";
            if (takes_value && !inline_value) {
                i++;
            }
            continue;
        }
        args.push_back(arg);
    }
    if (!o.flash_out.empty() && o.flash_out == o.flash_in) {
        args.push_back("--flash-out=" + o.flash_out);  // --flash FILE stays written back
    }
    args.push_back("--card=" + o.board.card_image);
    args.push_back("--flash-in=" + flash);
    args.push_back("--web=" + std::to_string(sim::web_port()));
    args.push_back("--scratch=" + flash);
    if (!scratch_card.empty()) {
        args.push_back("--scratch=" + scratch_card);
    }
    for (const std::string& file : o.scratch_files) {
        if (file != scratch_card) {
            args.push_back("--scratch=" + file);
        }
    }
    return args;
}

// One boot of the image on the board as it stands, and its outputs.
int run_once(Options& o) {
    std::string error;
    board::Si917Config coproc;
    coproc.faults = o.faults.coproc;
    sim::coprocessor().configure(coproc);
    if (board::CardModel* card = sim::card_slot().card()) {
        if (o.faults.card_dead_ns) {
            card->set_fault({board::CardFault::Silent, {}, *o.faults.card_dead_ns});
        }
        if (o.faults.power_cut_ns) {
            // The block in flight keeps part of its new data, as a real card may.
            card->set_power_cut({{}, *o.faults.power_cut_ns, 256});
        }
    }
    if (o.faults.power_cut_ns && *o.faults.power_cut_ns < o.run.until_ns) {
        o.run.until_ns = *o.faults.power_cut_ns;
    }
    sim::cuts_arm({o.cut_at_write, o.cut_at_flash, o.torn_bytes, o.count_writes}, &o.faults);

    rtos_host::RunResult result;
    iss::ChipStats chip_stats;
    if (o.faults.power_cut_ns && *o.faults.power_cut_ns == 0) {
        // No power from the start: the device never runs.
        result.stop = rtos_host::Stop::TimeLimit;
    } else if (o.chip) {
        // The ARM image's own start-up does what update_run_boot does here.
        sim::update_run_reset_progress();
        iss::ChipOptions chip;
        chip.on_start = sim::update_run_arm_observers;
        chip.elf = o.chip_elf.empty() ? iss::default_elf() : o.chip_elf;
        chip.run = o.run;
        chip.on_progress = sim::update_run_note_progress;
        chip.gdb_port = o.gdb_port;
        chip.bad_pointer_in = o.chip_bad_pointer_in;
        chip.shrink_stack_of = o.chip_shrink_stack_of;
        chip.shrink_stack_bytes = o.chip_shrink_stack_bytes;
        chip.profile = o.chip_profile;
        result = iss::run(chip, &chip_stats);
    } else {
        result = rtos_host::run(sim::update_run_boot, nullptr, o.run);
    }
    sim::log_output_finish();
    sim::update_run_progress_finish();

    int status = 0;
    if (!sim::screens_finish(&error)) {
        std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
        status = kExitError;
    }
    if (!o.flash_out.empty() && !mcu::flash_model().save(o.flash_out, &error)) {
        std::fprintf(stderr, "quor-sim: %s: %s\n", error.c_str(), std::strerror(errno));
        status = kExitError;
    }
    if (!o.coproc_out.empty() && !write_coproc_images(o.coproc_out, &error)) {
        std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
        status = kExitError;
    }
    if (!o.bkpsram_file.empty() && !save_bkpsram(o.bkpsram_file)) {
        std::fprintf(stderr, "quor-sim: cannot write %s: %s\n", o.bkpsram_file.c_str(),
                     std::strerror(errno));
        status = kExitError;
    }
    sim::card_slot().detach();

    Outcome outcome = outcome_of(result, o.faults);
    std::fprintf(stderr, "quor-sim: %s\n", closing_line(outcome, result).c_str());
    std::fprintf(stderr, "quor-sim: real-time clock at %s\n", rtc_text().c_str());
    // The closing line already says that time ran out (or the power went).
    if (!result.report.empty() && result.stop != rtos_host::Stop::TimeLimit) {
        std::fprintf(stderr, "%s\n", result.report.c_str());
    }
    std::string summary =
        summary_json(outcome, result, o.usb, o.count_writes ? sim::cuts_json() : "",
                     o.chip ? &chip_stats : nullptr);
    // The summary is the last line on its own, after a line cut off too.
    if (mcu::usart6_console_line_open()) {
        std::fputc('\n', stdout);
    }
    std::fputs(summary.c_str(), stdout);
    if (!o.summary_file.empty()) {
        FILE* file = std::fopen(o.summary_file.c_str(), "w");
        bool ok = file && std::fputs(summary.c_str(), file) >= 0;
        if (!file || std::fclose(file) != 0 || !ok) {
            std::fprintf(stderr, "quor-sim: cannot write %s: %s\n", o.summary_file.c_str(),
                         std::strerror(errno));
            status = kExitError;
        }
    }
    if (o.web) {
        sim::web_run_ended(summary);
    }
    std::fflush(stdout);
    return status != 0 ? status : outcome.exit_code;
}

int main(int argc, char** argv) {
    Options o;
    if (int code = parse_options(argc, argv, &o); code >= 0) {
        return code;
    }
    for (const std::string& file : o.scratch_files) {
        add_scratch(file);
    }
    std::string error;
    // What is read is checked before anything is made.
    if (!o.bkpsram_file.empty() && !load_bkpsram(o.bkpsram_file)) {
        std::fprintf(stderr,
                     "quor-sim: %s: not a backup domain image (%u bytes of SRAM, then the clock)\n",
                     o.bkpsram_file.c_str(), (unsigned)mcu::kBkpSramSize);
        return kExitUsage;
    }
    std::string scratch_card;
    if (o.demo_card && o.card_out.empty()) {
        // The bundled demo card stays as built: the run works on a copy.
        if (!make_scratch(&o.card_out, &error)) {
            std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
            return kExitError;
        }
        scratch_card = o.card_out;
    }
    if (!o.card_out.empty()) {
        if (!copy_file(o.board.card_image, o.card_out, &error)) {
            std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
            unlink(o.card_out.c_str());
            return kExitError;
        }
        o.board.card_image = o.card_out;
    }
    if (o.rtc) {
        // A clock set earlier by this image: it finds its marker and keeps the date.
        mcu::rtc_model().set_calendar(o.rtc->year, o.rtc->month, o.rtc->day, o.rtc->hour,
                                      o.rtc->minute, o.rtc->second);
        mcu::rtc_model().set_backup_register(0, QUOR_HAL_RTC_CALENDAR_MARKER);
    }
    if (!sim::board_setup(o.board, &error)) {
        std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
        return kExitUsage;
    }
    if (!o.flash_in.empty() && !mcu::flash_model().load(o.flash_in, &error)) {
        std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
        return kExitUsage;
    }
    const bool terminal = isatty(STDOUT_FILENO);
    const char* no_color = std::getenv("NO_COLOR");
    const bool color = o.color == Color::Always ||
                       (o.color == Color::Auto && terminal && !(no_color && *no_color));
    sim::log_output_start(color, o.raw_log || terminal);
    sim::update_run_set_progress(o.quiet                 ? ProgressMode::Off
                                 : o.progress == "every" ? ProgressMode::Every
                                 : o.progress == "lines" ? ProgressMode::Changes
                                 : isatty(STDERR_FILENO) ? ProgressMode::Live
                                                         : ProgressMode::Changes);
    if (o.web) {
        // A person watches: the wall clock's pace unless asked otherwise.
        if (o.run.pace == 0) {
            o.run.pace = 1.0;
        }
        if (!sim::web_start(o.web_port, &o, &error)) {
            std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
            return kExitError;
        }
        // The page shows the device's bytes, colours included.
        sim::log_output_set_tap(sim::web_log_byte);
        sim::screens_set_observer(sim::web_frame);
        o.screens.view = false;
        sim::screens_start(o.screens);
    } else if (!o.screens.dir.empty() || o.screens.view) {
        sim::screens_set_view_drawn_hook([] { sim::update_run_progress_redraw(true); });
        sim::screens_start(o.screens);
    }
    if (o.web && !sim::web_wait_for_page()) {
        sim::web_stop();
        return kExitError;
    }
    int status = run_once(o);
    if (o.web && sim::web_wait_restart()) {
        // Again on what the run left, as a second run on its outputs would
        // start: a new process with the card and flash as they are now.
        std::vector<std::string> args = restart_arguments(argc, argv, o, scratch_card, &error);
        sim::web_stop();
        if (args.empty()) {
            std::fprintf(stderr, "quor-sim: cannot restart: %s\n", error.c_str());
        } else {
            std::vector<char*> exec_argv;
            for (std::string& a : args) {
                exec_argv.push_back(a.data());
            }
            exec_argv.push_back(nullptr);
            std::fflush(stdout);
            std::fflush(stderr);
            // The next process removes the scratch files when it ends.
            forget_scratch();
            execv("/proc/self/exe", exec_argv.data());
            std::fprintf(stderr, "quor-sim: cannot restart: %s\n", std::strerror(errno));
        }
        return kExitError;
    }
    sim::web_stop();
    remove_scratch();
    return status;
}
