// Random operations on exFAT and FAT32 checked step by step against an
// in-memory model of the tree; fsck must find the volume clean at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/fatfs/ff.h"
#include "platform/fatfs/ff_gen_drv.h"
#include "platform/fatfs/ff_internal.h"
#include "platform/fatfs/host_disk_host.h"
#include "tests/interop/fs_tools.h"

namespace {

using Bytes = std::vector<BYTE>;

// Sets up a RAM disk with one formatted partition and drives it with a seeded stream of random
// creates, writes, truncations and deletions. Each operation goes to the mounted volume and then
// to tree_, a sorted map from path to node, and the result code expected from the volume is worked
// out from that map. After each step verify() compares all folder listings and file contents with
// the map. Remounts in between make the comparison read back what reached the disk. The run ends
// with fsck on the saved partition, then deletes the whole tree and compares the free cluster
// count with the one taken at the start.
struct Node {
    bool dir = false;
    // Stays empty for a folder; verify() reports folders with size 0 on both sides.
    Bytes data;
};

// Paths are "/a/b"; the root is "".
using Tree = std::map<std::string, Node>;

// Cuts at the last slash: "/a/b" gives "/a", and "/a" gives "", the root.
std::string parent_of(const std::string& p) {
    return p.substr(0, p.rfind('/'));
}

// One volume to test: part1 is the partition's size in sectors, fmt is what f_mkfs is asked for,
// and type is what the mount must then detect.
struct Kind {
    const char* name;
    BYTE fmt;
    LBA_t part1;
    BYTE type;
    int steps;
    unsigned seed;
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.name;
}

class Stress : public ::testing::TestWithParam<Kind> {
  protected:
    // The order matters: the disk is attached before the driver is linked, the partition exists
    // before f_mkfs formats it, and the mount comes last.
    void SetUp() override {
        const Kind& k = GetParam();
        // Partition 1 starts at sector 2048, so the disk needs that many sectors on top of part1.
        // The save for fsck uses the same offset.
        disk_.reset(HostDisk::ram(2048 + k.part1));
        host_disk_attach(0, disk_.get());
        char p[4];
        ASSERT_EQ(FATFS_LinkDriverEx(&host_disk_driver, p, 0), 0);
        LBA_t sizes[4] = {k.part1, 0, 0, 0};
        BYTE work[2048];
        ASSERT_EQ(f_fdisk(0, sizes, work), FR_OK);
        MKFS_PARM opt = {k.fmt, 0, 0, 0, 0};
        ASSERT_EQ(f_mkfs("0:", &opt, work, sizeof work), FR_OK);
        ASSERT_EQ(f_mount(&fs_, "0:", 1), FR_OK);
        ASSERT_EQ(fs_.fs_type, k.type);
        rng_.seed(k.seed);
    }
    void TearDown() override {
        // Unmount while the driver is still linked; disk_ and fs_ are destroyed only after this.
        f_mount(nullptr, "0:", 0);
        char p[4] = "0:/";
        FATFS_UnLinkDriver(p);
    }

    // Uniform in 0..n-1. n must not be 0: n - 1 would wrap and the result could be any unsigned
    // value, so callers rule out empty lists first.
    unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }

    Bytes random_bytes(size_t n) {
        Bytes b(n);
        for (auto& c : b) {
            c = (BYTE)rng_();
        }
        return b;
    }
    // Mostly small, sometimes several clusters.
    size_t random_size() {
        DWORD c = fs_.csize * 512u;
        switch (pick(4)) {
            case 0:
                return pick(600);
            case 1:
                return pick(c * 2);
            case 2:
                // One to three clusters, give or take a byte, to hit the cluster boundary. With
                // 4096-byte clusters, draws of 1 and 0 give 2 * 4096 + 0 - 1 = 8191.
                return c * (1 + pick(3)) + pick(3) - 1;
            default:
                return pick(40000);
        }
    }
    std::string random_name() {
        // Five forms times 40 numbers make only 200 names per folder, so creates do run into
        // existing names and the FR_EXIST path is tested.
        static const char* kForms[] = {"f%u", "F%u.TXT", "file number %u with a long name.bin",
                                       "donn\u00e9es-%u.txt", "x%u.y"};
        char buf[80];
        snprintf(buf, sizeof buf, kForms[pick(5)], pick(40));
        return buf;
    }
    // The root is at index 0, which rmdir relies on to leave it out. The list is never empty.
    std::vector<std::string> dirs() const {
        std::vector<std::string> d{""};
        for (const auto& [p, n] : tree_) {
            if (n.dir) {
                d.push_back(p);
            }
        }
        return d;
    }
    std::vector<std::string> files() const {
        std::vector<std::string> f;
        for (const auto& [p, n] : tree_) {
            if (!n.dir) {
                f.push_back(p);
            }
        }
        return f;
    }
    // A name that matches no entry in any case (lookups ignore case).
    bool taken(const std::string& path) const {
        for (const auto& [p, n] : tree_) {
            // Equal sizes are checked first because std::equal reads as many bytes from path as p
            // has.
            if (p.size() == path.size() &&
                std::equal(p.begin(), p.end(), path.begin(),
                           [](char a, char b) { return tolower(a) == tolower(b); })) {
                return true;
            }
        }
        return false;
    }
    bool has_children(const std::string& dir) const {
        // Children sort directly after "/D1/", so the first key beyond it decides. If "/D1" is
        // empty that key may be "/D10", which the prefix comparison rejects.
        auto it = tree_.upper_bound(dir + "/");
        return it != tree_.end() && it->first.compare(0, dir.size() + 1, dir + "/") == 0;
    }
    static std::string vol(const std::string& p) { return "0:" + (p.empty() ? "/" : p); }

