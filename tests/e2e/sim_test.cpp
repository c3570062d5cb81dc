// quor-sim as a user runs it: its exit codes, its options and the promise
// that the same run prints the same log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "harness/golden.h"

namespace {

// Several builds may run their suites at once: files of one test process
// carry its pid.
std::string temp_file(const char* name) {
    // Tests in one process share the pid, so each must pass a name of its own.
    return testing::TempDir() + std::to_string(getpid()) + "_" + name;
}

struct SimRun {
    // Stays -1 if the pipe cannot be opened, and is set to -1 if the command did not exit
    // normally, so it never equals an expected exit code.
    int status = -1;
    std::string out;
};

// stdout, and stderr too unless only_stdout.
SimRun sim(const std::string& args, bool only_stdout = false) {
    SimRun run;
    std::string command =
        std::string(QUOR_SIM_PATH) + " " + args + (only_stdout ? " 2>/dev/null" : " 2>&1");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot start " << command;
        return run;
    }
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.out.append(buffer.data(), n);
    }
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(Sim, SameRunSameLogByteForByte) {
    SimRun first = sim("--until 2s --boot-mode 1");
    SimRun second = sim("--until 2s --boot-mode 1");
    // Two runs that print nothing would also compare equal, so the log must hold something first.
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.status, second.status);
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(first.out.find("Boot mode 1"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("Startup complete"), std::string::npos) << first.out;
}

TEST(Sim, TheBackupDomainKeepsTheRecordBetweenRuns) {
    std::string bkpsram = temp_file("sim_bkpsram.bin");
    // A file left by an earlier process with the same pid would make the first run find a record,
    // and the reset message expected below would not appear.
    std::remove(bkpsram.c_str());
    std::string options = "--until 1s --bkpsram " + bkpsram;
    SimRun first = sim(options);
    EXPECT_NE(first.out.find("Data was reset"), std::string::npos) << first.out;
    SimRun second = sim(options);
    EXPECT_EQ(second.out.find("Data was reset"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("Boot mode 0"), std::string::npos) << second.out;
    // What the boot chain sets stays set for the next start.
    sim(options + " --boot-mode 1");
    // No boot mode is passed here, and the second run reported mode 0, so mode 1 can only come
    // from the file the third run left.
    SimRun fourth = sim(options);
    EXPECT_NE(fourth.out.find("Boot mode 1"), std::string::npos) << fourth.out;
    std::remove(bkpsram.c_str());
}

// Seconds past 04:05:00 of 2031-02-03 where the closing line puts the
// clock; -1 when it names another minute.
int clock_seconds(const std::string& out) {
    const std::string head = "real-time clock at 2031-02-03 04:05:";
    const size_t at = out.find(head);
    // The second test makes sure two characters follow the text, so output cut short gives -1 too.
    // A line ending in 04:05:07 gives 7.
    if (at == std::string::npos || at + head.size() + 2 > out.size()) {
        return -1;
    }
    return std::stoi(out.substr(at + head.size(), 2));
}

// A power cut in the middle of a log line: the summary still comes as the
// last line on its own. Cuts 4 ms apart while the start-up lines go out;
// most land inside a line (one without its "\r").
TEST(Sim, TheSummaryIsALineOfItsOwnAfterALineCutOff) {
    int cut_inside = 0;
    for (int ms = 204; ms <= 252; ms += 4) {
        SimRun r = sim("--quiet --power-cut-at=" + std::to_string(ms) + "ms", true);
        ASSERT_EQ(r.status, 4) << r.out;
        ASSERT_FALSE(r.out.empty());
        ASSERT_EQ(r.out.back(), '\n');
        size_t start = r.out.rfind('\n', r.out.size() - 2);
        ASSERT_NE(start, std::string::npos) << r.out;
        EXPECT_EQ(r.out.compare(start + 1, 22, "{\"outcome\":\"power-cut\""), 0)
            << ms << " ms:\n"
            << r.out.substr(start);
        cut_inside += start > 0 && r.out[start - 1] != '\r';
    }
    EXPECT_GT(cut_inside, 0) << "no cut landed inside a line";
}

// The clock keeps running from run to run with the backup domain, from
// where the last run left it: the image's start leaves a calendar it set
// up before running, so no part of a second is lost per run.
TEST(Sim, TheClockKeepsTheDateBetweenRuns) {
    std::string bkpsram = temp_file("sim_rtc_bkpsram.bin");
    std::remove(bkpsram.c_str());
    SimRun first = sim("--quiet --until 2s --rtc \"2031-02-03 04:05:06\" --bkpsram " + bkpsram);
    const int after_first = clock_seconds(first.out);
    EXPECT_GE(after_first, 7) << first.out;
    EXPECT_LE(after_first, 8) << first.out;
    SimRun second = sim("--quiet --until 3s --bkpsram " + bkpsram);
    const int after_second = clock_seconds(second.out);
    EXPECT_EQ(after_second, after_first + 3) << second.out;
    // Five more runs of 5 s: 25 s on, not 20.
    for (int run = 0; run < 5; run++) {
        sim("--quiet --until 5s --bkpsram " + bkpsram);
    }
    SimRun last = sim("--quiet --until 1s --bkpsram " + bkpsram);
    EXPECT_EQ(clock_seconds(last.out), after_second + 26) << last.out;
    // A file of the backup SRAM alone is a domain whose clock was never set.
    ASSERT_EQ(truncate(bkpsram.c_str(), 0x800), 0);
    SimRun third = sim("--quiet --until 1s --bkpsram " + bkpsram);
    EXPECT_EQ(third.out.find("real-time clock at 2031"), std::string::npos) << third.out;
    ASSERT_EQ(truncate(bkpsram.c_str(), 0x801), 0);
    SimRun broken = sim("--quiet --until 1s --bkpsram " + bkpsram);
    EXPECT_EQ(broken.status, 2) << broken.out;
    std::remove(bkpsram.c_str());
}

#ifdef QUOR_MKCARD_PATH
TEST(Sim, BootsFromACardMadeByMkcard) {
    std::string image = temp_file("sim_card.img");
    std::remove(image.c_str());
    std::string make = std::string(QUOR_MKCARD_PATH) + " create " + image + " 512M";
    ASSERT_EQ(std::system(make.c_str()), 0);
    SimRun run = sim("--until 3s --card " + image);
    EXPECT_NE(run.out.find("Startup complete"), std::string::npos) << run.out;
    std::remove(image.c_str());
}
#endif

}  // namespace

