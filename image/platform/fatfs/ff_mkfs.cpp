// Creating volumes: the partition table (f_fdisk) and FAT/exFAT file systems
// inside a partition (f_mkfs).
#include "platform/fatfs/ff_internal.h"

using namespace ff;

namespace {

// First partition start: 1 MiB, so partitions begin on an erase block.
constexpr LBA_t kPartAlign = 2048;

// The volume serial comes from the fixed time stamp and the volume's place,
// so the same card made twice is the same bytes.
DWORD serial_of(LBA_t base) {
    // The multiplier is odd, so in 32-bit arithmetic two different bases give two different
    // serials.
    return ((DWORD)kDate << 16 | kTime) ^ (base * 2654435761u);
}

// Bundles the drive with the caller's work buffer. The format code also builds its sectors in buf,
// so a call to zero() wipes whatever was prepared there; put() may be given buf itself.
struct Writer {
    BYTE pdrv;
    BYTE* buf;   // work buffer
    // Must be at least 1, or zero() would never advance. f_mkfs ensures it by refusing a buffer
    // shorter than kSS.
    UINT nsect;  // sectors it holds

    // Fills n sectors from sect with zeros.
    FRESULT zero(LBA_t sect, QWORD n) {
        memset(buf, 0, (size_t)nsect * kSS);
        while (n) {
            // With 8 sectors of buffer, 20 sectors go out as 8, 8 and 4.
            UINT c = n > nsect ? nsect : (UINT)n;
            if (disk_write(pdrv, buf, sect, c) != RES_OK) {
                return FR_DISK_ERR;
            }
            sect += c;
            n -= c;
        }
        return FR_OK;
    }
    FRESULT put(LBA_t sect, const BYTE* data) {
        return disk_write(pdrv, data, sect, 1) == RES_OK ? FR_OK : FR_DISK_ERR;
    }
};

// Works for any non-zero a, not just powers of two: 2072 with a = 512 gives 2560, and a multiple
// of a stays as it is.
LBA_t align_up(LBA_t v, LBA_t a) {
    return (v + a - 1) / a * a;
}

// v & (v - 1) clears the lowest set bit, so only a power of two leaves 0; the first test keeps out
// 0 itself.
bool pow2(DWORD v) {
    return v && !(v & (v - 1));
}

// Writes a FAT whose only chains are consecutive runs from cluster 2 (the
// objects a new volume starts with); chains[] holds their lengths. media 0
// means exFAT.
FRESULT write_fat(Writer& w, LBA_t fatbase, DWORD fatsz, UINT bits, BYTE media, const DWORD* chains,
                  UINT nchains) {
    // Clearing the whole FAT first makes every entry past the chains read as free, so only the
    // sectors that hold chains are written again below.
    FRESULT res = w.zero(fatbase, fatsz);
    if (res != FR_OK) {
        return res;
    }
    BYTE* s = w.buf;
    if (bits == 12) {
        // A new FAT12 volume has no chains: just the two reserved entries.
        memset(s, 0, kSS);
        // Two 12-bit entries packed in three bytes: media 0xF8 gives 0xFF8 for entry 0 and 0xFFF
        // for entry 1.
        s[0] = media;
        s[1] = 0xFF;
        s[2] = 0xFF;
        return w.put(fatbase, s);
    }
    // The end mark depends on the type: FAT32 keeps the top four bits clear, exFAT uses all 32.
    DWORD eoc = bits == 16 ? 0xFFFF : media ? 0x0FFFFFFF : 0xFFFFFFFF;
    DWORD total = 2;
    for (UINT i = 0; i < nchains; i++) {
        total += chains[i];
    }
    // 256 entries per sector at 16 bits, 128 at 32.
    UINT per = kSS / (bits / 8);
    UINT chain = 0;
    // One past the last cluster of the current run. Lengths 2, 1, 1 give ends 4, 5 and 6 in turn.
    DWORD chain_end = nchains ? 2 + chains[0] : 0;
    for (DWORD first = 0; first < total; first += per) {
        memset(s, 0, kSS);
        for (DWORD cl = first; cl < total && cl < first + per; cl++) {
            DWORD v;
            if (cl == 0) {
                // Entry 0 carries the media byte under a run of ones: 0xFFF8 on FAT16 and
                // 0x0FFFFFF8 on FAT32 for media 0xF8.
                v = media ? (bits == 16 ? 0xFF00u : 0x0FFFFF00u) | media : 0xFFFFFFF8u;
            } else if (cl == 1) {
                v = eoc;
            } else {
                // A loop rather than a single step, so a run of length 0 is passed over. The index
                // stays inside chains[] because cl is below total, the sum of all the runs.
                while (cl >= chain_end) {
                    chain_end += chains[++chain];
                }
                // Lengths 2 and 1 give entry 2 = 3, entry 3 = end, entry 4 = end.
                v = cl + 1 < chain_end ? cl + 1 : eoc;
            }
            if (bits == 16) {
                st16(s + (cl - first) * 2, (WORD)v);
            } else {
                st32(s + (cl - first) * 4, v);
            }
        }
        res = w.put(fatbase + first / per, s);
        if (res != FR_OK) {
            return res;
        }
    }
    return FR_OK;
}

// Rotates the sum right by one bit and adds the next byte. The sum goes in and comes out, so a
// region fed sector by sector gives the same result as in one piece. With first set it skips the
// volume flags (106, 107) and percent in use (112), which may change later without a new checksum.
DWORD boot_sum(DWORD sum, const BYTE* p, UINT n, bool first) {
    for (UINT i = 0; i < n; i++) {
        if (first && (i == 106 || i == 107 || i == 112)) {
            continue;
        }
        sum = ((sum & 1) ? 0x80000000u : 0) + (sum >> 1) + p[i];
    }
    return sum;
}

// Settles the whole layout before the first write, then writes bitmap, up-case table, root
// directory, FAT and finally the boot regions. base and sz are in sectors, and au is sectors per
// cluster, 0 to choose by size. Cluster numbers start at 2, so cluster k begins at heap + (k - 2)
// * au.
FRESULT mkfs_exfat(Writer& w, LBA_t base, LBA_t sz, DWORD au, LBA_t align) {
    if (sz < 0x1000) {
        return FR_MKFS_ABORTED;
    }
    if (au == 0) {
        // The limits are 256 MiB and 32 GiB, counted in sectors.
        au = sz <= 0x80000 ? 8 : sz <= 0x4000000 ? 64 : 256;  // 4 / 32 / 128 KiB
    }
    if (au > 0x8000) {
        return FR_INVALID_PARAMETER;
    }
    // Layout, offsets from the volume start; aligned in absolute sectors.
    LBA_t fatofs = align_up(base + 24, align) - base;
    // A first count that still includes the FAT's own space. It can only be too high, so the FAT
    // sized from it has room for every cluster; the real count follows once heapofs is known.
    QWORD ncl = (sz - fatofs) / au;
    // Four bytes for each cluster and for the two reserved entries: 1000 clusters need 4008 bytes,
    // so 8 sectors, which an alignment of 512 raises to 512.
    DWORD fatlen = (DWORD)align_up((LBA_t)(((ncl + 2) * 4 + kSS - 1) / kSS), align);
    // For base 2048, align 512 and a FAT of 512 sectors, fatofs is 512 and heapofs 1024.
    LBA_t heapofs = align_up(base + fatofs + fatlen, align) - base;
    if (heapofs >= sz) {
        return FR_MKFS_ABORTED;
    }
    ncl = (sz - heapofs) / au;
    if (ncl < 16 || ncl > 0x7FFFFFFD) {
        return FR_MKFS_ABORTED;
    }
    DWORD bcs = au * kSS;
    QWORD bmp_bytes = (ncl + 7) / 8;
    DWORD nbm = (DWORD)((bmp_bytes + bcs - 1) / bcs);
    DWORD up_bytes = upcase_table(0, 0, 0);
    DWORD nup = (up_bytes + bcs - 1) / bcs;
    // At least one cluster must stay free after the bitmap, the table and the root directory.
    if (nbm + nup + 1 >= ncl) {
        return FR_MKFS_ABORTED;
    }
    // The three objects follow each other from cluster 2: with one bitmap cluster and two for the
    // table, the table starts at 3 and the root at 5.
    DWORD upcl = 2 + nbm;
    DWORD rootcl = upcl + nup;
    LBA_t heap = base + heapofs;

    // Allocation bitmap: the first nbm + nup + 1 clusters are in use.
    DWORD used = nbm + nup + 1;
    BYTE* s = w.buf;
    FRESULT res;
    for (QWORD bsect = 0; bsect < (QWORD)nbm * au; bsect++) {
        memset(s, 0, kSS);
        // Bit 0 of the bitmap stands for cluster 2, and each sector covers 4096 clusters, so
        // sector 1 starts at bit 4096.
        QWORD bit0 = bsect * kSS * 8;
        for (UINT b = 0; b < kSS * 8; b++) {
            if (bit0 + b < used) {
                s[b / 8] |= (BYTE)(1 << (b % 8));
            }
        }
        res = w.put(heap + bsect, s);
        if (res != FR_OK) {
            return res;
        }
    }
    // Up-case table, and its checksum (a running sum, so sector by sector).
    DWORD upsum = 0;
    for (DWORD sidx = 0; sidx < nup * au; sidx++) {
        memset(s, 0, kSS);
        DWORD from = sidx * kSS;
        if (from < up_bytes) {
            upcase_table(s, from, kSS);
            // The sum stops at the table's last byte; the zeros that pad its last sector do not
            // count.
            upsum = boot_sum(upsum, s, up_bytes - from < kSS ? up_bytes - from : kSS, false);
        }
        res = w.put(heap + (LBA_t)(upcl - 2) * au + sidx, s);
        if (res != FR_OK) {
            return res;
        }
    }
    // Root directory: label (empty), bitmap, up-case table.
    res = w.zero(heap + (LBA_t)(rootcl - 2) * au, au);
    if (res != FR_OK) {
        return res;
    }
    // The root cluster was zeroed as a whole, so the type byte 0 after these three entries marks
    // the end of the directory.
    memset(s, 0, kSS);
    s[0] = ET_LABEL;
    s[32] = ET_BITMAP;
    st32(s + 32 + 20, 2);
    st64(s + 32 + 24, bmp_bytes);
    s[64] = ET_UPCASE;
    st32(s + 64 + 4, upsum);
    st32(s + 64 + 20, upcl);
    st64(s + 64 + 24, up_bytes);
    res = w.put(heap + (LBA_t)(rootcl - 2) * au, s);
    if (res != FR_OK) {
        return res;
    }
    // FAT: the three objects are chained.
    DWORD chains[3] = {nbm, nup, 1};
    // The lengths must stand in the order the objects were placed in the heap; media 0 selects the
    // exFAT marks.
    res = write_fat(w, base + fatofs, fatlen, 32, 0, chains, 3);
    if (res != FR_OK) {
        return res;
    }
    // Boot region, main and backup.
    BYTE shift = 0;
    // au is a power of two, checked by f_mkfs, so the loop ends at its exact exponent: 8 gives 3,
    // 64 gives 6.
    while ((1u << shift) < au) {
        shift++;
    }
    // Each copy takes 12 sectors: 11 that are summed and one that holds the sum. Together they
    // fill the 24 sectors kept free before the FAT.
    for (UINT copy = 0; copy < 2; copy++) {
        LBA_t b0 = base + copy * 12;
        DWORD sum = 0;
        for (UINT i = 0; i < 11; i++) {
            memset(s, 0, kSS);
            if (i == 0) {
                s[0] = 0xEB;
                s[1] = 0x76;
                s[2] = 0x90;
                memcpy(s + 3, "EXFAT   ", 8);
                st64(s + 64, base);
                st64(s + 72, sz);
                st32(s + 80, (DWORD)fatofs);
                st32(s + 84, fatlen);
                st32(s + 88, (DWORD)heapofs);
                st32(s + 92, (DWORD)ncl);
                st32(s + 96, rootcl);
                st32(s + 100, serial_of(base));
                st16(s + 104, 0x0100);
                // Sizes are stored as exponents: 2^9 = 512 bytes per sector, then 2^shift sectors
                // per cluster.
                s[108] = 9;
                s[109] = shift;
                s[110] = 1;
                s[111] = 0x80;
                s[112] = 0xFF;  // percent in use: not kept up to date
                // The jump at byte 0 lands here (2 + 0x76 = 120), and the fill runs up to the
                // signature at 510.
                memset(s + 120, 0xF4, 390);
                st16(s + 510, 0xAA55);
            } else if (i < 9) {
                st16(s + 510, 0xAA55);
            }
            // Sectors 9 and 10 stay zero but still enter the sum, since every byte rotates it.
            // Only sector 0 has bytes to leave out.
            sum = boot_sum(sum, s, kSS, i == 0);
            res = w.put(b0 + i, s);
            if (res != FR_OK) {
                return res;
            }
        }
        // The checksum sector repeats the 32-bit sum 128 times.
        for (UINT k = 0; k < kSS / 4; k++) {
            st32(s + k * 4, sum);
        }
        res = w.put(b0 + 11, s);
        if (res != FR_OK) {
            return res;
        }
    }
    return FR_OK;
}

// Lays out FAT12, FAT16 or FAT32. Readers derive the type from the cluster count, yet that count
// depends on the FAT size and so on the type. Each pass therefore assumes a type, computes the
// count and starts over with another assumption if they disagree. Nothing is written until they
// agree.
FRESULT mkfs_fat(Writer& w, LBA_t base, LBA_t sz, BYTE fmt, DWORD au, LBA_t align, UINT nfat,
                 UINT nroot, BYTE* type_out) {
    bool want32 = fmt & FM_FAT32;
    bool want16 = fmt & FM_FAT;
    if (sz > 0xFFFFFFFF) {
        return FR_MKFS_ABORTED;
    }
    // FM_ANY picks FAT32 from 128 MiB up.
    BYTE type = (want32 && (!want16 || sz >= 0x40000)) ? FS_FAT32 : FS_FAT16;
    DWORD au_user = au;
    BYTE guess = 0;  // FAT12/16 to lay out for, when the estimate was wrong
    DWORD a_min = 1;
    for (;;) {
        DWORD a = au_user;
        if (!a) {
            if (type == FS_FAT32) {
                a = sz <= 0x100000 ? 1 : sz <= 0x1000000 ? 8 : sz <= 0x2000000 ? 16 : 32;
            } else {
                // Doubles until at most 65000 clusters remain, a little under the FAT16 limit:
                // 262143 sectors give 65535 clusters at a = 4, so a becomes 8.
                for (a = a_min; a < 128 && (sz / a) > 65000; a *= 2) {
                }
            }
        }
        // The boot sector keeps this value in one byte, and 128 is the largest power of two that
        // fits.
        if (a > 128) {
            return FR_INVALID_PARAMETER;
        }
        DWORD rsvd = type == FS_FAT32 ? 32 : 1;
        // FAT32 keeps its root in an ordinary cluster, so only FAT12/16 set sectors aside: 512
        // entries take 32.
        DWORD rootsect = type == FS_FAT32 ? 0 : nroot * kEntry / kSS;
        // FAT size for the largest possible cluster count, then pad the
        // reserved area so the data area starts on an alignment boundary.
        QWORD ncl = (sz - rsvd - rootsect) / a;
        UINT bits;
        BYTE t = type;
        if (t != FS_FAT32) {
            t = guess ? guess : ncl <= 4084 ? FS_FAT12 : FS_FAT16;
        }
        bits = t == FS_FAT12 ? 12 : t == FS_FAT16 ? 16 : 32;
        // The + 1 covers the half byte that 12-bit entries can lose in the division: 1000 clusters
        // give 1503 + 1 bytes, so 3 sectors.
        DWORD fatsz = (DWORD)(((ncl + 2) * bits / 8 + 1 + kSS - 1) / kSS);
        QWORD sys = rsvd + (QWORD)fatsz * nfat + rootsect;
        LBA_t al = align;
        if (al > 1 && (QWORD)al * 64 > sz) {
            al = 1;  // alignment would eat too much of a small volume
        }
        // With base 2048, sys 100 and al 512 the data area moves up to sector 2560, so pad is 412.
        // It goes into the reserved area.
        QWORD pad = (align_up((LBA_t)(base + sys), al) - base) - sys;
        rsvd += (DWORD)pad;
        sys += pad;
        // The reserved count is a 16-bit field in the boot sector.
        if (rsvd > 0xFFFF || sys >= sz) {
            return FR_MKFS_ABORTED;
        }
        ncl = (sz - sys) / a;
        BYTE real = ncl <= 4084 ? FS_FAT12 : ncl <= 65524 ? FS_FAT16 : FS_FAT32;
        bool ok = (type == FS_FAT32) ? real == FS_FAT32 && ncl <= 0x0FFFFFF5 : real == t;
        if (!ok) {
            if (!au_user && type == FS_FAT32 && want16 && real != FS_FAT32) {
                type = FS_FAT16;  // too small for FAT32
                continue;
            }
            // 4120 sectors at one per cluster: the estimate of 4087 says FAT16, but two 16-sector
            // FATs leave 4055 clusters, which is FAT12. The next pass uses 12-bit entries and gets
            // 4063, which agrees.
            if (type != FS_FAT32 && real != FS_FAT32 && !guess) {
                guess = real;  // near the FAT12/16 boundary: lay out for the other
                continue;
            }
            // 4145 sectors fit neither way: laid out as FAT16 they hold 4078 clusters, as FAT12
            // 4086. Doubling the cluster size moves the count away from the limit.
            if (type != FS_FAT32 && !au_user && a < 128) {
                a_min = a * 2;  // still ambiguous: larger clusters
                guess = 0;
                continue;
            }
            return FR_MKFS_ABORTED;
        }
        if (ncl < 2) {
            return FR_MKFS_ABORTED;
        }
        t = real;
        // Root directory, then the FAT(s), then the boot sector last, so an
        // interrupted format leaves no half-valid volume behind.
        LBA_t fatbase = base + rsvd;
        LBA_t database = base + (LBA_t)sys;
        FRESULT res;
        if (t == FS_FAT32) {
            // Cluster 2, the first of the data area, is the FAT32 root directory; the other types
            // keep the root right behind the FATs.
            res = w.zero(database, a);
        } else {
            res = w.zero(fatbase + (LBA_t)fatsz * nfat, rootsect);
        }
        if (res != FR_OK) {
            return res;
        }
        DWORD chains[1] = {1};
        for (UINT i = 0; i < nfat; i++) {
            res = write_fat(w, fatbase + (LBA_t)fatsz * i, fatsz, bits, 0xF8, chains,
                            t == FS_FAT32 ? 1 : 0);
            if (res != FR_OK) {
                return res;
            }
        }
        // Clears old boot, FSInfo and backup sectors too, so nothing of an earlier volume stays in
        // the reserved area.
        res = w.zero(base, rsvd);
        if (res != FR_OK) {
            return res;
        }
        BYTE* s = w.buf;
        if (t == FS_FAT32) {
            memset(s, 0, kSS);
            st32(s, 0x41615252);
            st32(s + 484, 0x61417272);
            // One cluster is already taken by the root directory.
            st32(s + 488, (DWORD)ncl - 1);
            st32(s + 492, 2);
            st32(s + 508, 0xAA550000);
            res = w.put(base + 1, s);
            if (res == FR_OK) {
                // The copy that goes with the backup boot sector at 6.
                res = w.put(base + 7, s);
            }
            if (res != FR_OK) {
                return res;
            }
        }
        memset(s, 0, kSS);
        s[0] = 0xEB;
        s[1] = t == FS_FAT32 ? 0x58 : 0x3C;
        s[2] = 0x90;
        memcpy(s + 3, "MSWIN4.1", 8);
        st16(s + 11, kSS);
        s[13] = (BYTE)a;
        st16(s + 14, (WORD)rsvd);
        s[16] = (BYTE)nfat;
        st16(s + 17, (WORD)(t == FS_FAT32 ? 0 : nroot));
        // A count below 65536 goes into the 16-bit field; otherwise that field stays 0 and the
        // 32-bit one holds it.
        if (sz < 0x10000 && t != FS_FAT32) {
            st16(s + 19, (WORD)sz);
        } else {
            st32(s + 32, (DWORD)sz);
        }
        s[21] = 0xF8;
        st16(s + 24, 63);
        st16(s + 26, 255);
        st32(s + 28, (DWORD)base);
        // The closing fields are the same for all types but start later on FAT32, whose own fields
        // take bytes 36 to 63.
        UINT x = 36;
        if (t == FS_FAT32) {
            st32(s + 36, fatsz);
            st32(s + 44, 2);
            st16(s + 48, 1);
            st16(s + 50, 6);
            x = 64;
        } else {
            st16(s + 22, (WORD)fatsz);
        }
        s[x] = 0x80;
        s[x + 2] = 0x29;
        st32(s + x + 3, serial_of(base));
        memcpy(s + x + 7, "NO NAME    ", 11);
        memcpy(s + x + 18, t == FS_FAT12 ? "FAT12   " : t == FS_FAT16 ? "FAT16   " : "FAT32   ", 8);
        st16(s + 510, 0xAA55);
        if (t == FS_FAT32) {
            res = w.put(base + 6, s);  // the backup boot sector
            if (res != FR_OK) {
                return res;
            }
        }
        res = w.put(base, s);
        *type_out = t;
        return res;
    }
}

}  // namespace

