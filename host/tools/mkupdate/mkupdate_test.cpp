// mkupdate as the people who prepare updates use it: what it refuses and
// why, and its files read back by independent tools (dfuse-pack, gzip, GNU
// tar, md5sum) and by the heatshrink decoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(Mkupdate, RefusesWhatTheDeviceWouldRefuseAndSaysWhy) {
    Workspace w;
    // A DfuSe file for another device, made with dfuse-pack.
    run("dfuse-pack -b 0x08000000:" + w.dir / "fw.bin" + " -D 0x1234:0x5678 " +
        w.dir / "other.dfu");
    struct Case {
        std::string args, message;
    } const cases[] = {
        {"--firmware " + w.dir / "fw.bin", "--stage FILE is required"},
        {w.stage() + " --firmware " + w.dir / "fw.bin" + " --address 0x08001000",
         "does not start on an 8192-byte page"},
        {w.stage() + " --firmware " + w.dir / "fw.bin" + " --address 0x081FE000",
         "outside the first 2 MiB of flash"},
        {w.stage() + " --firmware " + w.dir / "fw.bin" + " --address 0x20000000",
         "outside the first 2 MiB of flash"},
        {w.stage() + " --dfu " + w.dir / "other.dfu", "DfuSe file"},
        {w.stage() + " --radio " + w.dir / "empty.rps", "empty image"},
        {w.stage() + " --radio " + w.dir / "missing.rps", "No such file"},
        {w.stage() + " --target 256", "not a hardware target"},
        {w.stage() + " --broken everything", "unknown kind"},
        {w.stage() + " --resources " + w.dir / "res --resources-format zip", "tar, gzip or"},
        {w.stage() + " --frobnicate", "unknown option"},
    };
    for (const Case& c : cases) {
        fs_tools::Result r = w.mkupdate(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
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