namespace {

// A file that cannot be opened reads as empty text, so a missing summary shows up as a failed
// search for its fields in the callers.
std::string read_file(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "r");
    if (f) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), f)) > 0) {
            text.append(buffer.data(), n);
        }
        std::fclose(f);
    }
    return text;
}

// Each source ends in its contract, and the charger's input limit follows it.
TEST(Sim, UsbSourceNegotiatesItsContract) {
    // The two fault cases end with the same voltage and limit, and only the contract text tells a
    // rejected request, which leaves a fixed 5 V contract, from a source that never answers. The
    // first two share 9000 mV and differ in current.
    const struct {
        const char* args;
        const char* contract;
        unsigned vbus_mv;
        unsigned limit_ma;
    } kCases[] = {
        {"--usb pd-9v", "fixed 9000mV 2000mA", 9000, 2000},
        {"--usb pps", "PPS 9000mV 3000mA", 9000, 3000},
        {"--usb pd-9v --usb-fault reject", "fixed 5000mV 3000mA", 5000, 3000},
        {"--usb pd-9v --usb-fault never-answers", "5V default", 5000, 3000},
    };
    std::string summary = temp_file("usb.json");
    for (const auto& c : kCases) {
        SimRun run =
            sim(std::string("--until 4s --battery 3700 ") + c.args + " --summary " + summary);
        // Exit code 5 goes with a run that reached its --until limit, which is the normal end
        // here.
        EXPECT_EQ(run.status, 5) << c.args << "\n" << run.out;
        const std::string json = read_file(summary);
        // The closing quote is part of the search, so the contract must match as a whole and not
        // just in its beginning.
        EXPECT_NE(json.find(std::string("\"contract\":\"") + c.contract + "\""), std::string::npos)
            << c.args << ": " << json;
        EXPECT_NE(json.find("\"vbus_mv\":" + std::to_string(c.vbus_mv)), std::string::npos)
            << c.args << ": " << json;
        EXPECT_NE(json.find("\"input_limit_ma\":" + std::to_string(c.limit_ma)), std::string::npos)
            << c.args << ": " << json;
    }
    SimRun bad = sim("--usb pd-9v --usb-fault sometimes");
    EXPECT_EQ(bad.status, 2) << bad.out;
}

