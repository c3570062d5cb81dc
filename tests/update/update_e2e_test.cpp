// The whole update on the virtual board, as a person runs it: packages made
// with mkupdate and staged on card images, quor-sim runs with faults and
// power cuts, and what the device holds afterwards (flash, co-processor
// slots, "/ext" files) compared with the package's inputs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "harness/dfu_test_support.h"
#include "harness/golden.h"
#include "tests/interop/fs_tools.h"

namespace {

using fs_tools::run;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so a tool started on the next line finds it complete. An existing file is replaced.
void write(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

// A file that cannot be opened reads as an empty string, so an output that was not produced shows
// up as a mismatch with the expected bytes and not as an exception.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Quotes a path for the shell that run() passes its command to. The string must not contain a
// single quote itself, since nothing is escaped.
std::string q(const std::string& s) {
    return "'" + s + "'";
}

// The inputs of the test package: small, so that a run takes a moment.
struct Inputs {
    fs_tools::TempDir dir;
    // Three whole 8192-byte pages and 100 bytes of a fourth, 24676 bytes in all, so the last page
    // is only partly programmed. The radio and coproc images differ in length, so a mix-up of the
    // two cannot compare equal.
    std::string firmware = dfu_test::pattern(3 * 8192 + 100, 1);
    std::string radio = dfu_test::pattern(9000, 2);
    std::string coproc = dfu_test::pattern(5000, 3);
    std::string stage = dfu_test::pattern(2048, 4);

    // The order matters for the resource tree: neither mkdir nor an output stream creates missing
    // parents, so "res" comes before "res/fonts" and both before the files in them.
    Inputs() {
        write(dir / "fw.bin", firmware);
        write(dir / "radio.rps", radio);
        write(dir / "coproc.rps", coproc);
        write(dir / "stage.bin", stage);
        mkdir((dir / "res").c_str(), 0755);
        mkdir((dir / "res/fonts").c_str(), 0755);
        write(dir / "res/readme.txt", "resources of the test release\n");
        write(dir / "res/fonts/small.font", dfu_test::pattern(3000, 5));
    }
    // Only the options that name the package's inputs; stage() adds the output folder, the card
    // and the options of the single test.
    std::string args() const {
        return "--stage " + q(dir / "stage.bin") + " --firmware " + q(dir / "fw.bin") +
               " --radio " + q(dir / "radio.rps") + " --coproc-fw " + q(dir / "coproc.rps") +
               " --resources " + q(dir / "res");
    }
};

// Built on first use and shared by the tests of the process. It is never deleted, so its folder
// and strings stay valid until the process ends, and file names made under dir must differ
// wherever two tests could clash.
Inputs& inputs() {
    static Inputs* in = new Inputs;
    return *in;
}

// Stages the test package with extra mkupdate options on a new card.
std::string stage(const std::string& name, const std::string& extra = "") {
    std::string card = inputs().dir / (name + ".img");
    std::string pkg = inputs().dir / (name + "-pkg");
    // Several tests stage the same name more than once; without this a later call could start from
    // the card that an earlier run had already updated.
    std::remove(card.c_str());
    fs_tools::Result r = run(std::string(QUOR_MKUPDATE_PATH) + " --out " + q(pkg) + " " +
                             inputs().args() + " --card " + q(card) + " --card-size 300M " + extra);
    // An EXPECT, because gtest's ASSERT macros need a function that returns void. After a failure
    // here the caller still gets the path and carries on.
    EXPECT_EQ(r.status, 0) << r.output;
    return card;
}

// With a status pointer the caller judges the exit status and no failure is recorded, which is how
// card_has() asks for files that may be absent. Without one, any status other than 0 fails the
// test.
std::string mkcard(const std::string& args, int* status = nullptr) {
    fs_tools::Result r = run(std::string(QUOR_MKCARD_PATH) + " " + args);
    if (status) {
        *status = r.status;
    } else {
        EXPECT_EQ(r.status, 0) << args << "\n" << r.output;
    }
    return r.output;
}

// The numbers start at -1 and keep that value when the summary lacks the field, so an absent
// number cannot be taken for a real 0.
struct SimRun {
    int status = -1;
    std::string log;      // stdout: the device's log, then the summary
    std::string summary;  // the last line
    std::string outcome, status_text;
    int stage = -1, percent = -1;
    long long virtual_ms = -1, peak_heap = -1;
};

// Finds one field in the single-line summary without a full JSON parser. It takes the first match
// of the quoted key and expects no space after the colon. From {"outcome":"completed","stage":12}
// the key "stage" gives "12" and "outcome" gives "completed" without its quotes. An absent key
// gives an empty string.
std::string json_field(const std::string& json, const std::string& key) {
    std::string head = "\"" + key + "\":";
    size_t at = json.find(head);
    if (at == std::string::npos) {
        return "";
    }
    at += head.size();
    // A bare value such as a number runs up to the next comma or closing brace; a quoted one is
    // copied below until its closing quote.
    if (json[at] != '"') {
        return json.substr(at, json.find_first_of(",}", at) - at);
    }
    std::string out;
    for (size_t i = at + 1; i < json.size() && json[i] != '"'; i++) {
        // The character after a backslash is taken here, so an escaped quote does not end the
        // string. Only \n is translated, which the two-line status texts need; other escapes yield
        // the character itself.
        if (json[i] == '\\' && i + 1 < json.size()) {
            out += json[++i] == 'n' ? '\n' : json[i];
        } else {
            out += json[i];
        }
    }
    return out;
}

// Runs the simulator once and splits what it prints into the log and the fields of its last line.
// Nothing is checked here: many callers expect a failed or interrupted run and judge status and
// outcome themselves.
SimRun sim(const std::string& args) {
    SimRun r;
    fs_tools::Result out = run(std::string(QUOR_SIM_PATH) + " --quiet " + args, false);
    r.status = out.status;
    r.log = out.output;
    // Newlines at the end are skipped first, or the last line would be the empty one after them.
    // For "a\n{x}\n" the search stops at the brace, the newline before it is at index 1, and the
    // summary starts at index 2.
    size_t end = r.log.find_last_not_of('\n');
    size_t start = end == std::string::npos ? 0 : r.log.rfind('\n', end);
    r.summary = r.log.substr(start == std::string::npos ? 0 : start + 1);
    r.outcome = json_field(r.summary, "outcome");
    r.status_text = json_field(r.summary, "status");
    // stoll throws on an empty string, so a missing field is turned into -1 before it gets there.
    auto number = [&](const char* key) {
        std::string n = json_field(r.summary, key);
        return n.empty() ? -1ll : std::stoll(n);
    };
    r.stage = int(number("stage"));
    r.percent = int(number("percent"));
    r.virtual_ms = number("virtual_ms");
    r.peak_heap = number("peak_heap");
    return r;
}

// The stages the worker entered, in order, from its log.
std::vector<int> stages_of(const std::string& log) {
    std::vector<int> out;
    // The word "progress" keeps other log lines that mention a stage out of the list.
    std::regex line("Stage (\\d+), progress");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it) {
        int s = std::stoi((*it)[1]);
        // A stage logs many progress lines, so only a change of number is recorded: 1, 1, 2, 2, 3
        // becomes 1, 2, 3. A stage entered again later would appear a second time and fail the
        // comparison.
        if (out.empty() || out.back() != s) {
            out.push_back(s);
        }
    }
    return out;
}

// Judges by the exit status of "ls" alone. The card path goes into the command unquoted, so it
// must hold no spaces or shell characters.
bool card_has(const std::string& card, const std::string& path) {
    int status = 0;
    mkcard("ls " + q(card) + " " + path, &status);
    return status == 0;
}

// What the device holds after a run.
struct Device {
    std::string flash;
    // Keyed by slot name, with an entry only for a slot whose file the simulator wrote, so the
    // size of the map is the number of slots filled.
    std::map<std::string, std::string> coproc;
    std::string ext_listing;  // "d|f SIZE PATH" lines of /ext
    std::map<std::string, std::string> ext_files;
};

// Collects the state from three places: the flash image, one file per co-processor slot, and a
// copy of "/ext" taken off the card. The slot files are judged by their presence, so coproc_dir
// must not hold any from an earlier run.
Device device_after(const std::string& card, const std::string& flash,
                    const std::string& coproc_dir) {
    Device d;
    d.flash = read(flash);
    for (const char* slot : {"NWP0", "NWP1", "M40", "M41"}) {
        std::string path = coproc_dir + "/" + slot + ".bin";
        if (access(path.c_str(), F_OK) == 0) {
            d.coproc[slot] = read(path);
        }
    }
    d.ext_listing = mkcard("ls -r " + q(card) + " /ext");
    std::string files = coproc_dir + "-ext";
    // Files left from an earlier call would otherwise be counted as the device's own.
    run("rm -rf " + q(files));
    mkcard("get " + q(card) + " /ext " + q(files));
    // find prints paths relative to the copied folder, which is why the keys of ext_files begin
    // with "./", as in "./fonts/small.font".
    fs_tools::Result list = run("cd " + q(files) + " && find . -type f | sort");
    std::istringstream in(list.output);
    std::string name;
    while (std::getline(in, name)) {
        d.ext_files[name] = read(files + "/" + name);
    }
    run("rm -rf " + q(files));
    return d;
}

// ---- A whole update ----------------------------------------------------------------------

TEST(Update, InstallsEverythingDeletesTheSessionAndResets) {
    std::string card = stage("full");
    std::string flash = inputs().dir / "full.flash";
    std::string coproc = inputs().dir / "full-coproc";
    SimRun r = sim("--card " + q(card) + " --flash-out " + q(flash) + " --coproc-out " + q(coproc));
    // Stops the test here on failure, since the flash and slot files compared below are only
    // meaningful after a finished run.
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.outcome, "completed");
    EXPECT_EQ(r.status_text, "Restarting...");
    EXPECT_EQ(r.stage, 12);
    EXPECT_GT(r.percent, 90);
    EXPECT_GT(r.virtual_ms, 0);
    EXPECT_GT(r.peak_heap, 0);
    // No earlier resource manifest: the clean-up stages are skipped.
    EXPECT_EQ(stages_of(r.log), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 11, 12}));
    EXPECT_NE(r.log.find("917 NWP flashed"), std::string::npos);

    Device d = device_after(card, flash, coproc);
    // The image must start at the first byte of flash. It ends at 24676, so the 8192 bytes checked
    // after it reach 32868: the rest of the fourth page and the first 100 bytes of the fifth.
    EXPECT_EQ(d.flash.substr(0, inputs().firmware.size()), inputs().firmware);
    // The rest of the last programmed row and the untouched pages read erased.
    EXPECT_EQ(d.flash.substr(inputs().firmware.size(), 8192), std::string(8192, char(0xFF)));
    // Each image goes into one slot of its pair, so two of the four are filled. The loop compares
    // by the name's prefix and does not depend on which slot of a pair was chosen.
    EXPECT_EQ(d.coproc.size(), 2u);
    for (const auto& [slot, data] : d.coproc) {
        EXPECT_EQ(data, slot.rfind("NWP", 0) == 0 ? inputs().radio : inputs().coproc) << slot;
    }
    // operator[] gives an empty string for a file that is not there, so a missing resource fails
    // as a difference in content.
    EXPECT_EQ(d.ext_files["./readme.txt"], "resources of the test release\n");
    EXPECT_EQ(d.ext_files["./fonts/small.font"], dfu_test::pattern(3000, 5));
    EXPECT_NE(d.ext_files["./Manifest"].find("D:fonts\n"), std::string::npos);
    EXPECT_EQ(d.ext_files.count("./.update_session.json"), 0u) << d.ext_listing;
    // Unlike the session file, the pointer file survives a completed update; the next test relies
    // on this when it runs the same card again.
    EXPECT_EQ(d.ext_files.count("./.sys_update.txt"), 1u);
}

