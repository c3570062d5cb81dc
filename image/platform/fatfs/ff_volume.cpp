// Volume layer: sector window, mounting, the volume table.
// (The FAT, the allocation bitmap and cluster chains are in ff_chain.cpp.)
#include "platform/fatfs/ff_internal.h"

namespace ff {

namespace {

// Filled by f_mount with the caller's own objects, which must stay alive while registered. A null
// slot makes find_volume answer FR_NOT_ENABLED.
FATFS* g_volumes[FF_VOLUMES];
// Raised by each successful mount and copied into the volume, so validate can tell an object
// opened under an earlier mount.
WORD g_mount_id;

// Volume n is partition n + 1 of drive 0.
constexpr BYTE kVolDrive[FF_VOLUMES] = {0, 0};
constexpr BYTE kVolPart[FF_VOLUMES] = {1, 2};

// Clearing the lowest set bit leaves nothing for a power of two: 8 & 7 is 0, while 6 & 5 is 4.
// Zero needs its own test.
bool is_pow2(DWORD v) {
    return v && !(v & (v - 1));
}

}  // namespace

// Writes the window back if it is dirty. When the first write fails the flag stays set, so the
// data is still pending and a later call tries again.
FRESULT sync_window(FATFS* fs) {
    if (!fs->wflag) {
        return FR_OK;
    }
    if (disk_write(fs->pdrv, fs->win, fs->winsect, 1) != RES_OK) {
        return FR_DISK_ERR;
    }
    fs->wflag = 0;
    // Keep the second FAT a mirror of the first.
    if (fs->fs_type != FS_EXFAT && fs->n_fats == 2 && fs->winsect >= fs->fatbase &&
        fs->winsect - fs->fatbase < fs->fsize) {
        // The copies lie fsize sectors apart, so sector 5 of the first FAT also goes to fatbase +
        // fsize + 5.
        if (disk_write(fs->pdrv, fs->win, fs->winsect + fs->fsize, 1) != RES_OK) {
            return FR_DISK_ERR;
        }
    }
    return FR_OK;
}

// Makes sect the one buffered sector. Pointers into fs->win then show the new content, so callers
// must copy out what they need before the next move.
FRESULT move_window(FATFS* fs, LBA_t sect) {
    if (sect == fs->winsect) {
        return FR_OK;
    }
    // Pending changes have to reach the disk before the read overwrites the buffer. If that fails,
    // the old sector stays in the window.
    FRESULT res = sync_window(fs);
    if (res != FR_OK) {
        return res;
    }
    if (disk_read(fs->pdrv, fs->win, sect, 1) != RES_OK) {
        fs->winsect = kNone;  // the window content is undefined now
        return FR_DISK_ERR;
    }
    fs->winsect = sect;
    return FR_OK;
}

// Flushes in three stages: the window, then the FSInfo counters if they changed, then the drive's
// own cache. The drive comes last so that it covers the writes made just before.
FRESULT sync_fs(FATFS* fs) {
    FRESULT res = sync_window(fs);
    if (res != FR_OK) {
        return res;
    }
    if (fs->fs_type == FS_FAT32 && fs->fsi_flag && fs->fsi_sect != kNone) {
        fs->fsi_flag = 0;
        res = move_window(fs, fs->fsi_sect);
        if (res != FR_OK) {
            return res;
        }
        BYTE* w = fs->win;
        // Both signatures must be present before the sector is changed, so a reserved sector that
        // holds something else is left alone.
        if (ld32(w) == 0x41615252 && ld32(w + 484) == 0x61417272) {
            st32(w + 488, fs->free_clst);
            st32(w + 492, fs->last_clst);
            fs->wflag = 1;
            res = sync_window(fs);
            if (res != FR_OK) {
                return res;
            }
            // Remembers whether the disk now carries a real count, which fsinfo_unknown would have
            // to withdraw.
            fs->fsi_exact = fs->free_clst != kNone;
        }
    }
    if (disk_ioctl(fs->pdrv, CTRL_SYNC, 0) != RES_OK) {
        return FR_DISK_ERR;
    }
    return FR_OK;
}

// Replaces the free count on disk with the "unknown" value, so that an interrupted change cannot
// leave a wrong number behind. It costs one write: fsi_exact is then clear and further calls
// return at once, until sync_fs stores a count again.
FRESULT fsinfo_unknown(FATFS* fs) {
    if (fs->fs_type != FS_FAT32 || !fs->fsi_exact || fs->fsi_sect == kNone) {
        return FR_OK;
    }
    FRESULT res = move_window(fs, fs->fsi_sect);
    if (res != FR_OK) {
        return res;
    }
    st32(fs->win + 488, 0xFFFFFFFF);
    fs->wflag = 1;
    res = sync_window(fs);
    if (res == FR_OK) {
        fs->fsi_exact = 0;
        // Makes the next sync_fs put the current count back.
        fs->fsi_flag = 1;
    }
    return res;
}

// Returns the volume number and moves the path past the prefix: "1:/a" gives 1 and leaves "/a".
// Without a prefix the answer is volume 0 and the path stays put. A null path or a bad prefix
// gives -1.
int path_volume(const TCHAR** path) {
    const TCHAR* p = *path;
    if (!p) {
        return -1;
    }
    // A drive prefix is "N:"; anything before a ':' must be a valid number.
    const TCHAR* q = p;
    // Stopping at a separator means that a colon further along, as in "/a:b", is not taken for a
    // drive prefix.
    while (*q && *q != ':' && *q != '/' && *q != '\\') {
        q++;
    }
    if (*q != ':') {
        return 0;
    }
    if (q - p != 1 || p[0] < '0' || p[0] >= '0' + FF_VOLUMES) {
        return -1;
    }
    *path = q + 1;
    return p[0] - '0';
}

// Checks the sector for a boot record: 0 FAT, 1 exFAT, 2 not a boot record.
static int check_boot(const BYTE* b) {
    if (ld16(b + 510) != 0xAA55) {
        return 2;
    }
    if (!memcmp(b + 3, "EXFAT   ", 8)) {
        return 1;
    }
    if ((b[0] == 0xEB || b[0] == 0xE9 || b[0] == 0xE8) && ld16(b + 11) == kSS) {
        return 0;
    }
    return 2;
}

// Loads an exFAT up-case table (compressed or not) into fs->upruns. A table
// that is damaged or too irregular to hold makes the volume unusable
// (FR_INT_ERR): names folded another way would be created twice or not be found.
static FRESULT load_upcase(FATFS* fs, DWORD clst, QWORD len, DWORD sum) {
    // Cleared while the runs are being built, so vol_toupper keeps to the built-in folding until
    // the whole table has passed its checks.
    fs->up_own = 0;
    fs->n_upruns = 0;
    // The upper limit is 65536 characters of two bytes, the size of a full uncompressed table.
    if (len < 2 || len > 0x20000 || len % 2) {
        return FR_INT_ERR;
    }
    // Laid out in one run of clusters, as the allocation bitmap is.
    DWORD bcs = cluster_bytes(fs);
    // Rounds up to whole clusters: 5836 bytes in clusters of 4096 take two. The last one must
    // still lie below n_fatent.
    if ((QWORD)clst + (len + bcs - 1) / bcs > fs->n_fatent) {
        return FR_INT_ERR;
    }
    LBA_t first = clst2sect(fs, clst);
    DWORD check = 0;
    DWORD c = 0;  // the character the next word maps
    bool skip = false;
    UINT nwords = (UINT)(len / 2);
    for (UINT i = 0; i < nwords; i++) {
        QWORD ofs = (QWORD)i * 2;
        FRESULT res = move_window(fs, first + (LBA_t)(ofs / kSS));
        if (res != FR_OK) {
            return res;
        }
        const BYTE* p = fs->win + ofs % kSS;
        // The checksum covers the raw bytes, run markers and counts included, so it is taken
        // before the word is interpreted.
        for (UINT k = 0; k < 2; k++) {
            check = ((check & 1) ? 0x80000000u : 0) + (check >> 1) + p[k];
        }
        WORD w = ld16(p);
        // A marker 0xFFFF followed by 0x0061 moves c on by 97 characters without adding a run.
        if (skip) {
            c += w;  // a run of characters that fold to themselves
            skip = false;
        } else if (w == 0xFFFF && i + 1 < nwords) {
            // A marker needs a count after it. As the very last word, 0xFFFF is instead an
            // ordinary mapping, which is how a full table ends.
            skip = true;
        } else if (c < 0x10000) {
            if (!uprun_add(fs, (WCHAR)c, w)) {
                return FR_INT_ERR;
            }
            c++;
        }
        // Reaching 0x10000 exactly is the normal end; going beyond it means a run count that
        // overshoots the character set.
        if (c > 0x10000) {
            return FR_INT_ERR;
        }
    }
    if (check != sum) {
        return FR_INT_ERR;
    }
    fs->up_own = 1;
    return FR_OK;
}

// The main boot region's checksum (sectors 0-10, sector 0's volume flags and
// percent-in-use left out) against sector 11, which repeats it: a region that
// fails it is damaged, and writing on its word would spread the damage.
static FRESULT check_boot_region(FATFS* fs, LBA_t base) {
    DWORD sum = 0;
    for (UINT sect = 0; sect < 11; sect++) {
        FRESULT res = move_window(fs, base + sect);
        if (res != FR_OK) {
            return res;
        }
        for (UINT i = 0; i < kSS; i++) {
            if (sect == 0 && (i == 106 || i == 107 || i == 112)) {
                continue;
            }
            // A 32-bit rotate right by one, then add, the same scheme as for the up-case table.
            sum = ((sum & 1) ? 0x80000000u : 0) + (sum >> 1) + fs->win[i];
        }
    }
    FRESULT res = move_window(fs, base + 11);
    if (res != FR_OK) {
        return res;
    }
    for (UINT i = 0; i < kSS; i += 4) {
        if (ld32(fs->win + i) != sum) {
            return FR_INT_ERR;
        }
    }
    return FR_OK;
}

// Expects the boot sector in the window. Since b points into that window, the fields are copied to
// locals and to fs before check_boot_region moves it.
static FRESULT mount_exfat(FATFS* fs, LBA_t base, LBA_t psize) {
    const BYTE* b = fs->win;
    // A FAT boot sector keeps its parameters in these bytes, and exFAT demands zeros here.
    for (UINT i = 11; i < 64; i++) {
        if (b[i] != 0) {
            return FR_NO_FILESYSTEM;
        }
    }
    // Clusters of 32 MiB (shift 16) are legal but beyond what csize holds.
    if (ld16(b + 104) >> 8 != 1 || b[108] != 9 || b[109] > 15 || b[110] < 1 || b[110] > 2) {
        return FR_NO_FILESYSTEM;
    }
    QWORD vlen = ld64(b + 72);
    DWORD fatofs = ld32(b + 80);
    DWORD fatlen = ld32(b + 84);
    DWORD heapofs = ld32(b + 88);
    DWORD count = ld32(b + 92);
    DWORD root = ld32(b + 96);
    DWORD csize = 1u << b[109];
    // The FAT needs an entry for each cluster plus the two reserved ones, at 128 entries a sector.
    // Products are taken in 64 bits so that large counts cannot wrap, and the limit on count keeps
    // count + 2 within 32 bits.
    if (vlen > psize || vlen < 64 || fatofs < 24 || count < 1 || count > 0xFFFFFFF5 ||
        (QWORD)fatlen * (kSS / 4) < (QWORD)count + 2 || heapofs < fatofs + fatlen ||
        (QWORD)heapofs + (QWORD)count * csize > vlen) {
        return FR_NO_FILESYSTEM;
    }
    fs->fs_type = FS_EXFAT;
    fs->n_fats = 1;
    fs->csize = (WORD)csize;
    // Clusters are numbered from 2, so n_fatent is one past the highest: 1000 clusters run from 2
    // to 1001 and give 1002.
    fs->n_fatent = count + 2;
    fs->fsize = fatlen;
    fs->volbase = base;
    fs->volsize = (LBA_t)vlen;
    fs->fatbase = base + fatofs;
    fs->database = base + heapofs;
    fs->dirbase = root;
    fs->n_rootdir = 0;
    if (!valid_clust(fs, root)) {
        return FR_NO_FILESYSTEM;
    }
    FRESULT res = check_boot_region(fs, base);
    if (res != FR_OK) {
        return res;
    }
    FFOBJID rootobj;
    memset(&rootobj, 0, sizeof rootobj);
    rootobj.fs = fs;
    rootobj.sclust = root;
    res = chain_check(&rootobj);
    if (res != FR_OK) {
        return res == FR_DISK_ERR ? res : FR_NO_FILESYSTEM;
    }
    // Locate the allocation bitmap and the up-case table in the root directory.
    FF_DIR dj;
    memset(&dj, 0, sizeof dj);
    dj.obj = rootobj;
    bool have_bitmap = false;
    DWORD up_clst = 0, up_sum = 0;
    QWORD up_len = 0;
    res = dir_sdi(&dj, 0);
    while (res == FR_OK) {
        res = move_window(fs, dj.sect);
        if (res != FR_OK) {
            break;
        }
        const BYTE* e = fs->win + dj.wofs;
        // Type zero marks the end of the directory; no entries follow it.
        if (e[0] == 0) {
            break;
        }
        // Bit 0 of the flags picks out the second bitmap, which belongs to a second FAT. The first
        // one is wanted here, and later duplicates are ignored.
        if (e[0] == ET_BITMAP && !(e[1] & 1) && !have_bitmap) {
            DWORD bcl = ld32(e + 20);
            QWORD blen = ld64(e + 24);
            QWORD ncl = (blen + cluster_bytes(fs) - 1) / cluster_bytes(fs);
            // The bitmap has one bit per cluster, so 1000 clusters need at least 125 bytes. It
            // must also fit before the end of the heap, because f_getfree reads it as consecutive
            // sectors from bitbase.
            if (blen < (count + 7) / 8 || !valid_clust(fs, bcl) || bcl + ncl > fs->n_fatent) {
                return FR_INT_ERR;
            }
            fs->bitbase = clst2sect(fs, bcl);
            have_bitmap = true;
        } else if (e[0] == ET_UPCASE && !up_clst) {
            up_sum = ld32(e + 4);
            up_clst = ld32(e + 20);
            up_len = ld64(e + 24);
            if (!valid_clust(fs, up_clst)) {
                return FR_INT_ERR;
            }
        }
        if (have_bitmap && up_clst) {
            break;
        }
        res = dir_next(&dj, false);
    }
    // Other results, such as running out of entries, are judged by what was found: the bitmap is
    // required, the up-case table is not.
    if (res == FR_DISK_ERR) {
        return res;
    }
    if (!have_bitmap) {
        return FR_INT_ERR;
    }
    // Names are hashed and compared with the volume's own table, as every
    // other reader of the volume does.
    return up_clst ? load_upcase(fs, up_clst, up_len, up_sum) : FR_OK;
}

// Reads the geometry from the boot sector in the window and derives the FAT type from the cluster
// count. Fields of fs may already be set when it fails; mount then clears fs_type, so they are not
// used.
static FRESULT mount_fat(FATFS* fs, LBA_t base, LBA_t psize) {
    const BYTE* b = fs->win;
    DWORD csize = b[13];
    DWORD rsvd = ld16(b + 14);
    DWORD nfats = b[16];
    DWORD nroot = ld16(b + 17);
    // The 16-bit size fields hold zero when the value is kept in the 32-bit ones, here and for the
    // FAT size.
    DWORD tot = ld16(b + 19) ? ld16(b + 19) : ld32(b + 32);
    DWORD fatsz = ld16(b + 22) ? ld16(b + 22) : ld32(b + 36);
    if (!is_pow2(csize) || rsvd == 0 || nfats < 1 || nfats > 2 || nroot % (kSS / kEntry) ||
        tot == 0 || tot > psize || fatsz == 0) {
        return FR_NO_FILESYSTEM;
    }
    DWORD rootsect = nroot * kEntry / kSS;
    QWORD sys = (QWORD)rsvd + (QWORD)fatsz * nfats + rootsect;
    if (sys >= tot) {
        return FR_NO_FILESYSTEM;
    }
    // A floppy of 2880 sectors with one reserved, two FATs of 9 and a 14-sector root has 33 system
    // sectors. At one sector per cluster that leaves 2847 clusters, hence FAT12.
    DWORD nclst = (DWORD)((tot - sys) / csize);
    if (nclst == 0 || nclst > 0x0FFFFFF5) {
        return FR_NO_FILESYSTEM;
    }
    BYTE type = nclst <= 4084 ? FS_FAT12 : nclst <= 65524 ? FS_FAT16 : FS_FAT32;
    // A FAT32 BPB (no 16-bit FAT size, no fixed root) says FAT32 whatever the
    // cluster count, as mkfs.fat -F 32 writes it on a small volume.
    if (ld16(b + 22) == 0 && nroot == 0) {
        type = FS_FAT32;
    }
    // Bytes of FAT needed: FAT12 packs an entry into 12 bits, rounded up. Those 2847 clusters need
    // 4274 bytes, and 9 sectors offer 4608.
    QWORD need = type == FS_FAT12   ? ((QWORD)(nclst + 2) * 3 + 1) / 2
                 : type == FS_FAT16 ? (QWORD)(nclst + 2) * 2
                                    : (QWORD)(nclst + 2) * 4;
    if ((QWORD)fatsz * kSS < need) {
        return FR_NO_FILESYSTEM;
    }
    fs->fs_type = type;
    fs->csize = (WORD)csize;
    fs->n_fats = (BYTE)nfats;
    fs->n_fatent = nclst + 2;
    fs->fsize = fatsz;
    fs->volbase = base;
    fs->volsize = tot;
    fs->fatbase = base + rsvd;
    fs->database = (LBA_t)(base + sys);
    if (type == FS_FAT32) {
        if (nroot != 0 || ld16(b + 42) != 0) {
            return FR_NO_FILESYSTEM;
        }
        fs->dirbase = ld32(b + 44);
        if (!valid_clust(fs, fs->dirbase)) {
            return FR_NO_FILESYSTEM;
        }
        fs->fsi_sect = base + ld16(b + 48);
        if (ld16(b + 48) == 0 || ld16(b + 48) >= rsvd) {
            fs->fsi_sect = kNone;  // no usable FSInfo: never written
        }
        fs->n_rootdir = 0;
        // Last: the walk moves the window off the boot sector.
        FFOBJID root;
        memset(&root, 0, sizeof root);
        root.fs = fs;
        root.sclust = fs->dirbase;
        FRESULT res = chain_check(&root);
        if (res != FR_OK) {
            return res == FR_DISK_ERR ? res : FR_NO_FILESYSTEM;
        }
    } else {
        if (nroot == 0) {
            return FR_NO_FILESYSTEM;
        }
        fs->n_rootdir = (WORD)nroot;
        // For FAT12 and FAT16 dirbase is a sector number; for FAT32 and exFAT it is the root's
        // first cluster. Code using it must look at fs_type first.
        fs->dirbase = fs->fatbase + fatsz * nfats;
    }
    return FR_OK;
}

// Initialises the drive, finds the partition, hands its boot sector to the matching loader, then
// resets the allocation state. fs_type is zero again on each failure path, so a half-mounted
// volume is not taken for a usable one.
static FRESULT mount(FATFS* fs, BYTE mode) {
    fs->fs_type = 0;
    fs->up_own = 0;
    DSTATUS st = disk_initialize(fs->pdrv);
    if (st & STA_NOINIT) {
        return FR_NOT_READY;
    }
    if ((mode & ~FA_READ) && (st & STA_PROTECT)) {
        return FR_WRITE_PROTECTED;
    }
    WORD ss = 0;
    if (disk_ioctl(fs->pdrv, GET_SECTOR_SIZE, &ss) == RES_OK && ss != kSS) {
        return FR_DISK_ERR;
    }
    LBA_t nsect = 0;
    if (disk_ioctl(fs->pdrv, GET_SECTOR_COUNT, &nsect) != RES_OK) {
        // Zero stands for an unknown drive size and turns off the partition's end check below.
        nsect = 0;
    }
    fs->wflag = 0;
    // Whatever the window held belongs to an earlier mount; with no sector recorded, the next move
    // has to read the disk.
    fs->winsect = kNone;
    FRESULT res = move_window(fs, 0);
    if (res != FR_OK) {
        return res;
    }
    if (ld16(fs->win + 510) != 0xAA55) {
        return FR_NO_FILESYSTEM;
    }
    // The partition table starts at byte 446 with 16 bytes per entry, so partition 2 is at 462.
    // Start and size are copied out before the window moves.
    const BYTE* pe = fs->win + 446 + 16 * (kVolPart[fs->vol] - 1);
    LBA_t base = ld32(pe + 8);
    LBA_t psize = ld32(pe + 12);
    if (pe[4] == 0 || base == 0 || psize == 0 || (nsect && (QWORD)base + psize > nsect)) {
        return FR_NO_FILESYSTEM;
    }
    res = move_window(fs, base);
    if (res != FR_OK) {
        return res;
    }
    int kind = check_boot(fs->win);
    if (kind == 1) {
        res = mount_exfat(fs, base, psize);
    } else if (kind == 0) {
        res = mount_fat(fs, base, psize);
    } else {
        res = FR_NO_FILESYSTEM;
    }
    if (res != FR_OK) {
        fs->fs_type = 0;
        return res;
    }
    fs->last_clst = kNone;
    fs->free_clst = kNone;
    // Makes the first f_getfree count the clusters itself, whatever FSInfo says.
    fs->free_exact = 0;
    fs->fsi_flag = 0;
    fs->fsi_exact = 0;
    if (fs->fs_type == FS_FAT32 && fs->fsi_sect != kNone) {
        // FSInfo's count is a hint; we keep it exact from here on.
        res = move_window(fs, fs->fsi_sect);
        if (res != FR_OK) {
            fs->fs_type = 0;
            return res;
        }
        const BYTE* w = fs->win;
        if (ld32(w) == 0x41615252 && ld32(w + 484) == 0x61417272 && ld16(w + 510) == 0xAA55) {
            // Another writer may have left it stale: allocation never
            // believes it, and f_getfree counts afresh once.
            if (ld32(w + 488) <= fs->n_fatent - 2) {
                fs->free_clst = ld32(w + 488);
                fs->fsi_exact = 1;
            }
            if (valid_clust(fs, ld32(w + 492))) {
                fs->last_clst = ld32(w + 492);
            }
        }
    }
    fs->find_id = fs->alloc_id = 0;
    // Set last, after the volume has proved usable. Objects that carry the old number no longer
    // pass validate.
    fs->id = ++g_mount_id;
    return FR_OK;
}

// Resolves the path to a volume, mounting it on first use, and moves the path past its prefix. rfs
// is already set when the mount or the write protection test fails, so callers must go by the
// result.
FRESULT find_volume(const TCHAR** path, FATFS** rfs, BYTE mode) {
    *rfs = 0;
    int vol = path_volume(path);
    if (vol < 0) {
        return FR_INVALID_DRIVE;
    }
    FATFS* fs = g_volumes[vol];
    if (!fs) {
        return FR_NOT_ENABLED;
    }
    *rfs = fs;
    if (fs->fs_type != 0) {
        DSTATUS st = disk_status(fs->pdrv);
        if (!(st & STA_NOINIT)) {
            // A mode bit other than FA_READ asks for write access; a plain read is allowed on a
            // protected drive.
            if ((mode & ~FA_READ) && (st & STA_PROTECT)) {
                return FR_WRITE_PROTECTED;
            }
            return FR_OK;
        }
    }
    return mount(fs, mode);
}

// Accepts an object while its volume is mounted under the same id and the drive is ready. The
// tests run left to right, so the null checks guard the ones after them.
FRESULT validate(FFOBJID* obj, FATFS** rfs) {
    *rfs = 0;
    if (!obj || !obj->fs || !obj->fs->fs_type || obj->id != obj->fs->id) {
        return FR_INVALID_OBJECT;
    }
    if (disk_status(obj->fs->pdrv) & STA_NOINIT) {
        return FR_INVALID_OBJECT;
    }
    *rfs = obj->fs;
    return FR_OK;
}

// Zeroing fs_type makes the next find_volume mount afresh, and objects opened before then fail in
// validate.
void invalidate_drive(BYTE pdrv) {
    for (FATFS* fs : g_volumes) {
        if (fs && fs->pdrv == pdrv) {
            fs->fs_type = 0;
        }
    }
}

FATFS* volume_object(int vol) {
    return vol >= 0 && vol < FF_VOLUMES ? g_volumes[vol] : 0;
}

// Indexes the table without a range check, as volume_partition does: vol must lie from 0 to
// FF_VOLUMES - 1.
BYTE volume_drive(int vol) {
    return kVolDrive[vol];
}
BYTE volume_partition(int vol) {
    return kVolPart[vol];
}

}  // namespace ff