// Writes an MBR with up to four partitions laid end to end from kPartAlign. Sizes are in sectors,
// and the list ends at the first 0. work must hold at least one sector, since its length is not
// passed in.
FRESULT f_fdisk(BYTE pdrv, const LBA_t ptbl[], void* work) {
    if (!ptbl || !work) {
        return FR_INVALID_PARAMETER;
    }
    DSTATUS st = disk_initialize(pdrv);
    if (st & STA_NOINIT) {
        return FR_NOT_READY;
    }
    if (st & STA_PROTECT) {
        return FR_WRITE_PROTECTED;
    }
    LBA_t total = 0;
    if (disk_ioctl(pdrv, GET_SECTOR_COUNT, &total) != RES_OK || total < kPartAlign + 64) {
        return FR_DISK_ERR;
    }
    // Mounted volumes would otherwise go on using the old partition borders.
    invalidate_drive(pdrv);
    BYTE* m = (BYTE*)work;
    memset(m, 0, kSS);
    LBA_t start = kPartAlign;
    for (UINT i = 0; i < 4 && ptbl[i] && start < total; i++) {
        LBA_t n = ptbl[i];
        if (n > total - start) {
            n = total - start;  // the last one ends at the end of the drive
        }
        BYTE* pe = m + 446 + 16 * i;
        // CHS fields say "beyond CHS"; everyone uses the LBA fields.
        pe[1] = 0xFE;
        pe[2] = 0xFF;
        pe[3] = 0xFF;
        // A non-zero type marks the entry as used, which f_mkfs requires; f_mkfs later stores the
        // type it really made.
        pe[4] = 0x07;
        pe[5] = 0xFE;
        pe[6] = 0xFF;
        pe[7] = 0xFF;
        st32(pe + 8, start);
        st32(pe + 12, n);
        start += n;
    }
    st32(m + 440, serial_of(total));
    st16(m + 510, 0xAA55);
    if (disk_write(pdrv, m, 0, 1) != RES_OK || disk_ioctl(pdrv, CTRL_SYNC, 0) != RES_OK) {
        return FR_DISK_ERR;
    }
    return FR_OK;
}

