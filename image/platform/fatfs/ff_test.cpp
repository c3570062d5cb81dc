/*
 * Tests the file system through its public calls on a host disk, with a few direct sector edits
 * where a test needs damage. The Volume fixture partitions, formats and mounts a fresh disk, and
 * most tests run once for each of FAT12, FAT16, FAT32 and exFAT. Tests usually write, remount so
 * that cached state is gone, and compare content, listings and free clusters with values worked
 * out beforehand. Card instead uses one larger disk with two volumes and formats it inside the
 * tests.
 */
#include "platform/fatfs/ff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/fatfs/ff_gen_drv.h"
#include "platform/fatfs/ff_internal.h"
#include "platform/fatfs/host_disk_host.h"

namespace {

// One parameter set for the Volume tests: how to format partition 1, and the type that must come
// out.
struct Layout {
    const char* name;
    BYTE fmt;     // f_mkfs option
    LBA_t part1;  // sectors of partition 1
    BYTE expect_type;
};

// Partition 1 sizes that make f_mkfs pick each type by itself (FM_ANY), and
// exFAT alone by option.
const Layout kLayouts[] = {
    {"Fat12", FM_ANY, 4096, FS_FAT12},
    {"Fat16", FM_ANY, 32768, FS_FAT16},
    {"Fat32", FM_ANY, 0x40000, FS_FAT32},
    {"Exfat", FM_EXFAT, 65536, FS_EXFAT},
};

// Found by GoogleTest through its name, so a failure shows "Fat12" and not the bytes of the
// struct.
void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.name;
}

// Repeatable pseudo-random bytes: the same n and seed always give the same data, so a test can
// rebuild what it wrote and need not keep it. The byte comes from bits 16 to 23, as the low bits
// of such a generator repeat after a few steps.
std::vector<BYTE> pattern(size_t n, unsigned seed) {
    std::vector<BYTE> v(n);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        b = (BYTE)(x >> 16);
    }
    return v;
}

// Gives each test a freshly formatted volume "0:" and helpers for whole files, listings and free
// space. Some helpers use ASSERT, which on failure leaves only the helper; the test itself runs
// on.
class Volume : public ::testing::TestWithParam<Layout> {
  protected:
    void SetUp() override {
        const Layout& l = GetParam();
        // Room for partition 1, the 2048 sectors in front of it, and 8192 sectors behind it for
        // partition 2.
        disk_.reset(HostDisk::ram(l.part1 + 2048 + 8192));
        host_disk_attach(0, disk_.get());
        char path[4];
        ASSERT_EQ(FATFS_LinkDriverEx(&host_disk_driver, path, 0), 0);
        ASSERT_STREQ(path, "0:/");
        // The second size is far too large on purpose: f_fdisk cuts it to the 8192 sectors that
        // are left.
        LBA_t sizes[4] = {l.part1, 0xFFFFFFFF, 0, 0};
        // One sector, the smallest work buffer f_mkfs accepts, so formatting goes sector by
        // sector.
        BYTE work[512];
        ASSERT_EQ(f_fdisk(0, sizes, work), FR_OK);
        MKFS_PARM opt = {l.fmt, 0, 0, 0, 0};
        ASSERT_EQ(f_mkfs("0:", &opt, work, sizeof work), FR_OK);
        ASSERT_EQ(f_mount(&fs_, "0:", 1), FR_OK);
        ASSERT_EQ(fs_.fs_type, l.expect_type);
    }
    void TearDown() override {
        // Unmounts while fs_ and the disk still exist; both go away with the fixture.
        f_mount(nullptr, "0:", 0);
        char p[4] = "0:/";
        FATFS_UnLinkDriver(p);
    }

    // Drops the cached state of the volume without closing open files, so what is read next has to
    // come from the disk. Tests also use it to stand in for a power cut.
    void remount() {
        ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
        ASSERT_EQ(f_mount(&fs_, "0:", 1), FR_OK);
    }
    // Replaces the whole file. The check on bw matters because a full volume gives a short write
    // together with FR_OK.
    void put(const char* path, const std::vector<BYTE>& data) {
        FIL f;
        ASSERT_EQ(f_open(&f, path, FA_WRITE | FA_CREATE_ALWAYS), FR_OK) << path;
        UINT bw = 0;
        ASSERT_EQ(f_write(&f, data.data(), (UINT)data.size(), &bw), FR_OK);
        ASSERT_EQ(bw, data.size());
        ASSERT_EQ(f_close(&f), FR_OK);
    }
    std::vector<BYTE> get(const char* path) {
        FIL f;
        std::vector<BYTE> out;
        // Uses EXPECT throughout because ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(f_open(&f, path, FA_READ), FR_OK) << path;
        out.resize((size_t)f_size(&f));
        UINT br = 0;
        EXPECT_EQ(f_read(&f, out.data(), (UINT)out.size(), &br), FR_OK);
        EXPECT_EQ(br, out.size());
        EXPECT_EQ(f_close(&f), FR_OK);
        return out;
    }
    std::set<std::string> list(const char* path) {
        std::set<std::string> names;
        FF_DIR d;
        EXPECT_EQ(f_opendir(&d, path), FR_OK) << path;
        FILINFO fi;
        // An empty name with FR_OK is the end of the directory. The prefix lets one comparison
        // check both the names and whether each is a folder.
        while (f_readdir(&d, &fi) == FR_OK && fi.fname[0]) {
            names.insert(std::string(fi.fattrib & AM_DIR ? "d:" : "f:") + fi.fname);
        }
        EXPECT_EQ(f_closedir(&d), FR_OK);
        return names;
    }
    DWORD free_clusters() {
        DWORD n = 0;
        FATFS* f;
        EXPECT_EQ(f_getfree("0:", &n, &f), FR_OK);
        return n;
    }
    DWORD cluster_bytes() const { return fs_.csize * 512u; }

    std::unique_ptr<HostDisk> disk_;
    FATFS fs_;
};

TEST_P(Volume, FilesOfEverySizeAroundSectorsAndClustersReadBackAfterRemount) {
    const DWORD c = cluster_bytes();
    // Sizes just below, at and above a sector and a cluster, where the split into whole sectors
    // and remainders changes; 70000 spans many sectors in one call.
    const size_t sizes[] = {0, 1, 511, 512, 513, c - 1, c, c + 1, 3 * c + 7, 70000};
    DWORD before = free_clusters();
    for (size_t i = 0; i < std::size(sizes); i++) {
        put(("0:/f" + std::to_string(i) + ".bin").c_str(), pattern(sizes[i], (unsigned)i));
    }
    remount();
    DWORD used = 0;
    for (size_t i = 0; i < std::size(sizes); i++) {
        std::string p = "0:/f" + std::to_string(i) + ".bin";
        EXPECT_EQ(get(p.c_str()), pattern(sizes[i], (unsigned)i)) << "size " << sizes[i];
        // Rounds up to whole clusters: size 0 takes none, c takes one, c + 1 takes two.
        used += (DWORD)((sizes[i] + c - 1) / c);
    }
    // An exact match is possible because the ten entries fit in the space the root directory
    // already has; only file data takes clusters.
    EXPECT_EQ(free_clusters(), before - used);
    for (size_t i = 0; i < std::size(sizes); i++) {
        EXPECT_EQ(f_unlink(("0:/f" + std::to_string(i) + ".bin").c_str()), FR_OK);
    }
    EXPECT_EQ(free_clusters(), before);
    remount();  // a fresh count from the disk agrees
    EXPECT_EQ(free_clusters(), before);
}

// One row of the open table. The size and position count only where open_result is FR_OK.
struct ModeCase {
    const char* what;
    BYTE mode;
    bool exists;
    FRESULT open_result;
    FSIZE_t size_after_open;
    FSIZE_t pos_after_open;
};