TEST(Update, ASecondReleaseCleansUpWhatTheFirstListed) {
    std::string card = stage("second");
    // This run leaves a resource manifest on the card, which is what brings in stages 9 and 10 the
    // next time.
    ASSERT_EQ(sim("--card " + q(card)).outcome, "completed");
    // The same package again: the old manifest's files and folders go first.
    mkcard("put " + q(card) + " " + q(inputs().dir / "stage.bin") + " /ext/fonts/stray.bin");
    // The first run deleted its session file, so a new one is needed to start another update. An
    // empty object chooses nothing explicitly, and the stage list below shows that every part is
    // then updated.
    std::string session = inputs().dir / "session.json";
    write(session, "{}");
    mkcard("put " + q(card) + " " + q(session) + " /ext/.update_session.json");
    SimRun r = sim("--card " + q(card));
    EXPECT_EQ(r.outcome, "completed") << r.log;
    EXPECT_EQ(stages_of(r.log), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The stray file keeps its folder: that removal fails and the update goes on.
    EXPECT_TRUE(std::regex_search(r.log, std::regex("/ext/fonts remove failed, cause "))) << r.log;
    // The clean-up removes the listed font and stage 11 unpacks it again, so its presence shows
    // that the unpack still ran after the failed folder removal.
    EXPECT_TRUE(card_has(card, "/ext/fonts/small.font"));
}

// An old resource manifest and a resource archive that name the pointer
// file, the session file and the package being installed (in other
// spellings, and the archive itself): both leave them alone and go on.
TEST(Update, TheCleanupAndTheUnpackLeaveTheUpdateItselfAlone) {
    std::string card = stage("keep");
    // The common start of a manifest line for a file; the protected names are appended to it.
    const std::string f = "F:00112233445566778899aabbccddeeff:1:";
    std::string manifest = inputs().dir / "hostile-manifest";
    // "UPDATE/./coproc.rps" names the same file as "update/coproc.rps" on a file system that
    // ignores case, so a plain string comparison of paths would miss it.
    write(manifest, "V:1\n" + f + ".sys_update.txt\n" + f + "update/firmware.dfu\n" + f +
                        "UPDATE/./coproc.rps\n" + f + ".update_session.json\n");
    mkcard("put " + q(card) + " " + q(manifest) + " /ext/Manifest");
    // The archive: GNU tar's, with the package's names in it.
    fs_tools::TempDir tree;
    mkdir((tree / "update").c_str(), 0755);
    // Each of these entries has content unlike the real file's, so an entry that was unpacked over
    // its target would be noticed in the comparisons at the end.
    write(tree / ".sys_update.txt", "/ext/elsewhere/update.json");
    write(tree / "update/update.json", "{}");
    write(tree / "update/resources.tar", "not the archive");
    write(tree / "update/RADIO.RPS", "not the radio image");
    write(tree / "kept.txt", "an ordinary resource");
    std::string tar = inputs().dir / "hostile.tar";
    // The members are named one by one, not as ".", so the archive holds ".sys_update.txt" and
    // "update/..." without a leading "./".
    fs_tools::Result made = run("tar --format=ustar -cf " + q(tar) + " -C " + q(tree.path()) +
                                " .sys_update.txt update kept.txt");
    ASSERT_EQ(made.status, 0) << made.output;
    // Fetches the pointer file from the card anew at each call, so the same helper gives its
    // content before and after the run.
    auto pointer_of = [&] {
        std::string host = inputs().dir / "pointer.txt";
        mkcard("get " + q(card) + " /ext/.sys_update.txt " + q(host));
        return read(host);
    };
    const std::string pointer = pointer_of();
    // Fixes the starting point: the package has to be the one in "/ext/update", or the names in
    // the manifest and the archive would not refer to it.
    ASSERT_EQ(pointer, "/ext/update/update.json");
    const std::string dfu_before = read(inputs().dir / "keep-pkg/firmware.dfu");
    // Replaces the package's own archive after staging. The update then unpacks a file that
    // contains an entry with its own path, while it is still reading from it.
    mkcard("put " + q(card) + " " + q(tar) + " /ext/update/resources.tar");

    SimRun r = sim("--card " + q(card));
    EXPECT_EQ(r.outcome, "completed") << r.log;
    for (const char* kept :
         {"/ext/.sys_update.txt not removed", "/ext/update/firmware.dfu not removed",
          "/ext/UPDATE/./coproc.rps not removed", "/ext/.sys_update.txt not unpacked",
          "/ext/update/resources.tar not unpacked", "/ext/update/update.json not unpacked",
          "/ext/update/RADIO.RPS not unpacked"}) {
        // The log is checked as well as the files, because an untouched file alone does not tell
        // whether the entry was refused or never reached.
        EXPECT_NE(r.log.find(kept), std::string::npos) << kept << "\n" << r.log;
    }
    EXPECT_EQ(pointer_of(), pointer);
    std::string files = inputs().dir / "keep-after";
    run("rm -rf " + q(files));
    mkcard("get " + q(card) + " /ext " + q(files));
    EXPECT_EQ(read(files + "/update/firmware.dfu"), dfu_before);
    // Compared with the substituted archive, not with the one that mkupdate made, since that is
    // what was on the card when the run began.
    EXPECT_EQ(read(files + "/update/resources.tar"), read(tar));
    EXPECT_EQ(read(files + "/update/radio.rps"), inputs().radio);
    EXPECT_EQ(read(files + "/update/coproc.rps"), inputs().coproc);
    // The ordinary entry arrives although others were refused, so a refusal skips one entry and
    // does not end the unpack.
    EXPECT_EQ(read(files + "/kept.txt"), "an ordinary resource");
    run("rm -rf " + q(files));
}

// ---- The session file's four flags -------------------------------------------------------

// One case per combination (bit set: the part is updated), so the runs spread
// over the cores.
class SessionFlags : public testing::TestWithParam<unsigned> {};

TEST_P(SessionFlags, OnlyTheChosenPartsAreUpdated) {
    // The position is the bit number: bit 0 is the firmware, 1 the co-processor application, 2 the
    // radio stack, 3 the resources. Mask 5 therefore skips coproc-fw and resources.
    const char* parts[] = {"firmware", "coproc-fw", "radio", "resources"};
    const unsigned mask = GetParam();
    std::string skip;
    for (unsigned b = 0; b < 4; b++) {
        if (!(mask & (1u << b))) {
            skip += std::string(" --skip ") + parts[b];
        }
    }
    SCOPED_TRACE("skip:" + skip);
    std::string card = stage("flags", skip);
    // The mask is part of the name because the checks below ask whether slot files exist, and
    // those of another combination would give a false answer.
    std::string coproc = inputs().dir / ("flags-coproc-" + std::to_string(mask));
    std::string flash = inputs().dir / "flags.flash";
    SimRun r = sim("--card " + q(card) + " --flash-out " + q(flash) + " --coproc-out " + q(coproc));
    ASSERT_EQ(r.outcome, "completed") << r.log;
    // Stages 1 and 12 belong to every run; each chosen part adds its own in the order in which the
    // worker goes through them. Mask 5 gives 1, 2, 3, 4, 5, 6, 12.
    std::vector<int> expected = {1};
    if (mask & 1) {
        expected.insert(expected.end(), {2, 3, 4});
    }
    // Bit 2 is looked at before bit 1 because the radio stack is written before the application
    // image.
    if (mask & 4) {
        expected.insert(expected.end(), {5, 6});
    }
    if (mask & 2) {
        expected.insert(expected.end(), {7, 8});
    }
    if (mask & 8) {
        expected.push_back(11);
    }
    expected.push_back(12);
    EXPECT_EQ(stages_of(r.log), expected);
    // Comparing two truth values checks both directions: a chosen part must have arrived and a
    // skipped one must not. Sixteen bytes are enough to tell the firmware from flash that was not
    // programmed.
    EXPECT_EQ(read(flash).substr(0, 16) == inputs().firmware.substr(0, 16), bool(mask & 1));
    EXPECT_EQ(access((coproc + "/NWP0.bin").c_str(), F_OK) == 0, bool(mask & 4));
    EXPECT_EQ(access((coproc + "/M41.bin").c_str(), F_OK) == 0, bool(mask & 2));
    EXPECT_EQ(card_has(card, "/ext/readme.txt"), bool(mask & 8));
    EXPECT_FALSE(card_has(card, "/ext/.update_session.json"));
    run("rm -rf " + q(coproc));
}

// The upper end of Range is exclusive, so the masks are 0 to 15, from nothing chosen to
// everything.
INSTANTIATE_TEST_SUITE_P(EveryCombination, SessionFlags, testing::Range(0u, 16u));

// ---- The error table ---------------------------------------------------------------------

struct ErrorCase {
    const char* name;
    std::string mkupdate;  // extra options
    std::string remove;    // card path taken away after staging
    std::string sim;       // extra options
    std::string expected;  // status text, or a pattern when it starts with '^'
};

// The failure screen as the device shows it needs its fonts on the card.
void put_assets(const std::string& card) {
    // Has to follow stage(), which makes the card anew.
    mkcard("put " + q(card) + " " + q(QUOR_SHARED_ASSETS_DIR) + " /ext/apps_assets/shared");
}

// A run whose last rear display picture must match the golden error_NAME.png.
SimRun sim_showing(const std::string& name, const std::string& args) {
    std::string screens = inputs().dir / "error-screens";
    // A picture from an earlier case must not stand in for one that this run failed to write.
    run("rm -rf " + q(screens));
    SimRun r = sim(args + " --screens " + q(screens));
    std::string file = name;
    std::replace(file.begin(), file.end(), ' ', '_');
    EXPECT_TRUE(golden::matches(
        golden::load_png(screens + "/back.png"),
        std::string(QUOR_SOURCE_DIR) + "/tests/update/golden/error_" + file + ".png"));
    return r;
}

// In a plain text "#[1-5]" is compared literally; in a pattern the brackets are escaped. The first
// number in the brackets is the stage that failed and the second its progress, so patterns serve
// where the progress is not fixed. The two 917 transfer rows skip the radio, because the same
// fault would otherwise stop the run in the earlier radio stages.
const ErrorCase kErrorCases[] = {
    {"hw target", "", "", "--hw-target 5", "HW version mismatch\n#[1-5]"},
    {"pointer", "", "/ext/.sys_update.txt", "", "Manifest pointer error\n#[1-15]"},
    {"stage crc", "--broken stage-crc", "", "", "Manifest load error\n#[1-25]"},
    {"manifest target", "--target 7", "", "", "Manifest load error\n#[1-25]"},
    {"no dfu", "", "/ext/update/firmware.dfu", "", "No DFU file\n#[1-55]"},
    {"no 917", "", "/ext/update/coproc.rps", "", "No 917 FW file\n#[1-65]"},
    {"no nwp", "", "/ext/update/radio.rps", "", "No NWP FW file\n#[1-75]"},
    {"no resources", "", "/ext/update/resources.tar", "", "No Resources file\n#[1-90]"},
    {"dfu crc", "--broken dfu-crc", "", "", "^DFU file CRC mismatch\n#\\[2-(98|99|100)\\]$"},
    {"dfu vendor", "--broken dfu-vendor", "", "", "^DFU file CRC mismatch\n#\\[2-(98|99|100)\\]$"},
    {"misaligned", "--broken dfu-misaligned", "", "", "Flash write error\n#[3-0]"},
    {"overlap", "--broken dfu-overlap", "", "", "Flash write error\n#[3-0]"},
    {"nwp silent", "", "", "--fault coproc=silence", "NWP write error\n#[5-0]"},
    {"nwp verdict", "", "", "--fault coproc=no-verdict", "^NWP install error\n#\\[6-\\d+\\]$"},
    {"917 silent", "--skip radio", "", "--fault coproc=silence", "917 FW write error\n#[7-0]"},
    {"917 install", "--skip radio", "", "--fault coproc=install-fail",
     "^917 FW install error\n#\\[8-\\d+\\]$"},
    {"tar damaged", "--broken tar-damaged", "", "", "^SD unpack error\n#\\[11-\\d+\\]$"},
    {"tar escape", "--broken tar-escape", "", "", "^SD unpack error\n#\\[11-\\d+\\]$"},
};

// gtest finds this by the argument's type and prints the row's name in its messages in place of
// the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// One case per row, so the runs spread over the cores.
class ErrorRow : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorRow, ShowsItsTextAndPlace) {
    const ErrorCase& c = GetParam();
    std::string card = stage("error", c.mkupdate);
    if (!c.remove.empty()) {
        mkcard("rm " + q(card) + " " + c.remove);
    }
    put_assets(card);
    SimRun r = sim_showing(c.name, "--card " + q(card) + " " + c.sim);
    EXPECT_EQ(r.outcome, "failed") << r.log;
    // The simulator's exit status separates the endings: 0 for a completed update, 3 for a failed
    // one, 4 for a power cut.
    EXPECT_EQ(r.status, 3);
    // The failure itself is reported as stage 13, while the stage in which it happened is found
    // only in the status text.
    EXPECT_EQ(r.stage, 13);
    if (c.expected[0] == '^') {
        EXPECT_TRUE(std::regex_search(r.status_text, std::regex(c.expected))) << r.status_text;
    } else {
        EXPECT_EQ(r.status_text, c.expected);
    }
    // After a failure the session file and the package stay for the next try.
    EXPECT_TRUE(card_has(card, "/ext/.update_session.json"));
    EXPECT_TRUE(card_has(card, "/ext/update/update.json"));
}

