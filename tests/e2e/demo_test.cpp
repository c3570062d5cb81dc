// The demo as a person watches it: quor-sim on the two demo cards with
// pictures of both displays, taken through the display models, compared at
// the virtual times that matter with pictures checked in beside this test.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "harness/golden.h"
#include "tests/interop/fs_tools.h"

namespace {

// Runs the simulator as a child process and judges it by what it leaves: its printed text and a
// folder of pictures. run_demo makes one run and keeps both in a Demo, whose methods read them
// afterwards. The install test turns progress lines into virtual times, then looks up what each
// display showed shortly after them. The failure test needs no times and compares the final
// pictures.
std::string q(const std::string& s) {
    return "'" + s + "'";
}

struct Demo {
    fs_tools::Result result;
    std::string screens;

    // Virtual ms of the first report of stage (and at least percent), -1 if none.
    long first_report_ms(int stage, int percent = 0) const {
        // The fraction is added as whole milliseconds, which relies on three digits: "[ 12.345 s]"
        // gives 12 * 1000 + 345 = 12345.
        std::regex line("\\[ *(\\d+)\\.(\\d+) s\\] stage +(\\d+) +(\\d+)%");
        for (auto it = std::sregex_iterator(result.output.begin(), result.output.end(), line);
             it != std::sregex_iterator(); ++it) {
            if (std::stoi((*it)[3]) == stage && std::stoi((*it)[4]) >= percent) {
                return std::stol((*it)[1]) * 1000 + std::stol((*it)[2]);
            }
        }
        return -1;
    }

    // What the display showed at ms: its last picture taken up to then.
    golden::Picture at(const char* display, long ms) const {
        std::string best;
        long best_ms = -1;
        // Only the whole milliseconds are captured, so front-1500.250ms.png counts as 1500. The
        // untimed front.png does not match and is never picked.
        std::regex name(std::string(display) + "-(\\d+)\\.\\d+ms\\.png");
        for (const auto& entry : std::filesystem::directory_iterator(screens)) {
            std::smatch m;
            std::string file = entry.path().filename();
            // The directory is listed in no particular order, so the latest time so far is
            // tracked. With pictures at 900, 1400 and 1600, asking for 1500 gives the one at 1400.
            if (std::regex_match(file, m, name) && std::stol(m[1]) <= ms &&
                std::stol(m[1]) > best_ms) {
                best_ms = std::stol(m[1]);
                best = entry.path();
            }
        }
        return golden::load_png(best);
    }
};

Demo run_demo(const fs_tools::TempDir& dir, const std::string& card) {
    Demo d;
    d.screens = dir / "screens";
    // Progress lines go to stderr; without 2>&1 first_report_ms would not find them in the output.
    d.result = fs_tools::run(std::string(QUOR_SIM_PATH) + " --card " + q(card) + " --card-out " +
                             q(dir / "card.img") + " --screens " + q(d.screens) + " 2>&1");
    return d;
}

std::string golden_path(const std::string& name) {
    return std::string(QUOR_SOURCE_DIR) + "/tests/e2e/golden/" + name + ".png";
}

TEST(Demo, InstallFollowsTheWorkerThenSuccessThenRestartingThenTheReset) {
    fs_tools::TempDir dir;
    Demo d = run_demo(dir, QUOR_DEMO_CARD);
    ASSERT_EQ(d.result.status, 0) << d.result.output;
    EXPECT_NE(d.result.output.find("\"outcome\":\"completed\""), std::string::npos);

    long radio = d.first_report_ms(5, 30);
    long app = d.first_report_ms(7);
    long completed = d.first_report_ms(12);
    // A stage that was never reported gives -1 and stops the test here, before a time such as -1 +
    // 100 = 99 could select an unrelated picture.
    ASSERT_GT(radio, 0);
    ASSERT_GT(app, radio);
    ASSERT_GT(completed, app);
    struct Moment {
        const char* name;
        long ms;
    };
    const Moment moments[] = {
        {"demo_radio", radio + 100},
        {"demo_app", app + 100},
        {"demo_success", completed + 1000},
        {"demo_restarting", completed + 4000},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        for (const char* display : {"front", "back"}) {
            EXPECT_TRUE(golden::matches(d.at(display, m.ms),
                                        golden_path(std::string(m.name) + "_" + display)));
        }
    }
}

TEST(Demo, TheBrokenPackageEndsOnTheFailureScreen) {
    fs_tools::TempDir dir;
    Demo d = run_demo(dir, QUOR_DEMO_BROKEN_CARD);
    EXPECT_EQ(d.result.status, 3) << d.result.output;
    // The summary is JSON, so the line break in the status is a backslash and an n here.
    EXPECT_NE(d.result.output.find("DFU file CRC mismatch\\n#[2-98]"), std::string::npos)
        << d.result.output;
    for (const char* display : {"front", "back"}) {
        EXPECT_TRUE(golden::matches(golden::load_png(d.screens + "/" + display + ".png"),
                                    golden_path(std::string("demo_failure_") + display)));
    }
}

}  // namespace
