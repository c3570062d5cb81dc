// mkcard: makes and fills card images with the device's own file system.
// Run with --help for the commands. A command that changes a card and fails
// leaves the card as it was (every write goes through an undo journal).
// The host has its own DIR.
#define FF_NO_DIR_ALIAS
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/fatfs/ff.h"
#include "platform/fatfs/ff_gen_drv.h"
#include "platform/fatfs/ff_internal.h"
#include "platform/fatfs/host_disk_host.h"
#include "tools/mkcard/card_journal.h"

namespace {

// 524288 sectors of 512 bytes are 256 MiB.
constexpr LBA_t kBackupSectors = 524288;

// The result code is the index, so the names must stay in the order of FRESULT. The unsigned cast
// sends a negative code past the end, to "unknown error".
const char* fresult_name(FRESULT r) {
    static const char* kNames[] = {
        "ok",           "disk error",        "internal error",      "not ready",
        "no such file", "no such path",      "invalid name",        "denied",
        "exists",       "invalid object",    "write protected",     "invalid drive",
        "not enabled",  "no file system",    "mkfs aborted",        "timeout",
        "locked",       "not enough memory", "too many open files", "invalid parameter"};
    return (unsigned)r < std::size(kNames) ? kNames[r] : "unknown error";
}

const char kUsage[] =
    "usage: mkcard create [--force] IMAGE SIZE\n"
    "       mkcard put [--follow-links] IMAGE HOST_PATH CARD_PATH\n"
    "       mkcard ls [-r] IMAGE CARD_PATH\n"
    "       mkcard get IMAGE CARD_PATH HOST_PATH\n"
    "       mkcard rm IMAGE CARD_PATH\n";

void help() {
    printf("%s", kUsage);
    printf(
        "Makes and fills card images laid out as the device partitions its card (MBR,\n"
        "/bkp of 524288 sectors, /ext on the rest, both exFAT).\n"
        "  create   a new card of SIZE bytes (a whole number, or with K, M or G); an\n"
        "           existing IMAGE is replaced only with --force\n"
        "  put      copies a file or a folder (recursive) onto the card; symbolic links\n"
        "           inside a folder are skipped with a warning, or followed with\n"
        "           --follow-links (a link that loops back is an error)\n"
        "  ls       \"d|f SIZE PATH\" per entry; -r for the whole tree\n"
        "  get      copies a file or a folder from the card\n"
        "  rm       removes a file or a folder (recursive)\n"
        "Card paths start with /bkp (partition 1) or /ext (partition 2). ls and get open\n"
        "the image read-only. A put or rm that fails, or is interrupted, leaves the card\n"
        "as it was.\n"
        "exit status: 0 done, 1 failed, 2 usage\n");
}

// The card's undo journal while a command changes it.
CardJournal* g_journal = nullptr;
// A card file create made, removed again if create fails.
std::string g_created;

// The one error line; the exit status says the rest.
[[noreturn]] void fail(const std::string& msg) {
    // After a signal the failure at hand is usually just the refused write, so "interrupted"
    // replaces its message.
    const bool interrupted = CardJournal::interrupted();
    std::string line = interrupted ? "interrupted" : msg;
    // exit() does not run the destructors of local objects, so the roll back has to happen here,
    // while the Card further up the stack still holds the disk and the journal.
    if (g_journal && g_journal->changed()) {
        line += g_journal->roll_back() ? " (the card is as it was)"
                                       : " (and the card could not be put back as it was)";
    }
    if (!g_created.empty()) {
        unlink(g_created.c_str());
    }
    fprintf(stderr, "mkcard: %s\n", line.c_str());
    exit(interrupted ? 130 : 1);
}

[[noreturn]] void usage_error(const std::string& msg) {
    fprintf(stderr, "mkcard: %s (see mkcard --help)\n", msg.c_str());
    exit(2);
}

// Messages name card paths, not volume prefixes.
std::string shown(const std::string& what) {
    // "1:/a/b" becomes "/ext/a/b" and "0:/" becomes "/bkp". Text without such a prefix passes
    // through unchanged.
    if (what.size() >= 3 && (what[0] == '0' || what[0] == '1') && what[1] == ':') {
        std::string rest = what.substr(2) == "/" ? "" : what.substr(2);
        return (what[0] == '0' ? "/bkp" : "/ext") + rest;
    }
    return what;
}

// Does not return on an error, so the code after a call can count on success.
void check(FRESULT r, const std::string& what) {
    if (r != FR_OK) {
        fail(shown(what) + ": " + fresult_name(r));
    }
}

// Owns the open image, its journal and the two volume objects. The journal keeps a plain pointer
// to the disk, so disk_ is declared first and destroyed last.
class Card {
  public:
    // Writable cards of an existing image are journalled.
    Card(const std::string& image, bool create, uint64_t bytes, bool writable = true) {
        disk_.reset(HostDisk::file(image, create, bytes, writable));
        if (!disk_) {
            fail(image + ": " + strerror(errno));
        }
        // Formats like the device, whose driver answers 512-sector erase blocks.
        disk_->erase_block = 512;
        host_disk_attach(0, disk_.get());
        const Diskio_drvTypeDef* driver = &host_disk_driver;
        // A new card has no old contents worth keeping, so create does without the journal; fail()
        // deletes the file instead.
        if (writable && !create) {
            journal_ = std::make_unique<CardJournal>(disk_.get());
            if (!journal_->ok()) {
                fail(std::string("undo journal: ") + strerror(errno));
            }
            g_journal = journal_.get();
            driver = &CardJournal::driver;
        }
        char p0[4], p1[4];
        if (FATFS_LinkDriverEx(driver, p0, 0) || FATFS_LinkDriverEx(driver, p1, 1)) {
            fail("driver registry full");
        }
    }
    // Unmounts while fs_ and the disk still exist, because the file system holds pointers to the
    // volume objects until then.
    ~Card() {
        f_mount(nullptr, "0:", 0);
        f_mount(nullptr, "1:", 0);
        g_journal = nullptr;
    }
    // Only the volume a command works on: a damaged other one is no concern.
    void mount(int vol) { check(f_mount(&fs_[vol], vol ? "1:" : "0:", 1), vol ? "/ext" : "/bkp"); }
    // The file system type in it is known only after mount() for that volume.
    const FATFS& fs(int vol) const { return fs_[vol]; }
    HostDisk& disk() { return *disk_; }