INSTANTIATE_TEST_SUITE_P(EveryReachableRow, ErrorRow, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             std::string name = info.param.name;
                             // gtest allows only letters, digits and underscores in a test name,
                             // so "hw target" becomes "hw_target".
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// ---- A DfuSe file that can never succeed writes nothing ------------------------------

// A good first element (pages 0 and 1), then one of each kind the writer
// cannot take; the installed firmware must survive every try.
struct BadElement {
    // Also used in file names and as the gtest name, so it must consist of letters, digits and
    // underscores.
    const char* name;
    uint32_t address;
    // The number of data bytes really put into the file, also when cut makes the size field claim
    // more.
    size_t size;
    bool cut;  // its size field claims more than the file holds
    const char* log;
};

void PrintTo(const BadElement& b, std::ostream* os) {
    *os << b.name;
}

class RefusedDfu : public testing::TestWithParam<BadElement> {};

TEST_P(RefusedDfu, LeavesTheFlashByteForByte) {
    const BadElement& c = GetParam();
    constexpr uint32_t kBase = 0x08000000u, kPage = 8192u;
    std::string card = stage(std::string("refused-") + c.name);
    const std::string first = dfu_test::pattern(2 * kPage, 21);
    std::string dfu =
        dfu_test::build({{{kBase, first}, {c.address, dfu_test::pattern(c.size, 22)}}});
    if (c.cut) {
        // Skips to the size field of the second element: 11 bytes of file prefix, 274 of target
        // prefix, 8 of the first element's header, its 16384 bytes of data, and the 4 of the
        // second's address, which is offset 16681. The field becomes 300 + 24576 = 24876, far more
        // than what follows.
        dfu_test::set_le(dfu, 11 + 274 + 8 + first.size() + 4, uint32_t(c.size + 3 * kPage), 4);
        // The edit changes bytes covered by the file's checksum. Without sealing again the run
        // would end in stage 2 with a CRC mismatch and never reach the check under test.
        dfu_test::seal(dfu);
    }
    std::string file = inputs().dir / (std::string("refused-") + c.name + ".dfu");
    write(file, dfu);
    mkcard("put " + q(card) + " " + q(file) + " /ext/update/firmware.dfu");
    std::string before = inputs().dir / "installed.bin", after = inputs().dir / "after.bin";
    // The flash starts full of a known pattern, 4 MiB of it, so an erased page is as visible
    // afterwards as a programmed one.
    write(before, dfu_test::pattern(4u << 20, 23));
    SimRun r = sim("--card " + q(card) + " --flash-in " + q(before) + " --flash-out " + q(after));
    EXPECT_EQ(r.outcome, "failed") << r.log;
    EXPECT_EQ(r.status_text, "Flash write error\n#[3-0]");
    EXPECT_NE(r.log.find(c.log), std::string::npos) << r.log;
    // Compared inside EXPECT_TRUE so that a difference does not print megabytes of binary data.
    EXPECT_TRUE(read(after) == read(before)) << "the flash changed";
}

// Each second element breaks one rule. The misaligned one starts in the middle of page 5, the
// overlapping one on page 1, which the first element already covers, and the one out of flash on
// page 256. The last starts on page 255 and has 8193 bytes, a single byte more than the page
// holds.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedDfu,
    testing::Values(
        BadElement{"misaligned", 0x08000000u + 5 * 8192 + 4096, 300, false, "is not page aligned"},
        BadElement{"overlapping", 0x08000000u + 8192, 300, false, "overlaps page 1"},
        BadElement{"short", 0x08000000u + 5 * 8192, 300, true, "is longer than the file"},
        BadElement{"out_of_flash", 0x08000000u + 256 * 8192, 300, false, "beyond page 255"},
        BadElement{"page_255", 0x08000000u + 255 * 8192, 8193, false, "beyond page 255"}),
    [](const testing::TestParamInfo<BadElement>& i) { return std::string(i.param.name); });