    void write_at(const std::string& p, FSIZE_t pos, const Bytes& d, BYTE mode) {
        FIL f;
        ASSERT_EQ(f_open(&f, vol(p).c_str(), mode), FR_OK) << p;
        // An append open already stands at the end of the file, so pos is ignored; seeking to 0
        // would overwrite the start.
        if (!(mode & 0x20)) {
            ASSERT_EQ(f_lseek(&f, pos), FR_OK);
        }
        UINT n = 0;
        ASSERT_EQ(f_write(&f, d.data(), (UINT)d.size(), &n), FR_OK);
        ASSERT_EQ(n, d.size());
        ASSERT_EQ(f_close(&f), FR_OK);
    }

    // op is a percentage, so the thresholds are weights: 18 in 100 steps create a file, 12 write
    // inside one, and so on. The lists are snapshots taken before the change. A branch that
    // returns early leaves both volume and model as they were.
    void step() {
        std::vector<std::string> ds = dirs(), fl = files();
        unsigned op = pick(100);
        // With no files every draw becomes a create, so the file branches below never call
        // pick(0).
        if (op < 18 || fl.empty()) {  // create a file
            std::string p = ds[pick((unsigned)ds.size())] + "/" + random_name();
            FIL f;
            FRESULT want = taken(p) ? FR_EXIST : FR_OK;
            ASSERT_EQ(f_open(&f, vol(p).c_str(), FA_WRITE | FA_CREATE_NEW), want) << p;
            if (want == FR_OK) {
                Bytes d = random_bytes(random_size());
                UINT n = 0;
                ASSERT_EQ(f_write(&f, d.data(), (UINT)d.size(), &n), FR_OK);
                ASSERT_EQ(f_close(&f), FR_OK);
                tree_[p] = Node{false, d};
            }
        } else if (op < 30) {  // write somewhere, perhaps past the end
            std::string p = fl[pick((unsigned)fl.size())];
            Bytes& data = tree_[p].data;
            // May lie up to 1999 bytes past the end. For a file of 100 bytes, 50 bytes written at
            // 500 give a size of 550 with zeros in 100..499. If d is empty, the seek alone must
            // extend the file to pos.
            size_t pos = pick((unsigned)data.size() + 2000);
            Bytes d = random_bytes(random_size());
            write_at(p, pos, d, FA_WRITE | FA_OPEN_EXISTING);
            if (data.size() < pos + d.size()) {
                data.resize(pos + d.size(), 0);
            }
            std::copy(d.begin(), d.end(), data.begin() + (long)pos);
        } else if (op < 40) {  // append
            std::string p = fl[pick((unsigned)fl.size())];
            Bytes d = random_bytes(random_size());
            write_at(p, 0, d, FA_WRITE | FA_OPEN_APPEND);
            tree_[p].data.insert(tree_[p].data.end(), d.begin(), d.end());
        } else if (op < 48) {  // truncate
            std::string p = fl[pick((unsigned)fl.size())];
            Bytes& data = tree_[p].data;
            // The + 1 lets pos equal the size, where truncating must change nothing; 0 empties the
            // file.
            size_t pos = pick((unsigned)data.size() + 1);
            FIL f;
            ASSERT_EQ(f_open(&f, vol(p).c_str(), FA_READ | FA_WRITE), FR_OK);
            ASSERT_EQ(f_lseek(&f, pos), FR_OK);
            ASSERT_EQ(f_truncate(&f), FR_OK);
            ASSERT_EQ(f_close(&f), FR_OK);
            data.resize(pos);
        } else if (op < 56) {  // overwrite whole
            std::string p = fl[pick((unsigned)fl.size())];
            Bytes d = random_bytes(random_size());
            write_at(p, 0, d, FA_WRITE | FA_CREATE_ALWAYS);
            tree_[p].data = d;
        } else if (op < 64) {  // two files written in turns
            std::string a = fl[pick((unsigned)fl.size())], b = fl[pick((unsigned)fl.size())];
            // The interleaving below needs two different files; the same one would be open for
            // writing through two handles.
            if (a == b) {
                return;
            }
            FIL fa, fb;
            ASSERT_EQ(f_open(&fa, vol(a).c_str(), FA_WRITE | FA_OPEN_APPEND), FR_OK);
            ASSERT_EQ(f_open(&fb, vol(b).c_str(), FA_WRITE | FA_OPEN_APPEND), FR_OK);
            for (int i = 0; i < 4; i++) {
                // From nothing up to exactly one cluster for a, against smaller pieces for b, so
                // that the two files compete for clusters as they grow.
                Bytes da = random_bytes(pick(fs_.csize * 512u + 1)), db = random_bytes(pick(3000));
                UINT n;
                ASSERT_EQ(f_write(&fa, da.data(), (UINT)da.size(), &n), FR_OK);
                ASSERT_EQ(f_write(&fb, db.data(), (UINT)db.size(), &n), FR_OK);
                tree_[a].data.insert(tree_[a].data.end(), da.begin(), da.end());
                tree_[b].data.insert(tree_[b].data.end(), db.begin(), db.end());
            }
            ASSERT_EQ(f_close(&fa), FR_OK);
            ASSERT_EQ(f_close(&fb), FR_OK);
        } else if (op < 78) {  // delete a file
            std::string p = fl[pick((unsigned)fl.size())];
            ASSERT_EQ(f_unlink(vol(p).c_str()), FR_OK) << p;
            tree_.erase(p);
        } else if (op < 88) {  // mkdir
            std::string parent = ds[pick((unsigned)ds.size())];
            // A parent with three slashes, such as "/a/b/c", gets no subfolder, which limits
            // folders to three levels.
            if (std::count(parent.begin(), parent.end(), '/') >= 3) {
                return;
            }
            std::string p = parent + "/" + (pick(2) ? "dir " : "D") + std::to_string(pick(12));
            ASSERT_EQ(f_mkdir(vol(p).c_str()), taken(p) ? FR_EXIST : FR_OK) << p;
            // tree_ has not changed since the f_mkdir, so taken() gives the same answer as above.
            if (!taken(p)) {
                tree_[p] = Node{true, {}};
            }
        } else {  // rmdir
            if (ds.size() < 2) {
                return;
            }
            // Skips index 0, the root.
            std::string p = ds[1 + pick((unsigned)ds.size() - 1)];
            // A folder with entries must be refused with FR_DENIED and stay in the model.
            bool full = has_children(p);
            ASSERT_EQ(f_unlink(vol(p).c_str()), full ? FR_DENIED : FR_OK) << p;
            if (!full) {
                tree_.erase(p);
            }
        }
    }