  private:
    std::unique_ptr<HostDisk> disk_;
    std::unique_ptr<CardJournal> journal_;
    FATFS fs_[2];
};

// "/ext/a/b" -> "1:/a/b"; the volume root is "1:/".
std::string card_to_fs(const std::string& card) {
    std::string rest;
    std::string vol;
    for (const char* root : {"/bkp", "/ext"}) {
        size_t n = strlen(root);
        // The root must end the path or be followed by a slash, so "/external" is not taken for
        // "/ext".
        if (card.compare(0, n, root) == 0 && (card.size() == n || card[n] == '/')) {
            vol = root[1] == 'b' ? "0:" : "1:";
            rest = card.substr(n);
        }
    }
    if (vol.empty()) {
        usage_error(card + ": card paths start with /ext or /bkp");
    }
    // "/ext/a/" becomes "1:/a" and "/ext///" becomes "1:/". is_root() depends on this trimming.
    while (rest.size() > 1 && rest.back() == '/') {
        rest.pop_back();
    }
    return vol + (rest.empty() ? "/" : rest);
}

// A root is a digit, a colon and one slash; the shortest other path, such as "1:/a", has four
// characters.
bool is_root(const std::string& fs_path) {
    return fs_path.size() == 3;
}

std::string join(const std::string& dir, const std::string& name) {
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// "photos/" gives "photos" and "/" gives an empty name.
std::string base_name(std::string p) {
    while (p.size() > 1 && p.back() == '/') {
        p.pop_back();
    }
    size_t s = p.rfind('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

// 0 missing, 1 file, 2 folder (volume roots are folders).
int card_kind(const std::string& fs_path, FILINFO* fi = nullptr) {
    // f_stat refuses a volume's root, so it is answered without asking; fi stays unfilled in that
    // case.
    if (is_root(fs_path)) {
        return 2;
    }
    FILINFO tmp;
    FILINFO* f = fi ? fi : &tmp;
    FRESULT r = f_stat(fs_path.c_str(), f);
    // Only these two results mean "missing". Another error, such as a disk error, ends the command
    // and is not mistaken for a free name.
    if (r == FR_NO_FILE || r == FR_NO_PATH) {
        return 0;
    }
    check(r, fs_path);
    return (f->fattrib & AM_DIR) ? 2 : 1;
}

// Makes each folder on the way down, the last one included: "1:/a/b" makes "1:/a" at i = 4 and
// "1:/a/b" at i = 6. For a bare "1:", the parent of a path directly below the root, the loop does
// not run.
void mkdirs(const std::string& fs_path) {
    for (size_t i = 3; i <= fs_path.size(); i++) {
        if (i == fs_path.size() || fs_path[i] == '/') {
            std::string part = fs_path.substr(0, i);
            FRESULT r = f_mkdir(part.c_str());
            if (r != FR_OK && r != FR_EXIST) {
                check(r, part);
            }
        }
    }
}

// FAT volumes hold files below 4 GiB.
bool g_fat_limit = false;

void put_file(const std::string& host, const std::string& fs_path) {
    FILE* in = fopen(host.c_str(), "rb");
    if (!in) {
        fail(host + ": " + strerror(errno));
    }
    struct stat st;
    // Checked before f_open, which would already empty an existing file of that name. 4294967295
    // bytes pass, one more is refused.
    if (g_fat_limit && fstat(fileno(in), &st) == 0 && (uint64_t)st.st_size > 0xFFFFFFFFull) {
        fclose(in);
        fail(host + ": too large for a FAT volume (4 GiB less one byte at most)");
    }
    FIL f;
    FRESULT r = f_open(&f, fs_path.c_str(), FA_WRITE | FA_CREATE_ALWAYS);
    if (r != FR_OK) {
        fclose(in);
        check(r, fs_path);
    }
    std::vector<char> buf(1 << 16);
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), in)) > 0) {
        // On a full volume f_write reports FR_OK with a short count, so the count has to be
        // compared as well. An FR_DENIED from f_open was dealt with above and is not reported as a
        // full volume.
        UINT bw = 0;
        r = f_write(&f, buf.data(), (UINT)n, &bw);
        if (r == FR_OK && bw < n) {
            r = FR_DENIED;  // the volume is full
        }
        if (r != FR_OK) {
            break;
        }
    }
    // fread returns 0 at the end and on an error alike; only ferror tells them apart, and it must
    // be asked before fclose.
    bool read_error = ferror(in);
    fclose(in);
    // Closing writes out cached data and the directory entry, so the copy can still fail here.
    FRESULT rc = f_close(&f);
    if (r != FR_OK || rc != FR_OK || read_error) {
        // A part of a file must not pass for the file later.
        f_unlink(fs_path.c_str());
    }
    if (r == FR_DENIED) {
        fail(shown(fs_path) + ": card volume full");
    }
    check(r, fs_path);
    check(rc, fs_path);
    if (read_error) {
        fail(host + ": read error");
    }
}