TEST(Update, DfuReadErrorAndFailedOpenWhenTheCardDies) {
    // Only the firmware: nothing touches the card between the manifest checks
    // and the DFU pass. Its timing comes from a clean run.
    std::string card = stage("dead", "--skip radio --skip coproc-fw --skip resources");
    put_assets(card);
    // The result goes to a separate image because the later runs start from the same staged card.
    SimRun clean = sim("--card " + q(card) + " --card-out " + q(inputs().dir / "dead-run.img"));
    ASSERT_EQ(clean.outcome, "completed");
    // Returns the log tick of the first line for the given stage. A missing line is recorded as a
    // failure and gives 0, as a lambda that returns a value cannot use ASSERT.
    auto tick_of = [&](int stage) {
        std::smatch m;
        std::regex line("(\\d+) \\S*\\[I\\]\\[UpdExecWorker\\] \\S*Stage " + std::to_string(stage) +
                        ", ");
        EXPECT_TRUE(std::regex_search(clean.log, m, line)) << stage;
        return m.empty() ? 0ll : std::stoll(m[1]);
    };
    // The log's tick stands still while the clock tree comes up, so it runs
    // behind virtual time: the first progress report, stamped by both the log
    // and the simulator's progress line, gives the difference.
    fs_tools::Result progress = run(std::string(QUOR_SIM_PATH) + " --card " + q(card) +
                                        " --card-out " + q(inputs().dir / "dead-run.img"),
                                    true);
    std::smatch at_virtual, at_tick;
    ASSERT_TRUE(std::regex_search(progress.output, at_virtual,
                                  std::regex("quor-sim: \\[\\s*(\\d+)\\.(\\d{3}) s\\] stage")));
    // The worker logs the first report as it makes it.
    ASSERT_TRUE(std::regex_search(
        progress.output, at_tick,
        std::regex("(\\d+) \\S*\\[I\\]\\[UpdExecWorker\\] \\S*Stage 1, progress")));
    // For a progress line at 1.250 s and a log tick of 1100 the lag is 1000 + 250 - 1100 = 150 ms.
    // It is added to log ticks to get the virtual time that the fault option takes.
    long long lag_ms =
        std::stoll(at_virtual[1]) * 1000 + std::stoll(at_virtual[2]) - std::stoll(at_tick[1]);
    long long dfu_ms = tick_of(2) + lag_ms;
    long long write_ms = tick_of(3) + lag_ms;
    // Leaves at least two whole milliseconds between the start of stage 2 and that of stage 3 for
    // the search below to try.
    ASSERT_LT(dfu_ms + 2, write_ms) << "the CRC pass is too short to cut into";

    // The card dies at the moment stage 2 begins, before the file is opened, so the progress in
    // the status text is still 0.
    SimRun open = sim_showing(
        "dfu open", "--card " + q(card) + " --card-out " + q(inputs().dir / "dead-run.img") +
                        " --fault card-dead-at=" + std::to_string(dfu_ms) + "ms");
    EXPECT_EQ(open.outcome, "failed");
    EXPECT_EQ(open.status_text, "Failed to open DFU file\n#[2-0]");

    // The card reads the file in a few milliseconds of the stage: the first
    // millisecond after the open at which the card's death is a read error.
    long long read_ms = dfu_ms + 1;
    // Every step is a complete run that differs only in the time of the fault. Too early a cut
    // fails in another way, so the loop goes on until the status text starts with the read error.
    for (; read_ms < write_ms; read_ms++) {
        SimRun probe =
            sim("--card " + q(card) + " --fault card-dead-at=" + std::to_string(read_ms) + "ms");
        if (probe.status_text.rfind("DFU file read error", 0) == 0) {
            break;
        }
    }
    // The loop ends with read_ms equal to write_ms when no probe matched.
    ASSERT_LT(read_ms, write_ms) << "no cut fell into the read pass";
    // Repeats the cut that was found, now with screens, which the probes leave out. The variable
    // hides the function read() for the rest of the test.
    SimRun read = sim_showing("dfu read", "--card " + q(card) + " --fault card-dead-at=" +
                                              std::to_string(read_ms) + "ms");
    EXPECT_EQ(read.outcome, "failed");
    // The pattern accepts 1 to 97: 0 belongs to the failed open, and the error table expects a CRC
    // mismatch from 98 on.
    EXPECT_TRUE(std::regex_search(
        read.status_text, std::regex("^DFU file read error\n#\\[2-([1-9]|[1-8]\\d|9[0-7])\\]$")))
        << read.status_text;
}

