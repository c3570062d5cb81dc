// quor-sim's command line as a new user meets it: bad arguments and bad
// files end before the run with exit status 2, one line that says what was
// expected, and every file given as it was (no card truncated, no scratch
// card left behind); the progress lines on a pipe; the log in a file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "harness/cli_test_support.h"

namespace {

using cli_test::quote;

std::string sim_path() {
    return cli_test::program("QUOR_SIM_UNDER_TEST", QUOR_SIM_PATH);
}

struct Workspace : cli_test::Folder {
    Workspace() : Folder("quor_sim_cli") {
        mkdir((dir + "/in").c_str(), 0755);
        mkdir((dir + "/tmp").c_str(), 0755);
        write("in/card.img", std::string(1 << 20, 'c'));
        write("in/empty.bin", "");
        write("in/small.bin", std::string(1000, 's'));
        write("in/bad.bkp", "not a backup domain");
    }
    std::string in(const std::string& name) const { return dir + "/in/" + name; }
};

// The run's own pid comes first on stdout, so that a scratch card the
// simulator names after it can be looked for.
struct SimRun {
    cli_test::Result r;
    std::string pid;
    time_t started = time(nullptr) - 1;
};

SimRun sim(const Workspace& w, const std::string& args) {
    SimRun run;
    run.r = cli_test::run("cd " + quote(w.dir) + " && echo $$ && TMPDIR=" + quote(w.dir + "/tmp") +
                          " exec " + quote(sim_path()) + " " + args);
    run.pid = run.r.out.substr(0, run.r.out.find('\n'));
    return run;
}

// Scratch cards a run left, in its TMPDIR or (as older builds named them)
// in /tmp after its pid; such a file older than the run is another's.
std::vector<std::string> scratch_left(const Workspace& w, const SimRun& run) {
    std::vector<std::string> left;
    for (const auto& [name, sum] : cli_test::md5_tree(w.dir + "/tmp")) {
        left.push_back(name);
    }
    std::string old_name = "/tmp/quor-sim-demo-" + run.pid + ".img";
    struct stat st;
    if (stat(old_name.c_str(), &st) == 0 && st.st_mtime >= run.started) {
        left.push_back(old_name);
        unlink(old_name.c_str());
    }
    return left;
}

// In the rows, IN stands for the input folder; every bad argument exits 2.
using cli_test::BadCase;

const BadCase kBadCases[] = {
    // Data lost before: the output truncated the card before it was read.
    {"--card IN/card.img --card-out IN/card.img", 2, "is the card"},
    {"--card IN/card.img --card-out IN/../in/./card.img", 2, "is the card"},
    // Scratch cards left behind before.
    {"--bkpsram IN/bad.bkp", 2, "not a backup domain image"},
    {"--flash-in IN/empty.bin", 2, "0 bytes; a flash image is"},
    {"--flash-in IN/small.bin", 2, "1000 bytes; a flash image is"},
    {"--flash-in IN", 2, "a folder"},
    {"--flash-in IN/missing.bin", 2, "No such file or directory"},
    // One duration syntax, range checked.
    {"--until 0", 2, "more than 0"},
    {"--until 10", 2, "a unit is needed"},
    {"--until 0.0001ns", 2, "unknown unit 'ns'"},
    {"--until nan", 2, "a decimal number with a unit"},
    {"--until inf", 2, "a decimal number with a unit"},
    {"--until 1e99", 2, "unknown unit"},
    {"--until 25h", 2, "unknown unit"},
    {"--until 1441m", 2, "longer than 24 hours"},
    {"--until 0.0000000001s", 2, "finer than a nanosecond"},
    {"--until soon", 2, "a decimal number with a unit"},
    {"--until", 2, "needs a value"},
    {"--power-cut-at=1500", 2, "a unit is needed"},
    {"--power-cut-at=18446744073710ms", 2, "longer than 24 hours"},
    {"--power-cut-at=-5ms", 2, "a decimal number with a unit"},
    {"--fault card-dead-at=100", 2, "a unit is needed"},
    {"--fault card-dead-at=", 2, "a decimal number with a unit"},
    {"--fault coproc=gone", 2, "not silence, install-fail"},
    // Decimal only, in range.
    {"--hw-target 0x15", 2, "a decimal number, 0-255"},
    {"--hw-target 256", 2, "0-255"},
    {"--boot-mode x", 2, "bad boot mode"},
    {"--boot-mode 300", 2, "bad boot mode"},
    {"--battery 9v", 2, "bad battery"},
    {"--battery 100", 2, "bad battery"},
    {"--battery +3800", 2, "bad battery"},
    {"--usb 20v", 2, "bad USB source"},
    {"--usb-fault ping", 2, "needs a source that misbehaves"},
    {"--usb none --usb-fault reject", 2, "needs a source that misbehaves"},
    {"--usb 5v --usb-fault sometimes", 2, "bad USB fault"},
    {"--color=sometimes", 2, "auto, always or never"},
    {"--progress=often", 2, "auto, lines or every"},
    {"--frobnicate", 2, "unknown option '--frobnicate'"},
    {"--card /nonexistent/card.img", 2, "No such file or directory"},
    {"--card IN", 2, "a folder"},
    {"--rtc \"2031-02-29 00:00:00\"", 2, "bad RTC time"},
    {"--rtc \"2100-01-01 00:00:00\"", 2, "bad RTC time"},
    {"--rtc 2031-02-03", 2, "bad RTC time"},
    // Chip mode's own options.
    {"--chip /nonexistent/image.elf", 2, "cannot read the chip image"},
    {"--chip --gdb 70000", 2, "bad debugger port"},
    {"--chip --gdb -1", 2, "bad debugger port"},
    {"--gdb 3333", 2, "need --chip"},
    {"--chip --chip-stack Gui", 2, "bad --chip-stack"},
    {"--chip --display-test", 2, "not with --chip"},
    // Outputs that could not be written are found before the run, with the reason.
    {"--summary IN/small.bin/summary.json", 2, "Not a directory"},
    {"--summary IN", 2, "a folder is in the way"},
    {"--flash-out IN/none/flash.bin", 2, "No such file or directory"},
    {"--coproc-out IN/small.bin/slots", 2, "Not a directory"},
    {"--screens IN/small.bin/pictures", 2, "Not a directory"},
    {"--card-out IN/none/card.img", 2, "No such file or directory"},
};

class SimBadArguments : public testing::TestWithParam<BadCase> {};

TEST_P(SimBadArguments, EndBeforeTheRunWithOneLineAndChangeNothing) {
    Workspace w;
    const auto before = cli_test::md5_tree(w.dir + "/in");
    const std::string args =
        std::regex_replace(GetParam().args, std::regex("IN"), quote(w.dir + "/in"));
    SimRun run = sim(w, args);
    cli_test::expect_failure(run.r, GetParam().status, GetParam().message, args);
    EXPECT_EQ(run.r.out, run.pid + "\n") << "nothing on stdout: no run";
    EXPECT_EQ(cli_test::md5_tree(w.dir + "/in"), before) << args;
    EXPECT_EQ(scratch_left(w, run), std::vector<std::string>{}) << args;
}

INSTANTIATE_TEST_SUITE_P(Table, SimBadArguments, testing::ValuesIn(kBadCases),
                         cli_test::CaseName());

TEST(SimCli, HelpGoesToStdoutWithStatusZero) {
    Workspace w;
    for (const char* flag : {"--help", "-h"}) {
        SimRun run = sim(w, flag);
        EXPECT_EQ(run.r.status, 0);
        EXPECT_NE(run.r.out.find("usage: quor-sim"), std::string::npos);
        EXPECT_EQ(run.r.err, "");
    }
}

// Ctrl-C (and the other ends of a session) leave no scratch card behind.
TEST(SimCli, AnInterruptedRunLeavesNoScratchCard) {
    Workspace w;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        const time_t started = time(nullptr) - 1;
        pid_t pid = fork();
        if (pid == 0) {
            setenv("TMPDIR", (w.dir + "/tmp").c_str(), 1);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            const std::string sim = sim_path();
            execl(sim.c_str(), sim.c_str(), "--realtime", "--quiet", nullptr);
            _exit(127);
        }
        // The scratch copy exists once the run has started.
        for (int i = 0;
             i < 200 && cli_test::md5_tree(w.dir + "/tmp").empty() &&
             access(("/tmp/quor-sim-demo-" + std::to_string(pid) + ".img").c_str(), F_OK) != 0;
             i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
        SimRun run;
        run.pid = std::to_string(pid);
        run.started = started;
        EXPECT_EQ(scratch_left(w, run), std::vector<std::string>{}) << "signal " << sig;
    }
}

struct State {
    int stage, percent;
    bool operator<(const State& o) const {
        return stage != o.stage ? stage < o.stage : percent < o.percent;
    }
    bool operator!=(const State& o) const { return stage != o.stage || percent != o.percent; }
};

std::vector<State> progress_states(const std::string& err) {
    std::vector<State> states;
    std::regex line(R"(quor-sim: \[\s*\d+\.\d{3} s\] stage\s+(\d+)\s+(\d+)%)");
    for (auto it = std::sregex_iterator(err.begin(), err.end(), line); it != std::sregex_iterator();
         ++it) {
        states.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
    }
    return states;
}

// On a pipe, a line only when the stage or the whole percentage changes:
// as many lines as the worker's reports have distinct states.
TEST(SimCli, ProgressOnAPipeIsOneLinePerState) {
    Workspace w;
    SimRun every = sim(w, "--progress=every");
    SimRun lines = sim(w, "");
    ASSERT_EQ(every.r.status, 0) << every.r.err;
    ASSERT_EQ(lines.r.status, 0) << lines.r.err;
    const std::vector<State> reports = progress_states(every.r.err);
    const std::vector<State> shown = progress_states(lines.r.err);
    const std::set<State> distinct(reports.begin(), reports.end());
    size_t changes = 0;
    for (size_t i = 0; i < reports.size(); i++) {
        changes += i == 0 || reports[i] != reports[i - 1];
    }
    EXPECT_GT(reports.size(), distinct.size()) << "the demo repeats states";
    EXPECT_EQ(shown.size(), distinct.size());
    EXPECT_EQ(shown.size(), changes);
    for (size_t i = 1; i < shown.size(); i++) {
        EXPECT_TRUE(shown[i] != shown[i - 1]) << i;
    }
    // The closing line says that the update completed.
    EXPECT_TRUE(std::regex_search(
        lines.r.err,
        std::regex("quor-sim: update completed; the device restarted at \\d+\\.\\d{3} s")))
        << lines.r.err;
}

std::string log_of(const SimRun& run) {
    return run.r.out.substr(run.r.out.find('\n') + 1);
}

// A log written to a file has neither colour codes nor CR; asked for, it is
// the device's bytes, and the plain log is exactly those without them.
TEST(SimCli, TheLogInAFileIsPlainUnlessAsked) {
    Workspace w;
    SimRun plain = sim(w, "--quiet --until 2s");
    SimRun raw = sim(w, "--quiet --until 2s --color=always --raw-log");
    SimRun never = sim(w, "--quiet --until 2s --color=never --raw-log");
    ASSERT_EQ(plain.r.status, 5);
    EXPECT_EQ(log_of(plain).find('\x1b'), std::string::npos);
    EXPECT_EQ(log_of(plain).find('\r'), std::string::npos);
    EXPECT_NE(log_of(raw).find("\x1b["), std::string::npos);
    EXPECT_NE(log_of(raw).find("\r\n"), std::string::npos);
    const std::regex color("\x1b\\[[0-9;]*[A-Za-z]");
    EXPECT_EQ(std::regex_replace(log_of(raw), color, ""), log_of(never));
    EXPECT_EQ(std::regex_replace(log_of(never), std::regex("\r\n"), "\n"), log_of(plain));
    EXPECT_NE(raw.r.err.find("time limit reached at 2.000 s"), std::string::npos) << raw.r.err;
}

// On a terminal the log keeps its colours unless NO_COLOR says otherwise,
// and the progress is one line redrawn in place.
TEST(SimCli, OnATerminalColoursFollowNoColorAndProgressIsRedrawn) {
    if (access("/usr/bin/script", X_OK) != 0) {
        GTEST_SKIP() << "script (util-linux) is not installed";
    }
    auto on_terminal = [](const std::string& env, const std::string& args) {
        return cli_test::run("script -qec " + quote(env + " " + quote(sim_path()) + " " + args) +
                             " /dev/null");
    };
    cli_test::Result colored = on_terminal("", "--quiet --until 1s");
    cli_test::Result plain = on_terminal("NO_COLOR=1", "--quiet --until 1s");
    cli_test::Result forced = on_terminal("NO_COLOR=1", "--quiet --until 1s --color=always");
    EXPECT_NE(colored.out.find("\x1b[0;32m[I]"), std::string::npos) << colored.out;
    EXPECT_EQ(plain.out.find("\x1b[0;32m[I]"), std::string::npos) << plain.out;
    EXPECT_NE(forced.out.find("\x1b[0;32m[I]"), std::string::npos);
    // stdout to a file, stderr on the terminal: the progress redraws one line.
    Workspace w;
    cli_test::Result live = on_terminal("", "> " + quote(w.dir + "/log"));
    EXPECT_NE(live.out.find("\r\x1b[Kquor-sim: [    0."), std::string::npos) << live.out;
    EXPECT_FALSE(std::regex_search(live.out, std::regex("stage +\\d+ +\\d+%[^\r]*\r?\n")))
        << "no progress line of its own";
    EXPECT_NE(live.out.find("quor-sim: update completed"), std::string::npos) << live.out;
}

// A power cut is named as such, and one at 0 is a device that never started.
TEST(SimCli, APowerCutSaysSo) {
    Workspace w;
    SimRun cut = sim(w, "--quiet --power-cut-at=1.5s");
    EXPECT_EQ(cut.r.status, 4);
    EXPECT_NE(cut.r.err.find("quor-sim: power cut at 1.500 s (stage "), std::string::npos)
        << cut.r.err;
    EXPECT_EQ(cut.r.err.find("time limit"), std::string::npos) << cut.r.err;
    SimRun never = sim(w, "--quiet --power-cut-at=0");
    EXPECT_EQ(never.r.status, 4);
    EXPECT_NE(never.r.err.find("power cut at 0.000 s (before the first report)"), std::string::npos)
        << never.r.err;
    EXPECT_NE(never.r.out.find("\"outcome\":\"power-cut\""), std::string::npos);
    EXPECT_NE(never.r.out.find("\"virtual_ms\":0,\"peak_heap\":0"), std::string::npos);
}

}  // namespace

namespace {

// The scripts answer --help themselves: no build, no run, no claim.
TEST(ScriptsCli, AnswerHelpThemselves) {
    for (const char* script : {"demo.sh", "test.sh"}) {
        cli_test::Result r =
            cli_test::run(quote(std::string(QUOR_SOURCE_DIR) + "/scripts/" + script) + " --help");
        EXPECT_EQ(r.status, 0) << script << "\n" << r.err;
        EXPECT_EQ(r.out.rfind(std::string("usage: scripts/") + script, 0), 0u) << r.out;
        EXPECT_EQ(r.out.find("completed"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "") << script;
    }
    cli_test::Result bad =
        cli_test::run(quote(std::string(QUOR_SOURCE_DIR) + "/scripts/test.sh") + " --frobnicate");
    EXPECT_EQ(bad.status, 2);
}

}  // namespace
