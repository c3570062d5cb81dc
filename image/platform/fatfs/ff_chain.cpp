// Cluster layer: the FAT, the exFAT allocation bitmap and cluster chains.
#include "platform/fatfs/ff_internal.h"

namespace ff {

LBA_t clst2sect(const FATFS* fs, DWORD clst) {
    if (!valid_clust(fs, clst)) {
        return 0;
    }
    return fs->database + (LBA_t)(clst - 2) * fs->csize;
}

bool fat_is_eoc(const FATFS* fs, DWORD v) {
    switch (fs->fs_type) {
        case FS_FAT12:
            return v >= 0xFF8;
        case FS_FAT16:
            return v >= 0xFFF8;
        case FS_FAT32:
            return v >= 0x0FFFFFF8;
        default:
            return v >= 0xFFFFFFF8;
    }
}

static DWORD eoc_value(const FATFS* fs) {
    switch (fs->fs_type) {
        case FS_FAT12:
            return 0xFFF;
        case FS_FAT16:
            return 0xFFFF;
        case FS_FAT32:
            return 0x0FFFFFFF;
        default:
            return 0xFFFFFFFF;
    }
}

FRESULT fat_get(FATFS* fs, DWORD clst, DWORD* val) {
    if (!valid_clust(fs, clst)) {
        return FR_INT_ERR;
    }
    FRESULT res;
    switch (fs->fs_type) {
        case FS_FAT12: {
            UINT bc = clst + clst / 2;
            res = move_window(fs, fs->fatbase + bc / kSS);
            if (res != FR_OK) {
                return res;
            }
            DWORD w = fs->win[bc % kSS];
            bc++;
            res = move_window(fs, fs->fatbase + bc / kSS);
            if (res != FR_OK) {
                return res;
            }
            w |= (DWORD)fs->win[bc % kSS] << 8;
            *val = (clst & 1) ? (w >> 4) : (w & 0xFFF);
            return FR_OK;
        }
        case FS_FAT16:
            res = move_window(fs, fs->fatbase + clst / (kSS / 2));
            if (res == FR_OK) {
                *val = ld16(fs->win + clst * 2 % kSS);
            }
            return res;
        case FS_FAT32:
        case FS_EXFAT:
            res = move_window(fs, fs->fatbase + clst / (kSS / 4));
            if (res == FR_OK) {
                *val = ld32(fs->win + clst * 4 % kSS);
                if (fs->fs_type == FS_FAT32) {
                    *val &= 0x0FFFFFFF;
                }
            }
            return res;
        default:
            return FR_INT_ERR;
    }
}

FRESULT fat_put(FATFS* fs, DWORD clst, DWORD val) {
    FRESULT held = fsinfo_unknown(fs);
    if (held != FR_OK) {
        return held;
    }
    if (!valid_clust(fs, clst)) {
        return FR_INT_ERR;
    }
    FRESULT res;
    switch (fs->fs_type) {
        case FS_FAT12: {
            UINT bc = clst + clst / 2;
            res = move_window(fs, fs->fatbase + bc / kSS);
            if (res != FR_OK) {
                return res;
            }
            BYTE* p = fs->win + bc % kSS;
            *p = (clst & 1) ? (BYTE)((*p & 0x0F) | ((val << 4) & 0xF0)) : (BYTE)val;
            fs->wflag = 1;
            bc++;
            res = move_window(fs, fs->fatbase + bc / kSS);
            if (res != FR_OK) {
                return res;
            }
            p = fs->win + bc % kSS;
            *p = (clst & 1) ? (BYTE)(val >> 4) : (BYTE)((*p & 0xF0) | ((val >> 8) & 0x0F));
            fs->wflag = 1;
            return FR_OK;
        }
        case FS_FAT16:
            res = move_window(fs, fs->fatbase + clst / (kSS / 2));
            if (res == FR_OK) {
                st16(fs->win + clst * 2 % kSS, (WORD)val);
                fs->wflag = 1;
            }
            return res;
        case FS_FAT32:
        case FS_EXFAT:
            res = move_window(fs, fs->fatbase + clst / (kSS / 4));
            if (res == FR_OK) {
                BYTE* p = fs->win + clst * 4 % kSS;
                if (fs->fs_type == FS_FAT32) {
                    val = (val & 0x0FFFFFFF) | (ld32(p) & 0xF0000000);
                }
                st32(p, val);
                fs->wflag = 1;
            }
            return res;
        default:
            return FR_INT_ERR;
    }
}

// exFAT allocation bitmap.
static FRESULT bitmap_get(FATFS* fs, DWORD clst, bool* used) {
    DWORD bit = clst - 2;
    FRESULT res = move_window(fs, fs->bitbase + bit / (kSS * 8));
    if (res == FR_OK) {
        *used = (fs->win[bit / 8 % kSS] >> (bit % 8)) & 1;
    }
    return res;
}

static FRESULT bitmap_set(FATFS* fs, DWORD clst, DWORD count, bool used) {
    for (DWORD i = 0; i < count; i++) {
        DWORD c = clst + i;
        if (!valid_clust(fs, c)) {
            return FR_INT_ERR;
        }
        DWORD bit = c - 2;
        FRESULT res = move_window(fs, fs->bitbase + bit / (kSS * 8));
        if (res != FR_OK) {
            return res;
        }
        BYTE* p = fs->win + bit / 8 % kSS;
        BYTE m = (BYTE)(1 << (bit % 8));
        *p = used ? (BYTE)(*p | m) : (BYTE)(*p & ~m);
        fs->wflag = 1;
    }
    return FR_OK;
}

static FRESULT cluster_is_free(FATFS* fs, DWORD c, bool* free_) {
    if (fs->fs_type == FS_EXFAT) {
        bool used = true;
        FRESULT res = bitmap_get(fs, c, &used);
        *free_ = !used;
        return res;
    }
    DWORD v = 1;
    FRESULT res = fat_get(fs, c, &v);
    *free_ = (v == 0);
    return res;
}

// Finds a free cluster, scanning from the allocation hint.
static FRESULT find_free(FATFS* fs, DWORD* out) {
    DWORD n = fs->n_fatent - 2;
    DWORD c = fs->last_clst;
    if (!valid_clust(fs, c)) {
        c = 1;
    }
    for (DWORD i = 0; i < n; i++) {
        c++;
        if (c >= fs->n_fatent) {
            c = 2;
        }
        bool free_;
        FRESULT res = cluster_is_free(fs, c, &free_);
        if (res != FR_OK) {
            return res;
        }
        if (free_) {
            *out = c;
            return FR_OK;
        }
    }
    return FR_DENIED;
}

static void count_alloc(FATFS* fs, DWORD c, int delta) {
    fs->last_clst = c;
    int64_t n = (int64_t)fs->free_clst - delta;
    if (fs->free_clst <= fs->n_fatent - 2 && n >= 0 && n <= (int64_t)fs->n_fatent - 2) {
        fs->free_clst = (DWORD)n;
    } else {
        fs->free_clst = kNone;  // a stale count: counted afresh when asked
        fs->free_exact = 0;
    }
    fs->fsi_flag = 1;
}

DWORD contig_clusters(const FFOBJID* obj) {
    DWORD bcs = cluster_bytes(obj->fs);
    return (DWORD)((obj->objsize + bcs - 1) / bcs);
}

FRESULT chain_next(FFOBJID* obj, DWORD clst, DWORD* next) {
    FATFS* fs = obj->fs;
    if (obj->stat == 2) {
        DWORD n = contig_clusters(obj);
        *next = (clst + 1 - obj->sclust < n) ? clst + 1 : 0;
        if (*next && !valid_clust(fs, *next)) {
            return FR_INT_ERR;
        }
        return FR_OK;
    }
    DWORD v;
    FRESULT res = fat_get(fs, clst, &v);
    if (res != FR_OK) {
        return res;
    }
    if (fat_is_eoc(fs, v)) {
        *next = 0;
        return FR_OK;
    }
    if (!valid_clust(fs, v)) {
        return FR_INT_ERR;  // free, bad or out-of-range entry inside a chain
    }
    *next = v;
    return FR_OK;
}

FRESULT chain_check(FFOBJID* obj) {
    FATFS* fs = obj->fs;
    if (obj->sclust == 0 || obj->stat == 2) {
        return FR_OK;  // no chain to follow
    }
    if (!valid_clust(fs, obj->sclust)) {
        return FR_INT_ERR;
    }
    // Brent's cycle finding: the hare meets a saved cluster inside any loop,
    // and no chain is longer than the volume.
    DWORD c = obj->sclust, saved = c, power = 1, lam = 0;
    for (DWORD n = 1;; n++) {
        DWORD nxt;
        FRESULT res = chain_next(obj, c, &nxt);
        if (res != FR_OK) {
            return res;
        }
        if (!nxt) {
            return FR_OK;
        }
        if (nxt == saved || n >= fs->n_fatent - 2) {
            return FR_INT_ERR;
        }
        if (++lam == power) {
            saved = nxt;
            power <<= 1;
            lam = 0;
        }
        c = nxt;
    }
}

FRESULT chain_stretch(FFOBJID* obj, DWORD clst, DWORD* out) {
    FATFS* fs = obj->fs;
    FRESULT res;
    if (clst != 0) {
        DWORD nxt;
        res = chain_next(obj, clst, &nxt);
        if (res != FR_OK) {
            return res;
        }
        if (nxt) {
            *out = nxt;
            return FR_OK;
        }
    }
    DWORD ncl = 0;
    bool have = false;
    // A contiguous object stays so while the next cluster is free.
    if (clst != 0 && valid_clust(fs, clst + 1)) {
        bool free_;
        res = cluster_is_free(fs, clst + 1, &free_);
        if (res != FR_OK) {
            return res;
        }
        if (free_) {
            ncl = clst + 1;
            have = true;
        }
    }
    if (!have) {
        if (fs->free_clst == 0 && fs->free_exact) {
            return FR_DENIED;
        }
        res = find_free(fs, &ncl);
        if (res == FR_DENIED) {
            fs->free_clst = 0;
            fs->free_exact = 1;
        }
        if (res != FR_OK) {
            return res;
        }
    }
    if (fs->fs_type == FS_EXFAT) {
        res = bitmap_set(fs, ncl, 1, true);
        if (res != FR_OK) {
            return res;
        }
        if (clst == 0) {
            obj->stat = 2;  // a new object starts contiguous
        } else if (obj->stat == 2 && ncl != clst + 1) {
            // Fragmented: give the clusters so far a real chain.
            for (DWORD c = obj->sclust; c < clst; c++) {
                res = fat_put(fs, c, c + 1);
                if (res != FR_OK) {
                    return res;
                }
            }
            obj->stat = 0;
        }
        if (obj->stat != 2) {
            res = fat_put(fs, ncl, 0xFFFFFFFF);
            if (res == FR_OK && clst != 0) {
                res = fat_put(fs, clst, ncl);
            }
        }
    } else {
        res = fat_put(fs, ncl, eoc_value(fs));
        if (res == FR_OK && clst != 0) {
            res = fat_put(fs, clst, ncl);
        }
    }
    if (res != FR_OK) {
        return res;
    }
    count_alloc(fs, ncl, 1);
    *out = ncl;
    return FR_OK;
}

FRESULT chain_remove(FFOBJID* obj, DWORD clst, DWORD pclst) {
    FATFS* fs = obj->fs;
    FRESULT res;
    if (!valid_clust(fs, clst)) {
        return FR_INT_ERR;
    }
    if (obj->stat == 2) {
        DWORD end = obj->sclust + contig_clusters(obj);
        if (end > fs->n_fatent || clst < obj->sclust || clst >= end) {
            return FR_INT_ERR;
        }
        res = bitmap_set(fs, clst, end - clst, false);
        if (res != FR_OK) {
            return res;
        }
        for (DWORD c = clst; c < end; c++) {
            count_alloc(fs, fs->last_clst, -1);
        }
        return FR_OK;
    }
    if (pclst != 0) {
        res = fat_put(fs, pclst, eoc_value(fs));
        if (res != FR_OK) {
            return res;
        }
    }
    // Bounded: a looped chain ends when it meets an entry already freed.
    for (DWORD n = 0; n < fs->n_fatent; n++) {
        DWORD nxt;
        res = fat_get(fs, clst, &nxt);
        if (res != FR_OK) {
            return res;
        }
        if (nxt == 0) {
            return FR_INT_ERR;
        }
        res = fat_put(fs, clst, 0);
        if (res == FR_OK && fs->fs_type == FS_EXFAT) {
            res = bitmap_set(fs, clst, 1, false);
        }
        if (res != FR_OK) {
            return res;
        }
        count_alloc(fs, fs->last_clst, -1);
        if (fat_is_eoc(fs, nxt)) {
            return FR_OK;
        }
        if (!valid_clust(fs, nxt)) {
            return FR_INT_ERR;
        }
        clst = nxt;
    }
    return FR_INT_ERR;
}

}  // namespace ff
