// Power cuts through the storage service: a reference workload on both
// partitions is cut at every block write in turn, once with the block in
// flight untouched and once torn (half of it written). After each cut the
// device mounts the card again and must find every file as it was last
// closed or synced (or as the operation in flight would leave it), nothing
// outside the workload changed, and fsck's verdict is counted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/record.h"
#include "devices/card_slot.h"
#include "harness/harness.h"
#include "harness/storage_test_support.h"
#include "lib/storage/sd_info.h"
#include "lib/storage/storage.h"
#include "mcu/mcu.h"
#include "sim/board.h"
#include "tests/interop/fs_tools.h"

namespace {

// These two are in sectors of 512 bytes, so the partition is 256 MiB long. fsck_verdict uses them
// to cut it out of the image.
constexpr uint64_t kBackupFirst = 2048;  // where mkcard puts partition 1
constexpr uint64_t kBackupSectors = 524288;
constexpr size_t kTornBytes = 256;

// Lower-case letters from a seeded generator: the same arguments give the same text, so expected
// contents can be rebuilt anywhere. The letter comes from the bits above 16 because the low bits
// of such a generator repeat after a short period.
std::string pattern(size_t n, unsigned seed) {
    std::string s(n, 0);
    for (size_t i = 0; i < n; i++) {
        seed = seed * 1103515245u + 12345u;
        s[i] = (char)('a' + (seed >> 16) % 26);
    }
    return s;
}

// ---- The workload, as data ----------------------------------------------------------

enum class Kind { Mkdir, Open, Write, Sync, Close, Seek, Truncate, Remove };

// One operation of the workload. The defaults let a row of the table leave out what its kind does
// not use.
struct Step {
    Step(Kind k, std::string p, std::string d = "", uint8_t m = 0, uint32_t o = 0)
        : kind(k), path(std::move(p)), data(std::move(d)), mode(m), offset(o) {}
    Kind kind;
    std::string path;
    std::string data;  // Write
    uint8_t mode;      // Open: FS_OpenMode
    uint32_t offset;   // Seek
};

// A path's state on the card: absent, a folder, or a file's bytes.
struct State {
    // The order of these values is part of the format that pack writes and unpack reads, where 1
    // stands for Dir. Absent is the default, so State{} can stand for a path that a tree does not
    // hold.
    enum { Absent, Dir, File } kind = Absent;
    std::string bytes;
    bool operator==(const State&) const = default;
};

// Gives the size but not the content, so a file with wrong bytes of the right length reads the
// same on both sides of a failure message.
std::string describe(const State& s) {
    if (s.kind == State::Absent) {
        return "absent";
    }
    if (s.kind == State::Dir) {
        return "folder";
    }
    return "file of " + std::to_string(s.bytes.size()) + " bytes";
}

using Tree = std::map<std::string, State>;

std::vector<Step> workload() {
    using K = Kind;
    const uint8_t always = FSOM_CREATE_ALWAYS, append = FSOM_OPEN_APPEND,
                  existing = FSOM_OPEN_EXISTING;
    return {
        {K::Mkdir, "/ext/w"},
        {K::Mkdir, "/bkp/w"},
        {K::Open, "/ext/w/a.txt", "", always},
        {K::Write, "/ext/w/a.txt", pattern(3000, 1)},
        {K::Close, "/ext/w/a.txt"},
        {K::Open, "/bkp/w/b.txt", "", always},
        {K::Write, "/bkp/w/b.txt", pattern(1500, 2)},
        {K::Close, "/bkp/w/b.txt"},
        {K::Open, "/ext/w/a.txt", "", append},
        {K::Write, "/ext/w/a.txt", pattern(5000, 3)},
        {K::Sync, "/ext/w/a.txt"},
        {K::Write, "/ext/w/a.txt", pattern(2000, 4)},
        {K::Close, "/ext/w/a.txt"},
        {K::Open, "/ext/w/c.bin", "", always},
        {K::Write, "/ext/w/c.bin", pattern(40000, 5)},
        {K::Close, "/ext/w/c.bin"},
        {K::Open, "/ext/w/c.bin", "", existing},
        {K::Seek, "/ext/w/c.bin", "", 0, 1000},
        {K::Truncate, "/ext/w/c.bin"},
        {K::Close, "/ext/w/c.bin"},
        {K::Open, "/ext/w/empty.txt", "", always},
        {K::Close, "/ext/w/empty.txt"},
        {K::Mkdir, "/ext/w/sub"},
        {K::Open, "/ext/w/sub/d.txt", "", always},
        {K::Write, "/ext/w/sub/d.txt", pattern(700, 6)},
        {K::Close, "/ext/w/sub/d.txt"},
        {K::Remove, "/ext/w/a.txt"},
        {K::Open, "/bkp/w/b.txt", "", always},
        {K::Write, "/bkp/w/b.txt", pattern(800, 7)},
        {K::Close, "/bkp/w/b.txt"},
        {K::Open, "/ext/keep/old.txt", "", always},  // overwrites a file made before
        {K::Write, "/ext/keep/old.txt", pattern(600, 8)},
        {K::Close, "/ext/keep/old.txt"},
        {K::Remove, "/ext/w/sub/d.txt"},
        {K::Remove, "/ext/w/sub"},
        {K::Open, "/ext/w/e.txt", "", always},
        {K::Write, "/ext/w/e.txt", pattern(9000, 9)},
        {K::Close, "/ext/w/e.txt"},
        // Overwrites of files made before, on both partitions: the old
        // content stays until the new one is synced.
        {K::Open, "/bkp/keep.txt", "", always},
        {K::Write, "/bkp/keep.txt", pattern(4000, 10)},
        {K::Sync, "/bkp/keep.txt"},
        {K::Write, "/bkp/keep.txt", pattern(3000, 11)},
        {K::Close, "/bkp/keep.txt"},
        {K::Open, "/ext/keep/stay.bin", "", always},
        {K::Write, "/ext/keep/stay.bin", pattern(20000, 12)},
        {K::Close, "/ext/keep/stay.bin"},
    };
}

// What is on the card before the workload (made by mkcard).
Tree baseline() {
    // The workload does not touch stay.bin or keep.txt, so a difference in them after a cut is
    // damage outside the workload. old.txt is there to be overwritten.
    return {
        {"/ext/keep", {State::Dir, ""}},
        {"/ext/keep/old.txt", {State::File, pattern(5000, 20)}},
        {"/ext/keep/stay.bin", {State::File, pattern(70000, 21)}},
        {"/bkp/keep.txt", {State::File, pattern(1200, 22)}},
    };
}

// The durable tree before each step (and after the last), and the files an
// open has created that may be absent or empty until their first sync or
// close. An overwrite changes nothing on the card until then.
struct Expectations {
    std::vector<Tree> durable;
    std::vector<std::set<std::string>> new_files;
};

Expectations expectations(const std::vector<Step>& steps) {
    Expectations e;
    std::set<std::string> created;
    Tree durable = baseline();
    std::map<std::string, std::string> open;  // the bytes of each open file
    std::map<std::string, uint32_t> pos;
    e.durable.push_back(durable);
    e.new_files.push_back(created);
    for (const Step& s : steps) {
        switch (s.kind) {
            case Kind::Mkdir:
                durable[s.path] = {State::Dir, ""};
                break;
            case Kind::Open:
                if (s.mode == FSOM_CREATE_ALWAYS) {
                    open[s.path] = "";
                    if (!durable.count(s.path)) {
                        created.insert(s.path);
                    }
                } else {
                    open[s.path] = durable[s.path].bytes;
                }
                pos[s.path] = s.mode == FSOM_OPEN_APPEND ? (uint32_t)open[s.path].size() : 0;
                break;
            case Kind::Write:
                open[s.path].replace(pos[s.path], s.data.size(), s.data);
                pos[s.path] += (uint32_t)s.data.size();
                break;
            case Kind::Seek:
                pos[s.path] = s.offset;
                break;
            case Kind::Truncate:
                // The entry takes the new size at once, before the clusters go.
                open[s.path].resize(pos[s.path]);
                durable[s.path] = {State::File, open[s.path]};
                break;
            case Kind::Sync:
            case Kind::Close:
                durable[s.path] = {State::File, open[s.path]};
                created.erase(s.path);
                break;
            case Kind::Remove:
                durable.erase(s.path);
                break;
        }
        e.durable.push_back(durable);
        e.new_files.push_back(created);
    }
    return e;
}

// ---- Running it on the device --------------------------------------------------------

// Runs the steps until the first that fails; answers its index (steps.size()
// when all succeed).
size_t run_steps(Storage* storage, const std::vector<Step>& steps) {
    // Handles of the files now open, by path. What is still in here when a step fails is freed
    // after the loop.
    std::map<std::string, File*> files;
    size_t i = 0;
    for (; i < steps.size(); i++) {
        const Step& s = steps[i];
        bool ok = true;
        // The count check keeps the lookup from adding a null entry for paths that have no open
        // file, which the loop at the end would then free.
        File* f = files.count(s.path) ? files[s.path] : nullptr;
        switch (s.kind) {
            case Kind::Mkdir:
                ok = storage_common_mkdir(storage, s.path.c_str()) == FSE_OK;
                break;
            case Kind::Open:
                // The handle goes into the map before the open is tried, so it is freed even when
                // the open fails.
                f = files[s.path] = storage_file_alloc(storage);
                ok = storage_file_open(f, s.path.c_str(), FSAM_READ_WRITE, (FS_OpenMode)s.mode);
                break;
            case Kind::Write:
                // A write that takes just part of the data counts as the failing step.
                ok = storage_file_write(f, s.data.data(), s.data.size()) == s.data.size();
                break;
            case Kind::Sync:
                ok = storage_file_sync(f);
                break;
            case Kind::Close:
                ok = storage_file_close(f);
                // Freed and forgotten whether or not the close worked, so that the loop at the end
                // does not free it a second time.
                storage_file_free(f);
                files.erase(s.path);
                break;
            case Kind::Seek:
                ok = storage_file_seek(f, s.offset, true);
                break;
            case Kind::Truncate:
                ok = storage_file_truncate(f);
                break;
            case Kind::Remove:
                ok = storage_common_remove(storage, s.path.c_str()) == FSE_OK;
                break;
        }
        if (!ok) {
            break;
        }
    }
    for (auto& [path, f] : files) {
        storage_file_free(f);
    }
    return i;
}

harness::Options options(const std::string& image) {
    harness::Options o;
    o.card_image = image;
    o.services = harness::services({"StorageSrv", "PowerSrv"});
    return o;
}

// Boots the device in a child process and hands back what body answers:
// the image keeps its registrations for the life of a process, so each boot
// needs a fresh one. A failure inside the child fails the test.
std::string boot(const std::string& image, const std::function<std::string(Storage*)>& body) {
    // The pipe carries the answer from the child to the parent, and the exit code carries success
    // or failure, because what gtest records in the child is not seen by the parent.
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return "";
    }
    // Text still in the buffer would be copied by fork and printed by both processes.
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The child inherits the parent's failures: count only its own.
        const testing::TestResult* result =
            testing::UnitTest::GetInstance()->current_test_info()->result();
        int parts = result->total_part_count();
        std::string answer;
        harness::run(
            [&] {
                Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
                answer = body(storage);
                quor_record_close(RECORD_STORAGE);
            },
            options(image));
        // Sent after the device run has ended. The loop is needed because write may take just part
        // of a long answer, such as a packed tree.
        for (size_t at = 0; at < answer.size();) {
            ssize_t n = write(fds[1], answer.data() + at, answer.size() - at);
            if (n <= 0) {
                break;
            }
            at += (size_t)n;
        }
        // _exit does not flush the stdio buffers, so without these calls the child's messages
        // could be lost. _exit itself keeps the child from going on into the parent's gtest
        // shutdown.
        fflush(stdout);
        fflush(stderr);
        _exit(result->total_part_count() > parts ? 1 : 0);
    }
    // The parent has to give up its copy of the write end, or the read loop below would not see
    // the end of the data when the child exits.
    close(fds[1]);
    std::string answer;
    char buf[65536];
    ssize_t n;
    // Read to the end before waiting for the child: with the order reversed, a child blocked on a
    // full pipe and a parent waiting for its exit would hang each other.
    while ((n = read(fds[0], buf, sizeof buf)) > 0) {
        answer.append(buf, (size_t)n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal fails here too. The answer may then be empty or cut short, so
    // callers have to cope with that.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the boot failed (see above)";
    return answer;
}

// Turns a tree into one string for the pipe. The lengths come before the text, so paths and
// contents may hold spaces, newlines or zero bytes. A folder /bkp/w becomes "6 /bkp/w1 0 ".
std::string pack(const Tree& tree) {
    std::string out;
    for (const auto& [path, st] : tree) {
        out += std::to_string(path.size()) + " " + path + std::to_string((int)st.kind) + " " +
               std::to_string(st.bytes.size()) + " " + st.bytes;
    }
    return out;
}

// Reads exactly what pack writes, and an empty string gives an empty tree. number() takes the
// decimal at the current place and steps over the space after it.
Tree unpack(const std::string& in) {
    Tree tree;
    size_t at = 0;
    auto number = [&] {
        size_t end = in.find(' ', at);
        size_t v = std::stoul(in.substr(at, end - at));
        at = end + 1;
        return v;
    };
    while (at < in.size()) {
        size_t n = number();
        std::string path = in.substr(at, n);
        at += n;
        // The kind is one digit followed by a space, which is why the position moves on by two.
        int kind = in[at] - '0';
        at += 2;
        size_t len = number();
        tree[path] = {kind == 1 ? State::Dir : State::File, in.substr(at, len)};
        at += len;
    }
    return tree;
}

// Reads the whole tree under both roots through the device's own API.
bool read_tree(Storage* storage, const std::string& dir, Tree* out, std::string* error) {
    // The entries are collected and the folder's handle is freed before anything below it is
    // opened, so one handle is in use at a time however deep the tree is. The root passed in is
    // not added to the tree itself.
    File* d = storage_file_alloc(storage);
    bool ok = storage_dir_open(d, dir.c_str());
    std::vector<std::pair<std::string, bool>> entries;
    if (!ok) {
        *error = dir + ": " + storage_error_get_desc(storage_file_get_error(d));
    }
    FileInfo info;
    char name[1024];
    while (ok && storage_dir_read(d, &info, name, sizeof name)) {
        entries.push_back({dir + "/" + name, file_info_is_dir(&info)});
    }
    // A complete listing ends with FSE_NOT_EXIST. Another error means that entries may be missing,
    // and a short tree would look like lost files.
    if (ok && storage_file_get_error(d) != FSE_NOT_EXIST) {
        *error = dir + ": listing ended with " + storage_error_get_desc(storage_file_get_error(d));
        ok = false;
    }
    storage_file_free(d);
    for (const auto& [path, is_dir] : entries) {
        if (!ok) {
            break;
        }
        if (is_dir) {
            (*out)[path] = {State::Dir, ""};
            ok = read_tree(storage, path, out, error);
            continue;
        }
        File* f = storage_file_alloc(storage);
        std::string bytes;
        if (storage_file_open(f, path.c_str(), FSAM_READ, FSOM_OPEN_EXISTING)) {
            bytes.resize(storage_file_size(f));
            // Cuts the string to what was really read, so a short read shows up as a shorter file
            // and not as zero bytes at its end.
            bytes.resize(storage_file_read(f, bytes.data(), bytes.size()));
        }
        // One check covers both a failed open and a failed read. It has to come before the handle
        // is freed.
        if (storage_file_get_error(f) != FSE_OK) {
            *error = path + ": " + storage_error_get_desc(storage_file_get_error(f));
            ok = false;
        }
        storage_file_free(f);
        (*out)[path] = {State::File, bytes};
    }
    return ok;
}

// Clusters the volume has marked in use that no file or folder under its root
// holds (the root, bitmap and up-case table included): fsck.exfat does not
// look for these, so the sweep counts them itself (and fsck.fat's count of
// them on FAT32 must agree).
int64_t unheld_clusters(Storage* storage, const std::string& root) {
    SDInfo info;
    uint64_t total = 0, free_bytes = 0;
    if (storage_sd_info(storage, root.c_str(), &info) != FSE_OK ||
        storage_common_fs_info(storage, root.c_str(), &total, &free_bytes) != FSE_OK) {
        ADD_FAILURE() << root << ": no volume figures";
        return 0;
    }
    uint64_t bcs = (uint64_t)info.cluster_size * 512;
    int64_t held = 0;
    std::vector<std::string> dirs = {root};
    while (!dirs.empty()) {
        std::string dir = dirs.back();
        dirs.pop_back();
        File* d = storage_file_alloc(storage);
        FileInfo fi;
        char name[1024];
        if (storage_dir_open(d, dir.c_str())) {
            while (storage_dir_read(d, &fi, name, sizeof name)) {
                // A FAT folder lists with size 0; the sweep's folders hold one
                // cluster each.
                held += file_info_is_dir(&fi) && fi.size == 0
                            ? 1
                            : (int64_t)((fi.size + bcs - 1) / bcs);
                if (file_info_is_dir(&fi)) {
                    dirs.push_back(dir + "/" + name);
                }
            }
        }
        storage_file_free(d);
    }
    return (int64_t)((total - free_bytes) / bcs) - held;
}

// ---- Host side: images and fsck ----------------------------------------------------------

bool copy_sparse(const std::string& from, const std::string& to, uint64_t first = 0,
                 uint64_t count = 0) {
    // Copies the sectors from first on, count of them or up to the end when count is 0, and places
    // them at the start of the new file. Just the parts with data are read, which keeps the many
    // copies of the large image cheap.
    int in = open(from.c_str(), O_RDONLY);
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    struct stat st;
    bool ok = in >= 0 && out >= 0 && fstat(in, &st) == 0;
    off_t begin = (off_t)(first * 512);
    off_t end = count ? (off_t)((first + count) * 512) : st.st_size;
    // Sets the full length at once, so that holes, also one at the end, need no writing. O_TRUNC
    // has dropped the old content, so nothing of an earlier copy shows through them.
    ok = ok && ftruncate(out, end - begin) == 0;
    std::vector<char> buf(1 << 20);
    off_t at = begin;
    while (ok && at < end) {
        off_t data = lseek(in, at, SEEK_DATA);
        // A negative answer comes when no data follows, so the rest of the range is a hole and the
        // copy is complete.
        if (data < 0 || data >= end) {
            break;
        }
        off_t hole = lseek(in, data, SEEK_HOLE);
        // A stretch of data may run on into the next partition; the copy stops at the end of the
        // range.
        if (hole > end) {
            hole = end;
        }
        for (off_t o = data; ok && o < hole;) {
            size_t n = (size_t)std::min<off_t>(hole - o, (off_t)buf.size());
            ok = pread(in, buf.data(), n, o) == (ssize_t)n &&
                 pwrite(out, buf.data(), n, o - begin) == (ssize_t)n;
            o += (off_t)n;
        }
        at = hole;
    }
    if (in >= 0) {
        close(in);
    }
    if (out >= 0) {
        close(out);
    }
    return ok;
}

// fsck's verdict on one partition: "clean", or its complaints with the
// numbers taken out, so that alike findings count together.
std::string fsck_verdict(const std::string& fsck, const std::string& image, uint64_t first,
                         uint64_t count, const std::string& scratch) {
    if (!copy_sparse(image, scratch, first, count)) {
        return "partition copy failed";
    }
    fs_tools::Result r = fs_tools::run(fsck + " -n '" + scratch + "'");
    if (r.status == 0) {
        return "clean";
    }
    std::set<std::string> lines;
    std::istringstream in(r.output);
    std::string line;
    while (std::getline(in, line)) {
        // Banners, the volume's figures, and fsck.fat's note that a FAT32 of
        // few clusters may trouble some systems.
        static const char* const kNoise[] = {"exfatprogs",
                                             "fsck.fat ",
                                             "may lead to problems",
                                             "less than the required minimum",
                                             "according to fat_length",
                                             "Leaving filesystem unchanged"};
        bool noise = line.find(scratch) != std::string::npos || line.find("sector size") == 0 ||
                     line.find("cluster size") == 0 || line.find("volume size") == 0 ||
                     line.empty();
        for (const char* n : kNoise) {
            noise = noise || line.find(n) != std::string::npos;
        }
        if (noise) {
            continue;
        }
        std::string norm;
        for (char c : line) {
            if (!isdigit((unsigned char)c)) {
                norm += c;
            }
        }
        lines.insert(norm);
    }
    std::string v = "exit " + std::to_string(r.status) + ":";
    for (const std::string& l : lines) {
        v += " [" + l + "]";
    }
    return v;
}

// A 32-bit field of partition 2's MBR entry: 8 its start, 12 its size.
uint64_t ext_field(const std::string& image, unsigned field) {
    // Answers 0 when the image cannot be opened or its first sector cannot be read whole.
    int fd = open(image.c_str(), O_RDONLY);
    uint8_t mbr[512] = {};
    bool ok = fd >= 0 && pread(fd, mbr, sizeof mbr, 0) == (ssize_t)sizeof mbr;
    if (fd >= 0) {
        close(fd);
    }
    // The partition table starts at byte 446 with entries of 16 bytes, so this is the second one.
    // Its fields are little-endian: the bytes 00 08 08 00 give 0x80800, which is 526336.
    const uint8_t* e = mbr + 446 + 16 + field;
    return ok ? (uint64_t)e[0] | (uint64_t)e[1] << 8 | (uint64_t)e[2] << 16 | (uint64_t)e[3] << 24
              : 0;
}

// ---- The sweep ----------------------------------------------------------------------------

constexpr unsigned kShards = 8;

// What the tests share: the untouched base image, which they copy, and the figures of one uncut
// run. The number of writes sets the range of cut points.
struct Sweep {
    std::string base;  // the card before the workload
    uint64_t writes = 0;
    size_t steps = 0;
    long long unheld_bkp = 0, unheld_ext = 0;  // clusters no entry holds, before
};

// What "/ext" is formatted with: mkcard's exFAT, or FAT32 by mkfs.fat.
enum class ExtFs { Exfat, Fat32 };

// Makes the base card and measures the uncut workload (once per process and
// file system).
Sweep make_sweep(ExtFs ext_fs) {
    Sweep r;
    {
        const std::string tag = ext_fs == ExtFs::Fat32 ? "fat32" : "exfat";
        r.base = storage_test::temp_file("power_cut_base_" + tag + ".img");
        std::remove(r.base.c_str());
        storage_test::mkcard("create " + r.base + " 280M");
        if (ext_fs == ExtFs::Fat32) {
            // mkfs.fat over partition 2 in place (a FAT32 of fewer clusters
            // than the count rule wants: its BPB says FAT32).
            fs_tools::Result f =
                fs_tools::run(fs_tools::find_tool("mkfs.fat") + " -F 32 -n EXT --offset " +
                              std::to_string(ext_field(r.base, 8)) + " '" + r.base + "' " +
                              std::to_string(ext_field(r.base, 12) / 2));
            EXPECT_EQ(f.status, 0) << f.output;
        }
        std::string host = storage_test::temp_file("power_cut_put.bin");
        for (const auto& [path, st] : baseline()) {
            if (st.kind == State::File) {
                FILE* f = fopen(host.c_str(), "wb");
                fwrite(st.bytes.data(), 1, st.bytes.size(), f);
                fclose(f);
                storage_test::mkcard("put " + r.base + " " + host + " " + path);
            }
        }
        std::remove(host.c_str());
        std::string image = storage_test::temp_file("power_cut_full.img");
        copy_sparse(r.base, image);
        std::vector<Step> steps = workload();
        std::string answer = boot(image, [&](Storage* storage) {
            EXPECT_TRUE(storage_backup_set_read_only(storage, false));
            sim::card_slot().card()->set_power_cut({});
            long long bkp = unheld_clusters(storage, "/bkp"),
                      ext = unheld_clusters(storage, "/ext");
            size_t done = run_steps(storage, steps);
            long long writes = (long long)sim::card_slot().card()->blocks_written();
            // After the whole workload no cluster may be left unheld.
            EXPECT_EQ(unheld_clusters(storage, "/bkp"), bkp);
            EXPECT_EQ(unheld_clusters(storage, "/ext"), ext);
            return std::to_string(done) + " " + std::to_string(writes) + " " + std::to_string(bkp) +
                   " " + std::to_string(ext);
        });
        sscanf(answer.c_str(), "%zu %llu %lld %lld", &r.steps, (unsigned long long*)&r.writes,
               &r.unheld_bkp, &r.unheld_ext);
        std::remove(image.c_str());
    }
    return r;
}

const Sweep& sweep(ExtFs ext_fs = ExtFs::Exfat) {
    static Sweep made[2] = {make_sweep(ExtFs::Exfat), make_sweep(ExtFs::Fat32)};
    return made[(int)ext_fs];
}

// Counts for the summary that a shard prints at its end. They do not decide whether the test
// passes.
struct Tally {
    std::map<std::string, unsigned> verdicts;  // per partition and verdict
    std::map<std::string, unsigned> torn_losses;
    std::map<std::string, unsigned> lost;  // per partition and lost clusters
};

class PowerCutSweep : public testing::TestWithParam<std::tuple<ExtFs, unsigned>> {};

TEST(PowerCutWorkload, RunsWholeWithAFewHundredBlockWrites) {
    // The bounds keep the sweep meaningful and affordable: a block write costs two cuts with two
    // boots each, so 1000 writes would mean 4000 boots.
    const Sweep& s = sweep();
    EXPECT_EQ(s.steps, workload().size()) << "the uncut workload failed at this step";
    EXPECT_GE(s.writes, 100u);
    EXPECT_LE(s.writes, 1000u);
    printf("workload: %zu steps, %llu block writes\n", s.steps, (unsigned long long)s.writes);
}

// A cut stops the card at that write: the block is untouched or torn, and
// nothing after it reaches the image.
TEST(PowerCut, StopsTheCardAtTheWriteAndTearsTheBlockInFlight) {
    std::string image = storage_test::temp_file("power_cut_unit.img");
    ASSERT_TRUE(copy_sparse(sweep().base, image));
    const std::string data = pattern(8 * 512, 40);
    boot(image, [&](Storage* storage) {
        File* f = storage_file_alloc(storage);
        EXPECT_TRUE(storage_file_open(f, "/ext/cut.bin", FSAM_WRITE, FSOM_CREATE_ALWAYS));
        EXPECT_TRUE(storage_file_sync(f));
        sim::card_slot().card()->set_power_cut({2, std::nullopt, 100});
        // Eight whole blocks go straight to the card: two land, the third tears.
        EXPECT_EQ(storage_file_write(f, data.data(), data.size()), 0u);
        EXPECT_TRUE(sim::card_slot().card()->power_lost());
        EXPECT_EQ(sim::card_slot().card()->blocks_written(), 2u);
        EXPECT_NE(storage_common_stat(storage, "/ext/cut.bin", nullptr), FSE_OK);
        storage_file_free(f);
        return std::string();
    });
    // Find the data's blocks on the image.
    int fd = open(image.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::vector<int> found(8, 0);  // 2 whole, 1 torn prefix, 0 missing
    std::vector<char> chunk(1 << 20);
    ssize_t n;
    for (off_t at = 0; (n = pread(fd, chunk.data(), chunk.size(), at)) > 0; at += n) {
        for (ssize_t o = 0; o + 512 <= n; o += 512) {
            for (int b = 0; b < 8; b++) {
                const char* want = data.data() + b * 512;
                if (memcmp(chunk.data() + o, want, 512) == 0) {
                    found[b] = 2;
                } else if (memcmp(chunk.data() + o, want, 100) == 0) {
                    found[b] = 1;
                }
            }
        }
    }
    close(fd);
    EXPECT_EQ(found, (std::vector<int>{2, 2, 1, 0, 0, 0, 0, 0}));
    std::remove(image.c_str());
}

// A cut at a virtual time: what was written before it stays, nothing after.
TEST(PowerCut, AtAVirtualTimeStopsTheCardMidWrite) {
    std::string image = storage_test::temp_file("power_cut_time.img");
    ASSERT_TRUE(copy_sparse(sweep().base, image));
    const std::string data = pattern(1 << 20, 41);
    std::string answer = boot(image, [&](Storage* storage) {
        File* f = storage_file_alloc(storage);
        EXPECT_TRUE(storage_file_open(f, "/ext/timed.bin", FSAM_WRITE, FSOM_CREATE_ALWAYS));
        sim::card_slot().card()->set_power_cut({std::nullopt, mcu::now_ns() + 20'000'000, 0});
        size_t written = storage_file_write(f, data.data(), data.size());
        EXPECT_LT(written, data.size());
        EXPECT_TRUE(sim::card_slot().card()->power_lost());
        uint64_t blocks = sim::card_slot().card()->blocks_written();
        EXPECT_GT(blocks, 0u);
        EXPECT_LT(blocks, data.size() / 512);
        storage_file_free(f);
        return std::to_string(blocks);
    });
    // The data went out in order: the image holds a first part of it, as
    // many blocks as the card took less a few of metadata, and nothing later.
    uint64_t blocks = answer.empty() ? 0 : std::stoull(answer);
    int fd = open(image.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::map<std::string, size_t> index;  // a block's bytes to its place in data
    for (size_t b = 0; b < data.size() / 512; b++) {
        index[data.substr(b * 512, 512)] = b;
    }
    std::set<size_t> found;
    std::vector<char> chunk(1 << 20);
    ssize_t n;
    for (off_t at = 0; (n = pread(fd, chunk.data(), chunk.size(), at)) > 0; at += n) {
        for (ssize_t o = 0; o + 512 <= n; o += 512) {
            auto it = index.find(std::string(chunk.data() + o, 512));
            if (it != index.end()) {
                found.insert(it->second);
            }
        }
    }
    close(fd);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(*found.rbegin() + 1, found.size());
    EXPECT_LE(found.size(), blocks);
    EXPECT_GE(found.size() + 8, blocks);
    std::remove(image.c_str());
}

TEST_P(PowerCutSweep, EveryCutLeavesWhatWasClosedOrSynced) {
    const auto [ext_fs, shard] = GetParam();
    const Sweep& s = sweep(ext_fs);
    ASSERT_EQ(s.steps, workload().size());
    QUOR_REQUIRE_TOOL(fsck, "fsck.exfat");
    QUOR_REQUIRE_TOOL(fsck_fat, "fsck.fat");
    const std::string& ext_fsck = ext_fs == ExtFs::Fat32 ? fsck_fat : fsck;
    const std::vector<Step> steps = workload();
    const Expectations exp = expectations(steps);
    const std::string image = storage_test::temp_file("power_cut.img");
    const std::string scratch = storage_test::temp_file("power_cut_part.img");
    const uint64_t ext_at = ext_field(s.base, 8), ext_n = ext_field(s.base, 12);
    Tally tally;
    unsigned cuts = 0;
    for (uint64_t k = shard; k < s.writes; k += kShards) {
        for (size_t torn : {size_t(0), kTornBytes}) {
            SCOPED_TRACE("cut after " + std::to_string(k) + " block writes" +
                         (torn ? ", torn" : ""));
            ASSERT_TRUE(copy_sparse(s.base, image));
            std::string answer = boot(image, [&](Storage* storage) {
                storage_backup_set_read_only(storage, false);
                sim::card_slot().card()->set_power_cut({k, std::nullopt, torn});
                size_t done = run_steps(storage, steps);
                EXPECT_TRUE(sim::card_slot().card()->power_lost());
                return std::to_string(done);
            });
            size_t failed = answer.empty() ? steps.size() : std::stoul(answer);
            ASSERT_LT(failed, steps.size()) << "a cut workload reported success";

            std::string listing = boot(image, [&](Storage* storage) {
                Tree t;
                std::string error;
                bool listed = read_tree(storage, "/ext", &t, &error) &&
                              read_tree(storage, "/bkp", &t, &error);
                EXPECT_TRUE(listed) << error;
                std::string lost = std::to_string(unheld_clusters(storage, "/bkp") - s.unheld_bkp) +
                                   " " +
                                   std::to_string(unheld_clusters(storage, "/ext") - s.unheld_ext);
                return lost + " " + pack(t);
            });
            long long lost_bkp = 0, lost_ext = 0;
            int used = 0;
            sscanf(listing.c_str(), "%lld %lld %n", &lost_bkp, &lost_ext, &used);
            listing.erase(0, (size_t)used);
            // Lost clusters are the one harm a cut may do; a held cluster
            // marked free would be handed out twice.
            EXPECT_GE(lost_bkp, 0);
            EXPECT_GE(lost_ext, 0);
            tally.lost["/bkp " + std::to_string(lost_bkp)]++;
            tally.lost["/ext " + std::to_string(lost_ext)]++;
            if (HasFailure()) {
                printf("after step %zu\n", failed);
            }
            Tree tree = unpack(listing);

            // Each path: as durable before the step in flight, or after it.
            const Tree& before = exp.durable[failed];
            const Tree& after = exp.durable[failed + 1];
            std::set<std::string> paths;
            for (const Tree* t : {&before, &after, (const Tree*)&tree}) {
                for (const auto& [p, st] : *t) {
                    paths.insert(p);
                }
            }
            for (const std::string& p : paths) {
                State got = tree.count(p) ? tree.at(p) : State{};
                State was = before.count(p) ? before.at(p) : State{};
                State will = after.count(p) ? after.at(p) : State{};
                // A file created in the step or before, not yet synced: it
                // may not be on the card yet, or only empty. An overwritten
                // file is never empty.
                bool unsynced_new =
                    (exp.new_files[failed].count(p) || exp.new_files[failed + 1].count(p)) &&
                    (got == State{} || got == State{State::File, ""});
                if (got == was || got == will || unsynced_new) {
                    continue;
                }
                // A torn write can spoil the one entry it was rewriting.
                if (torn && p == steps[failed].path) {
                    tally.torn_losses[describe(was) + " -> " + describe(got)]++;
                    continue;
                }
                ADD_FAILURE() << p << " is " << describe(got) << " after a cut in step " << failed
                              << "; it was " << describe(was) << " and would be " << describe(will);
            }
            std::string bkp = fsck_verdict(fsck, image, kBackupFirst, kBackupSectors, scratch);
            std::string ext = fsck_verdict(ext_fsck, image, ext_at, ext_n, scratch);
            tally.verdicts["/bkp " + bkp]++;
            tally.verdicts["/ext " + ext]++;
            // The write order leaves nothing for fsck to find, torn block or
            // not, but on FAT32: lost clusters (clusters are allocated before
            // an entry holds them), which our own count must see as well; the
            // second FAT copy a sector behind the first (written first); and
            // FSInfo's count marked unknown while the FAT changes.
            EXPECT_EQ(bkp, "clean");
            if (ext_fs == ExtFs::Fat32 && ext != "clean") {
                bool reclaimed = false, other = false, summary = false;
                for (size_t at = ext.find('['); at != std::string::npos;
                     at = ext.find('[', at + 1)) {
                    std::string item = ext.substr(at + 1, ext.find(']', at) - at - 1);
                    item.erase(0, item.find_first_not_of(' '));
                    // Clusters no entry holds, or a chain longer than its
                    // file's size: both lost clusters, counted by fsck.fat.
                    if (item.find("Reclaimed  unused cluster") == 0 ||
                        item.find("cluster chain length is >") != std::string::npos ||
                        item.find("Truncating file to") == 0 || item[0] == '/') {
                        reclaimed = true;
                    } else if (item.find("Free cluster summary wrong") == 0 ||
                               item == "Auto-correcting.") {
                        summary = true;  // fsck counts the clusters it reclaimed as free
                    } else if (item != "FATs differ but appear to be intact." &&
                               item != "Using first FAT." &&
                               item.find("Free cluster summary uninitialized") != 0) {
                        other = true;
                    }
                }
                EXPECT_FALSE(other) << ext;
                EXPECT_TRUE(!summary || reclaimed) << ext;
                EXPECT_EQ(ext.find("exit 1:"), 0u) << ext;
                EXPECT_TRUE(!reclaimed || lost_ext > 0) << ext;
            } else {
                EXPECT_EQ(ext, "clean");
            }
            cuts++;
        }
    }
    std::remove(image.c_str());
    std::remove(scratch.c_str());
    printf("%s shard %u: %u cuts of %llu block writes\n",
           ext_fs == ExtFs::Fat32 ? "FAT32 /ext" : "exFAT /ext", shard, cuts,
           (unsigned long long)s.writes);
    for (const auto& [v, n] : tally.verdicts) {
        printf("  fsck %4u x %s\n", n, v.c_str());
    }
    for (const auto& [v, n] : tally.lost) {
        printf("  lost clusters %4u x %s\n", n, v.c_str());
    }
    for (const auto& [v, n] : tally.torn_losses) {
        printf("  torn entry %4u x %s\n", n, v.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shards, PowerCutSweep,
    testing::Combine(testing::Values(ExtFs::Exfat, ExtFs::Fat32), testing::Range(0u, kShards)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) == ExtFs::Fat32 ? "Fat32Ext" : "ExfatExt") +
               std::to_string(std::get<1>(info.param));
    });

}  // namespace
