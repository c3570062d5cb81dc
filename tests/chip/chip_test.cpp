// Chip mode end to end: quor-sim --chip runs the ARM build of the image on
// the board's models. Its update leaves the device as the host build's does,
// its failures end on the same rows, its faults take the image's own fault
// path, and a debugger can hold it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "harness/golden.h"
#include "tests/interop/fs_tools.h"

namespace {

using fs_tools::run;

std::string q(const std::string& s) {
    return "'" + s + "'";
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SimRun {
    int status = -1;
    std::string output;   // log, closing lines and summary
    std::string summary;  // the JSON line
    std::string field(const std::string& key) const {
        std::smatch m;
        std::regex re("\"" + key + "\":(\"((\\\\.|[^\"\\\\])*)\"|[^,}]*)");
        if (!std::regex_search(summary, m, re)) {
            return "";
        }
        return m[2].matched ? std::regex_replace(m[2].str(), std::regex("\\\\n"), "\n")
                            : m[1].str();
    }
};

// A run on the demo card; without --card-out of its own, on a copy, so
// that the build's card stays as it was made.
SimRun sim(const std::string& args) {
    SimRun r;
    fs_tools::TempDir scratch;
    const std::string card = args.find("--card ") == std::string::npos
                                 ? " --card " + q(QUOR_DEMO_CARD) +
                                       (args.find("--card-out") == std::string::npos
                                            ? " --card-out " + q(scratch / "card.img")
                                            : "")
                                 : "";
    fs_tools::Result out = run(std::string(QUOR_SIM_PATH) + " --quiet" + card + " " + args);
    r.status = out.status;
    r.output = out.output;
    std::smatch m;
    if (std::regex_search(out.output, m, std::regex("\\{\"outcome\"[^\n]*"))) {
        r.summary = m[0];
    }
    return r;
}

SimRun chip(const std::string& args) {
    return sim("--chip " + q(QUOR_CHIP_ELF) + " " + args);
}

// What the device holds after a run: flash, co-processor slots, "/ext".
struct Device {
    std::string flash;
    std::map<std::string, std::string> coproc;
    std::string ext_listing;
    std::map<std::string, std::string> ext_files;
    bool operator==(const Device& o) const {
        return flash == o.flash && coproc == o.coproc && ext_listing == o.ext_listing &&
               ext_files == o.ext_files;
    }
};

Device device_after(const fs_tools::TempDir& dir, const std::string& name) {
    Device d;
    d.flash = read(dir / (name + ".flash"));
    for (const char* slot : {"NWP0", "NWP1", "M40", "M41"}) {
        std::string path = dir / (name + "-coproc/" + slot + ".bin");
        if (access(path.c_str(), F_OK) == 0) {
            d.coproc[slot] = read(path);
        }
    }
    const std::string card = q(dir / (name + ".img"));
    d.ext_listing = run(std::string(QUOR_MKCARD_PATH) + " ls -r " + card + " /ext").output;
    const std::string files = dir / (name + "-ext");
    EXPECT_EQ(run(std::string(QUOR_MKCARD_PATH) + " get " + card + " /ext " + q(files)).status, 0);
    std::istringstream list(run("cd " + q(files) + " && find . -type f | sort").output);
    for (std::string file; std::getline(list, file);) {
        d.ext_files[file] = read(files + "/" + file);
    }
    return d;
}

std::string outputs(const fs_tools::TempDir& dir, const std::string& name) {
    return " --card-out " + q(dir / (name + ".img")) + " --flash-out " +
           q(dir / (name + ".flash")) + " --coproc-out " + q(dir / (name + "-coproc"));
}

TEST(Chip, TheDemoUpdateLeavesTheDeviceAsTheHostBuildDoes) {
    fs_tools::TempDir dir;
    SimRun host = sim(outputs(dir, "host") + " --screens " + q(dir / "host-screens"));
    ASSERT_EQ(host.status, 0) << host.output;
    SimRun arm = chip(outputs(dir, "chip") + " --screens " + q(dir / "chip-screens"));
    ASSERT_EQ(arm.status, 0) << arm.output;
    EXPECT_EQ(arm.field("outcome"), "completed");
    // The displays end on the same pictures (but for the front's spinner,
    // whose phase follows the timing), and were looked at all along.
    EXPECT_EQ(read(dir / "chip-screens/back.png"), read(dir / "host-screens/back.png"));
    golden::Picture host_front = golden::load_png(dir / "host-screens/front.png");
    golden::Picture chip_front = golden::load_png(dir / "chip-screens/front.png");
    ASSERT_EQ(chip_front.width, host_front.width);
    ASSERT_EQ(chip_front.height, host_front.height);
    constexpr int kSpinnerPixels = 8 * 12;  // 8 LEDs, drawn 12 pixels wide
    int differing = 0;
    for (int y = 0; y < host_front.height; y++) {
        for (int x = kSpinnerPixels; x < host_front.width; x++) {
            const size_t at = 3 * (size_t(y) * host_front.width + x);
            differing += std::memcmp(&host_front.rgb[at], &chip_front.rgb[at], 3) != 0;
        }
    }
    EXPECT_EQ(differing, 0);
    const std::string pictures = run("ls " + q(dir / "chip-screens") + " | wc -l").output;
    EXPECT_GT(std::stoi(pictures), 20) << pictures;
    EXPECT_EQ(arm.field("status"), host.field("status"));
    Device h = device_after(dir, "host");
    Device c = device_after(dir, "chip");
    EXPECT_FALSE(h.coproc.empty());
    EXPECT_FALSE(h.ext_files.empty());
    EXPECT_TRUE(h == c) << h.ext_listing << "\n" << c.ext_listing;
    // Code costs time on the chip: the same update takes longer.
    EXPECT_GT(std::stoll(arm.field("virtual_ms")), std::stoll(host.field("virtual_ms")));

    // Every task the kernel made, with its peak inside its stack, and the
    // cycles shared out over tasks, handlers and idle.
    for (const char* task : {"main stack", "Init", "Gui", "StorageSrv", "UpdateWorker", "(-_-)"}) {
        std::smatch m;
        std::string name = std::regex_replace(task, std::regex("[()]"), "\\$&");
        ASSERT_TRUE(std::regex_search(
            arm.summary, m,
            std::regex("\\{\"name\":\"" + name + "\",\"size\":(\\d+),\"peak\":(\\d+)\\}")))
            << task << "\n"
            << arm.summary;
        EXPECT_GT(std::stol(m[2]), 0) << task;
        EXPECT_LT(std::stol(m[2]), std::stol(m[1])) << task;
    }
    double total = 0;
    std::regex share("\"percent\":([0-9.]+)\\}");
    for (auto it = std::sregex_iterator(arm.summary.begin(), arm.summary.end(), share);
         it != std::sregex_iterator(); ++it) {
        total += std::stod((*it)[1]);
    }
    EXPECT_NEAR(total, 100.0, 0.5);
    for (const char* who :
         {"task 'UpdateWorker'", "handler SysTick", "handler PendSV", "idle (WFI)"}) {
        EXPECT_NE(arm.summary.find("{\"who\":\"" + std::string(who) + "\""), std::string::npos)
            << who;
    }
}

TEST(Chip, TheBrokenDemoCardEndsOnTheHostBuildsFailureRow) {
    const std::string card = " --card " + q(QUOR_DEMO_BROKEN_CARD);
    fs_tools::TempDir dir;
    SimRun host = sim(card + " --card-out " + q(dir / "h.img"));
    SimRun arm = chip(card + " --card-out " + q(dir / "c.img"));
    EXPECT_EQ(arm.status, 3) << arm.output;
    EXPECT_EQ(arm.field("status"), host.field("status"));
    EXPECT_EQ(arm.field("status"), "DFU file CRC mismatch\n#[2-98]");
}

// A cut halfway through the flash writes and one halfway through the
// resource extraction's card writes (by the index of the flash operation or
// card write, which both builds make in the same order, counted in the host
// build's run), each followed by a restart that completes the update.
struct Cut {
    const char* name;
    const char* option;  // --power-cut-at-flash or --power-cut-at-write
    bool card;           // counts card writes, else flash operations
    int stage;
};

class ChipPowerCut : public testing::TestWithParam<Cut> {};

TEST_P(ChipPowerCut, TheRestartCompletesTheUpdate) {
    const Cut& c = GetParam();
    fs_tools::TempDir dir;
    SimRun host = sim(outputs(dir, "host") + " --count-writes");
    ASSERT_EQ(host.status, 0) << host.output;
    long before = 0, in_stage = 0;
    std::regex entry("\\{\"stage\":(\\d+),\"card\":(\\d+),\"flash\":(\\d+)\\}");
    for (auto it = std::sregex_iterator(host.summary.begin(), host.summary.end(), entry);
         it != std::sregex_iterator(); ++it) {
        const int stage = std::stoi((*it)[1]);
        const long n = std::stol((*it)[c.card ? 2 : 3]);
        if (stage < c.stage) {
            before += n;
        } else if (stage == c.stage) {
            in_stage = n;
        }
    }
    ASSERT_GT(in_stage, 2) << host.summary;
    const long index = before + in_stage / 2;
    const std::string card = q(dir / "chip.img");
    const std::string flash = q(dir / "chip.flash");
    SimRun cut = chip(std::string(c.option) + " " + std::to_string(index) + " --card-out " + card +
                      " --flash-out " + flash);
    ASSERT_EQ(cut.status, 4) << cut.output;
    EXPECT_EQ(cut.field("outcome"), "power-cut");
    EXPECT_EQ(cut.field("stage"), std::to_string(c.stage));
    SimRun again = sim("--chip " + q(QUOR_CHIP_ELF) + " --card " + card + " --flash-in " + flash +
                       " --flash-out " + flash + " --coproc-out " + q(dir / "chip-coproc"));
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(device_after(dir, "host") == device_after(dir, "chip"));
}

INSTANTIATE_TEST_SUITE_P(Stages, ChipPowerCut,
                         testing::Values(Cut{"WritingFlash", "--power-cut-at-flash", false, 3},
                                         Cut{"ExtractingResources", "--power-cut-at-write", true,
                                             11}),
                         [](const testing::TestParamInfo<Cut>& info) { return info.param.name; });

// The virtual ms of the first progress report of a stage in chip mode, from
// the first second of a run.
long chip_stage_ms(int stage) {
    fs_tools::TempDir scratch;
    fs_tools::Result r = run(std::string(QUOR_SIM_PATH) + " --chip " + q(QUOR_CHIP_ELF) +
                                 " --card " + q(QUOR_DEMO_CARD) + " --card-out " +
                                 q(scratch / "card.img") + " --until 1s 2>&1 >/dev/null",
                             false);
    std::smatch m;
    std::regex line("\\[ *(\\d+)\\.(\\d{3}) s\\] stage +" + std::to_string(stage) + " ");
    if (!std::regex_search(r.output, m, line)) {
        return -1;
    }
    return std::stol(m[1]) * 1000 + std::stol(m[2]);
}

TEST(Chip, ACardThatDiesInTheDfuPassEndsOnItsReadErrorRow) {
    const long dfu = chip_stage_ms(2), write = chip_stage_ms(3);
    ASSERT_GT(dfu, 0);
    ASSERT_GT(write, dfu + 4);
    SimRun arm = chip("--fault card-dead-at=" + std::to_string((dfu + write) / 2) + "ms");
    EXPECT_EQ(arm.status, 3) << arm.output;
    EXPECT_EQ(arm.field("outcome"), "failed");
    EXPECT_TRUE(
        std::regex_match(arm.field("status"), std::regex("DFU file read error\n#\\[2-\\d+\\]")))
        << arm.field("status");
}

TEST(Chip, ASilentCoprocessorEndsOnItsWriteErrorRow) {
    SimRun arm = chip("--fault coproc=silence");
    EXPECT_EQ(arm.status, 3) << arm.output;
    EXPECT_EQ(arm.field("outcome"), "failed");
    EXPECT_EQ(arm.field("status"), "NWP write error\n#[5-0]");
}

TEST(Chip, AWildPointerInArmCodeTakesTheImagesFaultPath) {
    SimRun arm = chip("--chip-bad-pointer update_task_write_917");
    EXPECT_EQ(arm.status, 10) << arm.output;
    EXPECT_EQ(arm.field("outcome"), "crashed");
    // The image's own handler decodes it, as on the chip (line ends and
    // colours as the log output gives them).
    EXPECT_TRUE(std::regex_search(
        arm.output,
        std::regex("Mem fault:\r?\n - data access violation\r?\n -- at 0x[0-9A-Fa-f]+\r?\n"
                   " -- NULL pointer dereference")))
        << arm.output;
    EXPECT_NE(arm.output.find("[CRASH][ISR MemMgmt] MemManage"), std::string::npos);
    // The simulator names the faulting function from the ELF's symbols.
    EXPECT_TRUE(std::regex_search(
        arm.output, std::regex("chip: MemManage fault at PC 0x2[0-9a-f]{7} \\(\\(anonymous "
                               "namespace\\)::update_task_write_917\\(.*\\)\\+0x[0-9a-f]+\\), "
                               "in task 'UpdateWorker'")))
        << arm.output;
}

TEST(Chip, ATaskRunningPastItsStackEndsTheRunNamingIt) {
    SimRun arm = chip("--chip-stack UpdateWorker=512");
    EXPECT_EQ(arm.field("outcome"), "crashed") << arm.output;
    EXPECT_NE(arm.output.find("in task 'UpdateWorker', which ran past its stack limit"),
              std::string::npos)
        << arm.output;
    EXPECT_NE(arm.summary.find("{\"name\":\"UpdateWorker\",\"size\":512,"), std::string::npos);
}

struct Debugged {
    std::string gdb;  // gdb's output
    std::string sim;  // the simulator's
    int status = -1;  // the simulator's exit status
};

// quor-sim --chip under gdb-multiarch in batch mode, with these commands
// after it attached.
Debugged debug(const std::string& sim_args, const std::string& gdb_commands) {
    Debugged d;
    fs_tools::TempDir dir;
    const std::string command = std::string(QUOR_SIM_PATH) + " --quiet --card " +
                                q(QUOR_DEMO_CARD) + " --card-out " + q(dir / "card.img") +
                                " --chip " + q(QUOR_CHIP_ELF) + " " + sim_args + " --gdb 0 2>&1";
    FILE* sim = popen(command.c_str(), "r");
    if (sim == nullptr) {
        return d;
    }
    std::string sim_output;
    char line[4096];
    // The simulator waits for the debugger before the first instruction.
    while (fgets(line, sizeof line, sim) != nullptr) {
        sim_output += line;
        if (sim_output.find("waiting for the debugger") != std::string::npos) {
            break;
        }
    }
    std::smatch at;
    if (std::regex_search(sim_output, at,
                          std::regex("waiting for the debugger on 127\\.0\\.0\\.1:(\\d+)"))) {
        d.gdb = run("gdb-multiarch -nx -batch -ex 'set pagination off' -ex 'target remote "
                    "127.0.0.1:" +
                    at[1].str() + "' " + gdb_commands + " " + q(QUOR_CHIP_ELF))
                    .output;
    }
    while (fgets(line, sizeof line, sim) != nullptr) {
        sim_output += line;
    }
    d.status = WEXITSTATUS(pclose(sim));
    d.sim = sim_output;
    return d;
}

TEST(Chip, GdbBreaksInTheWorkerReadsAVariableAndContinuesToTheEnd) {
    Debugged d = debug("--until 1500ms",
                       "-ex 'break update_task_worker_thread_cb' -ex continue "
                       "-ex 'print (unsigned int) SystemCoreClock' -ex stepi -ex delete "
                       "-ex continue");
    EXPECT_NE(d.gdb.find("Breakpoint 1, "), std::string::npos) << d.gdb << d.sim;
    EXPECT_NE(d.gdb.find("update_task_worker_thread_cb"), std::string::npos) << d.gdb;
    // The worker runs after the switch to the PLL.
    EXPECT_NE(d.gdb.find("$1 = 160000000"), std::string::npos) << d.gdb;
    EXPECT_NE(d.gdb.find("exited with code"), std::string::npos) << d.gdb;
    EXPECT_EQ(d.status, 5) << d.sim;  // the time limit ends the run
    EXPECT_NE(d.sim.find("\"virtual_ms\":1500"), std::string::npos) << d.sim;
}

TEST(Chip, CodeInTheSystemMemorysBootLoaderIsLeavingTheImage) {
    // Sent there by the debugger: the boot loader's entry past its table.
    Debugged d = debug("--until 1500ms",
                       "-ex 'break update_task_worker_thread_cb' -ex continue "
                       "-ex 'set $pc = 0x0BF90200' -ex delete -ex continue");
    EXPECT_NE(d.sim.find("left the image: jump to 0x0BF90000"), std::string::npos) << d.sim;
    EXPECT_EQ(d.status, 11) << d.sim;  // as the host build's switch halts the device
    EXPECT_NE(d.gdb.find("exited with code"), std::string::npos) << d.gdb;
}

}  // namespace