// The name the card already holds for fs_path (case does not count there,
// nor, on FAT, trailing dots and spaces), or fs_path when it holds none.
std::string card_key(const std::string& fs_path) {
    FILINFO fi;
    // With "foo.txt" on the card, "1:/a/FOO.TXT" gives "1:/a/foo.txt".
    if (f_stat(fs_path.c_str(), &fi) == FR_OK) {
        return fs_path.substr(0, fs_path.rfind('/') + 1) + fi.fname;
    }
    return fs_path;
}

// A name as the card compares names in the folder fs_path: folded with the
// volume's up-case table and, on FAT, without trailing dots and spaces.
// Worked out here, so that telling host names apart costs no look-up on the
// card.
std::string folded(const std::string& fs_path, const std::string& name) {
    const TCHAR* p = fs_path.c_str();
    // The volume comes from the path's prefix. Without a volume object the general up-case
    // function and the FAT rule for trailing characters apply.
    int vol = ff::path_volume(&p);
    const FATFS* fs = vol >= 0 ? ff::volume_object(vol) : nullptr;
    std::vector<WCHAR> w;
    for (const char* c = name.c_str(); *c;) {
        // A character beyond 16 bits decodes to two units, hence room for two.
        WCHAR u[2];
        UINT n = 0;
        UINT used = ff::utf8_decode(c, u, &n);
        // Returning here also keeps the loop from standing still, as c would advance by zero.
        if (!used) {
            return name;  // the card refuses it anyway
        }
        for (UINT i = 0; i < n; i++) {
            w.push_back(fs && fs->fs_type ? ff::vol_toupper(fs, u[i]) : ff::wtoupper(u[i]));
        }
        c += used;
    }
    if (!fs || fs->fs_type != FS_EXFAT) {
        while (!w.empty() && (w.back() == ' ' || w.back() == '.')) {
            w.pop_back();
        }
    }
    // The key is the raw bytes of the 16-bit units. It may contain zero bytes, so its length is
    // passed along, and it serves for comparing, not for messages.
    return std::string((const char*)w.data(), w.size() * sizeof(WCHAR));
}