// Checks the options, finds the partition in the MBR, formats it and then records its type.
// Without options it uses FM_ANY, two FATs, 512 root entries and a cluster size chosen by volume
// size.
FRESULT f_mkfs(const TCHAR* path, const MKFS_PARM* opt, void* work, UINT len) {
    const TCHAR* p = path ? path : "";
    int vol = path_volume(&p);
    if (vol < 0) {
        return FR_INVALID_DRIVE;
    }
    if (!work || len < kSS) {
        return FR_NOT_ENOUGH_CORE;
    }
    BYTE fmt = opt && opt->fmt ? opt->fmt : FM_ANY;
    if ((fmt & FM_SFD) || !(fmt & FM_ANY)) {
        return FR_INVALID_PARAMETER;
    }
    UINT nfat = opt && opt->n_fat ? opt->n_fat : 2;
    UINT nroot = opt && opt->n_root ? opt->n_root : 512;
    // 16 entries fill a sector, so the fixed root must be a multiple of 16 to end on a sector
    // border.
    if (nfat > 2 || nroot % (kSS / kEntry) || nroot > 0xFFF0) {
        return FR_INVALID_PARAMETER;
    }
    DWORD au = 0;
    if (opt && opt->au_size) {
        if (!pow2(opt->au_size) || opt->au_size < kSS) {
            return FR_INVALID_PARAMETER;
        }
        au = opt->au_size / kSS;
    }
    BYTE pdrv = volume_drive(vol);
    DSTATUS st = disk_initialize(pdrv);
    if (st & STA_NOINIT) {
        return FR_NOT_READY;
    }
    if (st & STA_PROTECT) {
        return FR_WRITE_PROTECTED;
    }
    WORD ss = kSS;
    // A driver that cannot answer is taken to use 512-byte sectors; only a different answer is
    // refused.
    if (disk_ioctl(pdrv, GET_SECTOR_SIZE, &ss) == RES_OK && ss != kSS) {
        return FR_DISK_ERR;
    }
    LBA_t align = 1;
    DWORD blk = 0;
    // If the block size is unknown, no power of two or above 0x8000 sectors, align stays 1 and
    // nothing is padded.
    if (disk_ioctl(pdrv, GET_BLOCK_SIZE, &blk) == RES_OK && pow2(blk) && blk <= 0x8000) {
        align = blk;
    }
    // Only this volume changes; the other one on the drive stays mounted.
    if (FATFS* fs = volume_object(vol)) {
        fs->fs_type = 0;
    }
    Writer w{pdrv, (BYTE*)work, len / kSS};
    BYTE* m = w.buf;
    if (disk_read(pdrv, m, 0, 1) != RES_OK) {
        return FR_DISK_ERR;
    }
    // Partition numbers count from 1, table entries from 0.
    BYTE* pe = m + 446 + 16 * (volume_partition(vol) - 1);
    LBA_t base = ld32(pe + 8);
    LBA_t sz = ld32(pe + 12);
    LBA_t nsect = 0;
    if (ld16(m + 510) != 0xAA55 || pe[4] == 0 || base == 0 || sz == 0 ||
        (disk_ioctl(pdrv, GET_SECTOR_COUNT, &nsect) == RES_OK && base + (QWORD)sz > nsect)) {
        return FR_MKFS_ABORTED;  // no such partition
    }
    // Hidden sector counts and boot fields are 32-bit on FAT.
    BYTE type = 0;
    FRESULT res;
    // exFAT is used when it is the only type allowed, or from 32 GiB up when FAT is allowed as
    // well.
    bool exfat = (fmt & FM_EXFAT) && (!(fmt & (FM_FAT | FM_FAT32)) || sz >= 0x4000000);
    if (exfat) {
        type = FS_EXFAT;
        res = mkfs_exfat(w, base, sz, au, align);
    } else if (fmt & (FM_FAT | FM_FAT32)) {
        res = mkfs_fat(w, base, sz, fmt, au, align, nfat, nroot, &type);
    } else {
        return FR_INVALID_PARAMETER;
    }
    if (res != FR_OK) {
        return res;
    }
    // Record the new type in the partition table.
    if (disk_read(pdrv, m, 0, 1) != RES_OK) {
        return FR_DISK_ERR;
    }
    // The table had to be read again because formatting used the same buffer for its own sectors.
    pe = m + 446 + 16 * (volume_partition(vol) - 1);
    pe[4] = type == FS_EXFAT   ? 0x07
            : type == FS_FAT32 ? 0x0C
            : type == FS_FAT16 ? (sz < 0x10000 ? 0x04 : 0x06)
                               : 0x01;
    if (disk_write(pdrv, m, 0, 1) != RES_OK || disk_ioctl(pdrv, CTRL_SYNC, 0) != RES_OK) {
        return FR_DISK_ERR;
    }
    return FR_OK;
}
