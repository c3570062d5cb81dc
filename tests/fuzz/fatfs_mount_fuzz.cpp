// Fuzz target: a card from the field, as the file system sees it.
//
// The input is the head of a 36 MiB drive (the rest reads as zeros), so a
// seed can hold the smallest FAT32 volume. Both volumes of the MBR are
// mounted, walked, written and walked again; a crash, a sanitizer report, an
// access outside the partitions, a broken listing contract or a directory
// that never ends is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/fatfs/ff.h"
#include "platform/fatfs/ff_gen_drv.h"

namespace {

constexpr uint32_t kSS = 512;
// 65525 clusters of one sector plus one FAT: the smallest FAT32 volume fits.
constexpr uint32_t kDiskSectors = 36u * 2048u;
constexpr size_t kMaxInput = 1u << 20;

// Walk budgets. They only keep one run short; hitting them is no finding.
constexpr int kMaxDepth = 6;
constexpr uint32_t kMaxVisitedPerDir = 64;
constexpr uint32_t kReaddirBudget = 200000;
constexpr uint32_t kReadBudget = 4u << 20;
constexpr uint32_t kMaxReadPerFile = 256u << 10;
// No directory may list more entries than it has slots.
constexpr uint32_t kMaxFatDirEntries = 65536;
constexpr uint32_t kMaxExfatDirEntries = 0x10000000 / 32;

// FUZZ_TRACE=1 lists what a replayed input mounts and walks.
const bool g_trace = getenv("FUZZ_TRACE") != nullptr;

uint8_t g_disk[(size_t)kDiskSectors * kSS];
std::vector<uint32_t> g_dirty;  // sectors written since the last reset
size_t g_head;                  // bytes the previous input covered

struct Extent {
    uint32_t first;
    uint32_t count;
};
Extent g_parts[2];

void finding(const char* what, uint32_t a, uint32_t b) {
    fprintf(stderr, "finding: %s (%u, %u)\n", what, a, b);
    abort();
}

void load(const uint8_t* data, size_t size) {
    for (uint32_t s : g_dirty) {
        memset(g_disk + (size_t)s * kSS, 0, kSS);
    }
    g_dirty.clear();
    memset(g_disk, 0, g_head);
    memcpy(g_disk, data, size);
    g_head = size;
    // The partitions as the MBR states them, before anything can change it.
    for (int i = 0; i < 2; i++) {
        const uint8_t* pe = g_disk + 446 + 16 * i;
        uint32_t first, count;
        memcpy(&first, pe + 8, 4);
        memcpy(&count, pe + 12, 4);
        g_parts[i] = {first, count};
    }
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

DSTATUS drv_init(BYTE) {
    return 0;
}
DSTATUS drv_status(BYTE) {
    return 0;
}
DRESULT drv_read(BYTE, BYTE* buff, LBA_t sector, UINT count) {
    check_access(sector, count, false);
    memcpy(buff, g_disk + (size_t)sector * kSS, (size_t)count * kSS);
    return RES_OK;
}
DRESULT drv_write(BYTE, const BYTE* buff, LBA_t sector, UINT count) {
    check_access(sector, count, true);
    memcpy(g_disk + (size_t)sector * kSS, buff, (size_t)count * kSS);
    for (UINT i = 0; i < count; i++) {
        g_dirty.push_back(sector + i);
    }
    return RES_OK;
}
DRESULT drv_ioctl(BYTE, BYTE cmd, void* buff) {
    switch (cmd) {
        case CTRL_SYNC:
            return RES_OK;
        case GET_SECTOR_COUNT:
            *(LBA_t*)buff = kDiskSectors;
            return RES_OK;
        case GET_SECTOR_SIZE:
            *(WORD*)buff = kSS;
            return RES_OK;
        case GET_BLOCK_SIZE:
            *(DWORD*)buff = 1;
            return RES_OK;
        default:
            return RES_PARERR;
    }
}

const Diskio_drvTypeDef kDriver = {drv_init, drv_status, drv_read, drv_write, drv_ioctl};

struct Walk {
    uint32_t readdirs = 0;
    uint32_t read_bytes = 0;
    char first_file[300] = "";   // for the write phase
    char second_file[300] = "";  // for unlink
};

// The listing contract: a name can always be joined to its directory's path.
void check_name(const char* name) {
    size_t n = strnlen(name, FF_LFN_BUF + 1);
    if (n == 0 || n > FF_LFN_BUF) {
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
        if (listed > kMaxVisitedPerDir) {
            continue;
        }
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
            if (!w.first_file[0]) {
                snprintf(w.first_file, sizeof w.first_file, "%s", path);
            } else if (!w.second_file[0] && len + 1 + n < sizeof w.second_file) {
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
}

FATFS g_fs[2];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool linked = [] {
        char prefix[4];
        return FATFS_LinkDriver(&kDriver, prefix) == 0;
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