TEST_P(Volume, OpenModesFollowTheirContract) {
    const ModeCase cases[] = {
        {"open existing, missing", FA_READ, false, FR_NO_FILE, 0, 0},
        {"open existing", FA_READ | FA_WRITE, true, FR_OK, 10, 0},
        {"create new, missing", FA_WRITE | FA_CREATE_NEW, false, FR_OK, 0, 0},
        {"create new, exists", FA_WRITE | FA_CREATE_NEW, true, FR_EXIST, 0, 0},
        {"create always, exists", FA_WRITE | FA_CREATE_ALWAYS, true, FR_OK, 0, 0},
        {"create always, missing", FA_WRITE | FA_CREATE_ALWAYS, false, FR_OK, 0, 0},
        {"open always, missing", FA_READ | FA_OPEN_ALWAYS, false, FR_OK, 0, 0},
        {"open always, exists", FA_WRITE | FA_OPEN_ALWAYS, true, FR_OK, 10, 0},
        {"append, exists", FA_WRITE | FA_OPEN_APPEND, true, FR_OK, 10, 10},
        {"append, missing", FA_WRITE | FA_OPEN_APPEND, false, FR_OK, 0, 0},
    };
    for (const ModeCase& m : cases) {
        SCOPED_TRACE(m.what);
        // The result is ignored, since in the first round there is nothing to delete.
        f_unlink("0:/m.txt");
        if (m.exists) {
            put("0:/m.txt", pattern(10, 1));
        }
        FIL f;
        ASSERT_EQ(f_open(&f, "0:/m.txt", m.mode), m.open_result);
        if (m.open_result != FR_OK) {
            FILINFO fi;
            // A refused open must neither create the file nor remove the one that was there.
            EXPECT_EQ(f_stat("0:/m.txt", &fi), m.exists ? FR_OK : FR_NO_FILE);
            continue;
        }
        EXPECT_EQ(f_size(&f), m.size_after_open);
        EXPECT_EQ(f_tell(&f), m.pos_after_open);
        UINT n = 0;
        BYTE b = 'x';
        // Each right is checked by use: a handle opened without FA_WRITE or FA_READ has to refuse
        // that call with FR_DENIED.
        EXPECT_EQ(f_write(&f, &b, 1, &n), (m.mode & FA_WRITE) ? FR_OK : FR_DENIED);
        // A read at the end of the file also answers FR_OK, just with no bytes, so this holds for
        // the empty files too.
        EXPECT_EQ(f_read(&f, &b, 1, &n), (m.mode & FA_READ) ? FR_OK : FR_DENIED);
        EXPECT_EQ(f_close(&f), FR_OK);
        FILINFO fi;
        EXPECT_EQ(f_stat("0:/m.txt", &fi), FR_OK);
    }
    // A directory is not a file.
    ASSERT_EQ(f_mkdir("0:/dir"), FR_OK);
    FIL f;
    // A folder under that name looks like a missing file to a reader, but it blocks creating one.
    EXPECT_EQ(f_open(&f, "0:/dir", FA_READ), FR_NO_FILE);
    EXPECT_EQ(f_open(&f, "0:/dir", FA_WRITE | FA_CREATE_ALWAYS), FR_DENIED);
    EXPECT_EQ(f_open(&f, "0:/nodir/x", FA_WRITE | FA_CREATE_ALWAYS), FR_NO_PATH);
}

TEST_P(Volume, SeekPastTheEndGrowsWithZerosAndTruncateGivesSpaceBack) {
    const DWORD c = cluster_bytes();
    DWORD before = free_clusters();
    FIL f;
    ASSERT_EQ(f_open(&f, "0:/g.bin", FA_READ | FA_WRITE | FA_CREATE_ALWAYS), FR_OK);
    std::vector<BYTE> head = pattern(100, 3);
    UINT n;
    ASSERT_EQ(f_write(&f, head.data(), 100, &n), FR_OK);
    // Lies in the fourth cluster, so the seek has to add whole clusters and not just fill up the
    // first.
    const FSIZE_t far = 3 * c + 17;
    ASSERT_EQ(f_lseek(&f, far), FR_OK);
    EXPECT_EQ(f_tell(&f), far);
    ASSERT_EQ(f_write(&f, "Z", 1, &n), FR_OK);
    EXPECT_EQ(f_size(&f), far + 1);
    // Overwrite in the middle, across a cluster boundary.
    std::vector<BYTE> mid = pattern(40, 4);
    // 20 bytes fall in the first cluster and 20 in the second.
    ASSERT_EQ(f_lseek(&f, c - 20), FR_OK);
    ASSERT_EQ(f_write(&f, mid.data(), 40, &n), FR_OK);
    ASSERT_EQ(f_close(&f), FR_OK);
    remount();

    // Everything that was never written must read as zero, so the expected content starts as zeros
    // and gets the three written parts laid over it.
    std::vector<BYTE> want(far + 1, 0);
    memcpy(want.data(), head.data(), 100);
    memcpy(want.data() + c - 20, mid.data(), 40);
    want[far] = 'Z';
    EXPECT_EQ(get("0:/g.bin"), want);
    // 3 * c + 18 bytes take four clusters.
    EXPECT_EQ(free_clusters(), before - 4);

    ASSERT_EQ(f_open(&f, "0:/g.bin", FA_READ | FA_WRITE), FR_OK);
    ASSERT_EQ(f_lseek(&f, c + 1), FR_OK);
    // Truncation cuts at the current position, here c + 1, which leaves two of the four clusters
    // in use.
    ASSERT_EQ(f_truncate(&f), FR_OK);
    EXPECT_EQ(f_size(&f), c + 1);
    ASSERT_EQ(f_close(&f), FR_OK);
    EXPECT_EQ(free_clusters(), before - 2);
    want.resize(c + 1);
    EXPECT_EQ(get("0:/g.bin"), want);

    ASSERT_EQ(f_open(&f, "0:/g.bin", FA_READ | FA_WRITE), FR_OK);
    ASSERT_EQ(f_truncate(&f), FR_OK);  // at position 0: empty, no clusters
    ASSERT_EQ(f_close(&f), FR_OK);
    EXPECT_EQ(free_clusters(), before);
    EXPECT_TRUE(get("0:/g.bin").empty());

    // Read-only: a seek stops at the end.
    ASSERT_EQ(f_open(&f, "0:/g.bin", FA_READ), FR_OK);
    EXPECT_EQ(f_lseek(&f, 1000), FR_OK);
    // The file is empty by now, so its end is position 0 and the read-only handle can't extend it.
    EXPECT_EQ(f_tell(&f), 0u);
    EXPECT_EQ(f_truncate(&f), FR_DENIED);
    EXPECT_EQ(f_close(&f), FR_OK);
}