// The card's file systems keep no links: inside a folder a link is skipped,
// or with --follow-links copied as what it names.
bool g_follow_links = false;

// Device and inode together identify a folder whatever path or link led to it.
struct HostDir {
    dev_t dev;
    ino_t ino;
};

// Copies one host path to fs_path and calls itself for what a folder holds. above is the stack of
// host folders being copied at the moment; named is true just for the path from the command line,
// whose link is followed even without --follow-links.
void put_tree(const std::string& host, const std::string& fs_path, std::vector<HostDir>& above,
              bool named = true) {
    struct stat st;
    // lstat looks at the link itself. Once the link is to be followed, stat replaces st with what
    // it names, so a link to nothing fails there.
    if (lstat(host.c_str(), &st) != 0) {
        fail(host + ": " + strerror(errno));
    }
    if (S_ISLNK(st.st_mode)) {
        if (!named && !g_follow_links) {
            fprintf(stderr,
                    "mkcard: warning: %s: a symbolic link, skipped (the card keeps no links; "
                    "--follow-links copies what it names)\n",
                    host.c_str());
            return;
        }
        if (stat(host.c_str(), &st) != 0) {
            fail(host + ": " + strerror(errno));
        }
    }
    if (!S_ISDIR(st.st_mode)) {
        // Devices, pipes and sockets are turned away before fopen, which could wait on a pipe
        // without end.
        if (!S_ISREG(st.st_mode)) {
            fail(host + ": neither a file nor a folder");
        }
        put_file(host, fs_path);
        return;
    }
    // Only folders still open above this one count. Two links side by side to the same folder are
    // copied twice, while a link to a parent would never end.
    for (const HostDir& d : above) {
        if (d.dev == st.st_dev && d.ino == st.st_ino) {
            fail(host + ": a link loops back to a folder above it");
        }
    }
    above.push_back({st.st_dev, st.st_ino});
    if (!is_root(fs_path)) {
        FRESULT r = f_mkdir(fs_path.c_str());
        // An existing folder is merged into; a file of that name is an error.
        if (r != FR_OK && !(r == FR_EXIST && card_kind(fs_path) == 2)) {
            check(r, fs_path);
        }
    }
    DIR* d = opendir(host.c_str());
    if (!d) {
        fail(host + ": " + strerror(errno));
    }
    // The names are gathered and the folder closed before going deeper, so the number of open
    // handles does not grow with the depth. Sorting makes the copying order, and which of two
    // clashing names is refused, the same on each run.
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) {
            names.push_back(e->d_name);
        }
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    // Host names the card would merge into one are refused, not overwritten.
    std::map<std::string, std::string> made;  // folded name -> the card's name for it
    for (const std::string& n : names) {
        // The name "a\b" would otherwise end up as b inside a folder a.
        if (n.find('\\') != std::string::npos) {
            fail(host + "/" + n + ": a backslash separates folders on the card");
        }
        std::string target = join(fs_path, n);
        std::string key = folded(fs_path, n);
        // With "README" already copied, "Readme" folds to the same key and is refused before
        // put_tree could overwrite the first.
        auto it = made.find(key);
        if (it != made.end()) {
            fail(host + "/" + n + ": the card holds it under the same name as " +
                 shown(it->second) +
                 " (case does not count; on FAT, trailing dots and spaces neither)");
        }
        put_tree(host + "/" + n, target, above, false);
        // Has to follow the copy, since card_key looks the entry up on the card.
        made[key] = card_key(target);
    }
    above.pop_back();
}

