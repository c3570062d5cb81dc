// mkcard as a person uses it: the program itself, run on image files.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/fatfs/ff.h"
#include "platform/fatfs/ff_gen_drv.h"
#include "platform/fatfs/ff_internal.h"
#include "platform/fatfs/host_disk.h"
#include "tests/interop/fs_tools.h"

namespace {

using fs_tools::run;

// Holds one finished run, with the two streams apart so a test can require an empty stdout on
// failure and print stderr as the message of a failed assertion.
struct Out {
    int status;
    std::string out;
    std::string err;
};

// Runs mkcard with stdout and stderr kept apart.
Out mkcard(const fs_tools::TempDir& tmp, const std::string& args) {
    std::string err = tmp / "stderr.txt";
    fs_tools::Result r =
        run(std::string("'") + MKCARD_PATH + "' " + args + " 2>'" + err + "'", false);
    std::ifstream in(err);
    std::string e((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {r.status, r.output, e};
}

void write_file(const std::string& path, const std::string& data) {
    // The stream is a temporary, closed at the end of this statement, so the data has left its
    // buffer before a later command opens the file.
    std::ofstream(path, std::ios::binary) << data;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Repeatable filler: the same n and seed give the same bytes. Unsigned arithmetic wraps by
// definition, and the byte comes from bits 16 to 23 because the low bits of such a generator
// repeat after short periods. Seed 1 steps to 1103527590, which shifted is 16838, so the first
// byte is 0xC6.
std::string blob(size_t n, unsigned seed) {
    std::string s(n, 0);
    for (size_t i = 0; i < n; i++) {
        seed = seed * 1103515245u + 12345u;
        s[i] = (char)(seed >> 16);
    }
    return s;
}

// Each test gets a newly created card, so none depends on what another wrote. A fatal failure in
// SetUp keeps the test body from running.
class Mkcard : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(tmp_.path().empty());
        image_ = tmp_ / "card.img";
        Out o = mkcard(tmp_, "create '" + image_ + "' 700M");
        ASSERT_EQ(o.status, 0) << o.err;
    }
    Out mk(const std::string& args) { return mkcard(tmp_, args); }
    // The trailing space lets callers append the next argument directly.
    std::string img() const { return "'" + image_ + "' "; }

    fs_tools::TempDir tmp_;
    std::string image_;
};

TEST_F(Mkcard, CreateLaysOutTheCardAsTheDeviceDoesAndFsckAcceptsBothVolumes) {
    std::unique_ptr<HostDisk> disk(HostDisk::file(image_, false));
    ASSERT_TRUE(disk);
    // M counts in MiB, and one MiB is 2048 sectors of 512 bytes, so 700M gives 1433600 sectors.
    EXPECT_EQ(disk->sectors(), 700u * 2048);
    BYTE mbr[512];
    ASSERT_TRUE(disk->read(0, mbr, 1));
    // The MBR partition table starts at byte 446 with 16-byte entries, putting the second at 462
    // and the third at 478. Within an entry, the first sector is at offset 8 and the sector count
    // at 12.
    LBA_t start1 = ff::ld32(mbr + 446 + 8), size1 = ff::ld32(mbr + 446 + 12);
    LBA_t start2 = ff::ld32(mbr + 462 + 8), size2 = ff::ld32(mbr + 462 + 12);
    // 524288 sectors are 256 MiB; the second partition follows without a gap and takes the rest of
    // the card.
    EXPECT_EQ(size1, 524288u);
    EXPECT_EQ(start2, start1 + size1);
    EXPECT_EQ(start2 + size2, disk->sectors());
    EXPECT_EQ(ff::ld32(mbr + 478 + 12), 0u);  // no third partition

    // The file stays sparse: formatting writes only the metadata.
    struct stat st;
    ASSERT_EQ(stat(image_.c_str(), &st), 0);
    // st_blocks counts allocated 512-byte units, not the file's length, so a sparse 700 MiB image
    // can stay under this 64 MiB limit.
    EXPECT_LT((uint64_t)st.st_blocks * 512, 64u << 20);

    QUOR_REQUIRE_TOOL(fsck, "fsck.exfat");
    // fsck.exfat checks a bare volume, so each partition is first copied out to its own file; -n
    // keeps the check read-only.
    for (auto [start, size] : {std::pair{start1, size1}, std::pair{start2, size2}}) {
        std::string part = tmp_ / "part.img";
        ASSERT_TRUE(disk->save(part, start, size));
        fs_tools::Result r = run(fsck + " -n '" + part + "'");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("clean"), std::string::npos) << r.output;
    }
}

TEST_F(Mkcard, PutLsGetRmRoundTripFilesAndFolders) {
    std::string src = tmp_ / "src";
    // The empty folder is there because a copy that only followed files would lose it, and diff -r
    // below would report that.
    ASSERT_EQ(run("mkdir -p '" + src + "/sub/deeper' '" + src + "/empty'").status, 0);
    write_file(src + "/a.txt", "hello\n");
    write_file(src + "/sub/big.bin", blob(300000, 1));
    write_file(src + "/sub/deeper/A long name, with spaces.dat", blob(5000, 2));

    // A folder onto a missing path is the copy itself; parents are made.
    Out o = mk("put " + img() + "'" + src + "' /ext/stage/data");
    ASSERT_EQ(o.status, 0) << o.err;
    // A file into an existing folder keeps its name.
    o = mk("put " + img() + "'" + src + "/a.txt' /ext/stage");
    ASSERT_EQ(o.status, 0) << o.err;
    // A file onto an existing file replaces it.
    write_file(tmp_ / "new.txt", "replaced");
    // The new content is 8 bytes against 6 for the old, so the listing's size shows which one is
    // stored.
    o = mk("put " + img() + "'" + (tmp_ / "new.txt") + "' /ext/stage/a.txt");
    ASSERT_EQ(o.status, 0) << o.err;
    o = mk("put " + img() + "'" + src + "/a.txt' /bkp/recovery/x.txt");
    ASSERT_EQ(o.status, 0) << o.err;

    o = mk("ls -r " + img() + "/ext");
    ASSERT_EQ(o.status, 0) << o.err;
    // The exact text also fixes the order: a.txt was put after data yet is listed before it, and a
    // folder precedes its contents.
    EXPECT_EQ(o.out,
              "d 0 /ext/stage\n"
              "f 8 /ext/stage/a.txt\n"
              "d 0 /ext/stage/data\n"
              "f 6 /ext/stage/data/a.txt\n"
              "d 0 /ext/stage/data/empty\n"
              "d 0 /ext/stage/data/sub\n"
              "f 300000 /ext/stage/data/sub/big.bin\n"
              "d 0 /ext/stage/data/sub/deeper\n"
              "f 5000 /ext/stage/data/sub/deeper/A long name, with spaces.dat\n");
    o = mk("ls " + img() + "/ext/stage");
    EXPECT_EQ(o.out, "f 8 /ext/stage/a.txt\nd 0 /ext/stage/data\n");
    o = mk("ls " + img() + "/bkp/recovery/x.txt");
    EXPECT_EQ(o.out, "f 6 /bkp/recovery/x.txt\n");
    o = mk("ls " + img() + "/bkp");
    EXPECT_EQ(o.out, "d 0 /bkp/recovery\n");

    std::string back = tmp_ / "back";
    // back does not exist yet, so it becomes the copy itself, as with put, and can be compared
    // directly with src.
    o = mk("get " + img() + "/ext/stage/data '" + back + "'");
    ASSERT_EQ(o.status, 0) << o.err;
    fs_tools::Result d = run("diff -r '" + src + "' '" + back + "'");
    EXPECT_EQ(d.status, 0) << d.output;
    o = mk("get " + img() + "/ext/stage/a.txt '" + tmp_.path() + "'");  // into a folder
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(read_file(tmp_ / "a.txt"), "replaced");

    // Removing a folder takes its whole tree, with no extra flag.
    o = mk("rm " + img() + "/ext/stage/data");
    ASSERT_EQ(o.status, 0) << o.err;
    o = mk("ls -r " + img() + "/ext");
    EXPECT_EQ(o.out, "d 0 /ext/stage\nf 8 /ext/stage/a.txt\n");
    o = mk("rm " + img() + "/ext/stage/a.txt");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(mk("ls " + img() + "/ext/stage").out, "");

    QUOR_REQUIRE_TOOL(fsck, "fsck.exfat");
    std::unique_ptr<HostDisk> disk(HostDisk::file(image_, false));
    ASSERT_TRUE(disk);
    std::string part = tmp_ / "part.img";
    // The second partition starts at 2048 + 524288 = 526336 and runs to the end of the card. It is
    // checked after all the puts and removals, so damage they left in its structures would show.
    ASSERT_TRUE(disk->save(part, 2048 + 524288, disk->sectors() - 2048 - 524288));
    fs_tools::Result r = run(fsck + " -n '" + part + "'");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(Mkcard, ErrorsExitNonZeroWithOneLine) {
    write_file(tmp_ / "f.txt", "x");
    const std::string f = "'" + (tmp_ / "f.txt") + "' ";
    const std::string cases[] = {
        "",
        "frobnicate " + img(),
        "create '" + (tmp_ / "c.img") + "' 12X",
        "create '" + (tmp_ / "c.img") + "' 1M",  // no room for the layout
        "put " + img() + f + "/other/x",
        "put " + img() + "'" + (tmp_ / "missing") + "' /ext/x",
        "put " + img() + f + "/ext/../x",
        "ls " + img() + "/ext/missing",
        "get " + img() + "/ext/missing '" + (tmp_ / "out") + "'",
        "rm " + img() + "/ext/missing",
        "rm " + img() + "/ext",
        "ls '" + (tmp_ / "no-such.img") + "' /ext",
        "ls " + f + "/ext",  // not a card image
    };
    // Each failure must give a nonzero status, exactly one newline on stderr and nothing on
    // stdout, so a script never takes partial output for a result.
    for (const std::string& c : cases) {
        Out o = mk(c);
        EXPECT_NE(o.status, 0) << c;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c << ": " << o.err;
        EXPECT_EQ(o.out, "") << c;
    }
    // A folder cannot replace a file.
    ASSERT_EQ(mk("put " + img() + f + "/ext/f").status, 0);
    ASSERT_EQ(run("mkdir -p '" + (tmp_ / "dir") + "'").status, 0);
    EXPECT_NE(mk("put " + img() + "'" + (tmp_ / "dir") + "' /ext/f").status, 0);
    // The exact listing proves two things: f is still the 1-byte file, and none of the failed
    // commands left an entry in /ext.
    EXPECT_EQ(mk("ls " + img() + "/ext").out, "f 1 /ext/f\n");
}

}  // namespace