TEST_P(Volume, DirectoriesListCreateAndRemove) {
    // Creates the parent first: f_mkdir makes only the last component and answers FR_NO_PATH when
    // the parent is missing, as checked further down.
    ASSERT_EQ(f_mkdir("0:/a"), FR_OK);
    ASSERT_EQ(f_mkdir("0:/a/b"), FR_OK);
    put("0:/a/one.txt", pattern(5, 5));
    put("0:/a/A much longer name with spaces.data", pattern(7, 6));
    put("0:/a/\xc3\xa9t\xc3\xa9 \xe2\x82\xac.txt", pattern(3, 7));  // "été €.txt"
    EXPECT_EQ(list("0:/a"),
              (std::set<std::string>{"d:b", "f:one.txt", "f:A much longer name with spaces.data",
                                     "f:\xc3\xa9t\xc3\xa9 \xe2\x82\xac.txt"}));
    remount();
    // Look-ups ignore case; listings keep it.
    FILINFO fi;
    // The path is in upper case throughout, so folder and file names both have to match without
    // regard to case.
    ASSERT_EQ(f_stat("0:/A/ONE.TXT", &fi), FR_OK);
    EXPECT_STREQ(fi.fname, "one.txt");
    EXPECT_EQ(fi.fsize, 5u);
    EXPECT_EQ(fi.fdate, ((2024 - 1980) << 9) | (2 << 5) | 23);  // 2024-02-23 00:00:00
    EXPECT_EQ(fi.ftime, 0);
    ASSERT_EQ(f_stat("0:/a/B", &fi), FR_OK);
    EXPECT_TRUE(fi.fattrib & AM_DIR);
    EXPECT_EQ(fi.fdate, ((2024 - 1980) << 9) | (2 << 5) | 23);
    EXPECT_EQ(fi.ftime, 0);

    // Reading to the end answers an empty name; a null object rewinds.
    FF_DIR d;
    ASSERT_EQ(f_opendir(&d, "0:/a"), FR_OK);
    int count = 0;
    while (f_readdir(&d, &fi) == FR_OK && fi.fname[0]) {
        count++;
    }
    EXPECT_EQ(count, 4);
    // Reading on after the end is no error and gives the empty name again.
    EXPECT_EQ(f_readdir(&d, &fi), FR_OK);
    EXPECT_EQ(fi.fname[0], 0);
    ASSERT_EQ(f_readdir(&d, nullptr), FR_OK);
    ASSERT_EQ(f_readdir(&d, &fi), FR_OK);
    EXPECT_NE(fi.fname[0], 0);
    EXPECT_EQ(f_closedir(&d), FR_OK);
    // A file used as a folder gives the same answer as a missing path.
    EXPECT_EQ(f_opendir(&d, "0:/a/one.txt"), FR_NO_PATH);
    EXPECT_EQ(f_opendir(&d, "0:/none"), FR_NO_PATH);

    EXPECT_EQ(f_unlink("0:/a"), FR_DENIED);  // not empty
    EXPECT_EQ(f_mkdir("0:/a/b"), FR_EXIST);
    EXPECT_EQ(f_mkdir("0:/x/y"), FR_NO_PATH);
    EXPECT_EQ(f_unlink("0:/a/missing"), FR_NO_FILE);
    EXPECT_EQ(f_unlink("0:/a/b"), FR_OK);
    EXPECT_EQ(f_unlink("0:/a/one.txt"), FR_OK);
    EXPECT_EQ(f_unlink("0:/a/A much longer name with spaces.data"), FR_OK);
    EXPECT_EQ(f_unlink("0:/a/\xc3\xa9t\xc3\xa9 \xe2\x82\xac.txt"), FR_OK);
    // Once the folder is empty the delete that was refused above goes through.
    EXPECT_TRUE(list("0:/a").empty());
    EXPECT_EQ(f_unlink("0:/a"), FR_OK);
    EXPECT_TRUE(list("0:/").empty());
}

TEST_P(Volume, RootAndDotComponentsAreRefused) {
    FILINFO fi;
    ASSERT_EQ(f_mkdir("0:/a"), FR_OK);
    put("0:/a/f", pattern(1, 1));
    // Each path with the answers expected from f_stat and f_mkdir. The root has no entry of its
    // own, so f_stat refuses it as a name, while f_mkdir says it exists. Dot components are
    // refused even where they would lead to an existing file.
    struct {
        const char* path;
        FRESULT stat;
        FRESULT mkdir;
    } cases[] = {
        {"0:/", FR_INVALID_NAME, FR_EXIST},
        {"0:", FR_INVALID_NAME, FR_EXIST},
        {"0:/a/..", FR_INVALID_NAME, FR_INVALID_NAME},
        {"0:/a/../a/f", FR_INVALID_NAME, FR_INVALID_NAME},
        {"0:/./a", FR_INVALID_NAME, FR_INVALID_NAME},
        {"0:/a/.", FR_INVALID_NAME, FR_INVALID_NAME},
        {"0:/a/b?c", FR_INVALID_NAME, FR_INVALID_NAME},
        {"0:/a/\xff", FR_INVALID_NAME, FR_INVALID_NAME},  // not UTF-8
        {"2:/a", FR_INVALID_DRIVE, FR_INVALID_DRIVE},
        {"x:/a", FR_INVALID_DRIVE, FR_INVALID_DRIVE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f_stat(c.path, &fi), c.stat) << c.path;
        EXPECT_EQ(f_mkdir(c.path), c.mkdir) << c.path;
    }
    FIL f;
    EXPECT_EQ(f_open(&f, "0:/a/..", FA_READ), FR_INVALID_NAME);
    EXPECT_EQ(f_unlink("0:/a/.."), FR_INVALID_NAME);
    EXPECT_EQ(f_unlink("0:/"), FR_INVALID_NAME);
    // None of the refused calls may have left anything behind in the root.
    EXPECT_EQ(list("0:/"), (std::set<std::string>{"d:a"}));
}

TEST_P(Volume, LongNamesUpTo255UnitsAndShortNamesWithNumericTails) {
    // 255 UTF-16 units is the longest name allowed; one more has to be refused before a file is
    // made.
    std::string n255(255, 'n');
    std::string n256(256, 'n');
    put(("0:/" + n255).c_str(), pattern(1, 1));
    FIL f;
    EXPECT_EQ(f_open(&f, ("0:/" + n256).c_str(), FA_WRITE | FA_CREATE_ALWAYS), FR_INVALID_NAME);
    // Length counts UTF-16 units, not bytes: 255 two-byte characters fit.
    std::string e255;
    // Two bytes per character makes 510 bytes, but still 255 units.
    for (int i = 0; i < 255; i++) {
        e255 += "\xc3\xa9";
    }
    put(("0:/" + e255).c_str(), pattern(2, 2));
    EXPECT_EQ(get(("0:/" + e255).c_str()), pattern(2, 2));
    EXPECT_EQ(f_unlink(("0:/" + e255).c_str()), FR_OK);
    std::string wide;  // with a surrogate pair, listed in full
    for (int i = 0; i < 125; i++) {
        wide += "\xc3\xa9";
    }
    // Four UTF-8 bytes that become two UTF-16 units, so the name has 127 units and 254 bytes.
    // Splitting the pair on the way out would spoil the listing.
    wide += "\xf0\x9f\x98\x80";
    put(("0:/" + wide).c_str(), pattern(2, 3));
    remount();
    EXPECT_EQ(list("0:/"), (std::set<std::string>{"f:" + n255, "f:" + wide}));
    EXPECT_EQ(get(("0:/" + wide).c_str()), pattern(2, 3));

    put("0:/Long File Name 1.txt", pattern(1, 3));
    put("0:/Long File Name 2.txt", pattern(1, 4));
    put("0:/readme.txt", pattern(1, 5));
    FILINFO a, b, r;
    ASSERT_EQ(f_stat("0:/Long File Name 1.txt", &a), FR_OK);
    ASSERT_EQ(f_stat("0:/Long File Name 2.txt", &b), FR_OK);
    ASSERT_EQ(f_stat("0:/README.TXT", &r), FR_OK);
    EXPECT_STREQ(r.fname, "readme.txt");
    // exFAT stores no short names, so the rest applies to the FAT types only.
    if (GetParam().expect_type == FS_EXFAT) {
        EXPECT_STREQ(a.altname, "");
        return;
    }
    FILINFO u;
    put("0:/\xc3\xa9t\xc3\xa9 \xe2\x82\xac.txt", pattern(1, 6));  // "été €.txt"
    ASSERT_EQ(f_stat("0:/\xc3\xa9t\xc3\xa9 \xe2\x82\xac.txt", &u), FR_OK);
    // The space is dropped, the euro sign has no place in code page 437 and turns into "_", and
    // such a lossy name always gets a numeric tail.
    EXPECT_STREQ(u.altname, "\xc3\x89T\xc3\x89_~1.TXT");  // "ÉTÉ_~1.TXT", code page 437
    // Without its spaces the name is cut to six characters to leave room for "~1". The second file
    // would get the same alias, so its tail counts up to 2.
    EXPECT_STREQ(a.altname, "LONGFI~1.TXT");
    EXPECT_STREQ(b.altname, "LONGFI~2.TXT");
    EXPECT_STREQ(r.altname, "readme.txt");  // 8.3 lower case: no long name needed
    // The short alias is a name of the file too.
    EXPECT_EQ(get("0:/LONGFI~2.TXT"), pattern(1, 4));
}

// 255 characters of three bytes each in UTF-8: longer than 255 bytes, legal.
TEST_P(Volume, NamesOf255CharactersAreListedWholeAndRemoved) {
    // Grows to 765 bytes of UTF-8, so any buffer counted in bytes for 255 characters would be too
    // short.
    std::string euro;
    for (int i = 0; i < 255; i++) {
        euro += "\xe2\x82\xac";
    }
    ASSERT_EQ(f_mkdir("0:/d"), FR_OK);
    put(("0:/d/" + euro).c_str(), pattern(3, 1));
    remount();
    EXPECT_EQ(list("0:/d"), (std::set<std::string>{"f:" + euro}));
    FILINFO fi;
    ASSERT_EQ(f_stat(("0:/d/" + euro).c_str(), &fi), FR_OK);
    // f_stat returns the name by another route than the listing, so its length is checked here as
    // well.
    EXPECT_EQ(std::string(fi.fname), euro);
    EXPECT_EQ(f_unlink(("0:/d/" + euro).c_str()), FR_OK);
    EXPECT_EQ(f_unlink("0:/d"), FR_OK);
}

