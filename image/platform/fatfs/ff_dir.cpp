// Directory layer: walking entries, names (long, short, exFAT), lookup and
// creation of entries, path resolution.
#include "platform/fatfs/ff_internal.h"

namespace ff {

namespace {

// Where the 13 UTF-16 units of a long name entry sit.
const BYTE kLfnOfs[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

bool is_exfat(const FATFS* fs) {
    return fs->fs_type == FS_EXFAT;
}

UINT wlen(const WCHAR* w) {
    UINT n = 0;
    while (w[n]) {
        n++;
    }
    return n;
}

bool wcs_ieq(const FATFS* fs, const WCHAR* a, const WCHAR* b) {
    for (;; a++, b++) {
        if (vol_toupper(fs, *a) != vol_toupper(fs, *b)) {
            return false;
        }
        if (!*a) {
            return true;
        }
    }
}

// Takes the part of a long name held by one entry; false if it is malformed.
bool pick_lfn(WCHAR* buf, const BYTE* e) {
    BYTE ord = e[0] & 0x3F;
    if (ld16(e + 26) != 0 || ord == 0 || ord > 20) {
        return false;
    }
    // Each entry carries its own ordinal, so its units go straight to their place in buf whatever
    // order the entries come in: ordinal 1 fills from index 0, ordinal 2 from 13, ordinal 20 from
    // 247.
    UINT i = (ord - 1) * 13u;
    WCHAR wc = 1;
    for (UINT s = 0; s < 13; s++) {
        WCHAR uc = ld16(e + kLfnOfs[s]);
        // Units after the terminating zero are padding and are not copied. The bound lets a zero
        // through at index FF_LFN_BUF, so a name of exactly that length still gets its terminator.
        if (wc != 0) {
            if (uc != 0 && i >= FF_LFN_BUF) {
                return false;
            }
            buf[i++] = wc = uc;
        }
    }
    // A name whose length is a multiple of 13 fills its last entry and has no stored zero, so the
    // end is added here. Entries with lower ordinals must not do this, or they would overwrite the
    // first unit of the part after them.
    if ((e[0] & 0x40) && wc != 0) {
        buf[i] = 0;
    }
    return true;
}

// Fills one entry with units from (ord - 1) * 13 on. A name of 15 units puts units 13 and 14 in
// entry 2, then one zero, then 0xFFFF in the ten places left; a name of exactly 13 gets neither
// zero nor filler. The checksum sum must come from the final short name, since dir_read uses it to
// tie the two together.
void put_lfn(const WCHAR* lfn, BYTE* e, BYTE ord, BYTE sum, bool last) {
    e[11] = AM_LFN;
    e[12] = 0;
    e[13] = sum;
    st16(e + 26, 0);
    UINT i = (ord - 1) * 13u;
    WCHAR wc = 0;
    for (UINT s = 0; s < 13; s++) {
        if (wc != 0xFFFF) {
            wc = lfn[i++];
        }
        st16(e + kLfnOfs[s], wc);
        if (wc == 0) {
            wc = 0xFFFF;
        }
    }
    e[0] = last ? (BYTE)(ord | 0x40) : ord;
}

// Parses one path component into fs->lfnbuf and the short name dp->fn.
FRESULT create_name(FF_DIR* dp, const TCHAR** path) {
    WCHAR* lfn = dp->obj.fs->lfnbuf;
    const TCHAR* p = *path;
    // di counts UTF-16 units, not characters: a character outside the basic plane decodes to two
    // units and takes two places of the length limit.
    UINT di = 0;
    while (*p && *p != '/' && *p != '\\') {
        WCHAR w[2];
        UINT n;
        UINT used = utf8_decode(p, w, &n);
        if (!used) {
            return FR_INVALID_NAME;
        }
        if (n == 1 && !name_char_ok(w[0])) {
            return FR_INVALID_NAME;
        }
        if (di + n > FF_LFN_BUF) {
            return FR_INVALID_NAME;
        }
        lfn[di++] = w[0];
        if (n == 2) {
            lfn[di++] = w[1];
        }
        p += used;
    }
    // Runs of separators count as one and a trailing one is swallowed, so "a/" and "a" both end up
    // with NS_LAST set.
    while (*p == '/' || *p == '\\') {
        p++;
    }
    *path = p;
    BYTE cf = *p ? 0 : NS_LAST;
    // The path walk has no notion of the current or parent folder, and dir_read passes over the
    // dot entries of FAT folders, so both names are refused here.
    if ((di == 1 && lfn[0] == '.') || (di == 2 && lfn[0] == '.' && lfn[1] == '.')) {
        return FR_INVALID_NAME;
    }
    // FAT drops trailing dots and spaces from a name; exFAT keeps them, so an
    // exFAT look-up must match them exactly.
    if (!is_exfat(dp->obj.fs)) {
        while (di && (lfn[di - 1] == ' ' || lfn[di - 1] == '.')) {
            di--;
        }
    }
    if (di == 0) {
        return FR_INVALID_NAME;
    }
    lfn[di] = 0;

    // The short name, and whether it stands for the name without loss.
    BYTE* sfn = dp->fn;
    memset(sfn, ' ', 11);
    UINT si = 0;
    while (lfn[si] == ' ' || lfn[si] == '.') {
        si++;
    }
    if (si) {
        cf |= NS_LOSS | NS_LFN;
    }
    // Only the last dot divides body from extension. Earlier dots are dropped from the short name
    // as a loss: "a.b.txt" becomes body AB, extension TXT.
    int lastdot = -1;
    for (UINT k = si; k < di; k++) {
        if (lfn[k] == '.') {
            lastdot = (int)k;
        }
    }
    UINT i = 0, ni = 8;
    bool lower[2] = {false, false}, upper[2] = {false, false};
    for (UINT k = si; k < di; k++) {
        WCHAR w = lfn[k];
        if ((int)k == lastdot) {
            i = 8;
            ni = 11;
            continue;
        }
        if (w == ' ' || w == '.') {
            cf |= NS_LOSS | NS_LFN;
            continue;
        }
        // The current part is full. In "longfilename.txt" the body takes LONGFILE, then k is set
        // to 11 so that the loop's own increment lands on the dot at 12, which switches to the
        // extension. With no dot, or a full extension, nothing more can fit.
        if (i >= ni) {
            cf |= NS_LOSS | NS_LFN;
            if (ni == 11 || lastdot < 0) {
                break;
            }
            k = (UINT)lastdot - 1;  // body too long: continue with the extension
            continue;
        }
        BYTE c;
        UINT part = ni == 8 ? 0 : 1;
        if (w >= 0x80) {
            // Code page 437 in upper case; other readers may use another
            // code page, so the long name is always written as well.
            c = uni_to_oem_upper(w);
            cf |= c ? NS_LFN : NS_LOSS | NS_LFN;
            if (!c) {
                c = '_';
            } else if (i == 0 && c == 0xE5) {
                c = 0x05;  // 0xE5 first marks a deleted entry
            }
        } else if (strchr("+,;=[]\x7F", w)) {
            c = '_';
            cf |= NS_LOSS | NS_LFN;
        } else {
            c = (BYTE)w;
            if (c >= 'a' && c <= 'z') {
                c = (BYTE)(c - 0x20);
                lower[part] = true;
            } else if (c >= 'A' && c <= 'Z') {
                upper[part] = true;
            }
        }
        sfn[i++] = c;
    }
    // Reached for instance by an exFAT name of three dots: it is not trimmed, and the loop above
    // starts past its end. A blank first byte is no usable short name.
    if (sfn[0] == ' ') {
        sfn[0] = '_';
        cf |= NS_LOSS | NS_LFN;
    }
    // A part in a single case needs no long name, as two flag bits record lower case: "readme.TXT"
    // sets NS_BODY alone. Mixed case within one part, as in "ReadMe.txt", can be kept only by a
    // long name.
    if (!(cf & NS_LFN)) {
        if ((lower[0] && upper[0]) || (lower[1] && upper[1])) {
            cf |= NS_LFN;
        } else {
            cf |= (lower[0] ? NS_BODY : 0) | (lower[1] ? NS_EXT : 0);
        }
    }
    dp->fn[NSFLAG] = cf;
    return FR_OK;
}

// Makes the short name with numeric tail number seq.
void gen_numname(BYTE* dst, const BYTE* src, const WCHAR* lfn, UINT seq) {
    memcpy(dst, src, 11);
    if (seq > 5) {
        // Beyond a few tries, mix the long name in so similar names spread out.
        DWORD sreg = seq;
        for (const WCHAR* p = lfn; *p; p++) {
            WCHAR wc = *p;
            for (int b = 0; b < 16; b++) {
                // The low bit of each unit is shifted into a 16-bit cyclic remainder that starts
                // from seq, so the same long name gives another tail when the next number is
                // tried.
                sreg = (sreg << 1) + (wc & 1);
                wc >>= 1;
                if (sreg & 0x10000) {
                    sreg ^= 0x11021;
                }
            }
        }
        seq = (UINT)(sreg & 0xFFFF);
    }
    // The tail is built from its right end in hexadecimal; adding 7 moves the values 10 to 15 from
    // the characters after '9' to 'A' to 'F'. As seq fits 16 bits here, four digits and the tilde
    // are the longest tail.
    BYTE tail[8];
    UINT t = 7;
    do {
        BYTE c = (BYTE)(seq % 16 + '0');
        tail[t--] = c > '9' ? (BYTE)(c + 7) : c;
        seq /= 16;
    } while (seq && t > 0);
    tail[t] = '~';
    // The body is cut at t at most, so body and tail together fit 8 bytes and the extension stays
    // untouched. LONGFILE with seq 3 gives LONGFI~3, while AB gives AB~3 padded with spaces.
    UINT j = 0;
    while (j < t && dst[j] != ' ') {
        j++;
    }
    for (UINT k = t; k < 8; k++) {
        dst[j++] = tail[k];
    }
    while (j < 8) {
        dst[j++] = ' ';
    }
}

// Walks the raw entries of a FAT folder from its start and moves dp as it goes, so the caller has
// to position dp again afterwards. Reaching the end of the folder is a success with *found false,
// not an error.
FRESULT sfn_exists(FF_DIR* dp, const BYTE* sfn, bool* found) {
    FATFS* fs = dp->obj.fs;
    *found = false;
    FRESULT res = dir_sdi(dp, 0);
    while (res == FR_OK) {
        res = move_window(fs, dp->sect);
        if (res != FR_OK) {
            return res;
        }
        const BYTE* e = fs->win + dp->wofs;
        if (e[0] == 0) {
            return FR_OK;
        }
        // Long name entries have the AM_VOL bit set too, so this one test keeps both them and
        // volume labels out of the comparison.
        if (e[0] != 0xE5 && !(e[11] & AM_VOL) && !memcmp(e, sfn, 11)) {
            *found = true;
            return FR_OK;
        }
        res = dir_next(dp, false);
    }
    return res == FR_NO_FILE ? FR_OK : res;
}

// Updates the size of a grown exFAT directory in its parent's entry set.
FRESULT update_dir_size(FF_DIR* dp) {
    FATFS* fs = dp->obj.fs;
    if (!is_exfat(fs) || dp->obj.objsize == 0) {
        return FR_OK;  // FAT directories and the root carry no size
    }
    // The parent is reached through the c_ fields that obj_from_entry left in the folder's object.
    // Loading its set overwrites fs->dirbuf and fs->namebuf, so a new entry's set may be built in
    // dirbuf only after this has run.
    FF_DIR dj;
    FRESULT res = load_obj_xdir(&dj, &dp->obj);
    if (res != FR_OK) {
        return res;
    }
    xdir_set_alloc(fs, &dp->obj);
    return store_xdir(&dj);
}

}  // namespace

// A start cluster of 0 stands for the fixed root area of the older FAT types, which dir_sdi and
// dir_next address by sector instead of by chain. objsize stays 0, which the walkers read as "no
// recorded size".
void root_obj(FATFS* fs, FFOBJID* obj) {
    memset(obj, 0, sizeof *obj);
    obj->fs = fs;
    obj->id = fs->id;
    obj->attr = AM_DIR;
    obj->sclust = fs->fs_type >= FS_FAT32 ? fs->dirbase : 0;
}

// Only FAT32 keeps the upper 16 bits of the cluster number at offset 20; on the other FAT types
// that field is left out so stray bits there cannot change the number.
DWORD ld_clust(const FATFS* fs, const BYTE* e) {
    DWORD c = ld16(e + 26);
    if (fs->fs_type == FS_FAT32) {
        c |= (DWORD)ld16(e + 20) << 16;
    }
    return c;
}

void st_clust(const FATFS* fs, BYTE* e, DWORD c) {
    st16(e + 26, (WORD)c);
    if (fs->fs_type == FS_FAT32) {
        st16(e + 20, (WORD)(c >> 16));
    }
}

// Rotates the running sum right by one bit before adding each byte, so the order of the 11 bytes
// matters. The space padded on-disk form must be passed, not a name with a dot.
BYTE sum_sfn(const BYTE* sfn) {
    BYTE sum = 0;
    for (UINT i = 0; i < 11; i++) {
        sum = (BYTE)(((sum & 1) << 7) + (sum >> 1) + sfn[i]);
    }
    return sum;
}

// Sums the whole set but leaves out bytes 2 and 3, where the result itself is kept. The length
// comes from set[1], so that count must be known to fit the buffer before this is called;
// load_xdir limits it to 19 entries first.
WORD xdir_sum(const BYTE* set) {
    UINT n = (set[1] + 1u) * kEntry;
    WORD sum = 0;
    for (UINT i = 0; i < n; i++) {
        if (i == 2 || i == 3) {
            continue;
        }
        sum = (WORD)(((sum & 1) ? 0x8000 : 0) + (sum >> 1) + set[i]);
    }
    return sum;
}

// Checks a single name, not a path, so separators are refused along with the two dot names. Bytes
// from 0x80 up belong to multibyte UTF-8 characters and are accepted without decoding.
bool name_is_safe(const char* name) {
    if (!name[0] || !strcmp(name, ".") || !strcmp(name, "..")) {
        return false;
    }
    for (const char* p = name; *p; p++) {
        if ((BYTE)*p < 0x80 && (!name_char_ok((BYTE)*p) || *p == '/' || *p == '\\')) {
            return false;
        }
    }
    return true;
}

// Separators pass this test, so a caller has to deal with them itself: create_name stops at them
// and name_is_safe refuses them.
bool name_char_ok(WCHAR w) {
    return w >= 0x20 && !(w < 0x80 && strchr("\"*:<>?|", (int)w));
}

// Places dp on the entry at byte offset ofs by walking the chain from the folder's start. An
// offset at or past the end is FR_INT_ERR, not FR_NO_FILE; start_at relies on that failure to drop
// a hint that no longer fits.
FRESULT dir_sdi(FF_DIR* dp, DWORD ofs) {
    FATFS* fs = dp->obj.fs;
    DWORD limit = is_exfat(fs) ? kMaxDirExfat : kMaxDirFat;
    if (ofs % kEntry || ofs >= limit ||
        (is_exfat(fs) && dp->obj.objsize && ofs >= dp->obj.objsize)) {
        return FR_INT_ERR;
    }
    dp->dptr = ofs;
    DWORD clst = dp->obj.sclust;
    if (clst == 0) {
        if (fs->fs_type >= FS_FAT32 || ofs / kEntry >= fs->n_rootdir) {
            return FR_INT_ERR;
        }
        dp->clust = 0;
        dp->sect = fs->dirbase + ofs / kSS;
    } else {
        DWORD bcs = cluster_bytes(fs);
        // ofs shrinks to an offset within the cluster while dptr keeps the full one. With
        // 4096-byte clusters and 512-byte sectors, 4704 steps one cluster, leaves 608, and ends at
        // sector 1 of that cluster, byte 96.
        while (ofs >= bcs) {
            DWORD nxt;
            FRESULT res = chain_next(&dp->obj, clst, &nxt);
            if (res != FR_OK) {
                return res;
            }
            if (!nxt) {
                return FR_INT_ERR;
            }
            clst = nxt;
            ofs -= bcs;
        }
        dp->clust = clst;
        dp->sect = clst2sect(fs, clst);
        if (!dp->sect) {
            return FR_INT_ERR;
        }
        dp->sect += ofs / kSS;
    }
    dp->wofs = ofs % kSS;
    return FR_OK;
}

// Steps one entry on. At the end of the folder it sets dp->sect to 0, which makes later calls and
// dir_read stop at once until dir_sdi places dp again. With stretch, a folder kept in a cluster
// chain grows by a cluster instead; the fixed root area cannot and gives FR_DENIED.
FRESULT dir_next(FF_DIR* dp, bool stretch) {
    FATFS* fs = dp->obj.fs;
    if (!dp->sect) {
        return FR_NO_FILE;
    }
    DWORD ofs = dp->dptr + kEntry;
    DWORD limit = is_exfat(fs) ? kMaxDirExfat : kMaxDirFat;
    if (ofs >= limit) {
        dp->sect = 0;
        return stretch ? FR_DENIED : FR_NO_FILE;
    }
    bool sized = is_exfat(fs) && dp->obj.objsize != 0;
    if (ofs % kSS == 0) {
        if (dp->clust == 0) {
            if (ofs / kEntry >= fs->n_rootdir) {
                dp->sect = 0;
                return stretch ? FR_DENIED : FR_NO_FILE;
            }
            // The root area is one run of sectors, so the next sector simply follows.
            dp->sect++;
        } else if ((ofs / kSS) % fs->csize == 0) {
            DWORD nxt = 0;
            FRESULT res;
            // A folder with a recorded size ends there, so the chain is not followed past it.
            // Looking only at cluster borders is enough because obj_from_entry accepts only exFAT
            // folder sizes that are whole clusters.
            if (!(sized && ofs >= dp->obj.objsize)) {
                res = chain_next(&dp->obj, dp->clust, &nxt);
                if (res != FR_OK) {
                    return res;
                }
                if (!nxt && sized) {
                    return FR_INT_ERR;  // chain shorter than the recorded size
                }
            }
            if (!nxt) {
                if (!stretch) {
                    dp->sect = 0;
                    return FR_NO_FILE;
                }
                res = chain_stretch(&dp->obj, dp->clust, &nxt);
                // The new cluster must be zeroed before use: a zero first byte means a free entry
                // and the end of the folder, while old file data would be read as entries.
                if (res == FR_OK) {
                    res = dir_clear(fs, nxt);
                }
                if (res != FR_OK) {
                    return res;
                }
                // This changes the size in memory only. The grew flag tells dir_alloc to write it
                // to the parent's entry set.
                if (sized) {
                    dp->obj.objsize += cluster_bytes(fs);
                }
                dp->grew = 1;
            }
            dp->clust = nxt;
            dp->sect = clst2sect(fs, nxt);
        } else {
            dp->sect++;
        }
    }
    dp->dptr = ofs;
    dp->wofs = ofs % kSS;
    return FR_OK;
}

FRESULT dir_clear(FATFS* fs, DWORD clst) {
    // The sector window doubles as the zero buffer, so a pending change in it has to be written
    // out first.
    FRESULT res = sync_window(fs);
    if (res != FR_OK) {
        return res;
    }
    LBA_t sect = clst2sect(fs, clst);
    if (!sect) {
        return FR_INT_ERR;
    }
    memset(fs->win, 0, kSS);
    // While the writes run, the window matches no sector for certain, so a failure part way must
    // not leave it claiming one. After the loop it truly equals the first cleared sector and can
    // be claimed again.
    fs->winsect = kNone;
    for (UINT i = 0; i < fs->csize; i++) {
        if (disk_write(fs->pdrv, fs->win, sect + i, 1) != RES_OK) {
            return FR_DISK_ERR;
        }
    }
    fs->winsect = sect;
    return FR_OK;
}

// Gathers the set that starts at dp into fs->dirbuf and its name into fs->namebuf, leaving dp on
// the set's last entry. A malformed set gives FR_INT_ERR, which dir_read takes as a reason to skip
// it, while other errors end the scan.
FRESULT load_xdir(FF_DIR* dp) {
    FATFS* fs = dp->obj.fs;
    BYTE* buf = fs->dirbuf;
    FRESULT res = move_window(fs, dp->sect);
    if (res != FR_OK) {
        return res;
    }
    memcpy(buf, fs->win + dp->wofs, kEntry);
    // A set has a file entry, a stream entry and 1 to 17 name entries, since 255 units at 15 each
    // need 17: hence 3 to 19. The check comes before the copying so the count read from disk
    // cannot overrun the buffer.
    UINT n = buf[1] + 1u;
    if (buf[0] != ET_FILE || n < 3 || n > 19) {
        return FR_INT_ERR;
    }
    for (UINT i = 1; i < n; i++) {
        res = dir_next(dp, false);
        if (res == FR_NO_FILE) {
            return FR_INT_ERR;
        }
        if (res == FR_OK) {
            res = move_window(fs, dp->sect);
        }
        if (res != FR_OK) {
            return res;
        }
        memcpy(buf + i * kEntry, fs->win + dp->wofs, kEntry);
    }
    UINT nlen = buf[35];
    // Rounds up: 15 units need one name entry, 16 need two. The set may hold further entries after
    // the names, so n can be larger than 2 + nn.
    UINT nn = (nlen + 14) / 15;
    if (buf[32] != ET_STREAM || nlen == 0 || 2 + nn > n) {
        return FR_INT_ERR;
    }
    for (UINT k = 0; k < nn; k++) {
        if (buf[(2 + k) * kEntry] != ET_NAME) {
            return FR_INT_ERR;
        }
    }
    if (xdir_sum(buf) != ld16(buf + 2)) {
        return FR_INT_ERR;
    }
    for (UINT j = 0; j < nlen; j++) {
        fs->namebuf[j] = ld16(buf + (2 + j / 15) * kEntry + 2 + (j % 15) * 2);
    }
    fs->namebuf[nlen] = 0;
    return FR_OK;
}

// Writes the set in fs->dirbuf back at dp->blk_ofs, so both must belong to the same object. The
// checksum is taken here, after the caller's last change to the buffer. The final sector may still
// be only marked as changed in the window when this returns.
FRESULT store_xdir(FF_DIR* dp) {
    FATFS* fs = dp->obj.fs;
    BYTE* buf = fs->dirbuf;
    st16(buf + 2, xdir_sum(buf));
    UINT n = buf[1] + 1u;
    FRESULT res = dir_sdi(dp, dp->blk_ofs);
    for (UINT i = 0; res == FR_OK && i < n; i++) {
        res = move_window(fs, dp->sect);
        if (res != FR_OK) {
            break;
        }
        memcpy(fs->win + dp->wofs, buf + i * kEntry, kEntry);
        fs->wflag = 1;
        // No step is taken after the last entry: if the set ends the folder, the step would report
        // an end that is no fault.
        if (i + 1 < n) {
            res = dir_next(dp, false);
            if (res == FR_NO_FILE) {
                res = FR_INT_ERR;
            }
        }
    }
    return res;
}

FRESULT store_xdir_new(FF_DIR* dp) {
    // First the whole set with its file entry not in use, then only that
    // entry's type and checksum: a write torn by a power loss leaves the old
    // or the new set, never half of one.
    FATFS* fs = dp->obj.fs;
    fs->dirbuf[0] = ET_FILE & 0x7F;
    FRESULT res = store_xdir(dp);
    if (res == FR_OK) {
        // The sync puts the complete but unused set on disk before the second pass turns it on.
        // The type byte is part of the checksum, so store_xdir works out a different sum each
        // time.
        res = sync_window(fs);
    }
    fs->dirbuf[0] = ET_FILE;
    if (res == FR_OK) {
        res = store_xdir(dp);
    }
    return res;
}

// Opens the parent folder from the c_ fields of obj and loads the object's own set, leaving dj
// ready for store_xdir. It needs an object that obj_from_entry filled on exFAT, and it replaces
// what dirbuf and namebuf held.
FRESULT load_obj_xdir(FF_DIR* dj, const FFOBJID* obj) {
    memset(dj, 0, sizeof *dj);
    dj->obj.fs = obj->fs;
    dj->obj.id = obj->id;
    dj->obj.sclust = obj->c_scl;
    dj->obj.objsize = obj->c_size;
    dj->obj.stat = obj->c_stat;
    dj->blk_ofs = obj->c_ofs;
    FRESULT res = dir_sdi(dj, obj->c_ofs);
    if (res == FR_OK) {
        res = load_xdir(dj);
    }
    return res;
}

// Copies size and start cluster into the set now in dirbuf, so that must be the set of obj. Bit
// 0x02 says the clusters are contiguous and the FAT is not consulted; it is set only when there is
// a first cluster. The checksum is left to store_xdir.
void xdir_set_alloc(FATFS* fs, const FFOBJID* obj) {
    BYTE* buf = fs->dirbuf;
    buf[33] = (BYTE)(0x01 | ((obj->stat == 2 && obj->sclust) ? 0x02 : 0));
    st64(buf + 40, obj->objsize);
    st32(buf + 52, obj->sclust);
    st64(buf + 56, obj->objsize);
}

// Finds the next entry from dp's position on, or the volume label when label is set. On FAT dp
// stops on the short entry, on an exFAT file set on its last entry, so one dir_next continues the
// scan. blk_ofs is where the set begins, or kNone for a FAT entry without a valid long name.
FRESULT dir_read(FF_DIR* dp, bool label) {
    FATFS* fs = dp->obj.fs;
    FRESULT res = FR_NO_FILE;
    BYTE ord = 0xFF, sum = 0xFF;
    while (dp->sect) {
        res = move_window(fs, dp->sect);
        if (res != FR_OK) {
            break;
        }
        const BYTE* e = fs->win + dp->wofs;
        BYTE c = e[0];
        if (c == 0) {
            res = FR_NO_FILE;
            break;
        }
        if (is_exfat(fs)) {
            if (label) {
                if (c == ET_LABEL) {
                    memcpy(fs->dirbuf, e, kEntry);
                    break;
                }
            } else if (c == ET_FILE) {
                DWORD at = dp->dptr;
                dp->blk_ofs = at;
                if (dp->want_len) {
                    // The stream entry that follows holds the name's length
                    // and hash: another name's set is passed over from there.
                    res = dir_next(dp, false);
                    if (res == FR_OK) {
                        res = move_window(fs, dp->sect);
                    }
                    if (res != FR_OK) {
                        break;
                    }
                    const BYTE* st = fs->win + dp->wofs;
                    if (st[0] != ET_STREAM || st[3] != dp->want_len ||
                        ld16(st + 4) != dp->want_hash) {
                        // dp stands on the second entry here, so it steps on and rereads at the
                        // top; going through the bottom of the loop would skip one entry unseen.
                        // The name entries left over match no wanted type and drop out one by one.
                        res = dir_next(dp, false);
                        if (res != FR_OK) {
                            break;
                        }
                        continue;
                    }
                    // load_xdir reads from the file entry, so dp goes back from the stream entry
                    // first.
                    res = dir_sdi(dp, at);
                    if (res != FR_OK) {
                        break;
                    }
                }
                res = load_xdir(dp);
                if (res == FR_OK) {
                    dp->obj.attr = (BYTE)(ld16(fs->dirbuf + 4) & AM_MASK);
                    break;
                }
                if (res != FR_INT_ERR) {
                    break;
                }
                // A damaged set (a write cut short) hides only itself.
                res = dir_sdi(dp, at);
                if (res != FR_OK) {
                    break;
                }
            }
        } else {
            BYTE a = e[11] & AM_MASK;
            // Besides deleted and dot entries this drops whatever is on the wrong side of label:
            // volume labels in a normal scan, everything but them in a label scan. Each such entry
            // also breaks a long name in progress, which 0xFF in ord records.
            if (c == 0xE5 || c == '.' || (((a & ~AM_ARC) == AM_VOL) != label)) {
                ord = 0xFF;
            } else if (a == AM_LFN) {
                if (c & 0x40) {
                    sum = e[13];
                    c &= (BYTE)~0x40;
                    ord = c;
                    dp->blk_ofs = dp->dptr;
                }
                // ord is the ordinal expected next. A two-entry name starts with 0x42, so 2 is
                // expected and read, then 1, and ord reaches 0. A gap, a foreign checksum or a
                // malformed part sets 0xFF, and the short entry then stands alone.
                ord = (c == ord && sum == e[13] && pick_lfn(fs->namebuf, e)) ? (BYTE)(ord - 1)
                                                                             : (BYTE)0xFF;
            } else {
                dp->obj.attr = a;
                // The long name counts only if all its parts were seen and its checksum fits this
                // short name. Otherwise it is a leftover, for example from a rename by a system
                // that knows only short names.
                if (ord != 0 || sum != sum_sfn(e)) {
                    dp->blk_ofs = kNone;
                    fs->namebuf[0] = 0;
                }
                break;
            }
        }
        res = dir_next(dp, false);
        if (res != FR_OK) {
            break;
        }
    }
    if (res != FR_OK) {
        dp->sect = 0;
    }
    return res;
}

// Starts dp at the hint when it is for this folder in this mount, else at 0;
// answers where it started.
static DWORD start_at(FF_DIR* dp, WORD id, DWORD dir, DWORD ofs, FRESULT* res) {
    FATFS* fs = dp->obj.fs;
    if (id == fs->id && dir == dp->obj.sclust && ofs != 0) {
        *res = dir_sdi(dp, ofs);
        if (*res == FR_OK) {
            return ofs;
        }
    }
    *res = dir_sdi(dp, 0);
    return 0;
}

static FRESULT find_scan(FF_DIR* dp);

// Looks in folder dp->obj for the name that create_name left in fs->lfnbuf and dp->fn. The filter
// want_len is cleared afterwards, or later plain reads through dp would pass over other names.
FRESULT dir_find(FF_DIR* dp) {
    FATFS* fs = dp->obj.fs;
    if (is_exfat(fs)) {
        UINT len = wlen(fs->lfnbuf);
        dp->want_hash = exfat_name_hash(fs, fs->lfnbuf, len);
        dp->want_len = (BYTE)len;
    }
    FRESULT res = find_scan(dp);
    dp->want_len = 0;
    return res;
}

// Look-ups tend to go through a folder in order (a folder copied out file by
// file, names written one after another), so the scan starts where the last
// match was and wraps round to it.
static FRESULT find_scan(FF_DIR* dp) {
    FATFS* fs = dp->obj.fs;
    FRESULT res;
    UINT slot = 0;
    // Four folders are remembered at once, so work that alternates between a few folders, such as
    // a copy, keeps its place in each. start_at drops the slot's offset if it dates from another
    // mount.
    while (slot < 4 && fs->find_dir[slot] != dp->obj.sclust) {
        slot++;
    }
    const DWORD hint = slot < 4
                           ? start_at(dp, fs->find_id, dp->obj.sclust, fs->find_ofs[slot], &res)
                           : start_at(dp, 0, 0, 0, &res);
    if (res != FR_OK) {
        return res;
    }
    UINT len = wlen(fs->lfnbuf);
    WORD hash = is_exfat(fs) ? exfat_name_hash(fs, fs->lfnbuf, len) : 0;
    BYTE ns = dp->fn[NSFLAG];
    bool wrapped = hint == 0;
    for (;;) {
        res = dir_read(dp, false);
        if (res == FR_NO_FILE && !wrapped) {
            wrapped = true;
            res = dir_sdi(dp, 0);
            if (res != FR_OK) {
                return res;
            }
            continue;
        }
        if (res != FR_OK) {
            return res;
        }
        // Where the entry's set begins (a FAT entry without a long name is
        // its own set).
        DWORD start = is_exfat(fs) || dp->blk_ofs != kNone ? dp->blk_ofs : dp->dptr;
        // With a hint of 0x400 the first pass covers 0x400 to the end and the second 0 to 0x400.
        // The start of the set is compared, since dp itself already stands on a later entry of it.
        if (wrapped && hint && start >= hint) {
            dp->sect = 0;
            return FR_NO_FILE;  // the first pass looked from here on
        }
        bool match;
        if (is_exfat(fs)) {
            match = ld16(fs->dirbuf + 36) == hash && fs->dirbuf[35] == len &&
                    wcs_ieq(fs, fs->namebuf, fs->lfnbuf);
        } else {
            res = move_window(fs, dp->sect);
            if (res != FR_OK) {
                return res;
            }
            const BYTE* e = fs->win + dp->wofs;
            // A lossy short form proves nothing: "a+b.txt" turns into A_B.TXT, which may be a
            // different file, so such a name is matched by its long form alone.
            match = (fs->namebuf[0] && wcs_ieq(fs, fs->namebuf, fs->lfnbuf)) ||
                    (!(ns & NS_LOSS) && !memcmp(e, dp->fn, 11));
        }
        if (match) {
            // After a new mount all four slots are stale. Filling them with 0xFF keeps old cluster
            // numbers from matching, and slot 4 makes the code below take a slot in turn.
            if (fs->find_id != fs->id) {
                memset(fs->find_dir, 0xFF, sizeof fs->find_dir);
                fs->find_id = fs->id;
                slot = 4;
            }
            if (slot == 4) {
                slot = fs->find_next++ % 4;
                fs->find_dir[slot] = dp->obj.sclust;
            }
            fs->find_ofs[slot] = start;
            return FR_OK;
        }
        res = dir_next(dp, false);
        if (res == FR_NO_FILE && !wrapped) {
            wrapped = true;
            res = dir_sdi(dp, 0);
        }
        if (res != FR_OK) {
            return res;
        }
    }
}

// A new entry set goes after the last one made in the folder, as long as
// nothing in it was removed since: names written one after another do not
// scan the folder from its start each time.
FRESULT dir_alloc(FF_DIR* dp, UINT n) {
    FATFS* fs = dp->obj.fs;
    dp->grew = 0;
    FRESULT res;
    // A hint just past the folder's last entry cannot be placed, and the scan then runs from 0.
    // Gaps before the hint may stay unused until dir_remove clears it or another folder takes it
    // over.
    start_at(dp, fs->alloc_id, fs->alloc_dir, fs->alloc_ofs, &res);
    DWORD start = 0;
    UINT count = 0;
    while (res == FR_OK) {
        res = move_window(fs, dp->sect);
        if (res != FR_OK) {
            break;
        }
        BYTE c = fs->win[dp->wofs];
        bool free_ = is_exfat(fs) ? !(c & 0x80) : (c == 0xE5 || c == 0);
        if (free_) {
            // The n entries must be adjacent, though they may cross sectors and clusters. For n =
            // 3, the pattern free, used, free, free, free starts at the third entry, because the
            // used one resets the count.
            if (count == 0) {
                start = dp->dptr;
            }
            if (++count == n) {
                break;
            }
        } else {
            count = 0;
        }
        res = dir_next(dp, true);
    }
    if (res == FR_NO_FILE) {
        res = FR_DENIED;
    }
    if (res == FR_OK && dp->grew) {
        res = update_dir_size(dp);
    }
    if (res == FR_OK) {
        // The search ends on the run's last entry and update_dir_size uses the window too, so dp
        // is placed on the first entry again.
        res = dir_sdi(dp, start);
    }
    if (res == FR_OK) {
        fs->alloc_id = fs->id;
        fs->alloc_dir = dp->obj.sclust;
        fs->alloc_ofs = start + n * kEntry;
    }
    return res;
}

// Makes the entries for the name left by create_name. On FAT they are written to the window and dp
// stops on the short entry; on exFAT space is found but the set exists only in fs->dirbuf.
FRESULT dir_register(FF_DIR* dp) {
    FATFS* fs = dp->obj.fs;
    BYTE ns = dp->fn[NSFLAG];
    UINT len = wlen(fs->lfnbuf);
    FRESULT res;
    if (is_exfat(fs)) {
        UINT nn = (len + 14) / 15;
        // This comes before the set is built because a growing folder loads its parent's set into
        // the same buffer.
        res = dir_alloc(dp, 2 + nn);
        if (res != FR_OK) {
            return res;
        }
        BYTE* buf = fs->dirbuf;
        memset(buf, 0, sizeof fs->dirbuf);
        buf[0] = ET_FILE;
        buf[1] = (BYTE)(1 + nn);
        DWORD ts = ((DWORD)kDate << 16) | kTime;
        st32(buf + 8, ts);
        st32(buf + 12, ts);
        st32(buf + 16, ts);
        buf[32] = ET_STREAM;
        buf[33] = 0x01;
        buf[35] = (BYTE)len;
        st16(buf + 36, exfat_name_hash(fs, fs->lfnbuf, len));
        for (UINT j = 0; j < nn * 15; j++) {
            BYTE* e = buf + (2 + j / 15) * kEntry;
            e[0] = ET_NAME;
            st16(e + 2 + (j % 15) * 2, j < len ? fs->lfnbuf[j] : 0);
        }
        dp->blk_ofs = dp->dptr;
        return FR_OK;  // the caller completes the set and stores it with store_xdir_new
    }

    BYTE sn[12];
    memcpy(sn, dp->fn, 12);
    if (ns & NS_LFN) {
        // Try the plain short name unless it is lossy, then numbered ones.
        bool found = true;
        // "ReadMe.txt" is not lossy, so README.TXT is tried first and README~1.TXT next; a lossy
        // name starts at ~1. If every candidate up to 99 is taken the call fails with FR_DENIED.
        for (UINT seq = (ns & NS_LOSS) ? 1 : 0; seq < 100; seq++) {
            BYTE cand[11];
            if (seq == 0) {
                memcpy(cand, dp->fn, 11);
            } else {
                gen_numname(cand, dp->fn, fs->lfnbuf, seq);
            }
            res = sfn_exists(dp, cand, &found);
            if (res != FR_OK) {
                return res;
            }
            if (!found) {
                memcpy(sn, cand, 11);
                break;
            }
        }
        if (found) {
            return FR_DENIED;
        }
    }
    UINT nlfn = (ns & NS_LFN) ? (len + 12) / 13 : 0;
    res = dir_alloc(dp, nlfn + 1);
    if (res != FR_OK) {
        return res;
    }
    dp->blk_ofs = nlfn ? dp->dptr : kNone;
    BYTE sum = sum_sfn(sn);
    // Parts go to disk with the highest ordinal first and ordinal 1 right before the short entry,
    // the order dir_read expects. A name of 14 units gives two parts, and the first one written
    // carries the 0x40 mark.
    for (UINT k = nlfn; k > 0; k--) {
        res = move_window(fs, dp->sect);
        if (res != FR_OK) {
            return res;
        }
        put_lfn(fs->lfnbuf, fs->win + dp->wofs, (BYTE)k, sum, k == nlfn);
        fs->wflag = 1;
        res = dir_next(dp, false);
        if (res != FR_OK) {
            return res == FR_NO_FILE ? FR_INT_ERR : res;
        }
    }
    res = move_window(fs, dp->sect);
    if (res != FR_OK) {
        return res;
    }
    BYTE* e = fs->win + dp->wofs;
    // Attributes, times, start cluster and size are all zero after this, so the caller fills in
    // what it needs while dp still points here.
    memset(e, 0, kEntry);
    memcpy(e, sn, 11);
    e[12] = (ns & NS_LFN) ? 0 : (BYTE)(ns & (NS_BODY | NS_EXT));
    fs->wflag = 1;
    memcpy(dp->fn, sn, 11);
    return FR_OK;
}

// Marks each entry of the set at dp as free. On exFAT the set must still be in fs->dirbuf, which
// gives the count; on FAT dp must stand on the short entry, as dir_read leaves it. Clusters are
// not released here.
FRESULT dir_remove(FF_DIR* dp) {
    FATFS* fs = dp->obj.fs;
    FRESULT res;
    fs->alloc_id = 0;  // free entries before the hint now
    if (is_exfat(fs)) {
        UINT n = fs->dirbuf[1] + 1u;
        res = dir_sdi(dp, dp->blk_ofs);
        for (UINT i = 0; res == FR_OK && i < n; i++) {
            res = move_window(fs, dp->sect);
            if (res != FR_OK) {
                break;
            }
            // On exFAT the top bit of the type says the entry is in use. Clearing it frees the
            // entry and leaves the rest as it was.
            fs->win[dp->wofs] &= 0x7F;
            fs->wflag = 1;
            if (i + 1 < n) {
                res = dir_next(dp, false);
            }
        }
        return res;
    }
    // The short entry's offset is kept before dp moves to the first long part; the loop then marks
    // everything up to and including it.
    DWORD last = dp->dptr;
    res = dir_sdi(dp, dp->blk_ofs == kNone ? last : dp->blk_ofs);
    while (res == FR_OK) {
        res = move_window(fs, dp->sect);
        if (res != FR_OK) {
            break;
        }
        fs->win[dp->wofs] = 0xE5;
        fs->wflag = 1;
        if (dp->dptr >= last) {
            break;
        }
        res = dir_next(dp, false);
    }
    return res == FR_NO_FILE ? FR_INT_ERR : res;
}

// Fills obj from the entry dir_read stopped at, taking exFAT data from fs->dirbuf and FAT data
// from the window. obj must not be dp->obj: it is cleared first, while the parent's fields are
// still read from dp.
FRESULT obj_from_entry(FF_DIR* dp, FFOBJID* obj) {
    FATFS* fs = dp->obj.fs;
    memset(obj, 0, sizeof *obj);
    obj->fs = fs;
    obj->id = fs->id;
    DWORD bcs = cluster_bytes(fs);
    if (is_exfat(fs)) {
        const BYTE* buf = fs->dirbuf;
        obj->attr = (BYTE)(ld16(buf + 4) & AM_MASK);
        obj->sclust = ld32(buf + 52);
        obj->objsize = ld64(buf + 56);
        obj->stat = (buf[33] & 0x02) ? 2 : 0;
        obj->c_scl = dp->obj.sclust;
        obj->c_size = (DWORD)dp->obj.objsize;
        obj->c_stat = dp->obj.stat;
        obj->c_ofs = dp->blk_ofs;
        if (obj->sclust == 0) {
            if (obj->objsize != 0) {
                return FR_INT_ERR;
            }
        } else if (!valid_clust(fs, obj->sclust) ||
                   obj->objsize > (QWORD)(fs->n_fatent - 2) * bcs ||
                   (obj->stat == 2 && (QWORD)obj->sclust + contig_clusters(obj) > fs->n_fatent)) {
            return FR_INT_ERR;
        }
        if ((obj->attr & AM_DIR) && (obj->sclust == 0 || obj->objsize == 0 || obj->objsize % bcs ||
                                     obj->objsize > kMaxDirExfat)) {
            return FR_INT_ERR;
        }
        return FR_OK;
    }
    FRESULT res = move_window(fs, dp->sect);
    if (res != FR_OK) {
        return res;
    }
    const BYTE* e = fs->win + dp->wofs;
    obj->attr = e[11] & AM_MASK;
    obj->sclust = ld_clust(fs, e);
    obj->objsize = ld32(e + 28);
    if (obj->attr & AM_DIR) {
        // A FAT folder's length is given by its chain, so whatever the size field holds is
        // ignored.
        obj->objsize = 0;
        if (!valid_clust(fs, obj->sclust)) {
            return FR_INT_ERR;
        }
    } else if (obj->sclust ? !valid_clust(fs, obj->sclust) : obj->objsize != 0) {
        return FR_INT_ERR;
    }
    return FR_OK;
}

// Walks path from the root. On success dp stands on the last component's entry. With FR_NO_FILE
// only that component is missing, dp->obj is its folder and the parsed name is still in place,
// which is what dir_register needs. A missing folder on the way gives FR_NO_PATH.
FRESULT follow_path(FF_DIR* dp, const TCHAR* path) {
    FATFS* fs = dp->obj.fs;
    while (*path == '/' || *path == '\\') {
        path++;
    }
    root_obj(fs, &dp->obj);
    dp->grew = 0;
    // An empty path means the root itself, which has no entry; NS_NONAME tells the caller so.
    if ((BYTE)*path < ' ') {
        dp->fn[NSFLAG] = NS_NONAME;
        return dir_sdi(dp, 0);
    }
    for (;;) {
        FRESULT res = create_name(dp, &path);
        if (res != FR_OK) {
            return res;
        }
        res = dir_find(dp);
        BYTE ns = dp->fn[NSFLAG];
        if (res != FR_OK) {
            return (res == FR_NO_FILE && !(ns & NS_LAST)) ? FR_NO_PATH : res;
        }
        if (ns & NS_LAST) {
            return FR_OK;
        }
        if (!(dp->obj.attr & AM_DIR)) {
            return FR_NO_PATH;
        }
        // A separate object is needed because obj_from_entry still reads the parent through dp.
        // The chain is checked before dp->obj is replaced and the walk enters it.
        FFOBJID sub;
        res = obj_from_entry(dp, &sub);
        if (res == FR_OK) {
            res = chain_check(&sub);
        }
        if (res != FR_OK) {
            return res;
        }
        dp->obj = sub;
    }
}

// Describes the entry that dir_read or dir_find just left in dp and the shared buffers, so nothing
// else may use those in between. A name that cannot be converted shows as "?", and a failed read
// on FAT leaves fname empty.
void get_fileinfo(FF_DIR* dp, FILINFO* fno) {
    FATFS* fs = dp->obj.fs;
    fno->altname[0] = 0;
    fno->fclust = 0;
    if (is_exfat(fs)) {
        const BYTE* buf = fs->dirbuf;
        if (!utf16_to_utf8(fs->namebuf, fno->fname, sizeof fno->fname)) {
            strcpy(fno->fname, "?");
        }
        fno->fattrib = (BYTE)(ld16(buf + 4) & AM_MASK);
        fno->fsize = ld64(buf + 56);
        fno->fclust = ld32(buf + 52);
        fno->ftime = ld16(buf + 12);
        fno->fdate = ld16(buf + 14);
        return;
    }
    if (move_window(fs, dp->sect) != FR_OK) {
        fno->fname[0] = 0;
        return;
    }
    const BYTE* e = fs->win + dp->wofs;
    // The short name, lower-cased as its case flags ask when it is the only name.
    WCHAR sfn[13];
    UINT j = 0;
    bool only = fs->namebuf[0] == 0;
    for (UINT i = 0; i < 11; i++) {
        BYTE c = e[i];
        if (c == ' ') {
            continue;
        }
        // Undoes the swap made in create_name, where a real first byte of 0xE5 is stored as 0x05.
        if (i == 0 && c == 0x05) {
            c = 0xE5;
        }
        // The dot is added only when the first extension byte is not blank, so a name without
        // extension gets none. Eight, one and three characters plus the zero fill sfn exactly.
        if (i == 8) {
            sfn[j++] = '.';
        }
        WCHAR w = oem_to_uni(c);
        if (only && w >= 'A' && w <= 'Z' && (e[12] & (i < 8 ? NS_BODY : NS_EXT))) {
            w = (WCHAR)(w + 0x20);
        }
        sfn[j++] = w;
    }
    sfn[j] = 0;
    if (!utf16_to_utf8(sfn, fno->altname, sizeof fno->altname)) {
        strcpy(fno->altname, "?");
    }
    // The short name also serves when the long one cannot be converted or does not fit, so the
    // file can still be listed under a name that finds it.
    if (only || !utf16_to_utf8(fs->namebuf, fno->fname, sizeof fno->fname)) {
        if (!utf16_to_utf8(sfn, fno->fname, sizeof fno->fname)) {
            strcpy(fno->fname, "?");
        }
    }
    fno->fattrib = e[11] & AM_MASK;
    fno->fsize = ld32(e + 28);
    fno->fclust = ld_clust(fs, e);
    fno->ftime = ld16(e + 22);
    fno->fdate = ld16(e + 24);
}

}  // namespace ff
