// Our file system against the real tools: volumes made by mkfs.exfat and
// mkfs.fat are read and written by us; volumes we make and work on pass
// fsck; files cross over with mtools byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fatfs/ff.h"
#include "platform/fatfs/ff_gen_drv.h"
#include "platform/fatfs/ff_internal.h"
#include "platform/fatfs/host_disk_host.h"
#include "tests/interop/fs_tools.h"

namespace {

using fs_tools::run;
using Bytes = std::vector<BYTE>;

// Puts volumes through the same workload whether our code or a foreign mkfs formatted them, and
// compares every file with a model held in memory. CardImage partitions an image file and links it
// as drive 0; the foreign tests then load a ready-made volume into partition 1, while ours format
// it in place. The workload changes the volume and the model side by side. The volume is then
// unmounted, checked by fsck, mounted again and read back, and on FAT mtools reads the ASCII-named
// files as well.
Bytes pattern(size_t n, unsigned seed) {
    Bytes v(n);
    // The seed is spread over the whole word so that neighbouring seeds start far apart; seed 0
    // starts at 7. The data depends on n and seed alone, so a failing comparison can be repeated.
    uint32_t x = seed * 2654435761u + 7;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat after very few
        // steps; the lowest one just alternates.
        b = (BYTE)(x >> 16);
    }
    return v;
}

// A file that cannot be opened comes back empty, so comparing it with expected data fails unless
// that data is empty too.
Bytes read_host(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_host(const std::string& path, const Bytes& b) {
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)b.data(), (std::streamsize)b.size());
}

bool ascii(const std::string& s) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // pass as less than 0x80.
    return std::all_of(s.begin(), s.end(), [](char c) { return (unsigned char)c < 0x80; });
}

constexpr LBA_t kPartStart = 2048;  // where f_fdisk puts partition 1

// A card image file with partition 1 of part1 sectors, served as drive 0.
class CardImage {
  public:
    CardImage(const std::string& path, LBA_t part1) : path_(path) {
        // Room for the sectors before the partition, the partition and 2048 more behind it: part1
        // = 4096 gives 8192 sectors, a 4 MiB file. The cast to 64 bits comes before the
        // multiplication by 512.
        disk_.reset(HostDisk::file(path, true, (uint64_t)(kPartStart + part1 + 2048) * 512));
        // The disk has to be attached and its driver linked before f_fdisk, which already writes
        // through drive 0.
        host_disk_attach(0, disk_.get());
        char p[4];
        linked_ = FATFS_LinkDriverEx(&host_disk_driver, p, 0) == 0;
        LBA_t sizes[4] = {part1, 0, 0, 0};
        BYTE work[512];
        fdisk_ = f_fdisk(0, sizes, work);
    }
    ~CardImage() {
        // Unmounting and unlinking happen in the body, while disk_ still exists; the members are
        // destroyed only after it.
        f_mount(nullptr, "0:", 0);
        char p[4] = "0:/";
        FATFS_UnLinkDriver(p);
    }
    // A constructor cannot return an error, so the outcome of its steps is kept and tests assert
    // this before they touch the disk.
    bool ok() const { return disk_ && linked_ && fdisk_ == FR_OK; }
    HostDisk& disk() { return *disk_; }
    const std::string& path() const { return path_; }
    // mtools addresses a partition by its byte offset in the image.
    std::string mtools_image() const {
        // For kPartStart = 2048 the suffix is @@1048576. The single quotes keep a path with spaces
        // together in the shell command.
        return "'" + path_ + "@@" + std::to_string((uint64_t)kPartStart * 512) + "'";
    }

  private:
    std::string path_;
    std::unique_ptr<HostDisk> disk_;
    bool linked_ = false;
    FRESULT fdisk_ = FR_INT_ERR;
};

// An assertion that fails here leaves only this function; callers go on until they look at
// HasFatalFailure. The default mode empties an existing file first, and FA_OPEN_APPEND keeps its
// content and writes behind it.
void put(const std::string& path, const Bytes& data, BYTE mode = FA_WRITE | FA_CREATE_ALWAYS) {
    FIL f;
    ASSERT_EQ(f_open(&f, path.c_str(), mode), FR_OK) << path;
    UINT bw = 0;
    ASSERT_EQ(f_write(&f, data.data(), (UINT)data.size(), &bw), FR_OK) << path;
    // f_write also returns FR_OK when the volume fills up, so only the count shows a short write.
    ASSERT_EQ(bw, data.size());
    ASSERT_EQ(f_close(&f), FR_OK);
}