// A file that gets no data is on the volume after close, whatever made it.
TEST_P(Volume, CreatedAndEmptiedFilesReachTheVolumeWithoutData) {
    const DWORD c = cluster_bytes();
    // Three full clusters, which opening with FA_CREATE_ALWAYS and closing must give back.
    put("0:/full.bin", pattern(3 * c, 1));
    put("0:/keep.bin", pattern(2, 2));
    remount();
    const DWORD free_before = free_clusters();
    struct Case {
        const char* path;
        BYTE mode;
    };
    const Case cases[] = {
        {"0:/always.txt", FA_WRITE | FA_CREATE_ALWAYS},
        {"0:/new.txt", FA_WRITE | FA_CREATE_NEW},
        {"0:/open.txt", FA_WRITE | FA_OPEN_ALWAYS},
        {"0:/append.txt", FA_WRITE | FA_OPEN_APPEND},
        {"0:/full.bin", FA_WRITE | FA_CREATE_ALWAYS},  // emptied
    };
    for (const Case& k : cases) {
        FIL f;
        ASSERT_EQ(f_open(&f, k.path, k.mode), FR_OK) << k.path;
        ASSERT_EQ(f_close(&f), FR_OK) << k.path;
        remount();  // what close left in the cache is gone
        FILINFO fi;
        ASSERT_EQ(f_stat(k.path, &fi), FR_OK) << k.path;
        // Size 0 must also hold for full.bin, whose old size was still in its entry.
        EXPECT_EQ(fi.fsize, 0u) << k.path;
    }
    FIL f;  // opening to write without writing changes nothing
    ASSERT_EQ(f_open(&f, "0:/keep.bin", FA_READ | FA_WRITE), FR_OK);
    ASSERT_EQ(f_close(&f), FR_OK);
    EXPECT_EQ(get("0:/keep.bin"), pattern(2, 2));
    // The four new files take no cluster, and emptying full.bin frees three.
    EXPECT_EQ(free_clusters(), free_before + 3);
}

TEST_P(Volume, DirectoryGrowsPastItsFirstCluster) {
    ASSERT_EQ(f_mkdir("0:/many"), FR_OK);
    // Each name takes 3 entries on FAT and exFAT alike.
    const int n = (int)(cluster_bytes() / 32) + 40;
    // Three entries per file are more than one cluster holds whatever its size: with 512-byte
    // clusters there are 56 files and 168 entries, so the folder's chain has to grow many times.
    for (int i = 0; i < n; i++) {
        put(("0:/many/entry number " + std::to_string(i)).c_str(), pattern(1, i));
    }
    remount();
    EXPECT_EQ(list("0:/many").size(), (size_t)n);
    EXPECT_EQ(get("0:/many/entry number 0"), pattern(1, 0));
    // The first and last file lie at opposite ends of the grown directory, so finding both means
    // the look-up follows the whole chain.
    EXPECT_EQ(get(("0:/many/entry number " + std::to_string(n - 1)).c_str()), pattern(1, n - 1));
}

TEST_P(Volume, LabelIsSetReadAndRemoved) {
    // Starts with text so that an empty label shows the call really wrote to it. 34 bytes hold 11
    // characters of three UTF-8 bytes each and the final NUL.
    char label[34] = "junk";
    DWORD vsn = 0;
    ASSERT_EQ(f_getlabel("0:", label, &vsn), FR_OK);
    EXPECT_STREQ(label, "");
    EXPECT_NE(vsn, 0u);
    ASSERT_EQ(f_setlabel("Orvinex SD"), FR_OK);  // no prefix: volume 0
    remount();
    ASSERT_EQ(f_getlabel("0:", label, nullptr), FR_OK);
    // FAT labels are upper case.
    EXPECT_STREQ(label, GetParam().expect_type == FS_EXFAT ? "Orvinex SD" : "ORVINEX SD");
    // Too long for the 11 characters a label may have, so the label set before must stay.
    EXPECT_EQ(f_setlabel("0:this label is too long"), FR_INVALID_NAME);
    // Nothing after the prefix means: remove the label.
    ASSERT_EQ(f_setlabel("0:"), FR_OK);
    ASSERT_EQ(f_getlabel("0:", label, nullptr), FR_OK);
    EXPECT_STREQ(label, "");
    // The label lives in a root directory entry, which must not show up as a file.
    EXPECT_TRUE(list("0:/").empty());
}

TEST_P(Volume, UnmountInvalidatesObjectsAndDiskFaultsAreReported) {
    put("0:/x", pattern(3 * cluster_bytes(), 9));
    FIL f;
    ASSERT_EQ(f_open(&f, "0:/x", FA_READ | FA_WRITE), FR_OK);
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
    UINT n;
    // The handle belongs to a mount that is gone, so using it must fail and must not touch the
    // disk.
    EXPECT_EQ(f_write(&f, "a", 1, &n), FR_INVALID_OBJECT);
    EXPECT_EQ(f_close(&f), FR_INVALID_OBJECT);
    EXPECT_EQ(f_open(&f, "0:/x", FA_READ), FR_NOT_ENABLED);

    ASSERT_EQ(f_mount(&fs_, "0:", 1), FR_OK);
    ASSERT_EQ(f_open(&f, "0:/x", FA_READ), FR_OK);
    disk_->fail_io = true;
    // Reads the whole file, so the data can't all come from a buffer and the disk error has to
    // surface.
    std::vector<BYTE> buf(3 * cluster_bytes());
    EXPECT_EQ(f_read(&f, buf.data(), (UINT)buf.size(), &n), FR_DISK_ERR);
    // Even one byte fails now: the error is kept in the file object and would be returned with the
    // disk working again.
    EXPECT_EQ(f_read(&f, buf.data(), 1, &n), FR_DISK_ERR);  // the error sticks
    disk_->fail_io = false;
    EXPECT_EQ(f_close(&f), FR_DISK_ERR);  // reported again, and the object is gone
    EXPECT_EQ(f_read(&f, buf.data(), 1, &n), FR_INVALID_OBJECT);

    FILINFO fi;
    disk_->not_ready = true;
    EXPECT_EQ(f_stat("0:/x", &fi), FR_NOT_READY);
    // A forced mount needs the drive at once, so it reports the same error as the look-up.
    EXPECT_EQ(f_mount(&fs_, "0:", 1), FR_NOT_READY);
    disk_->not_ready = false;
    EXPECT_EQ(f_stat("0:/x", &fi), FR_OK);  // mounted again on demand

    // Partition 2 has no file system yet.
    FATFS fs1;
    EXPECT_EQ(f_mount(&fs1, "1:", 1), FR_NO_FILESYSTEM);
    // fs1 is a local object and has to be unregistered before it goes out of scope.
    EXPECT_EQ(f_mount(nullptr, "1:", 0), FR_OK);
}

// exFAT keeps new files contiguous without FAT entries; one that can no
// longer grow in place must get a real chain for all its clusters.
class ExfatVolume : public Volume {};