// One entry read from a card folder. clust, its first cluster, identifies a folder for the loop
// check in Walk.
struct Entry {
    std::string name;
    bool dir;
    FSIZE_t size;
    DWORD clust;
};

// Walks follow folders on the card, which may be damaged: a folder that is
// one of its own ancestors, or a tree deeper than any path, ends the walk.
constexpr size_t kMaxDepth = 1024;

struct Walk {
    std::vector<DWORD> ancestors;  // first clusters of the folders above

    // Call before going into a folder, and leave() after it. If folder b inside a starts at the
    // same cluster as a, its listing would lead to b again and again. The depth limit also bounds
    // the recursion of ls, get_tree and rm_tree.
    void enter(const std::string& fs_path, const Entry& e) {
        if (std::find(ancestors.begin(), ancestors.end(), e.clust) != ancestors.end()) {
            fail(shown(fs_path) + ": folder loops back to a folder above it (damaged card)");
        }
        if (ancestors.size() >= kMaxDepth) {
            fail(shown(fs_path) + ": folders nested too deep");
        }
        ancestors.push_back(e.clust);
    }
    void leave() { ancestors.pop_back(); }
};

// The walk's start: a folder's first cluster (the root's too).
Walk walk_from(const std::string& fs_path) {
    Walk w;
    FF_DIR d;
    // For a file the opening fails and the walk starts empty, which suits a get or rm of a single
    // file.
    if (f_opendir(&d, fs_path.c_str()) == FR_OK) {
        w.ancestors.push_back(d.obj.sclust);
        f_closedir(&d);
    }
    return w;
}

// Reads the whole folder and closes it before returning, so callers can go deeper, or delete the
// entries, without a directory open.
std::vector<Entry> list_dir(const std::string& fs_path) {
    FF_DIR d;
    check(f_opendir(&d, fs_path.c_str()), fs_path);
    std::vector<Entry> out;
    FILINFO fi;
    FRESULT r;
    // The end of a folder is FR_OK with an empty name; another result stops the loop and is
    // reported after the close.
    while ((r = f_readdir(&d, &fi)) == FR_OK && fi.fname[0]) {
        out.push_back({fi.fname, (fi.fattrib & AM_DIR) != 0, fi.fsize, fi.fclust});
    }
    f_closedir(&d);
    check(r, fs_path);
    std::sort(out.begin(), out.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return out;
}

// Carries two paths side by side: fs_path to read the card, and card_path, built on what the user
// typed, to print. A folder's line comes before those of its contents, with size 0.
void ls(const std::string& fs_path, const std::string& card_path, bool recursive, Walk& w) {
    for (const Entry& e : list_dir(fs_path)) {
        std::string cp = join(card_path, e.name);
        printf("%c %llu %s\n", e.dir ? 'd' : 'f', (unsigned long long)(e.dir ? 0 : e.size),
               cp.c_str());
        if (e.dir && recursive) {
            std::string sub = join(fs_path, e.name);
            w.enter(sub, e);
            ls(sub, cp, true, w);
            w.leave();
        }
    }
}

// The card file is opened first, so a failure there leaves an existing host file alone; fopen with
// "wb" would empty it.
void get_file(const std::string& fs_path, const std::string& host) {
    FIL f;
    check(f_open(&f, fs_path.c_str(), FA_READ), fs_path);
    struct stat st;
    if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        f_close(&f);
        fail(host + ": a folder is in the way");
    }
    FILE* out = fopen(host.c_str(), "wb");
    if (!out) {
        f_close(&f);
        fail(host + ": " + strerror(errno));
    }
    std::vector<char> buf(1 << 16);
    FRESULT r;
    UINT br = 0;
    bool write_error = false;
    // FR_OK with no bytes read is the end of the file.
    while ((r = f_read(&f, buf.data(), (UINT)buf.size(), &br)) == FR_OK && br > 0) {
        if (fwrite(buf.data(), 1, br, out) != br) {
            write_error = true;
            break;
        }
    }
    f_close(&f);
    // fclose writes out what stdio still holds, so a full host disk may show up only here.
    write_error |= fclose(out) != 0;
    if (r != FR_OK || write_error) {
        unlink(host.c_str());  // no part of a file passes for the file
    }
    check(r, fs_path);
    if (write_error) {
        fail(host + ": write error");
    }
}

