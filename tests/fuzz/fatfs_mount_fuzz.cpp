// Fuzz target: a card from the field, as the file system sees it.
//
// The input is the head of a 36 MiB drive (the rest reads as zeros), so a
// seed can hold the smallest FAT32 volume. Both volumes of the MBR are
// mounted, walked, written and walked again; a crash, a sanitizer report, an
// access outside the partitions, a broken listing contract or a directory
// that never ends is a finding.
//
// An input of odd length gets its exFAT entry-set checksums recomputed
// first, so mutations reach what lies behind the checksum test. The MBR's
// disk signature (bytes 440-441, unused by the file system), when not 0,
// makes that transfer of the run fail once, as a card from the field may.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/fatfs/ff.h"
#include "platform/fatfs/host_disk_host.h"

namespace {

constexpr uint32_t kSS = 512;
// 65525 clusters of one sector plus one FAT: the smallest FAT32 volume fits.
constexpr uint32_t kDiskSectors = 36u * 2048u;
constexpr size_t kMaxInput = 1u << 20;

// Walk budgets. They only keep one run short; hitting them is no finding.
constexpr int kMaxDepth = 6;
constexpr uint32_t kMaxVisitedPerDir = 64;
// A directory entry may point back at an ancestor, so the tree is unbounded.
constexpr uint32_t kVisitBudget = 1000;
// Lookups in huge directories are linear; past this many transfers the card
// stops answering, which ends every walk quickly.
constexpr uint32_t kTransferBudget = 40000;
constexpr uint32_t kReaddirBudget = 100000;
constexpr uint32_t kReadBudget = 4u << 20;
constexpr uint32_t kMaxReadPerFile = 256u << 10;
// No directory may list more entries than it has slots.
constexpr uint32_t kMaxFatDirEntries = 65536;
constexpr uint32_t kMaxExfatDirEntries = 0x10000000 / 32;

// FUZZ_TRACE=1 lists what a replayed input mounts and walks.
const bool g_trace = getenv("FUZZ_TRACE") != nullptr;

HostDisk* g_disk;
uint8_t g_image[kMaxInput + kSS];  // the input, padded to whole sectors
std::vector<uint32_t> g_dirty;     // sectors written since the last reset
uint32_t g_head;                   // sectors the previous input covered

struct Extent {
    uint32_t first;
    uint32_t count;
};
Extent g_parts[2];
uint32_t g_transfers;  // transfers of this run so far
uint32_t g_fail_at;    // the transfer that fails, 0: none

void finding(const char* what, uint32_t a, uint32_t b) {
    fprintf(stderr, "finding: %s (%u, %u)\n", what, a, b);
    abort();
}

// Every exFAT file entry whose set lies in one piece (file, stream, names)
// gets the checksum of that set. A set split over clusters is left alone.
void fix_entry_sets(uint8_t* disk, size_t size) {
    for (size_t at = 0; at + 64 <= size; at += 32) {
        uint8_t* set = disk + at;
        size_t n = set[1];
        if (set[0] != 0x85 || n < 2 || n > 18 || at + (n + 1) * 32 > size || set[32] != 0xC0) {
            continue;
        }
        size_t names = (set[35] + 14u) / 15u;
        bool whole = names >= 1 && names + 1 <= n;
        for (size_t k = 0; whole && k < names; k++) {
            whole = set[(2 + k) * 32] == 0xC1;
        }
        if (!whole) {
            continue;
        }
        uint16_t sum = 0;
        for (size_t i = 0; i < (n + 1) * 32; i++) {
            if (i != 2 && i != 3) {
                sum = (uint16_t)(((sum & 1) ? 0x8000 : 0) + (sum >> 1) + set[i]);
            }
        }
        set[2] = (uint8_t)sum;
        set[3] = (uint8_t)(sum >> 8);
    }
}

void load(const uint8_t* data, size_t size) {
    static const uint8_t zero[kSS] = {};
    for (uint32_t sector : g_dirty) {
        g_disk->write(sector, zero, 1);
    }
    g_dirty.clear();
    for (uint32_t sector = 0; sector < g_head; sector++) {
        g_disk->write(sector, zero, 1);
    }
    memcpy(g_image, data, size);
    uint32_t sectors = (uint32_t)((size + kSS - 1) / kSS);
    memset(g_image + size, 0, (size_t)sectors * kSS - size);
    if (size & 1) {
        fix_entry_sets(g_image, size);
    }
    g_disk->write(0, g_image, sectors);
    g_head = sectors;
    // The partitions as the MBR states them, before anything can change it.
    for (int i = 0; i < 2; i++) {
        const uint8_t* pe = g_image + 446 + 16 * i;
        uint32_t first, count;
        memcpy(&first, pe + 8, 4);
        memcpy(&count, pe + 12, 4);
        g_parts[i] = {first, count};
    }
    g_transfers = 0;
    g_fail_at = (uint32_t)g_image[440] | (uint32_t)g_image[441] << 8;
}

// The file system may touch sector 0 (read only) and the two partitions.
void check_access(uint32_t sector, uint32_t count, bool write) {
    if (count == 0 || sector >= kDiskSectors || count > kDiskSectors - sector) {
        finding(write ? "write beyond the drive" : "read beyond the drive", sector, count);
    }
    if (sector == 0 && count == 1 && !write) {
        return;
    }
    for (const Extent& p : g_parts) {
        if (sector >= p.first && (uint64_t)sector + count <= (uint64_t)p.first + p.count) {
            return;
        }
    }
    finding(write ? "write outside the partitions" : "read outside the partitions", sector, count);
}

// The host RAM disk, with every transfer checked and every write noted.
bool injected_failure() {
    ++g_transfers;
    return g_transfers == g_fail_at || g_transfers > kTransferBudget;
}

DRESULT checked_read(BYTE lun, BYTE* buff, LBA_t sector, UINT count) {
    check_access(sector, count, false);
    if (injected_failure()) {
        memset(buff, 0xA5, (size_t)count * kSS);  // what a failed transfer leaves is undefined
        return RES_ERROR;
    }
    return host_disk_driver.disk_read(lun, buff, sector, count);
}
DRESULT checked_write(BYTE lun, const BYTE* buff, LBA_t sector, UINT count) {
    check_access(sector, count, true);
    if (injected_failure()) {
        return RES_ERROR;
    }
    for (UINT i = 0; i < count; i++) {
        g_dirty.push_back(sector + i);
    }
    return host_disk_driver.disk_write(lun, buff, sector, count);
}

struct Walk {
    uint32_t readdirs = 0;
    uint32_t visits = 0;
    uint32_t read_bytes = 0;
    char first_file[300] = "";   // for the write phase
    char second_file[300] = "";  // for unlink
};

// The listing contract: a name can always be joined to its directory's path.
void check_name(const char* name) {
    size_t n = strnlen(name, FF_LFN_UTF8 + 1);
    if (n == 0 || n > FF_LFN_UTF8) {
        finding("listed name empty or unterminated", (uint32_t)n, 0);
    }
    if (!strcmp(name, ".") || !strcmp(name, "..")) {
        finding("listed dot entry", 0, 0);
    }
    for (size_t i = 0; i < n; i++) {
        unsigned char c = (unsigned char)name[i];
        if (c < 0x20 || c == '/' || c == '\\') {
            finding("listed name with separator or control character", c, (uint32_t)i);
        }
    }
}

uint8_t g_buf[16384];

// The size opened may differ from the one listed: a damaged directory can
// hold two entries of one name, and a lookup finds the first.
void read_file(const char* path, Walk& w) {
    FIL f;
    if (f_open(&f, path, FA_READ) != FR_OK) {
        return;
    }
    uint32_t got = 0;
    while (got < kMaxReadPerFile && w.read_bytes < kReadBudget) {
        UINT br = 0;
        FRESULT r = f_read(&f, g_buf, sizeof g_buf, &br);
        if (br > sizeof g_buf) {
            finding("read more than asked", br, (uint32_t)sizeof g_buf);
        }
        got += br;
        w.read_bytes += br;
        if (r != FR_OK) {
            break;
        }
        if (br < sizeof g_buf) {
            if (!f_eof(&f)) {
                finding("short read before the end", (uint32_t)f_tell(&f), (uint32_t)f_size(&f));
            }
            break;
        }
    }
    // Seeking back and to the tail follows the chain from its start again.
    FSIZE_t size = f_size(&f);
    if (size > 0 && f_lseek(&f, size / 2) == FR_OK) {
        UINT br;
        f_read(&f, g_buf, 700, &br);
        if (f_lseek(&f, size - 1) == FR_OK) {
            f_read(&f, g_buf, 16, &br);
        }
    }
    f_close(&f);
}

void walk_dir(char* path, size_t len, int depth, bool exfat, Walk& w) {
    FF_DIR d;
    if (f_opendir(&d, path) != FR_OK) {
        return;
    }
    uint32_t listed = 0;
    const uint32_t limit = exfat ? kMaxExfatDirEntries : kMaxFatDirEntries;
    FILINFO fi;
    while (w.readdirs < kReaddirBudget) {
        w.readdirs++;
        if (f_readdir(&d, &fi) != FR_OK || !fi.fname[0]) {
            break;
        }
        check_name(fi.fname);
        if (++listed > limit) {
            finding("directory never ends", listed, depth);
        }
        if (listed > kMaxVisitedPerDir || w.visits >= kVisitBudget) {
            continue;
        }
        w.visits++;
        size_t n = strlen(fi.fname);
        if (len + 1 + n >= 1024) {
            continue;
        }
        path[len] = '/';
        memcpy(path + len + 1, fi.fname, n + 1);
        FILINFO st;
        FRESULT sr = f_stat(path, &st);
        if (g_trace) {
            fprintf(stderr, "  %s %s size %llu stat %d\n", (fi.fattrib & AM_DIR) ? "dir " : "file",
                    path, (unsigned long long)fi.fsize, sr);
        }
        if (fi.fattrib & AM_DIR) {
            if (depth < kMaxDepth) {
                walk_dir(path, len + 1 + n, depth + 1, exfat, w);
            }
        } else {
            bool fits = len + 1 + n < sizeof w.first_file;
            if (fits && !w.first_file[0]) {
                snprintf(w.first_file, sizeof w.first_file, "%s", path);
            } else if (fits && !w.second_file[0]) {
                snprintf(w.second_file, sizeof w.second_file, "%s", path);
            }
            read_file(path, w);
        }
        path[len] = 0;
    }
    f_closedir(&d);
}

void walk_volume(const char* vol, Walk& w) {
    FATFS* fs = nullptr;
    DWORD nclst = 0;
    FRESULT r = f_getfree(vol, &nclst, &fs);
    if (g_trace) {
        fprintf(stderr, "%s getfree %d type %d free %u\n", vol, r, fs ? fs->fs_type : 0, nclst);
    }
    if (r != FR_OK) {
        return;
    }
    if (nclst > fs->n_fatent - 2) {
        finding("more free clusters than clusters", nclst, fs->n_fatent);
    }
    // Exactly the 34 bytes the contract promises, so the sanitizer sees more.
    char label[34];
    DWORD vsn;
    if (f_getlabel(vol, label, &vsn) == FR_OK && strnlen(label, sizeof label) == sizeof label) {
        finding("label not terminated", 0, 0);
    }
    char path[1024];
    snprintf(path, sizeof path, "%s", vol);
    size_t len = strlen(path);
    if (path[len - 1] == '/') {
        path[--len] = 0;
    }
    walk_dir(path, len, 0, fs->fs_type == FS_EXFAT, w);
}

void write_volume(const char* vol, const Walk& seen) {
    char path[400];
    uint8_t pattern[3000];
    for (size_t i = 0; i < sizeof pattern; i++) {
        pattern[i] = (uint8_t)(i * 7 + 1);
    }
    UINT bw;
    FIL f;
    snprintf(path, sizeof path, "%snew_dir", vol);
    f_mkdir(path);
    snprintf(path, sizeof path, "%snew_dir/a long file name.bin", vol);
    if (f_open(&f, path, FA_CREATE_ALWAYS | FA_WRITE | FA_READ) == FR_OK) {
        f_write(&f, pattern, sizeof pattern, &bw);
        f_lseek(&f, 100);
        f_truncate(&f);
        f_lseek(&f, 5000);  // grows the file: the gap reads as zeros
        f_write(&f, pattern, 10, &bw);
        f_close(&f);
    }
    snprintf(path, sizeof path, "%sNEW.TXT", vol);
    if (f_open(&f, path, FA_CREATE_NEW | FA_WRITE) == FR_OK) {
        f_write(&f, "x", 1, &bw);
        f_close(&f);
    }
    if (seen.first_file[0] && f_open(&f, seen.first_file, FA_OPEN_APPEND | FA_WRITE) == FR_OK) {
        f_write(&f, pattern, 600, &bw);
        f_lseek(&f, f_size(&f) / 3);
        f_truncate(&f);
        f_sync(&f);
        f_close(&f);
    }
    if (seen.second_file[0]) {
        f_unlink(seen.second_file);
    }
    snprintf(path, sizeof path, "%sNEW.TXT", vol);
    f_unlink(path);
    // The label entry is looked up in the damaged root too.
    snprintf(path, sizeof path, "%.2sFUZZ LBL", vol);
    f_setlabel(path);
}

FATFS g_fs[2];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Diskio_drvTypeDef driver;
    static bool linked = [] {
        driver = host_disk_driver;
        driver.disk_read = checked_read;
        driver.disk_write = checked_write;
        g_disk = HostDisk::ram(kDiskSectors);
        host_disk_attach(0, g_disk);
        char prefix[4];
        return g_disk && FATFS_LinkDriver(&driver, prefix) == 0;
    }();
    if (!linked) {
        abort();
    }
    if (size > kMaxInput) {
        size = kMaxInput;
    }
    load(data, size);
    f_mount(&g_fs[0], "0:", 0);
    f_mount(&g_fs[1], "1:", 0);
    const char* vols[2] = {"0:/", "1:/"};
    for (const char* vol : vols) {
        Walk before;
        walk_volume(vol, before);
        write_volume(vol, before);
        Walk after;
        walk_volume(vol, after);
    }
    // The partitions may overlap: walk the first again after the second changed.
    Walk again;
    walk_volume(vols[0], again);
    f_mount(nullptr, "0:", 0);
    f_mount(nullptr, "1:", 0);
    return 0;
}