TEST_P(ExfatVolume, ContiguousFileGetsAChainWhenItFragments) {
    const DWORD c = cluster_bytes();
    // The two files are written one after the other on an empty volume, so b takes the cluster
    // right behind a and blocks its growth.
    put("0:/a", pattern(2 * c, 1));
    put("0:/b", pattern(c, 2));
    FIL f;
    ASSERT_EQ(f_open(&f, "0:/a", FA_WRITE | FA_OPEN_APPEND), FR_OK);
    EXPECT_EQ(f.obj.stat, 2);  // contiguous so far
    std::vector<BYTE> more = pattern(2 * c, 3);
    UINT n;
    ASSERT_EQ(f_write(&f, more.data(), (UINT)more.size(), &n), FR_OK);
    // No longer contiguous, so from here on the clusters are found through the FAT.
    EXPECT_EQ(f.obj.stat, 0);
    DWORD first = f.obj.sclust;
    ASSERT_EQ(f_close(&f), FR_OK);
    // The chain: first, first + 1, then past b's cluster.
    DWORD next = 0;
    // While the file was contiguous its first clusters had no FAT entries. They have to be filled
    // in when the chain is made, or a walk from the first cluster would end at once.
    ASSERT_EQ(ff::fat_get(&fs_, first, &next), FR_OK);
    EXPECT_EQ(next, first + 1);
    ASSERT_EQ(ff::fat_get(&fs_, first + 1, &next), FR_OK);
    EXPECT_NE(next, first + 2);  // b sits there
    EXPECT_TRUE(ff::valid_clust(&fs_, next));
    remount();
    std::vector<BYTE> want = pattern(2 * c, 1);
    want.insert(want.end(), more.begin(), more.end());
    EXPECT_EQ(get("0:/a"), want);
    EXPECT_EQ(get("0:/b"), pattern(c, 2));
    // Truncating back into the first cluster and deleting free it all.
    DWORD before = free_clusters();
    ASSERT_EQ(f_open(&f, "0:/a", FA_WRITE), FR_OK);
    ASSERT_EQ(f_lseek(&f, 10), FR_OK);
    ASSERT_EQ(f_truncate(&f), FR_OK);
    ASSERT_EQ(f_close(&f), FR_OK);
    // 10 bytes need one cluster of the four.
    EXPECT_EQ(free_clusters(), before + 3);
}

// Replaces the volume's up-case table with `words` (checksum made right,
// then `spoil` added to it).
void set_upcase(HostDisk& disk, FATFS& fs, const std::vector<WORD>& words, DWORD spoil) {
    // Unmounting comes first so that no cached sector is written over the change. The layout
    // fields of fs are still read after that, and the volume stays unmounted: the caller mounts it
    // again to load the new table.
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
    LBA_t root = ff::clst2sect(&fs, fs.dirbase);
    BYTE sec[512];
    ASSERT_TRUE(disk.read(root, sec, 1));
    // Looks only at the first root sector, where f_mkfs puts the entry.
    for (UINT o = 0; o < 512; o += 32) {
        if (sec[o] != ff::ET_UPCASE) {
            continue;
        }
        // One sector, so words may have at most 256 elements.
        BYTE table[512] = {};
        DWORD sum = 0;
        for (size_t i = 0; i < words.size(); i++) {
            ff::st16(table + 2 * i, words[i]);
        }
        for (size_t i = 0; i < 2 * words.size(); i++) {
            // The checksum exFAT uses for this table: rotate right by one, then add the byte. It
            // runs over the used bytes only, not the rest of the sector.
            sum = ((sum & 1) ? 0x80000000u : 0) + (sum >> 1) + table[i];
        }
        ASSERT_TRUE(disk.write(ff::clst2sect(&fs, ff::ld32(sec + o + 20)), table, 1));
        ff::st32(sec + o + 4, sum + spoil);
        // The length must shrink with the table, because it tells the mount how many bytes to read
        // and to sum.
        ff::st64(sec + o + 24, 2 * words.size());
        ASSERT_TRUE(disk.write(root, sec, 1));
        return;
    }
    FAIL() << "no up-case table";
}

// A set whose checksum fails (a write cut short) is passed over; its
// neighbours stay listed and open.
TEST_P(ExfatVolume, ADamagedEntrySetHidesOnlyItself) {
    ASSERT_EQ(f_mkdir("0:/d"), FR_OK);
    put("0:/d/a.txt", pattern(5, 1));
    put("0:/d/b.txt", pattern(6, 2));
    FILINFO d;
    ASSERT_EQ(f_stat("0:/d", &d), FR_OK);
    // The sector is changed behind the file system's back, so the volume is unmounted first and
    // mounted again after.
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
    LBA_t sect = ff::clst2sect(&fs_, d.fclust);
    BYTE sec[512];
    ASSERT_TRUE(disk_->read(sect, sec, 1));
    // exFAT folders have no dot entries, so the first set, that of a.txt, begins at byte 0.
    ASSERT_EQ(sec[0], ff::ET_FILE);
    // One changed bit is enough: the set's checksum is in the file entry before it and no longer
    // matches.
    sec[32 + 8] ^= 0x01;  // a's stream entry, not its checksum
    ASSERT_TRUE(disk_->write(sect, sec, 1));
    ASSERT_EQ(f_mount(&fs_, "0:", 1), FR_OK);
    EXPECT_EQ(list("0:/d"), (std::set<std::string>{"f:b.txt"}));
    EXPECT_EQ(get("0:/d/b.txt"), pattern(6, 2));
    FIL f;
    EXPECT_EQ(f_open(&f, "0:/d/a.txt", FA_READ), FR_NO_FILE);
}

TEST_P(ExfatVolume, NamesFoldWithTheVolumesOwnUpCaseTable) {
    // A table that folds nothing: every character maps to itself.
    set_upcase(*disk_, fs_, {0xFFFF, 0xFFFF, 0xFFFF}, 0);
    // In the compressed table 0xFFFF followed by n stands for n characters that map to themselves.
    // The pair covers 0 to 0xFFFE, and the last word is U+FFFF itself.
    ASSERT_EQ(f_mount(&fs_, "0:", 1), FR_OK);
    put("0:/a.txt", pattern(1, 1));
    put("0:/A.txt", pattern(2, 2));
    // Without folding the two names differ, so the second put made a new file and did not replace
    // the first.
    EXPECT_EQ(list("0:/"), (std::set<std::string>{"f:a.txt", "f:A.txt"}));
    EXPECT_EQ(get("0:/a.txt"), pattern(1, 1));

    // One that folds 'b' to 'X' only: "b" and "X" are one name there.
    std::vector<WORD> odd = {0xFFFF, 'b', 'X', 0xFFFF, (WORD)(0xFFFF - 'b')};
    // 'b' is 98: the first pair skips characters 0 to 97, 98 maps to 'X', and the second pair
    // skips the 65437 from 99 to the end.
    set_upcase(*disk_, fs_, odd, 0);
    ASSERT_EQ(f_mount(&fs_, "0:", 1), FR_OK);
    put("0:/b", pattern(3, 3));
    EXPECT_EQ(get("0:/X"), pattern(3, 3));
    FIL f;
    // The usual pairing of 'b' and 'B' no longer holds, which shows the built-in table isn't used
    // next to the volume's own.
    EXPECT_EQ(f_open(&f, "0:/B", FA_READ), FR_NO_FILE);

    // A table whose checksum is wrong leaves names without a sure folding:
    // the volume is damaged.
    set_upcase(*disk_, fs_, odd, 1);
    EXPECT_EQ(f_mount(&fs_, "0:", 1), FR_INT_ERR);
}

// Only the exFAT layout, since these tests edit exFAT structures directly.
INSTANTIATE_TEST_SUITE_P(Exfat, ExfatVolume, ::testing::Values(kLayouts[3]),
                         [](const auto& info) { return std::string(info.param.name); });