TEST(Update, AFailingTransferIsTriedThreeTimesWithSlowerLines) {
    std::string card = stage("attempts");
    SimRun r = sim("--card " + q(card) + " --fault coproc=silence");
    EXPECT_EQ(r.outcome, "failed");
    // The throttle ratio is one less than the attempt number: attempt 1 runs at ratio 0 and
    // attempt 3 at ratio 2.
    for (int i = 0; i < 3; i++) {
        std::string line = "Attempt " + std::to_string(i + 1) +
                           "/3 for 917 NWP update (baud_throttle_ratio: " + std::to_string(i) + ")";
        EXPECT_NE(r.log.find(line), std::string::npos) << line;
        EXPECT_NE(r.log.find("917 NWP update attempt " + std::to_string(i + 1) + " failed"),
                  std::string::npos);
    }
    EXPECT_EQ(r.log.find("Attempt 4/3"), std::string::npos);
    EXPECT_NE(r.log.find("917 NWP update failed after all retries"), std::string::npos);
    // The application image is never tried after the radio stack failed.
    EXPECT_EQ(r.log.find("for 917 FW update"), std::string::npos);

    // A damaged byte on the line is recovered within the first attempt.
    SimRun corrupt = sim("--card " + q(stage("attempts")) + " --fault coproc=corrupt");
    EXPECT_EQ(corrupt.outcome, "completed") << corrupt.log;
    // A completed run alone would also fit a success at the second try; the missing line rules
    // that out.
    EXPECT_EQ(corrupt.log.find("Attempt 2/3"), std::string::npos);
}