    // Every listing and every file's content equal the model.
    void verify() {
        for (const std::string& d : dirs()) {
            // Comparing whole maps catches missing and extra entries, wrong sizes and names whose
            // case was not kept.
            std::map<std::string, std::pair<bool, FSIZE_t>> want, got;
            for (const auto& [p, n] : tree_) {
                if (parent_of(p) == d) {
                    want[p.substr(d.size() + 1)] = {n.dir, n.dir ? 0 : n.data.size()};
                }
            }
            FF_DIR dir;
            ASSERT_EQ(f_opendir(&dir, vol(d).c_str()), FR_OK) << d;
            FILINFO fi;
            while (f_readdir(&dir, &fi) == FR_OK && fi.fname[0]) {
                bool isdir = fi.fattrib & AM_DIR;
                got[fi.fname] = {isdir, isdir ? 0 : fi.fsize};
            }
            ASSERT_EQ(f_closedir(&dir), FR_OK);
            ASSERT_EQ(got, want) << "listing of '" << d << "'";
        }
        Bytes buf;
        for (const std::string& p : files()) {
            const Bytes& want = tree_[p].data;
            FIL f;
            ASSERT_EQ(f_open(&f, vol(p).c_str(), FA_READ), FR_OK) << p;
            ASSERT_EQ(f_size(&f), want.size()) << p;
            // Asks for one byte more than the file should hold, so a read that runs past the end
            // shows up in n. The refill removes the previous file's bytes, which could otherwise
            // hide data that was never read.
            buf.assign(want.size() + 1, 0xEE);
            UINT n = 0;
            ASSERT_EQ(f_read(&f, buf.data(), (UINT)buf.size(), &n), FR_OK) << p;
            ASSERT_EQ(n, want.size()) << p;
            ASSERT_TRUE(std::equal(want.begin(), want.end(), buf.begin())) << p;
            ASSERT_EQ(f_close(&f), FR_OK);
        }
    }

