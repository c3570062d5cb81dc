// mkupdate as the people who prepare updates use it: what it refuses and
// why, and its files read back by independent tools (dfuse-pack, gzip, GNU
// tar, md5sum) and by the heatshrink decoder.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harness/cli_test_support.h"
#include "harness/dfu_test_support.h"
#include "platform/heatshrink/heatshrink_decoder.h"
#include "tests/interop/fs_tools.h"

namespace {

using fs_tools::run;

struct Workspace {
    fs_tools::TempDir dir;
    Workspace() {
        write(dir / "stage.bin", "stage");
        write(dir / "fw.bin", dfu_test::pattern(10000, 1));
        write(dir / "radio.rps", dfu_test::pattern(3000, 2));
        write(dir / "empty.rps", "");
        run("mkdir -p " + dir / "res/sub");
        write(dir / "res/a.txt", "alpha\n");
        write(dir / "res/sub/b.bin", dfu_test::pattern(5000, 3));
    }
    static void write(const std::string& path, const std::string& data) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
    fs_tools::Result mkupdate(const std::string& args) {
        return run(std::string(QUOR_MKUPDATE_PATH) + " --out " + dir / "pkg" + " " + args);
    }
    std::string stage() const { return "--stage " + dir / "stage.bin"; }
};

// ---- Bad arguments and bad files: nothing half-written, nothing lost -----------------

std::string mkupdate_path() {
    return cli_test::program("QUOR_MKUPDATE_UNDER_TEST", QUOR_MKUPDATE_PATH);
}

// A workspace with an earlier package in pkg/, staged on card.img.
struct Staged {
    Workspace w;
    Staged() {
        write(w.dir / "big.rps", dfu_test::pattern(60 << 20, 4));
        run("dfuse-pack -b 0x08000000:" + w.dir / "fw.bin" + " -D 0x1234:0x5678 " +
            w.dir / "other.dfu");
        run("mkdir " + w.dir / "other && echo keep > " + w.dir / "other/notes.txt");
        cli_test::Result r =
            mk("--out pkg --stage stage.bin --firmware fw.bin --card card.img "
               "--card-size 300M");
        EXPECT_EQ(r.status, 0) << r.err;
    }
    static void write(const std::string& path, const std::string& data) {
        Workspace::write(path, data);
    }
    cli_test::Result mk(const std::string& args) const {
        return cli_test::run("cd " + cli_test::quote(w.dir.path()) + " && " +
                             cli_test::quote(mkupdate_path()) + " " + args);
    }
    // Every file but the card (whose sum is slow), and the card on request.
    std::map<std::string, std::string> sums(bool card) const {
        auto all = cli_test::md5_tree(w.dir.path());
        if (!card) {
            all.erase("./card.img");
        }
        return all;
    }
};

struct BadCase {
    const char* args;
    int status;
    const char* message;
    bool card;  // the case touches the card: its sum is compared too
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.args;
}

const BadCase kBadCases[] = {
    // Usage: exit 2, one line.
    {"--out new --firmware fw.bin", 2, "--stage FILE is required", false},
    {"--stage stage.bin", 2, "--out DIR is required", false},
    {"--out new --stage stage.bin --frobnicate", 2, "unknown option '--frobnicate'", false},
    {"--out new --stage stage.bin --target 256", 2, "decimal number, 0-255", false},
    {"--out new --stage stage.bin --target 0x15", 2, "decimal number, 0-255", false},
    {"--out new --stage stage.bin --firmware fw.bin --address 0x8000000G", 2, "not an address",
     false},
    {"--out new --stage stage.bin --broken everything", 2, "unknown kind", false},
    {"--out new --stage stage.bin --resources res --resources-format zip", 2, "tar, gzip or",
     false},
    {"--out new --stage stage.bin --skip", 2, "needs a part", false},
    {"--out new --stage stage.bin --card-dir /bkp/x", 2, "a folder under /ext", false},
    // --out is replaced whole: never the current folder, one with other files, or the card's.
    {"--out . --stage stage.bin --card card.img", 2, "a folder of its own", true},
    {"--out other --stage stage.bin", 2, "holds notes.txt, which is not a package file", false},
    {"--out pkg --stage stage.bin --card pkg/card.img", 2, "keep the card outside", false},
    {"--out stage.bin --stage stage.bin", 2, "a file is in the way", false},
    // What the device would refuse: exit 1, and no half-written --out.
    {"--out new --stage stage.bin --firmware fw.bin --address 0x08001000", 1,
     "does not start on an 8192-byte page", false},
    {"--out new --stage stage.bin --firmware fw.bin --address 0x081FE000", 1,
     "outside the first 2 MiB of flash", false},
    {"--out new --stage stage.bin --firmware fw.bin --address 0x20000000", 1,
     "outside the first 2 MiB of flash", false},
    {"--out new --stage stage.bin --dfu other.dfu", 1, "DfuSe file other.dfu: ", false},
    {"--out new --stage stage.bin --radio empty.rps", 1, "empty image", false},
    {"--out new --stage stage.bin --firmware fw.bin --radio missing.rps", 1,
     "missing.rps: No such file or directory", false},
    {"--out new --stage res", 1, "res: Is a directory", false},
    // A failed run over an earlier package keeps it.
    {"--out pkg --stage stage.bin --firmware fw.bin --radio missing.rps", 1,
     "No such file or directory", false},
    // A staging that does not fit keeps the old package and its pointer.
    {"--out pkg --stage stage.bin --firmware fw.bin --radio big.rps --card card.img", 1,
     "card volume full", true},
};

class MkupdateBadArguments : public testing::TestWithParam<BadCase> {};

TEST_P(MkupdateBadArguments, FailWithTheReasonAndChangeNothing) {
    Staged staged_workspace;
    Staged* staged = &staged_workspace;
    const BadCase& c = GetParam();
    const auto before = staged->sums(c.card);
    cli_test::Result r = staged->mk(c.args);
    // A staging that fails prints mkcard's line and mkupdate's.
    cli_test::expect_failure(r, c.status, c.message, c.args, c.card && c.status == 1 ? 2 : 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(staged->sums(c.card), before) << c.args;
}

INSTANTIATE_TEST_SUITE_P(Table, MkupdateBadArguments, testing::ValuesIn(kBadCases),
                         cli_test::CaseName());

// The old package is still what the device finds after a staging that failed.
TEST(Mkupdate, AStagingThatDoesNotFitLeavesTheOldPackageOnTheCard) {
    Staged s;
    const std::string mkcard = std::string(QUOR_MKCARD_PATH) + " ";
    std::string listing = run(mkcard + "ls -r " + s.w.dir / "card.img" + " /ext").output;
    std::string pointer =
        run(mkcard + "get " + s.w.dir / "card.img" + " /ext/.sys_update.txt /dev/stdout").output;
    cli_test::Result r =
        s.mk("--out pkg --stage stage.bin --firmware fw.bin --radio big.rps --card card.img");
    ASSERT_EQ(r.status, 1);
    EXPECT_EQ(run(mkcard + "ls -r " + s.w.dir / "card.img" + " /ext").output, listing);
    EXPECT_NE(listing.find("f 10309 /ext/update/firmware.dfu"), std::string::npos) << listing;
    EXPECT_EQ(pointer, "/ext/update/update.json");
    // Nothing of the run is left beside the card or the package.
    EXPECT_EQ(run("ls -A " + s.w.dir.path() + " | grep -c mkupdate").output, "0\n");
}

TEST(Mkupdate, AReusedOutHoldsOnlyTheNewPackage) {
    Workspace w;
    ASSERT_EQ(w.mkupdate(w.stage() + " --resources " + w.dir / "res --resources-format gzip " +
                         "--radio " + w.dir / "radio.rps")
                  .status,
              0);
    ASSERT_EQ(w.mkupdate(w.stage() + " --resources " + w.dir / "res").status, 0);
    EXPECT_EQ(run("ls " + w.dir / "pkg").output, "resources.tar\nupdate.json\nupdater.bin\n");
}

TEST(Mkupdate, HelpGoesToStdout) {
    cli_test::expect_help(mkupdate_path(), {"--help", "-h"}, "usage: mkupdate");
}

TEST(Mkupdate, ItsDfuseFileReadsBackWithDfusePack) {
    Workspace w;
    ASSERT_EQ(
        w.mkupdate(w.stage() + " --firmware " + w.dir / "fw.bin" + " --address 0x08004000").status,
        0);
    fs_tools::Result dump = run("cd " + w.dir.path() + " && dfuse-pack -d pkg/firmware.dfu");
    EXPECT_NE(dump.output.find("address: 0x08004000, size: 10000"), std::string::npos)
        << dump.output;
    EXPECT_NE(dump.output.find("usb: 0483:df11, device: 0xffff, dfu: 0x011a"), std::string::npos);
    EXPECT_EQ(
        run("cmp " + w.dir / "fw.bin" + " " + w.dir / "pkg/firmware.dfu.target0.image0.bin").status,
        0);
}

TEST(Mkupdate, ResourceArchivesInEveryFormatHoldTheSameTar) {
    Workspace w;
    std::string res = " --resources " + w.dir / "res";
    ASSERT_EQ(w.mkupdate(w.stage() + res).status, 0);
    // GNU tar lists it and md5sum agrees with the resource manifest.
    fs_tools::Result list = run("tar -tf " + w.dir / "pkg/resources.tar");
    EXPECT_EQ(list.output, "Manifest\na.txt\nsub/\nsub/b.bin\n");
    fs_tools::Result manifest = run("tar -xOf " + w.dir / "pkg/resources.tar" + " Manifest");
    fs_tools::Result sum = run("cd " + w.dir / "res" + " && md5sum sub/b.bin | cut -c1-32");
    EXPECT_NE(manifest.output.find("F:" + sum.output.substr(0, 32) + ":5000:sub/b.bin\n"),
              std::string::npos)
        << manifest.output;
    EXPECT_NE(manifest.output.find("D:sub\n"), std::string::npos);
    EXPECT_NE(run("grep -c updater_resources " + w.dir / "pkg/update.json").output, "0\n");
    std::string tar = run("cat " + w.dir / "pkg/resources.tar", false).output;

    ASSERT_EQ(w.mkupdate(w.stage() + res + " --resources-format gzip").status, 0);
    EXPECT_EQ(run("gzip -dc " + w.dir / "pkg/resources.tar.gz", false).output, tar);

    ASSERT_EQ(w.mkupdate(w.stage() + res + " --resources-format heatshrink").status, 0);
    std::string hs = run("cat " + w.dir / "pkg/resources.tar.hs", false).output;
    ASSERT_GT(hs.size(), 7u);
    EXPECT_EQ(hs.substr(0, 4), "HSDS");
    HeatshrinkDecoder* d = heatshrink_decoder_alloc(256, uint8_t(hs[5]), uint8_t(hs[6]));
    std::string out;
    size_t at = 7;
    uint8_t buf[512];
    for (;;) {
        size_t sunk = 0;
        if (at < hs.size()) {
            heatshrink_decoder_sink(d, reinterpret_cast<const uint8_t*>(hs.data()) + at,
                                    hs.size() - at, &sunk);
            at += sunk;
        } else if (heatshrink_decoder_finish(d) == HeatshrinkFinishDone) {
            break;
        }
        size_t got = 0;
        HeatshrinkPollResult p;
        do {
            p = heatshrink_decoder_poll(d, buf, sizeof buf, &got);
            out.append(reinterpret_cast<char*>(buf), got);
        } while (p == HeatshrinkPollMore);
    }
    heatshrink_decoder_free(d);
    EXPECT_EQ(out, tar);
}

}  // namespace