using namespace ff;

// Registers fs for the volume, or removes the entry when fs is null. The disk is not touched
// unless opt is 1; otherwise the first find_volume does the mounting.
FRESULT f_mount(FATFS* fs, const TCHAR* path, BYTE opt) {
    const TCHAR* p = path ? path : "";
    int vol = path_volume(&p);
    if (vol < 0) {
        return FR_INVALID_DRIVE;
    }
    // The object being replaced is marked unmounted, so files still open on it are refused.
    if (g_volumes[vol]) {
        g_volumes[vol]->fs_type = 0;
    }
    g_volumes[vol] = fs;
    if (!fs) {
        return FR_OK;
    }
    fs->fs_type = 0;
    fs->vol = (BYTE)vol;
    fs->pdrv = kVolDrive[vol];
    if (opt != 1) {
        return FR_OK;
    }
    FATFS* rfs;
    // path_volume has moved p past the prefix, so it starts over for the second parse.
    p = path ? path : "";
    return find_volume(&p, &rfs, 0);
}

// Counts the free clusters by a full scan once per mount, then answers from free_clst. A read
// error during the scan leaves the stored count as it was.
FRESULT f_getfree(const TCHAR* path, DWORD* nclst, FATFS** fatfs) {
    FATFS* fs;
    FRESULT res = find_volume(&path, &fs, 0);
    if (res != FR_OK) {
        return res;
    }
    if (fatfs) {
        *fatfs = fs;
    }
    if (!fs->free_exact || fs->free_clst > fs->n_fatent - 2) {
        DWORD n = 0;
        if (fs->fs_type == FS_EXFAT) {
            DWORD clusters = fs->n_fatent - 2;
            for (DWORD i = 0; i < clusters; i += kSS * 8) {
                res = move_window(fs, fs->bitbase + i / (kSS * 8));
                if (res != FR_OK) {
                    return res;
                }
                // One bitmap sector covers 4096 clusters. With 10000 clusters the third sector
                // supplies just 1808 bits, and the padding after them must not count as free.
                DWORD bits = clusters - i < kSS * 8 ? clusters - i : kSS * 8;
                for (DWORD b = 0; b < bits; b++) {
                    if (!(fs->win[b / 8] & (1 << (b % 8)))) {
                        n++;
                    }
                }
            }
        } else {
            for (DWORD c = 2; c < fs->n_fatent; c++) {
                DWORD v;
                res = fat_get(fs, c, &v);
                if (res != FR_OK) {
                    return res;
                }
                if (v == 0) {
                    n++;
                }
            }
        }
        // A count that differs from the stored one is queued for FSInfo, which sync_fs writes
        // later.
        if (fs->free_clst != n) {
            fs->fsi_flag = 1;
        }
        fs->free_clst = n;
        fs->free_exact = 1;
    }
    if (nclst) {
        *nclst = fs->free_clst;
    }
    return FR_OK;
}