TEST(Sim, SummaryCarriesThePowerState) {
    std::string summary = temp_file("summary.json");
    SimRun charging = sim("--until 5s --battery 3700 --usb 5v --summary " + summary);
    EXPECT_EQ(charging.status, 5) << charging.out;
    EXPECT_NE(charging.out.find("Battery is present"), std::string::npos) << charging.out;
    std::string json = read_file(summary);
    // The file holds the summary line the run ends on.
    EXPECT_NE(charging.out.find(json), std::string::npos) << json;
    EXPECT_NE(json.find("\"outcome\":\"time-limit\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"present\":true"), std::string::npos) << json;
    EXPECT_NE(json.find("\"state\":\"fast\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"vbus_mv\":5000"), std::string::npos) << json;
    EXPECT_NE(json.find("\"contract\":\"fixed 5000mV 3000mA\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"input_limit_ma\":3000"), std::string::npos) << json;
    // The device's estimate and the cell model's, each named.
    EXPECT_TRUE(std::regex_search(
        json, std::regex("\"device_soc_percent\":[0-9]+,\"cell_soc_percent\":[0-9]+\\.[0-9]")))
        << json;

    SimRun bare = sim("--until 3s --battery none --summary " + summary);
    EXPECT_EQ(bare.status, 5) << bare.out;
    EXPECT_NE(bare.out.find("Battery is not present"), std::string::npos) << bare.out;
    json = read_file(summary);
    EXPECT_NE(json.find("\"present\":false"), std::string::npos) << json;
    EXPECT_NE(json.find("\"device_soc_percent\":null"), std::string::npos) << json;
    EXPECT_NE(json.find("\"state\":\"not charging\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"vbus_mv\":0"), std::string::npos) << json;
    std::remove(summary.c_str());
}

}  // namespace

namespace {

// The display test's pictures are the pattern's alone: once it shows, no
// frame of the GUI comes between (the front pattern lights every LED, the
// back one has a bright border).
TEST(Sim, TheDisplayTestPatternIsNotInterleavedWithTheGuisFrames) {
    const std::string dir = temp_file("display_test");
    std::filesystem::remove_all(dir);
    SimRun run = sim("--display-test --until 2s --quiet --screens " + dir);
    EXPECT_EQ(run.status, 5) << run.out;  // the time limit: the pattern runs on
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    unsigned pattern_front = 0, pattern_back = 0, gui_after = 0;
    for (const std::string& name : names) {
        if (name.find("ms.png") == std::string::npos) {
            continue;
        }
        const golden::Picture p = golden::load_png(dir + "/" + name);
        ASSERT_GT(p.width, 0) << name;
        bool pattern;
        if (name.rfind("front-", 0) == 0) {
            // LED dots 12 pixels apart; dark ones are drawn faint grey (24).
            unsigned lit = 0;
            for (int y = 6; y < p.height; y += 12) {
                for (int x = 6; x < p.width; x += 12) {
                    lit += p.rgb[(size_t(y) * p.width + x) * 3 + 1] > 24 ||
                           p.rgb[(size_t(y) * p.width + x) * 3] > 24 ||
                           p.rgb[(size_t(y) * p.width + x) * 3 + 2] > 24;
                }
            }
            pattern = lit > 72 * 16 * 9 / 10;
            gui_after += !pattern && pattern_front > 0;
            pattern_front += pattern;
        } else {
            // The border's left and right columns (4 pixels a dot).
            const size_t mid = size_t(p.height / 2) * p.width;
            pattern = p.rgb[(mid + 1) * 3] > 100 && p.rgb[(mid + p.width - 2) * 3] > 100;
            gui_after += !pattern && pattern_back > 0;
            pattern_back += pattern;
        }
    }
    EXPECT_GT(pattern_front, 20u);
    EXPECT_GT(pattern_back, 20u);
    EXPECT_EQ(gui_after, 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