void get_tree(const std::string& fs_path, const std::string& host, Walk& w) {
    if (card_kind(fs_path) == 1) {
        get_file(fs_path, host);
        return;
    }
    // An existing host folder is filled further, and files in it with the same names are replaced.
    if (mkdir(host.c_str(), 0755) != 0 && errno != EEXIST) {
        fail(host + ": " + strerror(errno));
    }
    // Names come from the card; the file system never lists "." or ".." or
    // a name with a separator, so host paths stay below host.
    for (const Entry& e : list_dir(fs_path)) {
        std::string sub = join(fs_path, e.name);
        if (e.dir) {
            w.enter(sub, e);
        }
        // Runs for files too, which get_tree tells apart by asking the card again. Only folders
        // are put on the walk's stack.
        get_tree(sub, host + "/" + e.name, w);
        if (e.dir) {
            w.leave();
        }
    }
}

// Empties a folder before removing it, since f_unlink refuses one that still holds entries: for
// "/ext/a" with b.txt inside, b.txt goes first and a last.
void rm_tree(const std::string& fs_path, Walk& w) {
    if (card_kind(fs_path) == 2) {
        for (const Entry& e : list_dir(fs_path)) {
            std::string sub = join(fs_path, e.name);
            if (e.dir) {
                w.enter(sub, e);
            }
            rm_tree(sub, w);
            if (e.dir) {
                w.leave();
            }
        }
    }
    check(f_unlink(fs_path.c_str()), fs_path);
}

// Returns a number of bytes or ends with a usage error: "1G" is 1 shifted by 30, 1073741824.
uint64_t parse_size(const std::string& s) {
    const std::string expected = "bad size '" + s +
                                 "': a whole number of bytes, or one with K, M or G "
                                 "(1024, 1024^2, 1024^3), such as 512M or 1G";
    char* end = nullptr;
    errno = 0;
    unsigned long long v = strtoull(s.c_str(), &end, 10);
    // strtoull skips leading spaces and accepts a minus sign, turning "-1" into a huge number, so
    // the first character must be a digit. errno catches values beyond 64 bits.
    if (s.empty() || !isdigit((unsigned char)s[0]) || errno) {
        usage_error(expected);
    }
    std::string suffix = end;
    unsigned shift = suffix == ""                     ? 0
                     : suffix == "K" || suffix == "k" ? 10
                     : suffix == "M" || suffix == "m" ? 20
                     : suffix == "G" || suffix == "g" ? 30
                                                      : 99;
    // 99 marks an unknown suffix and is tested first, because shifting 64 bits by 99 is undefined.
    // The second test refuses a value whose upper bits the shift would lose.
    if (shift == 99 || v > (~0ull >> shift)) {
        usage_error(expected);
    }
    return (uint64_t)v << shift;
}

// A plain pointer into g_created for the signal handler, which must not work on a std::string. It
// is set only while create is under way.
const char* g_created_path = nullptr;