    std::unique_ptr<HostDisk> disk_;
    // The mounted volume works in this object, so it must live until the unmount in TearDown().
    FATFS fs_;
    std::mt19937 rng_;
    Tree tree_;
};

TEST_P(Stress, RandomOperationsMatchTheModelAndLeaveACleanVolume) {
    const Kind& k = GetParam();
    DWORD free0;
    FATFS* pfs;
    // Baseline on the empty volume; the root's first cluster is already in use and not counted as
    // free.
    ASSERT_EQ(f_getfree("0:", &free0, &pfs), FR_OK);
    for (int i = 0; i < k.steps; i++) {
        SCOPED_TRACE("step " + std::to_string(i) + " seed " + std::to_string(k.seed));
        step();
        // An ASSERT inside step() or verify() only returns from that function, so the loop has to
        // stop itself before a mismatch spreads.
        if (HasFatalFailure()) {
            return;
        }
        verify();
        if (HasFatalFailure()) {
            return;
        }
        // After steps 500, 1000 and so on, a fresh mount drops what fs_ holds in memory, so
        // verify() sees only what was written to the disk.
        if (i % 500 == 499) {
            ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
            ASSERT_EQ(f_mount(&fs_, "0:", 1), FR_OK);
            verify();
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
    ASSERT_EQ(f_mount(&fs_, "0:", 1), FR_OK);
    verify();
    if (HasFatalFailure()) {
        return;
    }
    // Space accounting: what is free plus what the tree holds is the whole.
    DWORD free1;
    ASSERT_EQ(f_getfree("0:", &free1, &pfs), FR_OK);
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);

    QUOR_REQUIRE_TOOL(fsck, k.type == FS_EXFAT ? "fsck.exfat" : "fsck.fat");
    fs_tools::TempDir tmp;
    std::string part = tmp / "part.img";
    // Only the partition is copied, since fsck expects the volume at the start of the file. The
    // unmount above comes first so that the image is complete.
    ASSERT_TRUE(disk_->save(part, 2048, k.part1));
    fs_tools::Result r =
        fs_tools::run(fsck + " -n " + (k.type == FS_EXFAT ? "" : "-V ") + "'" + part + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("Free cluster summary wrong"), std::string::npos) << r.output;
    if (k.type == FS_EXFAT) {
        EXPECT_NE(r.output.find("clean"), std::string::npos) << r.output;
    }
    // Deleting everything gives every cluster back.
    ASSERT_EQ(f_mount(&fs_, "0:", 1), FR_OK);
    std::vector<std::string> all;
    for (const auto& [p, n] : tree_) {
        all.push_back(p);
    }
    // The map sorts "/a" before "/a/b", and f_unlink refuses a folder that still has entries.
    std::reverse(all.begin(), all.end());  // children before their folder
    for (const std::string& p : all) {
        ASSERT_EQ(f_unlink(vol(p).c_str()), FR_OK) << p;
    }
    // The root keeps what it grew to; all else is free again.
    FFOBJID root;
    ff::root_obj(&fs_, &root);
    DWORD root_clusters = 0;
    // Counts the root's clusters until the chain ends with 0; the limit of 1000 stops a chain that
    // loops.
    for (DWORD c = root.sclust; c && root_clusters < 1000; root_clusters++) {
        ASSERT_EQ(ff::chain_next(&root, c, &c), FR_OK);
    }
    ASSERT_EQ(f_getfree("0:", &free1, &pfs), FR_OK);
    // The baseline already lacks the root's first cluster, so only its growth is subtracted: a
    // root of 3 clusters leaves free0 - 2.
    EXPECT_EQ(free1, free0 - (root_clusters - 1));
    // The check above tests the count kept up to date during the deletions; the one below tests
    // the allocation data itself, and both must agree.
    pfs->free_clst = 0xFFFFFFFF;  // count again from the FAT or bitmap
    ASSERT_EQ(f_getfree("0:", &free1, &pfs), FR_OK);
    EXPECT_EQ(free1, free0 - (root_clusters - 1));
}

// With 512-byte sectors the partitions are 16 MiB and 128 MiB. The fixed seeds repeat the same run
// with the same standard library.
INSTANTIATE_TEST_SUITE_P(Types, Stress,
                         ::testing::Values(Kind{"Exfat", FM_EXFAT, 32768, FS_EXFAT, 4000, 1},
                                           Kind{"Fat32", FM_FAT32, 0x40000, FS_FAT32, 4000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