Bytes get(const std::string& path) {
    FIL f;
    Bytes out;
    // EXPECT instead of ASSERT, because gtest's fatal assertions need a function that returns
    // void.
    EXPECT_EQ(f_open(&f, path.c_str(), FA_READ), FR_OK) << path;
    out.resize((size_t)f_size(&f));
    UINT br = 0;
    EXPECT_EQ(f_read(&f, out.data(), (UINT)out.size(), &br), FR_OK) << path;
    EXPECT_EQ(br, out.size());
    f_close(&f);
    return out;
}

// Files by card path (without "0:"), as the workload leaves them.
using Model = std::map<std::string, Bytes>;

// Writes, overwrites, appends, truncates and deletes files and folders, so
// every allocation path leaves its marks on the volume.
void workload(Model& m, DWORD cluster) {
    ASSERT_EQ(f_mkdir("0:/docs"), FR_OK);
    ASSERT_EQ(f_mkdir("0:/docs/deep"), FR_OK);
    ASSERT_EQ(f_mkdir("0:/docs/deep/er"), FR_OK);
    ASSERT_EQ(f_mkdir("0:/gone"), FR_OK);
    // Sizes around the cluster boundary, where allocation changes. With 512-byte clusters the last
    // four are 511, 512, 513 and 2563 bytes, taking 1, 1, 2 and 6 clusters; the empty file needs
    // none.
    const size_t sizes[] = {0, 1, 512, cluster - 1, cluster, cluster + 1, 5 * cluster + 3};
    for (size_t i = 0; i < std::size(sizes); i++) {
        std::string p = "/docs/file" + std::to_string(i) + ".bin";
        m[p] = pattern(sizes[i], (unsigned)i);
        put("0:" + p, m[p]);
    }
    m["/docs/\u00dcn\u00efc\u00f6d\u00e9 name.txt"] = pattern(900, 39);  // "Ünïcödé name.txt"
    put("0:/docs/\u00dcn\u00efc\u00f6d\u00e9 name.txt",
        m["/docs/\u00dcn\u00efc\u00f6d\u00e9 name.txt"]);
    m["/docs/deep/er/A long file name.text"] = pattern(3000, 40);
    put("0:/docs/deep/er/A long file name.text", m["/docs/deep/er/A long file name.text"]);
    // Not entered in the model, since the file and its folder are deleted again below.
    put("0:/gone/x.bin", pattern(2 * cluster, 41));

    // Two files written in turns fragment each other.
    FIL a, b;
    ASSERT_EQ(f_open(&a, "0:/frag_a.bin", FA_WRITE | FA_CREATE_ALWAYS), FR_OK);
    ASSERT_EQ(f_open(&b, "0:/frag_b.bin", FA_WRITE | FA_CREATE_ALWAYS), FR_OK);
    Bytes da, db;
    for (unsigned i = 0; i < 6; i++) {
        // One file grows by a full cluster per turn, the other by just over half. With 512-byte
        // clusters the second gets 257 bytes a turn and needs a new cluster in turns 1, 2, 4 and
        // 6, which lands between those of the first. On exFAT that also ends the contiguous layout
        // that does without a FAT chain.
        Bytes pa = pattern(cluster, 100 + i), pb = pattern(cluster / 2 + 1, 200 + i);
        UINT n;
        ASSERT_EQ(f_write(&a, pa.data(), (UINT)pa.size(), &n), FR_OK);
        ASSERT_EQ(f_write(&b, pb.data(), (UINT)pb.size(), &n), FR_OK);
        // Brings the directory entry up to date while the file stays open for the next turn.
        ASSERT_EQ(f_sync(&a), FR_OK);
        da.insert(da.end(), pa.begin(), pa.end());
        db.insert(db.end(), pb.begin(), pb.end());
    }
    ASSERT_EQ(f_close(&a), FR_OK);
    ASSERT_EQ(f_close(&b), FR_OK);
    m["/frag_a.bin"] = da;
    m["/frag_b.bin"] = db;

    // Overwrite with a smaller and a larger file.
    m["/docs/file6.bin"] = pattern(100, 50);
    // FA_CREATE_ALWAYS gives up the old content first: file6 shrinks from six clusters to 100
    // bytes, and file1 below grows from one byte to three clusters.
    put("0:/docs/file6.bin", m["/docs/file6.bin"]);
    m["/docs/file1.bin"] = pattern(3 * cluster, 51);
    put("0:/docs/file1.bin", m["/docs/file1.bin"]);
    // Append, and truncate in the middle of a cluster.
    Bytes tail = pattern(700, 52);
    // file3 ends one byte short of a cluster, so the append fills that last byte and then needs
    // new clusters: 511 + 700 = 1211 bytes, three clusters of 512.
    put("0:/docs/file3.bin", tail, FA_WRITE | FA_OPEN_APPEND);
    m["/docs/file3.bin"].insert(m["/docs/file3.bin"].end(), tail.begin(), tail.end());
    FIL t;
    ASSERT_EQ(f_open(&t, "0:/frag_a.bin", FA_READ | FA_WRITE), FR_OK);
    ASSERT_EQ(f_lseek(&t, 2 * cluster + 10), FR_OK);
    // Of the six clusters written, three stay, the third with only ten bytes in use; the rest of
    // the chain has to be freed.
    ASSERT_EQ(f_truncate(&t), FR_OK);
    ASSERT_EQ(f_close(&t), FR_OK);
    m["/frag_a.bin"].resize(2 * cluster + 10);
    // Seek past the end: the gap is zeros.
    ASSERT_EQ(f_open(&t, "0:/docs/file0.bin", FA_WRITE | FA_OPEN_EXISTING), FR_OK);
    // file0 is still empty here, so the seek alone extends it. With 512-byte clusters the gap is
    // 517 bytes and the file ends up 520 bytes long, in two clusters.
    ASSERT_EQ(f_lseek(&t, cluster + 5), FR_OK);
    UINT n;
    ASSERT_EQ(f_write(&t, "end", 3, &n), FR_OK);
    ASSERT_EQ(f_close(&t), FR_OK);
    m["/docs/file0.bin"] = Bytes(cluster + 5, 0);
    m["/docs/file0.bin"].insert(m["/docs/file0.bin"].end(), {'e', 'n', 'd'});

    // A folder that outgrows its first cluster, then loses half its entries.
    ASSERT_EQ(f_mkdir("0:/many"), FR_OK);
    // A directory entry takes 32 bytes, so this is 20 files more than one cluster could hold even
    // at one entry each: 36 files for 512-byte clusters. Long names take several entries, so the
    // folder surely grows.
    int count = (int)(cluster / 32) + 20;
    for (int i = 0; i < count; i++) {
        std::string p = "/many/entry " + std::to_string(i) + ".txt";
        Bytes d = pattern((size_t)i, 300 + i);
        put("0:" + p, d);
        m[p] = d;
    }
    // Taking out every second file leaves holes between live entries, which later lookups and
    // listings must step over.
    for (int i = 0; i < count; i += 2) {
        std::string p = "/many/entry " + std::to_string(i) + ".txt";
        ASSERT_EQ(f_unlink(("0:" + p).c_str()), FR_OK);
        m.erase(p);
    }
    // Remove a folder with its content.
    ASSERT_EQ(f_unlink("0:/gone/x.bin"), FR_OK);
    ASSERT_EQ(f_unlink("0:/gone"), FR_OK);
    ASSERT_EQ(f_setlabel("0:QUORCARD"), FR_OK);
}

