// mkcard as a person uses it: the program itself, run on image files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fatfs/ff.h"
#include "platform/fatfs/ff_gen_drv.h"
#include "platform/fatfs/ff_internal.h"
#include "platform/fatfs/host_disk_host.h"
#include "tests/fixtures/hostile_cards.h"
#include "tests/interop/fs_tools.h"

namespace {

using fs_tools::run;

// A finished run of mkcard. The two streams stay separate because the tests want the reason on
// stderr while stdout, which carries listings, stays empty on failure.
struct Out {
    int status;
    std::string out;
    std::string err;
};

// Runs mkcard with stdout and stderr kept apart.
Out mkcard(const fs_tools::TempDir& tmp, const std::string& args) {
    // Each run in the same folder truncates this file again, so it holds the messages of the
    // latest run and is read back before returning. It also counts as one entry in tests that
    // count what is in the folder.
    std::string err = tmp / "stderr.txt";
    // A shell parses the whole string, so args must arrive with its paths already in single
    // quotes; a bare path with a space would split into two arguments.
    fs_tools::Result r =
        run(std::string("'") + MKCARD_PATH + "' " + args + " 2>'" + err + "'", false);
    std::ifstream in(err);
    std::string e((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {r.status, r.output, e};
}

// Replaces whatever the path held. Binary mode keeps the byte count equal to data.size(), which
// the sizes expected from ls rely on.
void write_file(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Repeatable pseudo-random bytes: the same n and seed give the same content on every run. The seed
// steps through a linear congruential generator, where unsigned overflow is defined to wrap. Bits
// 16 to 23 are taken because the low bits of such a generator repeat quickly. With seed 1 the
// first state is 1103527590, which shifted right by 16 is 16838 (0x41C6), so the first byte is
// 0xC6.
std::string blob(size_t n, unsigned seed) {
    std::string s(n, 0);
    for (size_t i = 0; i < n; i++) {
        seed = seed * 1103515245u + 12345u;
        s[i] = (char)(seed >> 16);
    }
    return s;
}

// Gives each test a temporary folder of its own with a freshly created 700M card in it, so no test
// sees files that another one put.
class Mkcard : public ::testing::Test {
  protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests can take it that image_
    // names a card that was created.
    void SetUp() override {
        ASSERT_FALSE(tmp_.path().empty());
        image_ = tmp_ / "card.img";
        Out o = mkcard(tmp_, "create '" + image_ + "' 700M");
        ASSERT_EQ(o.status, 0) << o.err;
    }
    Out mk(const std::string& args) { return mkcard(tmp_, args); }
    // The image path quoted for the shell, with a space after it, so that "ls " + img() + "/ext"
    // becomes ls '<folder>/card.img' /ext. Code that opens the image itself uses image_, which has
    // no quotes.
    std::string img() const { return "'" + image_ + "' "; }

    fs_tools::TempDir tmp_;
    std::string image_;
};

TEST_F(Mkcard, CreateLaysOutTheCardAsTheDeviceDoesAndFsckAcceptsBothVolumes) {
    std::unique_ptr<HostDisk> disk(HostDisk::file(image_, false));
    ASSERT_TRUE(disk);
    // 700 MiB in 512-byte sectors: 700 * 2048 = 1433600.
    EXPECT_EQ(disk->sectors(), 700u * 2048);
    BYTE mbr[512];
    ASSERT_TRUE(disk->read(0, mbr, 1));
    // The partition table of an MBR starts at byte 446 with 16-byte entries, so the second is at
    // 462 and the third at 478. Within an entry, offset 8 holds the first sector and offset 12 the
    // number of sectors, both little-endian.
    LBA_t start1 = ff::ld32(mbr + 446 + 8), size1 = ff::ld32(mbr + 446 + 12);
    LBA_t start2 = ff::ld32(mbr + 462 + 8), size2 = ff::ld32(mbr + 462 + 12);
    // 524288 sectors are 256 MiB, a fixed size. The second partition must follow without a gap and
    // take all the rest up to the last sector of the image, so a larger card makes only the second
    // one grow.
    EXPECT_EQ(size1, 524288u);
    EXPECT_EQ(start2, start1 + size1);
    EXPECT_EQ(start2 + size2, disk->sectors());
    EXPECT_EQ(ff::ld32(mbr + 478 + 12), 0u);  // no third partition

    // The file stays sparse: formatting writes only the metadata.
    struct stat st;
    // st_blocks counts the 512-byte units really allocated, unlike st_size, which would give the
    // full 700 MiB. Less than 64 MiB may be in use after create.
    ASSERT_EQ(stat(image_.c_str(), &st), 0);
    EXPECT_LT((uint64_t)st.st_blocks * 512, 64u << 20);

    QUOR_REQUIRE_TOOL(fsck, "fsck.exfat");
    // fsck checks a bare volume, not an image with a partition table, so the sectors of each
    // partition are copied out first. The second pass reuses part.img. With -n, fsck reports
    // problems but repairs nothing.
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
    // The folder without files is there on purpose: a copy that made folders only when it met a
    // file in them would lose it, and both the listing and diff -r would show that.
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
    o = mk("put " + img() + "'" + (tmp_ / "new.txt") + "' /ext/stage/a.txt");
    ASSERT_EQ(o.status, 0) << o.err;
    // The other volume, again with a parent folder that does not exist yet.
    o = mk("put " + img() + "'" + src + "/a.txt' /bkp/recovery/x.txt");
    ASSERT_EQ(o.status, 0) << o.err;

    o = mk("ls -r " + img() + "/ext");
    ASSERT_EQ(o.status, 0) << o.err;
    // A folder comes right before its own content, and names are in order within it. The two a.txt
    // differ in size: /ext/stage/a.txt was 6 bytes and is now the 8 of "replaced", while the copy
    // under data keeps the 6 of "hello\n".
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
    // A path that names a file lists just that file, with its full card path.
    o = mk("ls " + img() + "/bkp/recovery/x.txt");
    EXPECT_EQ(o.out, "f 6 /bkp/recovery/x.txt\n");
    o = mk("ls " + img() + "/bkp");
    EXPECT_EQ(o.out, "d 0 /bkp/recovery\n");

    std::string back = tmp_ / "back";
    o = mk("get " + img() + "/ext/stage/data '" + back + "'");
    ASSERT_EQ(o.status, 0) << o.err;
    // diff -r compares names and bytes in both directions, so an extra file in the copy fails as
    // well as a missing or changed one.
    fs_tools::Result d = run("diff -r '" + src + "' '" + back + "'");
    EXPECT_EQ(d.status, 0) << d.output;
    o = mk("get " + img() + "/ext/stage/a.txt '" + tmp_.path() + "'");  // into a folder
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(read_file(tmp_ / "a.txt"), "replaced");

    // rm takes a folder with everything below it, without an extra option. The listing that
    // follows shows that the sibling a.txt survives.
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
    // The second partition, which is /ext: it starts after the 2048 sectors before the first
    // partition and the 524288 sectors of that one. It is checked last, when puts, a replacement
    // and removals have all changed its allocation.
    ASSERT_TRUE(disk->save(part, 2048 + 524288, disk->sectors() - 2048 - 524288));
    fs_tools::Result r = run(fsck + " -n '" + part + "'");
    EXPECT_EQ(r.status, 0) << r.output;
}

// Covers usage errors, bad card paths, missing files on either side and images that cannot be
// used. Only a nonzero status is asked for here, not which one.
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
    for (const std::string& c : cases) {
        Out o = mk(c);
        EXPECT_NE(o.status, 0) << c;
        // Exactly one newline means one message: a silent failure gives 0, and a usage text or a
        // second message gives more than 1.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c << ": " << o.err;
        EXPECT_EQ(o.out, "") << c;
    }
    // A folder cannot replace a file.
    ASSERT_EQ(mk("put " + img() + f + "/ext/f").status, 0);
    ASSERT_EQ(run("mkdir -p '" + (tmp_ / "dir") + "'").status, 0);
    // The target exists as a file, so the put must fail, and the listing must still show the
    // one-byte file and no folder.
    EXPECT_NE(mk("put " + img() + "'" + (tmp_ / "dir") + "' /ext/f").status, 0);
    EXPECT_EQ(mk("ls " + img() + "/ext").out, "f 1 /ext/f\n");
}

// ---- Damaged cards: clear errors, bounded walks --------------------------------------

struct HostileCase {
    // A damaged image and what one command on it must give. make writes the image to the path it
    // is given and returns false if it could not.
    const char* name;
    bool (*make)(const std::string&);
    const char* args;  // IMG and HOST are replaced
    int status;
    // An empty string asks for nothing, since find("") matches at position 0 of any text.
    const char* err;  // part of the error line ("" for none)
    const char* out;  // the whole output, or nullptr to ignore it
};

// gtest finds this by argument-dependent lookup and prints the name when a case fails; otherwise
// it would dump the raw bytes of the struct, pointers included.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// Several rows come in pairs on the same damage. A file whose data cannot be read can still be
// listed with its size, and a volume that cannot be mounted gives an error while the other volume
// of the same card still lists.
const HostileCase kHostile[] = {
    {"CycleLs", hostile_cards::directory_cycle, "ls -r IMG /ext", 1, "loops back", nullptr},
    {"CycleGet", hostile_cards::directory_cycle, "get IMG /ext HOST", 1, "loops back", nullptr},
    {"CycleRm", hostile_cards::directory_cycle, "rm IMG /ext/a", 1, "loops back", nullptr},
    {"LoopedFileGet", hostile_cards::looped_file, "get IMG /ext/loop.bin HOST", 1,
     "/ext/loop.bin: internal error", ""},
    {"LoopedFileLs", hostile_cards::looped_file, "ls IMG /ext", 0, "",
     "f 4 /ext/fine.txt\nf 2048 /ext/loop.bin\n"},
    {"LoopedRootLs", hostile_cards::looped_root, "ls IMG /ext", 1, "/ext: no file system", ""},
    {"LoopedRootOtherVolume", hostile_cards::looped_root, "ls IMG /bkp", 0, "", ""},
    {"DamagedBackupLsExt", hostile_cards::damaged_backup, "ls IMG /ext", 0, "", "f 1 /ext/x.txt\n"},
    {"DamagedBackupLsBkp", hostile_cards::damaged_backup, "ls IMG /bkp", 1, "/bkp: no file system",
     ""},
};

class MkcardHostile : public testing::TestWithParam<HostileCase> {};

// A walk without a limit would hang or fill the host, so besides the status and message this test
// counts what the command left on disk.
TEST_P(MkcardHostile, EndsWithAClearErrorAndBoundedWork) {
    const HostileCase& c = GetParam();
    fs_tools::TempDir tmp;
    std::string image = tmp / "card.img", host = tmp / "out";
    ASSERT_TRUE(c.make(image));
    std::string args = c.args;
    // Every row must contain IMG: without it find gives npos and replace throws. HOST is optional,
    // as ls and rm take no host path.
    args.replace(args.find("IMG"), 3, "'" + image + "'");
    if (args.find("HOST") != std::string::npos) {
        args.replace(args.find("HOST"), 4, "'" + host + "'");
    }
    Out o = mkcard(tmp, args);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    if (c.out) {
        EXPECT_EQ(o.out, c.out);
    }
    // Whatever get made on the host stays small: no part files, no deep trees.
    fs_tools::Result r = run("find '" + tmp.path() + "' -mindepth 1 | wc -l");
    // card.img and stderr.txt already make two entries, which leaves room for three from the
    // command itself. -mindepth 1 keeps the temporary folder out of the count.
    EXPECT_LE(std::stoi(r.output), 5) << run("find '" + tmp.path() + "'").output;
    if (c.status != 0) {
        // find prints nothing when no name matches, so empty output means that a failed command
        // left no such file at any depth.
        EXPECT_EQ(run("find '" + tmp.path() + "' -name loop.bin").output, "");
    }
}

// The row's name becomes the end of the test's name, as in
// Cards/MkcardHostile.EndsWithAClearErrorAndBoundedWork/CycleLs, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cards, MkcardHostile, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<HostileCase>& i) {
                             return std::string(i.param.name);
                         });

// FSInfo of another writer said "no cluster free" on an empty volume.
TEST_F(Mkcard, StaleFreeCountInFsinfoDoesNotFillTheVolume) {
    // An image of its own, next to the fixture's card, which this test leaves alone; hence
    // mkcard() is called directly and not through mk().
    std::string image = tmp_ / "fat32.img";
    ASSERT_TRUE(hostile_cards::stale_free_count(image));
    write_file(tmp_ / "one", "1");
    Out o = mkcard(tmp_, "put '" + image + "' '" + (tmp_ / "one") + "' /ext/one");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(mkcard(tmp_, "ls '" + image + "' /ext").out, "f 1 /ext/one\n");
    QUOR_REQUIRE_TOOL(fsck, "fsck.fat");
    std::unique_ptr<HostDisk> disk(HostDisk::file(image, false));
    ASSERT_TRUE(disk);
    std::string part = tmp_ / "part.img";
    // The place of /ext in this image: sector 18432, 163840 sectors long (80 MiB). The numbers
    // must match the layout that stale_free_count() writes.
    ASSERT_TRUE(disk->save(part, 2048 + 16384, 163840));
    fs_tools::Result r = run(fsck + " -n '" + part + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    // fsck.fat reports a bad free count as "Free cluster summary wrong", so the text is searched
    // as well as the status: the put must leave a count that agrees with the table.
    EXPECT_EQ(r.output.find("wrong"), std::string::npos) << r.output;
}

// ---- Host names the card cannot keep apart -------------------------------------------

struct NameCase {
    // Host files put together in one folder, and the part of the error line that must refuse them.
    const char* name;
    std::vector<std::string> files;
    const char* err;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

// Mkcard already derives from testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class MkcardNames : public Mkcard, public testing::WithParamInterface<NameCase> {};

TEST_P(MkcardNames, ThatWouldMergeAreRefused) {
    const NameCase& c = GetParam();
    std::string src = tmp_ / "src";
    ASSERT_EQ(run("mkdir -p '" + src + "'").status, 0);
    for (size_t i = 0; i < c.files.size(); i++) {
        // Each file gets 9 bytes ("content 0", "content 1"), so a complete copy shows up as "f 9 "
        // in the listing below.
        write_file(src + "/" + c.files[i], "content " + std::to_string(i));
    }
    Out o = mk("put " + img() + "'" + src + "' /ext/in");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    // Nothing was overwritten: at most the first of the names is there, whole.
    o = mk("ls " + img() + "/ext/in");
    EXPECT_LE(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
    // With the backslash taken as a path separator, the host file a\b would have landed as b in a
    // folder a.
    EXPECT_EQ(o.out.find("/ext/in/a/b"), std::string::npos) << o.out;
    if (!o.out.empty()) {
        EXPECT_NE(o.out.find("f 9 "), std::string::npos) << o.out;
    }
}

// In the second case A.txt sorts first and is copied, then a.txt is refused because the card
// ignores case. The host folder must be on a case-sensitive file system, or the two would already
// be one file there.
INSTANTIATE_TEST_SUITE_P(Host, MkcardNames,
                         testing::Values(NameCase{"Backslash", {"a\\b"}, "backslash"},
                                         // The message names the card's name, not the new one.
                                         NameCase{"Case",
                                                  {"A.txt", "a.txt"},
                                                  "a.txt: the card holds it under the same name "
                                                  "as /ext/in/A.txt"}),
                         [](const testing::TestParamInfo<NameCase>& i) {
                             return std::string(i.param.name);
                         });

// exFAT keeps trailing dots and spaces: such host names stay apart.
TEST_F(Mkcard, TrailingDotsAndSpacesStayApartOnExfat) {
    std::string src = tmp_ / "src";
    ASSERT_EQ(run("mkdir -p '" + src + "'").status, 0);
    // Two pairs that differ only in a last dot or space. If the card dropped it, both names of a
    // pair would reach one file, and one of the two contents read back would be wrong.
    const char* names[] = {"x", "x.", "y", "y "};
    for (const char* n : names) {
        write_file(src + "/" + n, std::string("is ") + n);
    }
    ASSERT_EQ(mk("put " + img() + "'" + src + "' /ext/in").status, 0);
    for (const char* n : names) {
        std::string out = tmp_ / "out";
        ASSERT_EQ(mk("get " + img() + "'/ext/in/" + n + "' '" + out + "'").status, 0) << n;
        EXPECT_EQ(read_file(out), std::string("is ") + n);
    }
}

// ---- Files with no data, and files that do not fit ---------------------------------------

// Free clusters of a volume of the image, as the file system counts them.
DWORD free_clusters(const std::string& image, int vol) {
    std::unique_ptr<HostDisk> disk(HostDisk::file(image, false));
    if (!disk) {
        return 0;
    }
    // Both volumes live on one image, so the same disk stands behind both drives.
    host_disk_attach(0, disk.get());
    host_disk_attach(1, disk.get());
    // Linking writes the drive's path here, such as "0:/", which fills four bytes with its
    // terminator.
    char p0[4], p1[4];
    DWORD n = 0;
    FATFS fs;
    FATFS* pfs;
    if (FATFS_LinkDriverEx(&host_disk_driver, p0, 0) == 0 &&
        FATFS_LinkDriverEx(&host_disk_driver, p1, 1) == 0) {
        const char* v = vol ? "1:" : "0:";
        // The 1 asks FatFs to mount at once, so a volume it cannot read fails here and not at a
        // later call. f_getfree may have touched n before failing, so n is set back to 0.
        if (f_mount(&fs, v, 1) != FR_OK || f_getfree(v, &n, &pfs) != FR_OK) {
            n = 0;
        }
        // FatFs keeps a pointer to fs, a local variable, so the volume has to be unmounted before
        // this function returns.
        f_mount(nullptr, v, 0);
    }
    // The driver table belongs to the whole process: both slots are given back so that the next
    // call can link them again.
    FATFS_UnLinkDriver(p1);
    FATFS_UnLinkDriver(p0);
    return n;
}

struct Layout {
    const char* name;
    bool fat32;
};

// Runs its tests once on the card as created and once with /ext as FAT32, since the two keep empty
// files and file size limits differently.
class MkcardEmpty : public Mkcard, public testing::WithParamInterface<Layout> {
  protected:
    void SetUp() override {
        // The base comes first: it sets image_ and creates the card that fat32_ext() then changes.
        Mkcard::SetUp();
        if (GetParam().fat32) {
            ASSERT_TRUE(hostile_cards::fat32_ext(image_));
        }
    }
};

TEST_P(MkcardEmpty, FilesWithoutDataReachTheCardAndFreeWhatTheyReplace) {
    std::string src = tmp_ / "src";
    ASSERT_EQ(run("mkdir -p '" + src + "'").status, 0);
    write_file(src + "/e1", "");
    write_file(src + "/e2", "");
    write_file(tmp_ / "empty", "");
    write_file(tmp_ / "big", blob(100000, 3));
    // Taken while /ext is still empty, as the mark to compare with at the end.
    DWORD before = free_clusters(image_, 1);
    ASSERT_GT(before, 0u);

    ASSERT_EQ(mk("put " + img() + "'" + (tmp_ / "empty") + "' /ext/alone").status, 0);
    ASSERT_EQ(mk("put " + img() + "'" + src + "' /ext/two").status, 0);
    ASSERT_EQ(mk("put " + img() + "'" + (tmp_ / "big") + "' /ext/over").status, 0);
    // The 100000 bytes of the old file must be given up here. If its clusters stayed allocated,
    // the count below would be short by them.
    ASSERT_EQ(mk("put " + img() + "'" + (tmp_ / "empty") + "' /ext/over").status, 0);
    Out o = mk("ls -r " + img() + "/ext");
    EXPECT_EQ(o.out,
              "f 0 /ext/alone\nf 0 /ext/over\nd 0 /ext/two\nf 0 /ext/two/e1\nf 0 "
              "/ext/two/e2\n");
    // Only the folder holds a cluster now.
    EXPECT_EQ(free_clusters(image_, 1), before - 1);

    std::string tool = GetParam().fat32 ? "fsck.fat" : "fsck.exfat";
    QUOR_REQUIRE_TOOL(fsck, tool);
    std::unique_ptr<HostDisk> disk(HostDisk::file(image_, false));
    ASSERT_TRUE(disk);
    BYTE mbr[512];
    ASSERT_TRUE(disk->read(0, mbr, 1));
    std::string part = tmp_ / "part.img";
    // Start and length come from the second MBR entry and not from constants, so the same lines
    // serve both layouts.
    ASSERT_TRUE(disk->save(part, ff::ld32(mbr + 462 + 8), ff::ld32(mbr + 462 + 12)));
    fs_tools::Result r = run(fsck + " -n '" + part + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("wrong"), std::string::npos) << r.output;
}

TEST_P(MkcardEmpty, AFileThatDoesNotFitLeavesNothingBehind) {
    // A sparse host file: too large for FAT32, too large for a small exFAT volume.
    std::string huge = tmp_ / "huge";
    // 4294967297 is 2^32 + 1, just above the FAT32 limit of 2^32 - 1 bytes per file. The exFAT
    // volume has about 443 MiB (700 less 256 and 1), so there 800M runs out of space instead, and
    // the expected message differs.
    ASSERT_EQ(run("truncate -s " + std::string(GetParam().fat32 ? "4294967297" : "800M") + " '" +
                  huge + "'")
                  .status,
              0);
    Out o = mk("put " + img() + "'" + huge + "' /ext/huge");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(GetParam().fat32 ? "too large" : "card volume full"), std::string::npos)
        << o.err;
    // Neither a partial file nor an empty entry may stay behind, and get must not find one either.
    EXPECT_EQ(mk("ls " + img() + "/ext").out, "");
    o = mk("get " + img() + "/ext/huge '" + (tmp_ / "back") + "'");
    EXPECT_NE(o.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Volumes, MkcardEmpty,
                         testing::Values(Layout{"Exfat", false}, Layout{"Fat32", true}),
                         [](const testing::TestParamInfo<Layout>& i) {
                             return std::string(i.param.name);
                         });

// ---- Cards formatted by mkfs.exfat -----------------------------------------------------

// Names folded by the volume's own up-case table: the card's fsck agrees with
// their hashes, and another case of the same name finds the file.
TEST(MkcardForeign, ExfatFromMkfsTakesNonAsciiNamesAndStaysClean) {
    QUOR_REQUIRE_TOOL(mkfs, "mkfs.exfat");
    QUOR_REQUIRE_TOOL(fsck, "fsck.exfat");
    QUOR_REQUIRE_TOOL(sfdisk, "sfdisk");
    fs_tools::TempDir tmp;
    const std::string image = tmp / "card.img", part = tmp / "part.img";
    // In sectors: the first volume has 32 MiB and the second 64 MiB. With the 1 MiB in front, the
    // image is 198656 sectors, or 97 MiB.
    const uint64_t p1 = 2048, n1 = 65536, p2 = p1 + n1, n2 = 131072;
    ASSERT_EQ(run("truncate -s " + std::to_string((p2 + n2) * 512) + " '" + image + "'").status, 0);
    fs_tools::Result r =
        run("printf 'label: dos\\nunit: sectors\\nstart=" + std::to_string(p1) +
            ", size=" + std::to_string(n1) + ", type=7\\nstart=" + std::to_string(p2) +
            ", size=" + std::to_string(n2) + ", type=7\\n' | " + sfdisk +
            " --no-reread --no-tell-kernel '" + image + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    for (auto [start, count] : {std::pair{p1, n1}, std::pair{p2, n2}}) {
        // The volume is formatted as a file and then copied into its partition. rm comes first so
        // that nothing of the first volume is left in the second. seek_bytes makes seek count
        // bytes: 67584 * 512 = 34603008 for the second. notrunc keeps the rest of the image, and
        // sparse may skip zero blocks because the image is still zero there.
        ASSERT_EQ(run("rm -f '" + part + "' && truncate -s " + std::to_string(count * 512) + " '" +
                      part + "' && " + mkfs + " '" + part + "' && dd if='" + part + "' of='" +
                      image + "' bs=1M oflag=seek_bytes seek=" + std::to_string(start * 512) +
                      " conv=notrunc,sparse status=none")
                      .status,
                  0);
    }

    struct Name {
        const char* put;    // as written
        const char* other;  // another case of it
    };
    // The names cover two-, three- and four-byte UTF-8. The last one needs a surrogate pair in the
    // UTF-16 that exFAT stores, and there, as with the Japanese name, only ASCII letters change
    // case.
    const Name names[] = {
        {"\xe1\xba\xa1.txt", "\xe1\xba\xa0.TXT"},                          // ạ / Ạ
        {"\xce\xac.txt", "\xce\x86.txt"},                                  // ά / Ά
        {"\xd1\x91\xd0\xb6.txt", "\xd0\x81\xd0\x96.txt"},                  // ёж / ЁЖ
        {"\xc7\x86.txt", "\xc7\x84.txt"},                                  // ǆ / Ǆ
        {"\xe6\x97\xa5\xe6\x9c\xac.txt", "\xe6\x97\xa5\xe6\x9c\xac.TXT"},  // 日本
        {"smile\xf0\x9f\x98\x80.txt", "SMILE\xf0\x9f\x98\x80.txt"},
    };
    std::string src = tmp / "src";
    ASSERT_EQ(run("mkdir -p '" + src + "'").status, 0);
    std::string expect_ls;
    std::vector<std::string> sorted;
    for (size_t i = 0; i < std::size(names); i++) {
        write_file(src + "/" + names[i].put, "file " + std::to_string(i));
        sorted.push_back(names[i].put);
    }
    // std::string compares bytes as unsigned, so smile comes before the names that start with a
    // non-ASCII byte. The listing is expected in this same order.
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& n : sorted) {
        // The index has one digit, so every content, "file 0" to "file 5", is 6 bytes.
        expect_ls += "f 6 /ext/in/" + n + "\n";
    }
    Out o = mkcard(tmp, "put '" + image + "' '" + src + "' /ext/in");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(mkcard(tmp, "ls '" + image + "' /ext/in").out, expect_ls);

    std::unique_ptr<HostDisk> disk(HostDisk::file(image, false));
    ASSERT_TRUE(disk);
    ASSERT_TRUE(disk->save(part, p2, n2));
    r = run(fsck + " -n '" + part + "'");
    EXPECT_EQ(r.status, 0) << r.output;

    for (size_t i = 0; i < std::size(names); i++) {
        for (const char* n : {names[i].put, names[i].other}) {
            std::string back = tmp / "back";
            o = mkcard(tmp, "get '" + image + "' '/ext/in/" + n + "' '" + back + "'");
            EXPECT_EQ(o.status, 0) << n << ": " << o.err;
            EXPECT_EQ(read_file(back), "file " + std::to_string(i)) << n;
            // Removed after each get, so that the next read cannot pass on the copy left by the
            // other spelling of the same name.
            unlink(back.c_str());
        }
    }
}

}  // namespace