// Does only what is allowed inside a signal handler: unlink, _exit and setting a flag. An
// interrupted create ends at once, with 130 for SIGINT; put and rm end later, through fail().
void on_signal(int sig) {
    if (g_created_path) {
        unlink(g_created_path);  // a card half made is no card
        _exit(128 + sig);
    }
    CardJournal::interrupt();  // the next write fails and the journal puts the card back
}

// Called by create, put and rm. ls and get change nothing on the card and keep the default action
// of these signals.
void catch_signals() {
    struct sigaction sa = {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(sig, &sa, nullptr);
    }
}

void cmd_create(const std::string& image, const std::string& size, bool force) {
    uint64_t bytes = parse_size(size);
    // The backup partition, the data partition and room for their layout.
    const uint64_t min_sectors = 2048 + kBackupSectors + 0x4000;
    // The minimum is 2048 + 524288 + 16384 = 542720 sectors, or 265 MiB. The upper limit keeps the
    // sector count within 32 bits: 2047G passes, 2048G is 2^32 sectors and does not.
    if (bytes / 512 < min_sectors || bytes / 512 > 0xFFFFFFFFull) {
        usage_error("size out of range: " + size + " (from " +
                    std::to_string(min_sectors * 512 / 1024 / 1024 + 1) + "M to 2047G)");
    }
    struct stat st;
    // lstat also finds a link that points nowhere, so such a name counts as taken.
    if (!force && lstat(image.c_str(), &st) == 0) {
        fail(image + ": already exists; mkcard create --force replaces it (its contents are lost)");
    }
    // Set before the image is made, so that a failure or signal from here on removes it. g_created
    // must not change while g_created_path points into it.
    g_created = image;
    g_created_path = g_created.c_str();
    catch_signals();
    Card card(image, true, bytes);
    LBA_t total = 0;
    if (disk_ioctl(0, GET_SECTOR_COUNT, &total) != RES_OK) {
        fail(image + ": cannot size");
    }
    std::vector<BYTE> work(512 * 64);
    // Sizes in sectors: /bkp first, then what remains for /ext. The zeros leave the other two
    // partition entries unused.
    LBA_t sizes[4] = {kBackupSectors, total - kBackupSectors, 0, 0};
    check(f_fdisk(0, sizes, work.data()), "partitioning");
    MKFS_PARM opt = {FM_EXFAT, 0, 0, 0, 0};
    check(f_mkfs("0:", &opt, work.data(), (UINT)work.size()), "formatting /bkp");
    check(f_mkfs("1:", &opt, work.data(), (UINT)work.size()), "formatting /ext");
    // Mounting both volumes proves that the new file systems can be read, while a failure still
    // removes the image.
    card.mount(0);
    card.mount(1);
    // The handler's pointer goes first: from here on a signal must not delete the finished card,
    // nor follow a pointer into a cleared string.
    g_created_path = nullptr;
    g_created.clear();
}