// Directory entries and chains from a card are outside input.
class HostileCard : public Volume {
  protected:
    // Root directory of the FAT16 volume: two sectors of entries.
    void write_root(const std::vector<BYTE>& entries) {
        ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
        // Two full sectors, so whatever the root held before is wiped and the zeros after the
        // given entries end the directory.
        std::vector<BYTE> sec(1024, 0);
        std::copy(entries.begin(), entries.end(), sec.begin());
        ASSERT_TRUE(disk_->write(fs_.dirbase, sec.data(), 2));
        ASSERT_EQ(f_mount(&fs_, "0:", 1), FR_OK);
    }
    // Appends one long name entry of 13 characters. ord is the part's number, with 0x40 added on
    // the last part, and sum ties it to the short entry that follows. A text shorter than 13 is
    // closed with one 0 and padded with 0xFFFF.
    static void add_lfn(std::vector<BYTE>& v, BYTE ord, BYTE sum, const char* text) {
        // Where the 13 two-byte characters sit in the entry; they are split into three groups
        // around other fields.
        static const BYTE kOfs[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
        BYTE e[32] = {};
        e[0] = ord;
        e[11] = 0x0F;
        e[13] = sum;
        bool end = false;
        for (int i = 0; i < 13; i++) {
            WORD c = end ? 0xFFFF : (WORD)(BYTE)text[i];
            if (!end && text[i] == 0) {
                end = true;
            }
            e[kOfs[i]] = (BYTE)c;
            e[kOfs[i] + 1] = (BYTE)(c >> 8);
        }
        v.insert(v.end(), e, e + 32);
    }
    // Takes the name as stored, eight and three characters padded with spaces and without a dot.
    // Start cluster and size stay 0, so it is an empty file.
    static void add_sfn(std::vector<BYTE>& v, const char* name11) {
        BYTE e[32] = {};
        memcpy(e, name11, 11);
        e[11] = AM_ARC;
        v.insert(v.end(), e, e + 32);
    }
};

TEST_P(HostileCard, OverlongAndEscapingLongNamesAreContained) {
    std::vector<BYTE> root;
    const char* sfn = "VICTIM  TXT";
    // Every part carries this sum of the short name. It has to be right, or the parts would be
    // dropped as strays and their length never tested.
    BYTE sum = ff::sum_sfn((const BYTE*)sfn);
    // 20 parts of 13 characters: 260, more than any name holds.
    for (int ord = 20; ord >= 1; ord--) {
        // On disk the last part comes first, which is why ord counts down and the first one
        // written has the 0x40 mark.
        add_lfn(root, (BYTE)(ord | (ord == 20 ? 0x40 : 0)), sum, "aaaaaaaaaaaaa");
    }
    add_sfn(root, sfn);
    // A long name ".." on a plain file must not become a way up.
    const char* sfn2 = "DOTDOT  TXT";
    add_lfn(root, 0x41, ff::sum_sfn((const BYTE*)sfn2), "..");
    add_sfn(root, sfn2);
    write_root(root);
    // The overlong name is ignored and the file appears under its short one. The file with the
    // long name ".." isn't listed at all.
    EXPECT_EQ(list("0:/"), (std::set<std::string>{"f:VICTIM.TXT"}));
    FILINFO fi;
    EXPECT_EQ(f_stat("0:/..", &fi), FR_INVALID_NAME);
    // It can still be reached by its short name, so it was hidden and not lost.
    EXPECT_EQ(f_stat("0:/DOTDOT.TXT", &fi), FR_OK);
}

TEST_P(HostileCard, LoopedClusterChainsAreRefusedAtOpen) {
    const DWORD c = cluster_bytes();
    // Four clusters, so the third has a link that can be bent back.
    put("0:/loop.bin", pattern(4 * c, 1));
    ASSERT_EQ(f_mkdir("0:/dir"), FR_OK);
    put("0:/dir/in.txt", pattern(10, 2));
    FILINFO file, dir;
    ASSERT_EQ(f_stat("0:/loop.bin", &file), FR_OK);
    ASSERT_EQ(f_stat("0:/dir", &dir), FR_OK);
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
    // The file's third cluster links back to its first; the folder's only
    // cluster links to itself.
    BYTE fat[512];
    ASSERT_TRUE(disk_->read(fs_.fatbase, fat, 1));
    // Makes sure the third cluster links to the fourth as assumed, so the edit below hits the
    // right entry. Both files' entries must lie in the first FAT sector, which holds clusters 0 to
    // 255.
    ASSERT_EQ(ff::ld16(fat + 2 * (file.fclust + 2)), file.fclust + 3);
    ff::st16(fat + 2 * (file.fclust + 2), (WORD)file.fclust);
    ff::st16(fat + 2 * dir.fclust, (WORD)dir.fclust);
    ASSERT_TRUE(disk_->write(fs_.fatbase, fat, 1));
    ASSERT_EQ(f_mount(&fs_, "0:", 1), FR_OK);

    // Reading the recorded size would repeat the first clusters' data.
    FIL f;
    EXPECT_EQ(f_open(&f, "0:/loop.bin", FA_READ), FR_INT_ERR);
    FF_DIR d;
    EXPECT_EQ(f_opendir(&d, "0:/dir"), FR_INT_ERR);
    // The damaged folder is only passed through here, yet the loop in it has to be found all the
    // same.
    EXPECT_EQ(f_open(&f, "0:/dir/in.txt", FA_READ), FR_INT_ERR);
    EXPECT_EQ(f_open(&f, "0:/dir/new.txt", FA_WRITE | FA_CREATE_NEW), FR_INT_ERR);
    // Freeing the chain stops at the loop.
    EXPECT_EQ(f_unlink("0:/loop.bin"), FR_INT_ERR);
}

// Walks a tree the way a user of the card would, with bounds of its own so
// that only the file system could loop.
void walk(const std::string& dir, int depth, std::vector<BYTE>& buf) {
    FF_DIR d;
    if (f_opendir(&d, dir.c_str()) != FR_OK) {
        return;
    }
    FILINFO fi;
    std::vector<std::string> subdirs;
    // Ends after 3000 entries, on an error or at the empty name, whichever comes first.
    for (int i = 0; i < 3000 && f_readdir(&d, &fi) == FR_OK && fi.fname[0]; i++) {
        std::string p = dir + "/" + fi.fname;
        FILINFO st;
        // The answer doesn't matter; the call is made so that the look-up also runs over damaged
        // entries.
        f_stat(p.c_str(), &st);
        if (fi.fattrib & AM_DIR) {
            subdirs.push_back(p);
            continue;
        }
        FIL f;
        // Reads, then writes in the middle and cuts right after it, so reading, seeking,
        // allocating and freeing all meet the damaged chain. Results are ignored, as errors are
        // expected.
        if (f_open(&f, p.c_str(), FA_READ | FA_WRITE) == FR_OK) {
            UINT n;
            f_read(&f, buf.data(), (UINT)buf.size(), &n);
            f_lseek(&f, f_size(&f) / 2);
            f_write(&f, "xyz", 3, &n);
            f_truncate(&f);
            f_close(&f);
        }
    }
    f_closedir(&d);
    // Folders wait until the listing is closed, so it isn't disturbed by deletes and only one
    // directory object per level is open.
    for (const std::string& s : subdirs) {
        // A damaged entry may point back to a parent folder. The limit ends the descent at five
        // levels.
        if (depth < 4) {
            walk(s, depth + 1, buf);
        }
        // Fails on a folder that still has entries, which is fine here.
        f_unlink(s.c_str());
    }
}

// Random damage to the metadata must end in errors, never in a crash, a
// hang or a write outside the volume.
TEST_P(Volume, DamagedMetadataNeverCrashesOrHangs) {
    const DWORD c = cluster_bytes();
    ASSERT_EQ(f_mkdir("0:/d1"), FR_OK);
    ASSERT_EQ(f_mkdir("0:/d1/d2"), FR_OK);
    for (int i = 0; i < 12; i++) {
        put(("0:/d1/a file called " + std::to_string(i)).c_str(), pattern(c * (i % 4) + 5, i));
        put(("0:/d1/d2/f" + std::to_string(i)).c_str(), pattern(100, i));
    }
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
    const LBA_t first = fs_.volbase;
    // Everything before the data area, plus the first eight clusters and 64 sectors, where the
    // folders created above start.
    const LBA_t meta = fs_.database - fs_.volbase + 8 * fs_.csize + 64;
    // The first sector after the volume; it belongs to partition 2.
    const LBA_t end = fs_.volbase + fs_.volsize;
    std::vector<BYTE> pristine(meta * 512);
    ASSERT_TRUE(disk_->read(first, pristine.data(), (uint32_t)meta));
    // Sectors outside the volume: nothing may write there.
    std::vector<BYTE> mbr(512), after(512);
    ASSERT_TRUE(disk_->read(0, mbr.data(), 1));
    ASSERT_TRUE(disk_->read(end, after.data(), 1));

    std::vector<BYTE> buf(256 * 1024);
    // A fixed start value, so a round that fails can be repeated exactly.
    uint32_t x = 12345;
    for (int round = 0; round < 150; round++) {
        // Each round starts from the undamaged image, so damage doesn't pile up and a failure
        // belongs to one round.
        std::vector<BYTE> img = pristine;
        // Between 4 and 64 bytes are changed, the number growing with the round: light damage may
        // pass the mount and fail later, heavy damage may fail at once.
        for (int k = 0; k < 4 + round % 61; k++) {
            x = x * 1103515245u + 12345u;
            size_t at = (x >> 4) % img.size();
            x = x * 1103515245u + 12345u;
            img[at] = (BYTE)(x >> 16);
        }
        ASSERT_TRUE(disk_->write(first, img.data(), (uint32_t)meta));
        // A refused mount is a good result too; the round then ends here.
        if (f_mount(&fs_, "0:", 1) == FR_OK) {
            walk("0:", 0, buf);
            FIL f;
            UINT n;
            if (f_open(&f, "0:/new file", FA_WRITE | FA_CREATE_ALWAYS) == FR_OK) {
                // Tries to allocate on a volume whose free space records may be wrong. buf has to
                // hold at least three clusters.
                f_write(&f, buf.data(), 3 * c, &n);
                f_close(&f);
            }
            f_mkdir("0:/newdir");
            DWORD nfree;
            FATFS* pf;
            f_getfree("0:", &nfree, &pf);
        }
        ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
    }
    std::vector<BYTE> check(512);
    ASSERT_TRUE(disk_->read(0, check.data(), 1));
    // The partition table and the first sector behind the volume must be as before, so no damaged
    // cluster number led a write out of the volume.
    EXPECT_EQ(check, mbr);
    ASSERT_TRUE(disk_->read(end, check.data(), 1));
    EXPECT_EQ(check, after);
    // Data clusters were written freely; restoring the metadata gives back a
    // volume that mounts.
    ASSERT_TRUE(disk_->write(first, pristine.data(), (uint32_t)meta));
    ASSERT_EQ(f_mount(&fs_, "0:", 1), FR_OK);
    FF_DIR d;
    EXPECT_EQ(f_opendir(&d, "0:/d1/d2"), FR_OK);
}

// FAT16 only: the tests write a fixed root area and 16-bit FAT entries.
INSTANTIATE_TEST_SUITE_P(Fat16, HostileCard, ::testing::Values(kLayouts[1]),
                         [](const auto& info) { return std::string(info.param.name); });

// What f_sync wrote survives a loss of the volume object (a power cut); the
// file then reads as it was at the sync, whatever came after.
TEST_P(Volume, SyncMakesWrittenDataDurable) {
    const DWORD c = cluster_bytes();
    // The two patterns differ in seed and length, so leftovers of the second write would show in
    // the content or the size.
    std::vector<BYTE> first = pattern(2 * c + 3, 1), later = pattern(3 * c, 2);
    FIL f;
    UINT n;
    ASSERT_EQ(f_open(&f, "0:/log.bin", FA_WRITE | FA_CREATE_NEW), FR_OK);
    ASSERT_EQ(f_write(&f, first.data(), (UINT)first.size(), &n), FR_OK);
    ASSERT_EQ(f_sync(&f), FR_OK);
    ASSERT_EQ(f_write(&f, later.data(), (UINT)later.size(), &n), FR_OK);
    // The file object is abandoned, so the second write never reaches the directory entry, which
    // still has the size from the sync.
    remount();  // no close
    EXPECT_EQ(get("0:/log.bin"), first);
}

// An overwrite keeps the old content reachable until the new one is synced:
// a cut before leaves the old file, after the new one; never an empty file.
TEST_P(Volume, OverwriteLeavesTheOldOrTheNewFileNeverAnEmptyOne) {
    const DWORD c = cluster_bytes();
    // The old file takes four clusters and the new one three, so the free count shows which of
    // them is in use.
    const std::vector<BYTE> old = pattern(3 * c + 5, 1), fresh = pattern(2 * c + 7, 2);
    put("0:/doc.bin", old);
    const DWORD free_with_old = free_clusters();
    FIL f;
    UINT n;
    ASSERT_EQ(f_open(&f, "0:/doc.bin", FA_WRITE | FA_CREATE_ALWAYS), FR_OK);
    ASSERT_EQ(f_write(&f, fresh.data(), (UINT)fresh.size(), &n), FR_OK);
    remount();  // the cut: no sync, no close
    // Opening and writing must not have touched the old chain or its entry; the new data went to
    // other clusters.
    EXPECT_EQ(get("0:/doc.bin"), old);

    ASSERT_EQ(f_open(&f, "0:/doc.bin", FA_WRITE | FA_CREATE_ALWAYS), FR_OK);
    ASSERT_EQ(f_write(&f, fresh.data(), (UINT)fresh.size(), &n), FR_OK);
    ASSERT_EQ(f_sync(&f), FR_OK);
    remount();
    EXPECT_EQ(get("0:/doc.bin"), fresh);
    // The old chain (4 clusters) is free again, the new one (3) in use; what
    // the cut left allocated is lost space for fsck, at most the 3 it wrote.
    const long lost = (long)free_with_old + 4 - 3 - (long)free_clusters();
    // A negative value would mean that clusters still in use were counted as free.
    EXPECT_GE(lost, 0);
    EXPECT_LE(lost, 3);

    // Emptied and closed without data: empty, and every cluster free.
    const DWORD free_now = free_clusters();
    ASSERT_EQ(f_open(&f, "0:/doc.bin", FA_WRITE | FA_CREATE_ALWAYS), FR_OK);
    ASSERT_EQ(f_close(&f), FR_OK);
    EXPECT_EQ(get("0:/doc.bin"), std::vector<BYTE>());
    // The three clusters of the new file come back on close, although nothing was written.
    EXPECT_EQ(free_clusters(), free_now + 3);
}

TEST_P(Volume, AFullVolumeEndsWritesShortAndRecovers) {
    DWORD before = free_clusters();
    const DWORD c = cluster_bytes();
    FIL f;
    ASSERT_EQ(f_open(&f, "0:/fill", FA_WRITE | FA_CREATE_ALWAYS), FR_OK);
    std::vector<BYTE> chunk = pattern(64 * 1024, 1);
    UINT n = 0;
    FSIZE_t total = 0;
    do {
        ASSERT_EQ(f_write(&f, chunk.data(), (UINT)chunk.size(), &n), FR_OK);
        // On a full volume f_write answers FR_OK with n below the request, so the loop has to
        // watch n. If the space is an exact multiple of the chunk, one more write returns 0 and
        // ends it.
        total += n;
    } while (n == chunk.size());
    EXPECT_EQ(total, (FSIZE_t)before * c);  // every free cluster was used
    // One byte more needs a new cluster, and there is none.
    EXPECT_EQ(f_lseek(&f, total + 1), FR_DENIED);
    ASSERT_EQ(f_close(&f), FR_OK);
    EXPECT_EQ(free_clusters(), 0u);
    // A new folder needs a cluster of its own, unlike an empty file.
    EXPECT_EQ(f_mkdir("0:/no-room"), FR_DENIED);
    remount();
    FILINFO fi;
    ASSERT_EQ(f_stat("0:/fill", &fi), FR_OK);
    EXPECT_GE(fi.fsize, total);  // the failed seek may have grown it a little
    EXPECT_EQ(f_unlink("0:/fill"), FR_OK);
    // Deleting the file must bring back every cluster, including any that the failed seek touched.
    EXPECT_EQ(free_clusters(), before);
    put("0:/after", pattern(3 * c, 2));
    EXPECT_EQ(get("0:/after"), pattern(3 * c, 2));
}

INSTANTIATE_TEST_SUITE_P(Types, Volume, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// Two volumes on one drive: the card layout.
class Card : public ::testing::Test {
  protected:
    void SetUp() override {
        // About 3.6 GiB in sectors of 512 bytes, enough for a partition of 256 MiB and a much
        // larger second one.
        disk_.reset(HostDisk::ram(7634944));
        // In sectors; the data areas are expected on multiples of this.
        disk_->erase_block = 512;
        host_disk_attach(0, disk_.get());
        char p0[4], p1[4];
        ASSERT_EQ(FATFS_LinkDriverEx(&host_disk_driver, p0, 0), 0);
        ASSERT_EQ(FATFS_LinkDriverEx(&host_disk_driver, p1, 1), 0);
    }
    void TearDown() override {
        char p0[4] = "0:/", p1[4] = "1:/";
        FATFS_UnLinkDriver(p1);
        FATFS_UnLinkDriver(p0);
    }
    std::unique_ptr<HostDisk> disk_;
};

TEST_F(Card, PartitionsAndExfatVolumesAsTheStorageMakesThem) {
    LBA_t total = 0;
    ASSERT_EQ(disk_ioctl(0, GET_SECTOR_COUNT, &total), RES_OK);
    // The second size ignores the 2048 sectors in front of partition 1, so f_fdisk shortens it by
    // that much.
    LBA_t sizes[4] = {524288, total - 524288, 0, 0};
    std::vector<BYTE> work(512);
    ASSERT_EQ(f_fdisk(0, sizes, work.data()), FR_OK);
    MKFS_PARM opt = {FM_EXFAT, 0, 0, 0, 0};
    ASSERT_EQ(f_mkfs("0:/", &opt, work.data(), 512), FR_OK);
    ASSERT_EQ(f_mkfs("1:/", &opt, work.data(), 512), FR_OK);

    BYTE mbr[512];
    ASSERT_TRUE(disk_->read(0, mbr, 1));
    EXPECT_EQ(ff::ld16(mbr + 510), 0xAA55);
    // Table entries start at 446 and are 16 bytes long, so the second is at 462; start and size
    // are at 8 and 12 within each.
    LBA_t start1 = ff::ld32(mbr + 446 + 8), size1 = ff::ld32(mbr + 446 + 12);
    LBA_t start2 = ff::ld32(mbr + 462 + 8), size2 = ff::ld32(mbr + 462 + 12);
    EXPECT_EQ(size1, 524288u);
    EXPECT_EQ(start2, start1 + size1);
    EXPECT_EQ(start2 + size2, total);  // the rest, less what precedes partition 1
    EXPECT_EQ(mbr[446 + 4], 0x07);
    EXPECT_EQ(mbr[462 + 4], 0x07);

    FATFS v0, v1;
    ASSERT_EQ(f_mount(&v0, "0:/", 1), FR_OK);
    ASSERT_EQ(f_mount(&v1, "1:/", 1), FR_OK);
    EXPECT_EQ(v0.fs_type, FS_EXFAT);
    EXPECT_EQ(v1.fs_type, FS_EXFAT);
    // Total space stays under the size check of the backup partition.
    EXPECT_LE((uint64_t)(v0.n_fatent - 2) * v0.csize * 512, 537919487u);
    EXPECT_EQ(v0.volbase, start1);
    // volbase is the absolute sector on the drive, so it must equal the start in the partition
    // table.
    EXPECT_EQ(v1.volbase, start2);
    // The data area starts on an erase block.
    EXPECT_EQ(v0.database % 512, 0u);
    EXPECT_EQ(v1.database % 512, 0u);

    // Formatting one volume leaves files open on the other usable.
    FIL keep;
    ASSERT_EQ(f_open(&keep, "0:/kept", FA_WRITE | FA_CREATE_NEW), FR_OK);
    // Formats the second volume again while a file on the first is open. Only the state of the
    // formatted volume may be reset, or the write below would fail with an invalid object.
    ASSERT_EQ(f_mkfs("1:/", &opt, work.data(), 512), FR_OK);
    UINT n;
    EXPECT_EQ(f_write(&keep, "data", 4, &n), FR_OK);
    EXPECT_EQ(f_close(&keep), FR_OK);

    FIL f;
    ASSERT_EQ(f_open(&f, "1:/only-on-ext", FA_WRITE | FA_CREATE_NEW), FR_OK);
    // A file on one volume must not be visible on the other, as both share one disk and differ
    // only in where they start.
    ASSERT_EQ(f_close(&f), FR_OK);
    FILINFO fi;
    EXPECT_EQ(f_stat("1:/only-on-ext", &fi), FR_OK);
    EXPECT_EQ(f_stat("0:/only-on-ext", &fi), FR_NO_FILE);
    EXPECT_EQ(f_stat("only-on-ext", &fi), FR_NO_FILE);  // no prefix: volume 0
    EXPECT_EQ(f_stat("1:/", &fi), FR_INVALID_NAME);
    EXPECT_EQ(f_mkdir("1:/"), FR_EXIST);
    // v0 and v1 are local, so both have to be unregistered before the test returns.
    f_mount(nullptr, "0:", 0);
    f_mount(nullptr, "1:", 0);
}

// Near a type boundary the FAT size decides the cluster count and so the
// type: every size must still give a volume that mounts as what was laid out.
TEST_F(Card, MkfsLaysOutEverySizeAcrossTheTypeBoundaries) {
    std::vector<LBA_t> sizes;
    // Every single size is tried, because the FAT grows by whole sectors and the cluster count
    // jumps at points that are easy to miss.
    for (LBA_t sz = 4080; sz <= 4200; sz++) {
        sizes.push_back(sz);  // FAT12 / FAT16
    }
    // A very small volume, sizes around the switch to FAT32 at 0x40000 sectors, and a larger FAT32
    // volume.
    for (LBA_t sz : {128u, 1000u, 65000u, 0x3FFFFu, 0x40000u, 0x40001u, 0x200000u}) {
        sizes.push_back(sz);
    }
    BYTE work[512];
    for (LBA_t sz : sizes) {
        SCOPED_TRACE("partition of " + std::to_string(sz) + " sectors");
        LBA_t t[4] = {sz, 0, 0, 0};
        ASSERT_EQ(f_fdisk(0, t, work), FR_OK);
        MKFS_PARM o = {FM_ANY, 0, 0, 0, 0};
        ASSERT_EQ(f_mkfs("0:", &o, work, sizeof work), FR_OK);
        FATFS fs;
        ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
        // n_fatent counts the two reserved entries too.
        DWORD ncl = fs.n_fatent - 2;
        // The mounted type has to match the one that the cluster count dictates, with the limits
        // 4084 and 65524.
        EXPECT_EQ(fs.fs_type, ncl <= 4084 ? FS_FAT12 : ncl <= 65524 ? FS_FAT16 : FS_FAT32);
        // 0x3FFFF sectors must still give FAT16 and 0x40000 already FAT32.
        EXPECT_EQ(fs.fs_type == FS_FAT32, sz >= 0x40000u);
        FIL f;
        EXPECT_EQ(f_open(&f, "0:/probe", FA_WRITE | FA_CREATE_NEW), FR_OK);
        EXPECT_EQ(f_close(&f), FR_OK);
        // fs lives for one round only, so it is unregistered before the next one formats the disk.
        f_mount(nullptr, "0:", 0);
    }
}

TEST_F(Card, MkfsRefusesAMissingPartitionAndTooSmallAWorkBuffer) {
    BYTE work[512];
    MKFS_PARM opt = {FM_EXFAT, 0, 0, 0, 0};
    // Without a signature in sector 0 there is no table to look in, and f_mkfs doesn't create one.
    EXPECT_EQ(f_mkfs("0:", &opt, work, sizeof work), FR_MKFS_ABORTED);  // no MBR yet
    LBA_t sizes[4] = {524288, 0, 0, 0};
    ASSERT_EQ(f_fdisk(0, sizes, work), FR_OK);
    // The second table entry is empty, so volume 1 has no place to go.
    EXPECT_EQ(f_mkfs("1:", &opt, work, sizeof work), FR_MKFS_ABORTED);  // one partition
    EXPECT_EQ(f_mkfs("0:", &opt, work, 100), FR_NOT_ENOUGH_CORE);
    // A volume without a partition table isn't supported, so the flag is refused even next to a
    // valid type.
    MKFS_PARM sfd = {FM_ANY | FM_SFD, 0, 0, 0, 0};
    EXPECT_EQ(f_mkfs("0:", &sfd, work, sizeof work), FR_INVALID_PARAMETER);
    // The same call as the first one works now that the partition exists, and none of the refusals
    // has spoiled it.
    EXPECT_EQ(f_mkfs("0:", &opt, work, sizeof work), FR_OK);
}

}  // namespace