std::string fsck_command(BYTE type, const std::string& part) {
    std::string tool = fs_tools::find_tool(type == FS_EXFAT ? "fsck.exfat" : "fsck.fat");
    // -n keeps fsck from changing the image, so it reports problems without repairing them. -V
    // goes to fsck.fat alone.
    return tool + " -n " + (type == FS_EXFAT ? "" : "-V ") + "'" + part + "'";
}

// Runs fsck on partition 1 of the card; fsck has no offset option.
void expect_fsck_clean(HostDisk& disk, LBA_t part1, BYTE type, const fs_tools::TempDir& tmp) {
    std::string part = tmp / "part.img";
    // Copies just the partition's sectors into a file of their own, so that the boot sector stands
    // at offset 0. Each call replaces the previous copy.
    ASSERT_TRUE(disk.save(part, kPartStart, part1));
    fs_tools::Result r = run(fsck_command(type, part));
    if (getenv("QUOR_FS_VERBOSE")) {  // to see what fsck says when it passes
        printf("%s\n%s\n", fsck_command(type, part).c_str(), r.output.c_str());
    }
    EXPECT_EQ(r.status, 0) << r.output;
    // fsck.fat reports some repairs on stdout with a zero status under -n.
    EXPECT_EQ(r.output.find("corrupt"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Free cluster summary wrong"), std::string::npos) << r.output;
}

// part1 counts sectors. type is what the mounted volume must report: with FM_ANY the formatter
// picks the FAT width itself, so the test checks that choice too.
struct OurKind {
    const char* name;
    BYTE fmt;
    LBA_t part1;
    BYTE type;
    DWORD erase_block;
};

// gtest finds this by argument lookup and prints the name in place of the raw bytes of the
// parameter.
void PrintTo(const OurKind& k, std::ostream* os) {
    *os << k.name;
}

class OurVolumes : public ::testing::TestWithParam<OurKind> {};

TEST_P(OurVolumes, PassFsckWhenNewAndAfterWorkAndMtoolsReadsWhatWeWrote) {
    const OurKind& k = GetParam();
    QUOR_REQUIRE_TOOL(fsck, k.type == FS_EXFAT ? "fsck.exfat" : "fsck.fat");
    fs_tools::TempDir tmp;
    CardImage card(tmp / "card.img", k.part1);
    ASSERT_TRUE(card.ok());
    // Set before f_mkfs, so that the value is already in place when the volume is laid out.
    card.disk().erase_block = k.erase_block;
    BYTE work[4096];
    MKFS_PARM opt = {k.fmt, 0, 0, 0, 0};
    ASSERT_EQ(f_mkfs("0:", &opt, work, sizeof work), FR_OK);
    expect_fsck_clean(card.disk(), k.part1, k.type, tmp);

    FATFS fs;
    ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    ASSERT_EQ(fs.fs_type, k.type);
    Model m;
    workload(m, fs.csize * 512u);
    // A failed ASSERT inside workload returns only from workload; without this check the test
    // would go on with a half-built model.
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
    expect_fsck_clean(card.disk(), k.part1, k.type, tmp);

    // Mounting again drops what the file system had cached, so the files below are read from what
    // really reached the disk.
    ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    for (const auto& [path, data] : m) {
        EXPECT_EQ(get("0:" + path), data) << path;
    }
    if (k.type == FS_EXFAT) {
        return;  // mtools does not read exFAT
    }
    QUOR_REQUIRE_TOOL(mcopy, "mcopy");
    for (const auto& [path, data] : m) {
        if (!ascii(path)) {
            continue;  // mtools matches names in the locale's charset
        }
        // One output file serves all rounds; -n lets mcopy overwrite it without asking.
        std::string out = tmp / "out.bin";
        fs_tools::Result r =
            run(mcopy + " -n -i " + card.mtools_image() + " '::" + path + "' '" + out + "'");
        ASSERT_EQ(r.status, 0) << path << ": " << r.output;
        EXPECT_EQ(read_host(out), data) << path;
    }
}

// The partitions hold 2, 16, 128, 32 and 256 MiB. The last case repeats exFAT at eight times the
// size and with a larger erase block.
INSTANTIATE_TEST_SUITE_P(Types, OurVolumes,
                         ::testing::Values(OurKind{"Fat12", FM_ANY, 4096, FS_FAT12, 1},
                                           OurKind{"Fat16", FM_ANY, 32768, FS_FAT16, 1},
                                           OurKind{"Fat32", FM_ANY, 0x40000, FS_FAT32, 1},
                                           OurKind{"Exfat", FM_EXFAT, 65536, FS_EXFAT, 1},
                                           OurKind{"ExfatBackup", FM_EXFAT, 524288, FS_EXFAT, 512}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ForeignKind {
    const char* name;
    const char* tool;
    const char* args;  // before the file name
    LBA_t part1;
    BYTE type;
};

void PrintTo(const ForeignKind& k, std::ostream* os) {
    *os << k.name;
}

class ForeignVolumes : public ::testing::TestWithParam<ForeignKind> {};

TEST_P(ForeignVolumes, AreReadAndWrittenAndStayClean) {
    const ForeignKind& k = GetParam();
    QUOR_REQUIRE_TOOL(mkfs, k.tool);
    QUOR_REQUIRE_TOOL(fsck, k.type == FS_EXFAT ? "fsck.exfat" : "fsck.fat");
    fs_tools::TempDir tmp;
    std::string part = tmp / "part.img";
    // Creates the file at its full size before mkfs sees it, since the tool takes the volume size
    // from the file: 65536 sectors make 32 MiB.
    ASSERT_EQ(
        run("truncate -s " + std::to_string((uint64_t)k.part1 * 512) + " '" + part + "'").status,
        0);
    fs_tools::Result r = run(mkfs + " " + k.args + " '" + part + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    CardImage card(tmp / "card.img", k.part1);
    ASSERT_TRUE(card.ok());
    // The volume is loaded after CardImage has written the partition table, and lands where
    // partition 1 begins.
    ASSERT_TRUE(card.disk().load(part, kPartStart));

    // Files the other side wrote (mtools speaks FAT only).
    Model theirs;
    if (k.type != FS_EXFAT) {
        QUOR_REQUIRE_TOOL(mcopy, "mcopy");
        QUOR_REQUIRE_TOOL(mmd, "mmd");
        // mcopy does not create folders, so they are made first, the parent ahead of its child.
        r = run(mmd + " -i " + card.mtools_image() + " ::/Their_Dir ::/Their_Dir/Sub");
        ASSERT_EQ(r.status, 0) << r.output;
        // Covers a plain upper-case short name, a long name with spaces and a comma, an empty
        // file, and a lower-case name whose size is one byte over 4096.
        const struct {
            const char* path;
            size_t size;
        } files[] = {{"/README.TXT", 10},
                     {"/Their_Dir/Long name, with comma.dat", 70000},
                     {"/Their_Dir/Sub/empty", 0},
                     {"/Their_Dir/Sub/lower.txt", 4097}};
        unsigned seed = 1;
        for (const auto& f : files) {
            // Each file gets its own seed, so content that ended up under the wrong name would
            // show.
            Bytes d = pattern(f.size, seed++);
            std::string src = tmp / "src.bin";
            write_host(src, d);
            r = run(mcopy + " -n -i " + card.mtools_image() + " '" + src + "' '::" + f.path + "'");
            ASSERT_EQ(r.status, 0) << r.output;
            theirs[f.path] = d;
        }
    }

    FATFS fs;
    // Mounted only now: mtools changes the image behind the driver's back, and sectors cached
    // earlier would be stale.
    ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    EXPECT_EQ(fs.fs_type, k.type);
    char label[34];
    ASSERT_EQ(f_getlabel("0:", label, nullptr), FR_OK);
    // FAT labels are stored in upper case, while exFAT keeps the case given to mkfs.
    EXPECT_STREQ(label, k.type == FS_EXFAT ? "Foreign" : "FOREIGN");
    for (const auto& [path, data] : theirs) {
        EXPECT_EQ(get("0:" + path), data) << path;
    }
    if (!theirs.empty()) {
        FF_DIR d;
        FILINFO fi;
        ASSERT_EQ(f_opendir(&d, "0:/Their_Dir/Sub"), FR_OK);
        std::vector<std::string> names;
        // An empty name marks the end of the folder; an error ends the loop as well, and the
        // comparison below then misses names.
        while (f_readdir(&d, &fi) == FR_OK && fi.fname[0]) {
            names.push_back(fi.fname);
        }
        f_closedir(&d);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"empty", "lower.txt"}));
    }
    DWORD free_before;
    FATFS* pfs;
    ASSERT_EQ(f_getfree("0:", &free_before, &pfs), FR_OK);

    Model ours;
    // The cluster size comes from the mounted volume, since here the foreign tool chose it.
    workload(ours, fs.csize * 512u);
    if (HasFatalFailure()) {
        return;
    }
    if (!theirs.empty()) {
        // Deletes a file the other side allocated, so that our code also has to free a chain it
        // did not build.
        ASSERT_EQ(f_unlink("0:/README.TXT"), FR_OK);
        theirs.erase("/README.TXT");
    }
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
    expect_fsck_clean(card.disk(), k.part1, k.type, tmp);

    ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    for (const auto& [path, data] : ours) {
        EXPECT_EQ(get("0:" + path), data) << path;
    }
    for (const auto& [path, data] : theirs) {
        EXPECT_EQ(get("0:" + path), data) << path;
    }
    if (k.type != FS_EXFAT) {
        // Looked up again because the earlier mcopy variable ended with its block.
        std::string mcopy = fs_tools::find_tool("mcopy");
        for (const auto& [path, data] : ours) {
            if (!ascii(path)) {
                continue;
            }
            std::string out = tmp / "out.bin";
            r = run(mcopy + " -n -i " + card.mtools_image() + " '::" + path + "' '" + out + "'");
            ASSERT_EQ(r.status, 0) << path << ": " << r.output;
            EXPECT_EQ(read_host(out), data) << path;
        }
    }
}

// With -s 1 a cluster is one sector, so 0x40000 sectors give far more than the 65,525 clusters
// that separate FAT32 from FAT16.
INSTANTIATE_TEST_SUITE_P(
    Tools, ForeignVolumes,
    ::testing::Values(ForeignKind{"MkfsExfat", "mkfs.exfat", "-L Foreign", 65536, FS_EXFAT},
                      ForeignKind{"MkfsFat16", "mkfs.fat", "-F 16 -n FOREIGN", 65536, FS_FAT16},
                      ForeignKind{"MkfsFat32", "mkfs.fat", "-F 32 -s 1 -n FOREIGN", 0x40000,
                                  FS_FAT32}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Volumes other writers made, kept in tests/fixtures/foreign ---------------------

// exfat_names.img.gz: mkfs.exfat -L Foreign on 8 MiB, then written through
// exfat-fuse: /F holds "dot", "dot.", "only.", "sp " and "del<U+007F>name",
// /G holds "a", "b<U+007F>" and "c"; each file's text is its name's story.
// fat32_small.img.gz: mkfs.fat -F 32 -s 8 -n SMALL32 on 32 MiB (8,172 clusters).
class ForeignFixture : public ::testing::Test {
  protected:
    // Unpacks the fixture into partition 1 of a fresh card.
    bool load(const char* name, LBA_t part1 = 65536) {
        std::string part = tmp_ / "fixture.img";
        fs_tools::Result r = run("gzip -dc '" QUOR_FIXTURE_DIR "/foreign/" + std::string(name) +
                                 "' > '" + part + "'");
        if (r.status != 0) {
            ADD_FAILURE() << r.output;
            return false;
        }
        part1_ = part1;
        card_.reset();  // one card at a time holds drive 0
        card_.reset(new CardImage(tmp_ / "card.img", part1));
        return card_->ok() && card_->disk().load(part, kPartStart);
    }
    std::string text(const std::string& path) {
        Bytes b = get(path);
        return std::string(b.begin(), b.end());
    }
    std::vector<std::string> names(const std::string& dir) {
        FF_DIR d;
        FILINFO fi;
        std::vector<std::string> out;
        EXPECT_EQ(f_opendir(&d, dir.c_str()), FR_OK) << dir;
        while (f_readdir(&d, &fi) == FR_OK && fi.fname[0]) {
            out.push_back(fi.fname);
        }
        f_closedir(&d);
        std::sort(out.begin(), out.end());
        return out;
    }
    fs_tools::TempDir tmp_;
    std::unique_ptr<CardImage> card_;
    LBA_t part1_ = 0;
};

TEST_F(ForeignFixture, ExfatNamesWithTrailingDotsSpacesAndDelReachTheirOwnFile) {
    QUOR_REQUIRE_TOOL(fsck, "fsck.exfat");
    ASSERT_TRUE(load("exfat_names.img.gz", 16384));
    FATFS fs;
    ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    const struct {
        const char* path;
        const char* text;
    } files[] = {{"0:/F/dot", "plain\n"}, {"0:/F/dot.", "dotted\n"},     {"0:/F/only.", "only\n"},
                 {"0:/F/sp ", "space\n"}, {"0:/F/del\x7Fname", "del\n"}, {"0:/G/b\x7F", "b\n"}};
    for (const auto& f : files) {
        EXPECT_EQ(text(f.path), f.text) << f.path;
    }
    // What a listing shows, a path reaches.
    EXPECT_EQ(names("0:/G"), (std::vector<std::string>{"a", "b\x7F", "c"}));
    for (const std::string& n : names("0:/G")) {
        EXPECT_EQ(text("0:/G/" + n), n.substr(0, 1) + "\n") << n;
    }
    EXPECT_EQ(f_stat("0:/F/only", nullptr), FR_NO_FILE);
    // Removing "dot." leaves "dot"; the folder of a DEL name empties.
    ASSERT_EQ(f_unlink("0:/F/dot."), FR_OK);
    EXPECT_EQ(text("0:/F/dot"), "plain\n");
    EXPECT_EQ(f_stat("0:/F/dot.", nullptr), FR_NO_FILE);
    for (const char* n : {"0:/G/a", "0:/G/b\x7F", "0:/G/c", "0:/G"}) {
        EXPECT_EQ(f_unlink(n), FR_OK) << n;
    }
    // A new exFAT name keeps its trailing dot.
    put("0:/F/new.", Bytes{'n'});
    EXPECT_EQ(f_stat("0:/F/new", nullptr), FR_NO_FILE);
    EXPECT_EQ(names("0:/F"),
              (std::vector<std::string>{"del\x7Fname", "dot", "new.", "only.", "sp "}));
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
    expect_fsck_clean(card_->disk(), part1_, FS_EXFAT, tmp_);
}

// On FAT a name loses its trailing dots and spaces when it is made, as every
// FAT writer does; a DEL is kept in the long name and not in the short one.
TEST_F(ForeignFixture, FatNamesDropTrailingDotsAndKeepDel) {
    QUOR_REQUIRE_TOOL(fsck, "fsck.fat");
    ASSERT_TRUE(load("fat32_small.img.gz"));
    FATFS fs;
    ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    put("0:/made. .", Bytes{'m'});
    put("0:/del\x7Fname", Bytes{'d'});
    EXPECT_EQ(text("0:/made"), "m");
    EXPECT_EQ(names("0:/"), (std::vector<std::string>{"del\x7Fname", "made"}));
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
    expect_fsck_clean(card_->disk(), part1_, FS_FAT32, tmp_);
}

TEST_F(ForeignFixture, ExfatBootRegionWithAWrongChecksumIsRefused) {
    QUOR_REQUIRE_TOOL(fsck, "fsck.exfat");
    ASSERT_TRUE(load("exfat_names.img.gz", 16384));
    // One byte of the boot code: harmless to the layout, counted by the checksum.
    BYTE sector[512];
    ASSERT_TRUE(card_->disk().read(kPartStart, sector, 1));
    sector[200] ^= 0x5A;
    ASSERT_TRUE(card_->disk().write(kPartStart, sector, 1));
    std::string part = tmp_ / "part.img";
    ASSERT_TRUE(card_->disk().save(part, kPartStart, part1_));
    EXPECT_NE(run(fsck + " -n '" + part + "'").status, 0);  // the referee calls it broken
    FATFS fs;
    EXPECT_EQ(f_mount(&fs, "0:", 1), FR_INT_ERR);
    FIL f;
    EXPECT_EQ(f_open(&f, "0:/F/dot", FA_READ), FR_INT_ERR);
    // Restored, it mounts.
    sector[200] ^= 0x5A;
    ASSERT_TRUE(card_->disk().write(kPartStart, sector, 1));
    EXPECT_EQ(f_mount(&fs, "0:", 1), FR_OK);
}

TEST_F(ForeignFixture, SmallFat32VolumeMountsByItsBpbAndStaysClean) {
    QUOR_REQUIRE_TOOL(fsck, "fsck.fat");
    ASSERT_TRUE(load("fat32_small.img.gz"));
    FATFS fs;
    ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    EXPECT_EQ(fs.fs_type, FS_FAT32);
    EXPECT_EQ(fs.n_fatent - 2, 8172u);
    char label[34];
    ASSERT_EQ(f_getlabel("0:", label, nullptr), FR_OK);
    EXPECT_STREQ(label, "SMALL32");
    Model ours;
    workload(ours, fs.csize * 512u);
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
    expect_fsck_clean(card_->disk(), part1_, FS_FAT32, tmp_);
}

// Our up-case table is the one mkfs.exfat writes, byte for byte, and FAT long
// names fold with it too.
TEST_F(ForeignFixture, UpCaseTableIsMkfsExfatsAndFoldsFatLongNamesAlike) {
    ASSERT_TRUE(load("exfat_names.img.gz", 16384));
    FATFS fs;
    ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    // The up-case entry (0x82) in the root directory: checksum, cluster, length.
    BYTE root[512];
    ASSERT_TRUE(card_->disk().read(fs.database + (fs.dirbase - 2) * fs.csize, root, 1));
    const BYTE* e = nullptr;
    for (UINT i = 0; i < 512; i += 32) {
        if (root[i] == 0x82) {
            e = root + i;
        }
    }
    ASSERT_NE(e, nullptr);
    DWORD clst = ff::ld32(e + 20);
    UINT len = (UINT)ff::ld64(e + 24);
    Bytes theirs(len);
    for (UINT at = 0; at < len; at += 512) {
        BYTE s[512];
        ASSERT_TRUE(card_->disk().read(fs.database + (clst - 2) * fs.csize + at / 512, s, 1));
        memcpy(theirs.data() + at, s, std::min<UINT>(512, len - at));
    }
    ASSERT_EQ(ff::upcase_table(nullptr, 0, 0), len);
    Bytes ours(len);
    ff::upcase_table(ours.data(), 0, len);
    EXPECT_TRUE(ours == theirs);
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);

    // The pairs a partial table leaves apart are one name on FAT as well
    // (mkfs.exfat's table folds ǆ to Ǆ and leaves the title case ǅ alone).
    ASSERT_TRUE(load("fat32_small.img.gz"));
    ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    const char* pairs[][2] = {{"\u03C2", "\u03A3"},
                              {"\u01C6", "\u01C4"},
                              {"\u0491", "\u0490"},
                              {"\u03AC", "\u0386"},
                              {"\u24D0", "\u24B6"}};
    for (const auto& p : pairs) {
        put(std::string("0:/") + p[0], Bytes{'x'});
        EXPECT_EQ(f_stat((std::string("0:/") + p[1]).c_str(), nullptr), FR_OK) << p[1];
        FIL f;
        EXPECT_EQ(f_open(&f, (std::string("0:/") + p[1]).c_str(), FA_WRITE | FA_CREATE_NEW),
                  FR_EXIST)
            << p[1];
    }
}

// A file whose chain loops, or runs off the volume, is removed as far as its
// chain goes; the volume is synced (FSInfo's count included) and the damage
// reported.
TEST_F(ForeignFixture, RemovingABrokenChainFreesWhatItCanAndSyncs) {
    QUOR_REQUIRE_TOOL(fsck, "fsck.fat");
    for (DWORD last_link : {0u, 0x0FFFFFF0u}) {  // 0: back to the first cluster
        SCOPED_TRACE(last_link ? "off the volume" : "looped");
        ASSERT_TRUE(load("fat32_small.img.gz"));
        FATFS fs;
        ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
        const UINT bcs = fs.csize * 512u;
        put("0:/keep.bin", pattern(bcs, 1));
        put("0:/broken.bin", pattern(4 * bcs, 2));
        FILINFO fi;
        ASSERT_EQ(f_stat("0:/broken.bin", &fi), FR_OK);
        ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
        // The last cluster's link, in every FAT copy.
        for (UINT copy = 0; copy < fs.n_fats; copy++) {
            LBA_t at = fs.fatbase + copy * fs.fsize + (fi.fclust + 3) * 4 / 512;
            BYTE fat[512];
            ASSERT_TRUE(card_->disk().read(at, fat, 1));
            ff::st32(fat + (fi.fclust + 3) * 4 % 512, last_link ? last_link : fi.fclust);
            ASSERT_TRUE(card_->disk().write(at, fat, 1));
        }
        ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
        EXPECT_EQ(f_unlink("0:/broken.bin"), FR_INT_ERR);
        EXPECT_EQ(f_stat("0:/broken.bin", nullptr), FR_NO_FILE);
        EXPECT_EQ(get("0:/keep.bin"), pattern(bcs, 1));
        ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
        expect_fsck_clean(card_->disk(), part1_, FS_FAT32, tmp_);
    }
}

}  // namespace