// Sorts out options and operands before an image is opened, so a usage error found here leaves the
// card untouched.
int run(std::vector<std::string> args) {
    if (args.empty()) {
        usage_error("a command is needed");
    }
    std::string cmd = args[0];
    args.erase(args.begin());
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        help();
        return 0;
    }
    // Options of the command, anywhere after it; "--" ends them.
    bool recursive = false, force = false;
    std::vector<std::string> operands;
    bool options_end = false;
    for (const std::string& a : args) {
        // A lone "-" counts as an operand, as does everything after "--", which allows names that
        // begin with a dash.
        if (options_end || a.size() < 2 || a[0] != '-') {
            operands.push_back(a);
        } else if (a == "--") {
            options_end = true;
        } else if (a == "--help" || a == "-h") {
            help();
            return 0;
        } else if (cmd == "ls" && a == "-r") {
            recursive = true;
        } else if (cmd == "create" && (a == "--force" || a == "-f")) {
            force = true;
        } else if (cmd == "put" && a == "--follow-links") {
            g_follow_links = true;
        } else {
            // An option is known only together with its command, so "-r" is refused for put. This
            // comes before the check of the command itself.
            usage_error("unknown option '" + a + "' for " + cmd);
        }
    }
    args = operands;
    struct Shape {
        const char* cmd;
        size_t operands;
        const char* names;
    };
    static const Shape kShapes[] = {{"create", 2, "IMAGE SIZE"},
                                    {"put", 3, "IMAGE HOST_PATH CARD_PATH"},
                                    {"ls", 2, "IMAGE CARD_PATH"},
                                    {"get", 3, "IMAGE CARD_PATH HOST_PATH"},
                                    {"rm", 2, "IMAGE CARD_PATH"}};
    const Shape* shape = nullptr;
    for (const Shape& s : kShapes) {
        if (cmd == s.cmd) {
            shape = &s;
        }
    }
    if (!shape) {
        usage_error("unknown command '" + cmd + "'");
    }
    if (args.size() != shape->operands) {
        usage_error(cmd + " takes " + shape->names);
    }
    if (cmd == "create") {
        cmd_create(args[0], args[1], force);
        return 0;
    }
    std::string card_path = cmd == "put" ? args[2] : args[1];
    std::string fs_path = card_to_fs(card_path);
    const bool writes = cmd == "put" || cmd == "rm";
    if (writes) {
        // In place before the card is opened, so that no write can happen while a signal would
        // still end the process outright.
        catch_signals();
    }
    Card card(args[0], false, 0, writes);
    // The path's first character is the volume number: "1:/a" mounts volume 1.
    card.mount(fs_path[0] - '0');
    // The type is known only now that the volume is mounted; put_file reads the flag.
    g_fat_limit = card.fs(fs_path[0] - '0').fs_type != FS_EXFAT;
    if (cmd == "put") {
        const std::string& host = args[1];
        std::string target = fs_path;
        // Like cp -r: into an existing folder, else the copy itself.
        if (card_kind(fs_path) == 2) {
            if (base_name(host).find('\\') != std::string::npos) {
                fail(host + ": a backslash separates folders on the card");
            }
            // With an existing /ext/dir, putting photos makes /ext/dir/photos. If /ext/dir is
            // missing, the copy itself becomes /ext/dir, after its parents were made.
            target = join(fs_path, base_name(host));
        } else if (!is_root(fs_path)) {
            mkdirs(fs_path.substr(0, fs_path.rfind('/')));
        }
        std::vector<HostDir> above;
        put_tree(host, target, above);
    } else if (cmd == "ls") {
        FILINFO fi;
        int kind = card_kind(fs_path, &fi);
        // Goes through check for the usual wording, with the path as the user typed it: "/ext/x:
        // no such file".
        if (kind == 0) {
            check(FR_NO_FILE, card_path);
        }
        if (kind == 1) {
            printf("f %llu %s\n", (unsigned long long)fi.fsize, card_path.c_str());
        } else {
            Walk w = walk_from(fs_path);
            ls(fs_path, card_path, recursive, w);
        }
    } else if (cmd == "get") {
        if (card_kind(fs_path) == 0) {
            check(FR_NO_FILE, card_path);
        }
        std::string host = args[2];
        struct stat st;
        if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            // For a whole volume the name comes from the typed path, giving "ext"; the inner path
            // "1:/" would give "1:".
            host += "/" + (is_root(fs_path) ? base_name(card_path) : base_name(fs_path));
        }
        Walk w = walk_from(fs_path);
        get_tree(fs_path, host, w);
    } else {
        if (is_root(fs_path)) {
            fail(card_path + ": a volume root cannot be removed");
        }
        if (card_kind(fs_path) == 0) {
            check(FR_NO_FILE, card_path);
        }
        Walk w = walk_from(fs_path);
        rm_tree(fs_path, w);
    }
    if (writes) {
        // Everything reaches the image before the command counts as done.
        f_mount(nullptr, fs_path[0] == '0' ? "0:" : "1:", 0);
        // A signal may come after the last write, when no write is left to fail. The command still
        // counts as interrupted, and fail() rolls back while the card and its journal exist.
        if (CardJournal::interrupted()) {
            fail("interrupted");
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return run(std::vector<std::string>(argv + 1, argv + argc));
}