// ---- Power cuts ----------------------------------------------------------------------------

struct Reference {
    long long duration_ms = 0;
    Device device;
};

// The uninterrupted update runs once per process, at the first call, and the cuts are compared
// with its result. If it fails, duration_ms may not be positive, which the tests check before they
// divide it up.
const Reference& reference() {
    static Reference* ref = [] {
        auto* r = new Reference;
        std::string card = stage("reference");
        std::string flash = inputs().dir / "reference.flash";
        std::string coproc = inputs().dir / "reference-coproc";
        SimRun run =
            sim("--card " + q(card) + " --flash-out " + q(flash) + " --coproc-out " + q(coproc));
        EXPECT_EQ(run.outcome, "completed") << run.log;
        r->duration_ms = run.virtual_ms;
        r->device = device_after(card, flash, coproc);
        return r;
    }();
    return *ref;
}

// first and count are in sectors of 512 bytes. The iflag options make dd take skip and count in
// bytes, so it can copy in blocks of 1 MiB from a start that is no multiple of that. The result is
// text, "clean" or the reason, so that a failed comparison shows what the checker said.
std::string fsck_partition(const std::string& card, uint64_t first, uint64_t count,
                           const std::string& scratch) {
    fs_tools::Result dd =
        run("dd if=" + q(card) + " of=" + q(scratch) +
            " bs=1M iflag=skip_bytes,count_bytes conv=sparse status=none skip=" +
            std::to_string(first * 512) + " count=" + std::to_string(count * 512));
    if (dd.status != 0) {
        return "copy failed: " + dd.output;
    }
    // With -n the checker only reports and repairs nothing, so a damaged file system cannot pass
    // by being mended.
    fs_tools::Result r = run("/usr/sbin/fsck.exfat -n " + q(scratch));
    return r.status == 0 ? "clean" : "exit " + std::to_string(r.status) + ": " + r.output;
}

// Reads a 32-bit little-endian field from the partition table, which starts at byte 446 with 16
// bytes per entry. Offset 8 is the first sector and 12 the number of sectors; for entry 1 and
// offset 8 the field is at 446 + 16 + 8 = 470.
uint32_t mbr_field(const std::string& card, unsigned entry, unsigned offset) {
    std::string mbr = read(card).substr(0, 512);
    // Unsigned bytes, because a signed char of 0x80 or more would be sign-extended and set the
    // upper bits of the result.
    const unsigned char* e =
        reinterpret_cast<const unsigned char*>(mbr.data()) + 446 + 16 * entry + offset;
    return uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16 | uint32_t(e[3]) << 24;
}

class PowerCut : public testing::TestWithParam<int> {};

// Cut k of 20, evenly spaced over the uninterrupted update; then power returns.
TEST_P(PowerCut, TheRestartedUpdateEndsWhereAnUninterruptedOneDoes) {
    const Reference& ref = reference();
    ASSERT_GT(ref.duration_ms, 0);
    int k = GetParam();
    // Dividing by 21 keeps the cuts away from both ends: with a duration of 21000 ms the first is
    // at 1000 and the last at 20000.
    long long at = ref.duration_ms * (k + 1) / 21;
    std::string card = stage("cut");
    std::string flash = inputs().dir / "cut.flash";
    SimRun cut = sim("--card " + q(card) + " --power-cut-at=" + std::to_string(at) + "ms" +
                     " --flash-out " + q(flash));
    // A run that ended in any other way was not interrupted, and the restart below would prove
    // nothing.
    ASSERT_EQ(cut.outcome, "power-cut") << cut.summary;
    EXPECT_EQ(cut.status, 4);
    EXPECT_EQ(cut.virtual_ms, at);

    std::string coproc = inputs().dir / "cut-coproc";
    // Slot files from an earlier cut would otherwise be taken for the work of this restart.
    run("rm -rf " + q(coproc));
    // Continues from what the cut left: the same card image and the flash as it was at that
    // moment. The flash file is both input and output, so afterwards it holds the final state.
    SimRun again = sim("--card " + q(card) + " --flash-in " + q(flash) + " --flash-out " +
                       q(flash) + " --coproc-out " + q(coproc));
    ASSERT_EQ(again.outcome, "completed") << again.summary << "\n" << again.log;

    Device d = device_after(card, flash, coproc);
    // Flash, slots and files are large or binary and are only tested for equality; the listing is
    // text, so there a failure prints the difference.
    EXPECT_TRUE(d.flash == ref.device.flash);
    EXPECT_TRUE(d.coproc == ref.device.coproc);
    EXPECT_EQ(d.ext_listing, ref.device.ext_listing);
    EXPECT_TRUE(d.ext_files == ref.device.ext_files);

    std::string scratch = inputs().dir / "cut-partition.img";
    // Both partitions are checked, since equal files do not show that the file system around them
    // is consistent.
    for (unsigned p = 0; p < 2; p++) {
        std::string verdict =
            fsck_partition(card, mbr_field(card, p, 8), mbr_field(card, p, 12), scratch);
        EXPECT_EQ(verdict, "clean") << "partition " << p + 1 << " after cut at " << at << " ms";
        // Puts the checker's verdict into gtest's XML report, also when it is clean.
        RecordProperty("fsck_partition_" + std::to_string(p + 1), verdict);
    }
    std::remove(scratch.c_str());
}

// The values 0 to 19, which match the division by 21 in the test; a change of the count has to be
// made in both places.
INSTANTIATE_TEST_SUITE_P(Sweep, PowerCut, testing::Range(0, 20));

}  // namespace
