// Files and directories: the user calls.
#include "platform/fatfs/ff_internal.h"

using namespace ff;

namespace {

bool is_exfat(const FATFS* fs) {
    return fs->fs_type == FS_EXFAT;
}

// The caller has put the entry in the window. The times are the constants kTime and kDate, not a
// clock reading: offsets 14 and 16 take the creation stamp, 18 the access date, 22 and 24 the last
// write.
void stamp_sfn(BYTE* e) {
    st16(e + 14, kTime);
    st16(e + 16, kDate);
    st16(e + 18, kDate);
    st16(e + 22, kTime);
    st16(e + 24, kDate);
}

// A new object's short entry: attribute, fresh time stamps, first cluster and
// an empty size.
FRESULT write_new_sfn(FF_DIR* dj, BYTE attr, DWORD cluster) {
    FATFS* fs = dj->obj.fs;
    FRESULT res = move_window(fs, dj->sect);
    if (res == FR_OK) {
        BYTE* e = fs->win + dj->wofs;
        e[11] = attr;
        stamp_sfn(e);
        st_clust(fs, e, cluster);
        st32(e + 28, 0);
        // Marks the window as changed. Nothing reaches the card here; a later sync_window, sync_fs
        // or window move writes it out.
        fs->wflag = 1;
    }
    return res;
}

// Remembers the error in the file object, so that check_file hands it back on later calls instead
// of letting them go on from a broken position.
FRESULT latch(FIL* fp, FRESULT res) {
    fp->err = (BYTE)res;
    return res;
}

// Writes btw bytes from src (zeros if src is null) at the file position.
FRESULT write_core(FIL* fp, const BYTE* src, UINT btw, UINT* bw) {
    FATFS* fs = fp->obj.fs;
    DWORD bcs = cluster_bytes(fs);
    *bw = 0;
    // A FAT size field has 32 bits, so the write is cut at that limit: at position 0xFFFFFFF0 a
    // request for 0x20 bytes shrinks to 0xF. The caller sees a short count, not an error.
    if (!is_exfat(fs) && fp->fptr + btw > 0xFFFFFFFF) {
        btw = (UINT)(0xFFFFFFFF - fp->fptr);
    }
    while (btw) {
        FRESULT res;
        // At a cluster boundary fp->clust still names the cluster that holds the byte before the
        // position, so the next one has to be found or allocated. At position 0 the first cluster
        // is used if there is one; otherwise a new chain is started.
        if (fp->fptr % bcs == 0) {
            DWORD clst = fp->fptr == 0 ? fp->obj.sclust : 0;
            if (clst == 0) {
                res = chain_stretch(&fp->obj, fp->fptr == 0 ? 0 : fp->clust, &clst);
                if (res == FR_DENIED) {
                    break;  // volume full: a short write
                }
                if (res != FR_OK) {
                    return latch(fp, res);
                }
                if (fp->obj.sclust == 0) {
                    fp->obj.sclust = clst;
                }
            }
            fp->clust = clst;
        }
        LBA_t sect = clst2sect(fs, fp->clust);
        if (!sect) {
            return latch(fp, FR_INT_ERR);
        }
        // The mask needs a power of two cluster size. With 8 sectors per cluster, sector 10 of the
        // file is sector 10 & 7 = 2 of its cluster.
        UINT csect = (UINT)(fp->fptr / kSS) & (fs->csize - 1u);
        sect += csect;
        UINT ofs = (UINT)(fp->fptr % kSS);
        UINT wcnt;
        // Whole sectors go from the caller's buffer straight to the card. A zero fill has no
        // source buffer, so it takes the window path below even for full sectors.
        if (ofs == 0 && btw >= kSS && src) {
            UINT cc = btw / kSS;
            DWORD last = fp->clust;
            if (csect + cc > fs->csize) {
                // Starts with what is left of this cluster and adds whole clusters. With 8 sectors
                // per cluster, csect 6 and 20 sectors to write, n goes 2, 10, 18; the last 2
                // sectors wait for the next round.
                UINT n = fs->csize - csect;
                // As for reads: the clusters that follow (found or linked on)
                // join one transfer while they lie next to each other.
                while (n + fs->csize <= cc) {
                    DWORD nxt;
                    res = chain_stretch(&fp->obj, last, &nxt);
                    if (res == FR_DENIED) {
                        break;  // the volume is full: the next round ends short
                    }
                    if (res != FR_OK) {
                        return latch(fp, res);
                    }
                    if (nxt != last + 1) {
                        break;  // linked on already: the next round takes it
                    }
                    last = nxt;
                    n += fs->csize;
                }
                cc = n;
            }
            if (disk_write(fs->pdrv, src, sect, cc) != RES_OK) {
                return latch(fp, FR_DISK_ERR);
            }
            // The unsigned difference is one range test: a window sector below sect wraps to a
            // huge number. If the window holds a sector just written, it takes the new data and
            // loses its changed mark; otherwise its older content could be written back over the
            // new.
            if (fs->winsect - sect < cc) {
                memcpy(fs->win, src + (fs->winsect - sect) * kSS, kSS);
                fs->wflag = 0;
            }
            // The position now follows the last sector written, so fp->clust must name the cluster
            // where the run ended.
            fp->clust = last;
            wcnt = cc * kSS;
        } else {
            if (ofs == 0 && fp->fptr >= fp->obj.objsize) {
                // Nothing of the file is in this sector yet: no need to read it.
                res = sync_window(fs);
                if (res == FR_OK) {
                    memset(fs->win, 0, kSS);
                    fs->winsect = sect;
                }
            } else {
                res = move_window(fs, sect);
            }
            if (res != FR_OK) {
                return latch(fp, res);
            }
            wcnt = kSS - ofs < btw ? kSS - ofs : btw;
            if (src) {
                memcpy(fs->win + ofs, src, wcnt);
            } else {
                memset(fs->win + ofs, 0, wcnt);
            }
            fs->wflag = 1;
        }
        fp->fptr += wcnt;
        if (src) {
            src += wcnt;
        }
        btw -= wcnt;
        *bw += wcnt;
        // Overwriting inside the file leaves the size alone; it grows only when the position
        // passes the old end.
        if (fp->fptr > fp->obj.objsize) {
            fp->obj.objsize = fp->fptr;
        }
        fp->flag |= FA_MODIFIED;
    }
    return FR_OK;
}

// Puts the file's size, first cluster and time stamps into its entry (in
// the window; sync_window or sync_fs writes it).
FRESULT write_entry(FIL* fp) {
    // A nonzero old_sclust means an overwrite is pending: the attributes are then replaced by the
    // archive bit alone, while an ordinary update adds that bit to those already there. The
    // creation stamp is kept in both formats.
    FATFS* fs = fp->obj.fs;
    FRESULT res;
    if (is_exfat(fs)) {
        FF_DIR dj;
        res = load_obj_xdir(&dj, &fp->obj);
        if (res == FR_OK) {
            BYTE* buf = fs->dirbuf;
            st16(buf + 4, fp->old_sclust ? (WORD)AM_ARC : (WORD)(ld16(buf + 4) | AM_ARC));
            DWORD ts = ((DWORD)kDate << 16) | kTime;
            st32(buf + 12, ts);
            st32(buf + 16, ts);
            // xdir_set_alloc puts the allocation data into the loaded entry set, so it has to run
            // between load_obj_xdir and store_xdir.
            xdir_set_alloc(fs, &fp->obj);
            res = store_xdir(&dj);
        }
        return res;
    }
    res = move_window(fs, fp->dir_sect);
    if (res == FR_OK) {
        BYTE* e = fs->win + fp->dir_ofs;
        e[11] = fp->old_sclust ? AM_ARC : (BYTE)(e[11] | AM_ARC);
        st_clust(fs, e, fp->obj.sclust);
        st32(e + 28, (DWORD)fp->obj.objsize);
        st16(e + 18, kDate);
        st16(e + 22, kTime);
        st16(e + 24, kDate);
        fs->wflag = 1;
    }
    return res;
}

// Frees the chain an overwrite left behind, working on a copy of the object that describes the old
// content. old_sclust is cleared before the removal, so a repeated sync cannot free the same
// clusters twice. FR_INT_ERR from a damaged chain is dropped, while other errors are returned
// after the volume is synced.
FRESULT free_replaced(FIL* fp, FATFS* fs) {
    FFOBJID old = fp->obj;
    old.sclust = fp->old_sclust;
    old.objsize = fp->old_size;
    old.stat = fp->old_stat;
    fp->old_sclust = 0;
    FRESULT res = chain_remove(&old, old.sclust, 0);
    if (res == FR_INT_ERR) {
        res = FR_OK;
    }
    FRESULT synced = sync_fs(fs);
    return res != FR_OK ? res : synced;
}

// The common entry test for file calls: the handle must pass validate, and an error stored by
// latch is returned again. f_close skips the second test so that a failed file can still be
// closed.
FRESULT check_file(FIL* fp, FATFS** fs) {
    FRESULT res = validate(fp ? &fp->obj : 0, fs);
    if (res == FR_OK && fp->err) {
        res = (FRESULT)fp->err;
    }
    return res;
}

// Mounts the path's volume and looks the path up from its root. A volume
// that cannot be used is the answer; the lookup's result, which each caller
// reads its own way, goes to `found`.
FRESULT find_path(const TCHAR* path, BYTE mode, FATFS** fs, FF_DIR* dj, FRESULT* found) {
    FRESULT res = find_volume(&path, fs, mode);
    if (res != FR_OK) {
        return res;
    }
    memset(dj, 0, sizeof *dj);
    dj->obj.fs = *fs;
    *found = follow_path(dj, path);
    return FR_OK;
}

}  // namespace

// Looks up the path, creates or checks the entry, then fills the file object from it. obj.fs is
// cleared at the start and again on failure, so a failed open leaves no usable handle.
FRESULT f_open(FIL* fp, const TCHAR* path, BYTE mode) {
    if (!fp) {
        return FR_INVALID_OBJECT;
    }
    fp->obj.fs = 0;
    // FA_OPEN_APPEND contains the FA_OPEN_ALWAYS bit and the 0x20 bit for seeking to the end, so
    // the mask lets both through.
    mode &= FA_READ | FA_WRITE | FA_CREATE_ALWAYS | FA_CREATE_NEW | FA_OPEN_APPEND;
    FATFS* fs;
    FF_DIR dj;
    FRESULT res;
    FRESULT volume = find_path(path, mode, &fs, &dj, &res);
    if (volume != FR_OK) {
        return volume;
    }
    // The path ended without a name of its own, as the root does, so there is no entry to open as
    // a file.
    if (res == FR_OK && (dj.fn[NSFLAG] & NS_NONAME)) {
        res = FR_INVALID_NAME;
    }
    bool emptied = false, replaced = false;
    if (mode & (FA_CREATE_ALWAYS | FA_OPEN_ALWAYS | FA_CREATE_NEW)) {
        bool created = false;
        // FR_NO_FILE means that just the last name is absent. A missing directory on the way gives
        // another result and stays an error.
        if (res == FR_NO_FILE) {
            res = dir_register(&dj);
            created = true;
        } else if (res == FR_OK) {
            // This holds for opening an existing entry with one of the creating modes, even when
            // the file would not be emptied.
            if (dj.obj.attr & (AM_RDO | AM_DIR)) {
                res = FR_DENIED;
            } else if (mode & FA_CREATE_NEW) {
                res = FR_EXIST;
            }
        }
        if (res == FR_OK && created) {
            // A new file: no clusters, archive bit, fresh time stamps.
            if (is_exfat(fs)) {
                BYTE* buf = fs->dirbuf;
                st16(buf + 4, AM_ARC);
                DWORD ts = ((DWORD)kDate << 16) | kTime;
                st32(buf + 8, ts);
                st32(buf + 12, ts);
                st32(buf + 16, ts);
                // A zeroed object stands for no allocation, which gives the new entry set first
                // cluster 0 and size 0.
                FFOBJID empty;
                memset(&empty, 0, sizeof empty);
                xdir_set_alloc(fs, &empty);
                res = store_xdir_new(&dj);
            } else {
                res = write_new_sfn(&dj, AM_ARC, 0);
            }
            dj.obj.attr = AM_ARC;
            emptied = true;
        } else if (res == FR_OK && (mode & FA_CREATE_ALWAYS)) {
            // An overwrite: the entry stays as it is until the new content
            // is synced (write_entry), so a power cut leaves the old file.
            replaced = true;
            emptied = true;
        }
    } else if (res == FR_OK) {
        if (dj.obj.attr & AM_DIR) {
            res = FR_NO_FILE;
        } else if ((mode & FA_WRITE) && (dj.obj.attr & AM_RDO)) {
            res = FR_DENIED;
        }
    }
    if (res == FR_OK) {
        res = obj_from_entry(&dj, &fp->obj);
    }
    fp->old_sclust = 0;
    // The old chain moves to the old_ fields and the file starts empty, so writes allocate fresh
    // clusters. f_sync frees the old ones once the entry names the new content; until then the
    // volume needs room for both.
    if (res == FR_OK && replaced) {
        fp->old_sclust = fp->obj.sclust;
        fp->old_size = fp->obj.objsize;
        fp->old_stat = fp->obj.stat;
        fp->obj.sclust = 0;
        fp->obj.objsize = 0;
        fp->obj.stat = 0;
        fp->obj.attr = AM_ARC;
    }
    if (res == FR_OK) {
        res = chain_check(&fp->obj);
    }
    if (res == FR_OK) {
        // On FAT volumes write_entry uses this sector and offset to find the entry again without
        // another lookup.
        fp->dir_sect = dj.sect;
        fp->dir_ofs = dj.wofs;
        // A new or emptied file must reach the card even if nothing is
        // written to it.
        fp->flag = emptied ? (BYTE)(mode | FA_MODIFIED) : mode;
        fp->err = 0;
        fp->fptr = 0;
        fp->clust = 0;
        // The seek goes through check_file and reads the flags and position, so it must come after
        // those fields are set.
        if (mode & 0x20) {
            res = f_lseek(fp, fp->obj.objsize);
        }
    }
    if (res != FR_OK) {
        fp->obj.fs = 0;
    }
    return res;
}

// Reads from the current position and stops at the file's end, which is no error: the result is
// FR_OK with a smaller count in br.
FRESULT f_read(FIL* fp, void* buff, UINT btr, UINT* br) {
    FATFS* fs;
    if (br) {
        *br = 0;
    }
    FRESULT res = check_file(fp, &fs);
    if (res != FR_OK) {
        return res;
    }
    if (!(fp->flag & FA_READ)) {
        return FR_DENIED;
    }
    BYTE* dst = (BYTE*)buff;
    FSIZE_t remain = fp->obj.objsize - fp->fptr;
    // The difference above is unsigned, so a position past the end would wrap to a huge remainder;
    // this sets it to 0. Otherwise, size 1000 and position 900 cut a request for 512 bytes to 100.
    if (fp->fptr > fp->obj.objsize) {
        remain = 0;
    }
    if (btr > remain) {
        btr = (UINT)remain;
    }
    DWORD bcs = cluster_bytes(fs);
    while (btr) {
        // As in write_core, fp->clust lags at a boundary: it names the cluster just finished, and
        // its successor is looked up when more bytes are wanted.
        if (fp->fptr % bcs == 0) {
            DWORD clst = fp->obj.sclust;
            if (fp->fptr != 0) {
                res = chain_next(&fp->obj, fp->clust, &clst);
                if (res != FR_OK) {
                    return latch(fp, res);
                }
            }
            if (!valid_clust(fs, clst)) {
                return latch(fp, FR_INT_ERR);  // the chain ends before the size
            }
            fp->clust = clst;
        }
        LBA_t sect = clst2sect(fs, fp->clust);
        if (!sect) {
            return latch(fp, FR_INT_ERR);
        }
        UINT csect = (UINT)(fp->fptr / kSS) & (fs->csize - 1u);
        sect += csect;
        UINT ofs = (UINT)(fp->fptr % kSS);
        UINT rcnt;
        if (ofs == 0 && btr >= kSS) {
            UINT cc = btr / kSS;
            DWORD last = fp->clust;
            if (csect + cc > fs->csize) {
                UINT n = fs->csize - csect;
                // Whole clusters that follow on the card join the transfer:
                // one command for a run, not one per cluster.
                while (n + fs->csize <= cc) {
                    DWORD nxt;
                    res = chain_next(&fp->obj, last, &nxt);
                    if (res != FR_OK) {
                        return latch(fp, res);
                    }
                    if (nxt != last + 1 || !valid_clust(fs, nxt)) {
                        break;
                    }
                    last = nxt;
                    n += fs->csize;
                }
                cc = n;
            }
            if (disk_read(fs->pdrv, dst, sect, cc) != RES_OK) {
                return latch(fp, FR_DISK_ERR);
            }
            // A changed window is newer than the card, so its sector is copied over the data just
            // read. An unchanged window needs no such step.
            if (fs->wflag && fs->winsect - sect < cc) {
                memcpy(dst + (fs->winsect - sect) * kSS, fs->win, kSS);
            }
            fp->clust = last;
            rcnt = cc * kSS;
        } else {
            res = move_window(fs, sect);
            if (res != FR_OK) {
                return latch(fp, res);
            }
            rcnt = kSS - ofs < btr ? kSS - ofs : btr;
            memcpy(dst, fs->win + ofs, rcnt);
        }
        fp->fptr += rcnt;
        dst += rcnt;
        btr -= rcnt;
        if (br) {
            *br += rcnt;
        }
    }
    return FR_OK;
}

FRESULT f_write(FIL* fp, const void* buff, UINT btw, UINT* bw) {
    FATFS* fs;
    UINT dummy;
    // write_core stores the count through bw without a test, so a caller that passes null gets a
    // local variable instead.
    if (!bw) {
        bw = &dummy;
    }
    *bw = 0;
    FRESULT res = check_file(fp, &fs);
    if (res != FR_OK) {
        return res;
    }
    if (!(fp->flag & FA_WRITE)) {
        return FR_DENIED;
    }
    // write_core takes a null source as a request for zeros, which f_lseek uses; a null buffer
    // from a caller must not turn into that.
    if (!buff && btw) {
        return FR_INVALID_PARAMETER;
    }
    return write_core(fp, (const BYTE*)buff, btw, bw);
}

FRESULT f_lseek(FIL* fp, FSIZE_t ofs) {
    FATFS* fs;
    FRESULT res = check_file(fp, &fs);
    if (res != FR_OK) {
        return res;
    }
    // A file open without write access cannot grow, so the seek stops at its end.
    if (ofs > fp->obj.objsize && !(fp->flag & FA_WRITE)) {
        ofs = fp->obj.objsize;
    }
    if (!is_exfat(fs) && ofs > 0xFFFFFFFF) {
        ofs = 0xFFFFFFFF;
    }
    // The seek has two parts: the chain is followed up to the existing size, then target tells how
    // far the file has to be extended.
    FSIZE_t target = ofs;
    if (ofs > fp->obj.objsize) {
        ofs = fp->obj.objsize;
    }
    DWORD bcs = cluster_bytes(fs);
    if (ofs == 0) {
        fp->clust = 0;
    } else {
        // Uses the byte before the offset, which keeps the rule that fp->clust is the cluster just
        // finished at a boundary. With 4096-byte clusters, offset 4096 gives index 0 and 4097
        // gives index 1.
        FSIZE_t idx = (ofs - 1) / bcs;
        DWORD clst = fp->obj.sclust;
        FSIZE_t cur = 0;
        // Links lead forward only, so the walk can start from the current cluster unless the
        // target lies before it. With 4096-byte clusters, going from 10000 to 20000 starts at
        // index 2 and follows two links to index 4.
        if (fp->fptr > 0 && fp->clust && (fp->fptr - 1) / bcs <= idx) {
            clst = fp->clust;
            cur = (fp->fptr - 1) / bcs;
        }
        // With stat 2 the clusters lie one after another, so the wanted one is computed and no
        // links are read.
        if (fp->obj.stat == 2) {
            clst = (DWORD)(fp->obj.sclust + idx);
        } else {
            for (; cur < idx; cur++) {
                DWORD nxt;
                res = chain_next(&fp->obj, clst, &nxt);
                // A next cluster of 0 is the end of the chain. Reaching it before the recorded
                // size does means the chain and the size disagree.
                if (res == FR_OK && !nxt) {
                    res = FR_INT_ERR;
                }
                if (res != FR_OK) {
                    return latch(fp, res);
                }
                clst = nxt;
            }
        }
        if (!valid_clust(fs, clst)) {
            return latch(fp, FR_INT_ERR);
        }
        fp->clust = clst;
    }
    fp->fptr = ofs;
    // Growing by a seek fills the gap with zeros, so no stale data shows up.
    while (target > fp->fptr) {
        FSIZE_t gap = target - fp->fptr;
        // The gap may be wider than a UINT, so it is filled in pieces of at most 0x40000000 bytes.
        UINT n = gap > 0x40000000 ? 0x40000000 : (UINT)gap;
        UINT bw;
        res = write_core(fp, 0, n, &bw);
        if (res != FR_OK) {
            return res;
        }
        // A short zero fill means the volume is full. What was added stays in the file, and the
        // position is at its new end.
        if (bw < n) {
            return FR_DENIED;
        }
    }
    return FR_OK;
}

FRESULT f_truncate(FIL* fp) {
    FATFS* fs;
    FRESULT res = check_file(fp, &fs);
    if (res != FR_OK) {
        return res;
    }
    if (!(fp->flag & FA_WRITE)) {
        return FR_DENIED;
    }
    if (fp->fptr >= fp->obj.objsize) {
        return FR_OK;
    }
    // The entry gets the new size first and the clusters are freed after: a
    // power loss in between leaves lost clusters, never an entry that names
    // free ones.
    FFOBJID old = fp->obj;
    // The first cluster to free, or 0 if there is none. At a boundary fp->clust is the last one to
    // keep: with 4096-byte clusters and position 4096, the first cluster stays and the second is
    // where freeing starts.
    DWORD nxt = 0;
    if (fp->fptr == 0) {
        nxt = fp->obj.sclust;
        fp->obj.sclust = 0;
        fp->obj.stat = 0;
        fp->clust = 0;
    } else {
        res = chain_next(&fp->obj, fp->clust, &nxt);
        if (res != FR_OK) {
            return latch(fp, res);
        }
    }
    fp->obj.objsize = fp->fptr;
    fp->flag |= FA_MODIFIED;
    res = write_entry(fp);
    if (res == FR_OK) {
        res = sync_window(fs);
    }
    if (res == FR_OK && nxt) {
        // Works on the copy made before the change, since it still describes the chain as it was.
        // The last argument is the cluster that becomes the new end, or 0 when the whole chain
        // goes.
        res = chain_remove(&old, nxt, fp->fptr == 0 ? 0 : fp->clust);
    }
    return res == FR_OK ? FR_OK : latch(fp, res);
}

FRESULT f_sync(FIL* fp) {
    FATFS* fs;
    FRESULT res = check_file(fp, &fs);
    if (res != FR_OK) {
        return res;
    }
    if (!(fp->flag & FA_MODIFIED)) {
        return FR_OK;
    }
    res = write_entry(fp);
    if (res == FR_OK) {
        res = sync_fs(fs);
    }
    if (res == FR_OK && fp->old_sclust) {
        // The entry names the new content now; the old chain goes after it.
        // A cut in between leaves its clusters lost, never a file without
        // content. A damaged old chain is freed as far as it goes.
        res = free_replaced(fp, fs);
    }
    // The flag is cleared after the entry, the volume and the old chain are done, so a sync that
    // failed on the way is tried again by the next one.
    if (res == FR_OK) {
        fp->flag &= (BYTE)~FA_MODIFIED;
    }
    return res;
}

// The handle is given up even if the sync fails. After a latched error f_sync returns that error
// without touching the entry, so an unfinished overwrite still has its old entry on the card.
FRESULT f_close(FIL* fp) {
    FATFS* fs;
    FRESULT res = validate(fp ? &fp->obj : 0, &fs);
    if (res != FR_OK) {
        return res;
    }
    res = f_sync(fp);
    fp->obj.fs = 0;
    return res;
}

FRESULT f_opendir(FF_DIR* dp, const TCHAR* path) {
    if (!dp) {
        return FR_INVALID_OBJECT;
    }
    FATFS* fs;
    FRESULT res = find_volume(&path, &fs, 0);
    if (res != FR_OK) {
        dp->obj.fs = 0;
        return res;
    }
    memset(dp, 0, sizeof *dp);
    dp->obj.fs = fs;
    res = follow_path(dp, path);
    // A path without a last name is the root, for which follow_path has already set up the object.
    // Other paths must name a directory, whose own object then replaces the one used for the
    // lookup.
    if (res == FR_OK && !(dp->fn[NSFLAG] & NS_NONAME)) {
        if (dp->obj.attr & AM_DIR) {
            FFOBJID sub;
            res = obj_from_entry(dp, &sub);
            dp->obj = sub;
            if (res == FR_OK) {
                res = chain_check(&dp->obj);
            }
        } else {
            res = FR_NO_PATH;
        }
    }
    if (res == FR_OK) {
        dp->obj.fs = fs;
        dp->obj.id = fs->id;
        res = dir_sdi(dp, 0);
    }
    if (res == FR_NO_FILE) {
        res = FR_NO_PATH;
    }
    if (res != FR_OK) {
        dp->obj.fs = 0;
    }
    return res;
}

FRESULT f_closedir(FF_DIR* dp) {
    FATFS* fs;
    FRESULT res = validate(dp ? &dp->obj : 0, &fs);
    if (res == FR_OK) {
        dp->obj.fs = 0;
    }
    return res;
}

// Hands out one entry per call and steps past it. The end of the directory is FR_OK with an empty
// name, and a null fno rewinds to the start.
FRESULT f_readdir(FF_DIR* dp, FILINFO* fno) {
    FATFS* fs;
    FRESULT res = validate(dp ? &dp->obj : 0, &fs);
    if (res != FR_OK) {
        return res;
    }
    if (!fno) {
        return dir_sdi(dp, 0);
    }
    for (;;) {
        res = dir_read(dp, false);
        if (res == FR_NO_FILE) {
            fno->fname[0] = 0;
            fno->altname[0] = 0;
            fno->fsize = 0;
            fno->fattrib = 0;
            fno->fclust = 0;
            return FR_OK;
        }
        if (res != FR_OK) {
            return res;
        }
        get_fileinfo(dp, fno);
        res = dir_next(dp, false);
        // FR_NO_FILE here means that the entry just read was the last. It is still returned, and
        // the next call finds the end.
        if (res != FR_OK && res != FR_NO_FILE) {
            return res;
        }
        // A name that could leave the directory is not shown at all.
        if (name_is_safe(fno->fname)) {
            return FR_OK;
        }
    }
}

// With a null fno this just tells whether the path exists. The root has no entry to describe and
// gives FR_INVALID_NAME.
FRESULT f_stat(const TCHAR* path, FILINFO* fno) {
    FATFS* fs;
    FF_DIR dj;
    FRESULT res;
    FRESULT volume = find_path(path, 0, &fs, &dj, &res);
    if (volume != FR_OK) {
        return volume;
    }
    if (res == FR_OK) {
        if (dj.fn[NSFLAG] & NS_NONAME) {
            res = FR_INVALID_NAME;
        } else if (fno) {
            get_fileinfo(&dj, fno);
        }
    }
    return res;
}

FRESULT f_unlink(const TCHAR* path) {
    FATFS* fs;
    FF_DIR dj;
    FRESULT res;
    FRESULT volume = find_path(path, FA_WRITE, &fs, &dj, &res);
    if (volume != FR_OK) {
        return volume;
    }
    if (res == FR_OK && (dj.fn[NSFLAG] & NS_NONAME)) {
        res = FR_INVALID_NAME;
    }
    FFOBJID obj;
    if (res == FR_OK) {
        // The first cluster is copied out now, because the entry is removed before the chain is
        // freed.
        res = obj_from_entry(&dj, &obj);
    }
    if (res == FR_OK && (obj.attr & AM_RDO)) {
        res = FR_DENIED;
    }
    if (res == FR_OK && (obj.attr & AM_DIR)) {
        FF_DIR sdj;
        memset(&sdj, 0, sizeof sdj);
        sdj.obj = obj;
        res = dir_sdi(&sdj, 0);
        if (res == FR_OK) {
            res = dir_read(&sdj, false);
            // Reading an entry means the directory is not empty, so success becomes FR_DENIED, and
            // finding none becomes FR_OK.
            res = res == FR_OK ? FR_DENIED : res == FR_NO_FILE ? FR_OK : res;
        }
        if (res == FR_OK && is_exfat(fs)) {
            // The emptiness check reused the entry set buffer: reload it.
            res = dir_sdi(&dj, dj.blk_ofs);
            if (res == FR_OK) {
                res = load_xdir(&dj);
            }
        }
    }
    if (res == FR_OK) {
        res = dir_remove(&dj);
    }
    if (res != FR_OK) {
        return res;
    }
    // A chain that loops or breaks off is freed as far as it goes: the entry
    // is gone either way, so the volume is synced and the damage reported.
    if (obj.sclust) {
        res = chain_remove(&obj, obj.sclust, 0);
    }
    FRESULT synced = sync_fs(fs);
    return res != FR_OK ? res : synced;
}

// The lookup has to fail with FR_NO_FILE: success means the name is taken. The new cluster is
// cleared and filled before the parent gets an entry for it, and it is freed again if a later step
// fails.
FRESULT f_mkdir(const TCHAR* path) {
    FATFS* fs;
    FF_DIR dj;
    FRESULT res;
    FRESULT volume = find_path(path, FA_WRITE, &fs, &dj, &res);
    if (volume != FR_OK) {
        return volume;
    }
    if (res == FR_OK) {
        return FR_EXIST;
    }
    if (res != FR_NO_FILE) {
        return res;
    }
    FFOBJID sobj;
    memset(&sobj, 0, sizeof sobj);
    sobj.fs = fs;
    sobj.id = fs->id;
    DWORD dcl = 0;
    res = chain_stretch(&sobj, 0, &dcl);
    if (res != FR_OK) {
        return res;
    }
    sobj.sclust = dcl;
    sobj.objsize = cluster_bytes(fs);
    res = dir_clear(fs, dcl);
    if (res == FR_OK && !is_exfat(fs)) {
        // Relies on dir_clear leaving the directory's first sector in the window, already zeroed.
        BYTE* e = fs->win;
        memset(e, ' ', 11);
        e[0] = '.';
        e[11] = AM_DIR;
        stamp_sfn(e);
        st_clust(fs, e, dcl);
        // The second entry starts as a copy of "."; one more dot makes it "..", and its cluster is
        // then set to the parent's.
        memcpy(e + kEntry, e, kEntry);
        e[kEntry + 1] = '.';
        DWORD pcl = dj.obj.sclust;
        // On FAT32 a parent that is the root is recorded as cluster 0 in "..", not by its real
        // number.
        if (fs->fs_type == FS_FAT32 && pcl == fs->dirbase) {
            pcl = 0;
        }
        st_clust(fs, e + kEntry, pcl);
        // Must be set before dir_register, which can move the window to the parent directory;
        // unmarked, the dot entries would be lost.
        fs->wflag = 1;
    }
    if (res == FR_OK) {
        res = dir_register(&dj);
    }
    if (res == FR_OK) {
        if (is_exfat(fs)) {
            st16(fs->dirbuf + 4, AM_DIR);
            xdir_set_alloc(fs, &sobj);
            res = store_xdir_new(&dj);
        } else {
            res = write_new_sfn(&dj, AM_DIR, dcl);
        }
    }
    if (res != FR_OK) {
        chain_remove(&sobj, dcl, 0);
        return res;
    }
    return sync_fs(fs);
}

namespace {

// Parses a label into UTF-16; FAT labels become upper case code page bytes.
FRESULT parse_label(const TCHAR* s, bool exfat, WCHAR* out, UINT* n) {
    UINT di = 0;
    while (*s) {
        WCHAR w[2];
        UINT cnt;
        UINT used = utf8_decode(s, w, &cnt);
        // The limit is 11 UTF-16 units, and a character may need two: with 10 stored, a pair would
        // make 12 and is refused.
        if (!used || di + cnt > 11) {
            return FR_INVALID_NAME;
        }
        for (UINT i = 0; i < cnt; i++) {
            WCHAR c = w[i];
            // The control character test comes first and also keeps 0 from strchr, which would
            // match the string's end.
            if (c < 0x20 || (c < 0x80 && strchr("\"*/:<>?\\|", c))) {
                return FR_INVALID_NAME;
            }
            if (!exfat) {
                if (c >= 0x80 || strchr("+,.;=[]", c)) {
                    return FR_INVALID_NAME;
                }
                c = wtoupper(c);
            }
            out[di++] = c;
        }
        s += used;
    }
    if (!exfat) {
        // FAT pads labels with spaces, so trailing ones carry no meaning. A label of nothing but
        // spaces ends up empty, which f_setlabel takes as a removal.
        while (di && out[di - 1] == ' ') {
            di--;
        }
        if (di && out[0] == ' ') {
            return FR_INVALID_NAME;
        }
    }
    *n = di;
    return FR_OK;
}

}  // namespace

FRESULT f_getlabel(const TCHAR* path, TCHAR* label, DWORD* vsn) {
    FATFS* fs;
    FRESULT res = find_volume(&path, &fs, 0);
    if (res != FR_OK) {
        return res;
    }
    if (label) {
        FF_DIR dj;
        memset(&dj, 0, sizeof dj);
        root_obj(fs, &dj.obj);
        res = dir_sdi(&dj, 0);
        if (res == FR_OK) {
            res = dir_read(&dj, true);
        }
        WCHAR w[12];
        UINT n = 0;
        if (res == FR_OK) {
            if (is_exfat(fs)) {
                // The stored length comes from the card; the cap keeps the name and its closing 0
                // within w.
                UINT cnt = fs->dirbuf[1] > 11 ? 11 : fs->dirbuf[1];
                for (; n < cnt; n++) {
                    w[n] = ld16(fs->dirbuf + 2 + n * 2);
                }
            } else {
                res = move_window(fs, dj.sect);
                for (UINT i = 0; res == FR_OK && i < 11; i++) {
                    w[n++] = oem_to_uni(fs->win[dj.wofs + i]);
                }
                while (n && w[n - 1] == ' ') {
                    n--;
                }
            }
        } else if (res == FR_NO_FILE) {
            res = FR_OK;
        }
        w[n] = 0;
        // 34 bytes hold 11 units of up to three UTF-8 bytes each plus the closing 0, so the
        // caller's buffer must be that large.
        if (res != FR_OK || !utf16_to_utf8(w, label, 34)) {
            label[0] = 0;
        }
    }
    if (res == FR_OK && vsn) {
        res = move_window(fs, fs->volbase);
        if (res == FR_OK) {
            // The serial number's place in the boot sector depends on the format: 100 for exFAT,
            // 67 for FAT32, 39 for the other FAT types.
            UINT ofs = is_exfat(fs) ? 100 : fs->fs_type == FS_FAT32 ? 67 : 39;
            *vsn = ld32(fs->win + ofs);
        }
    }
    return res;
}

FRESULT f_setlabel(const TCHAR* label) {
    FATFS* fs;
    const TCHAR* p = label;
    FRESULT res = find_volume(&p, &fs, FA_WRITE);
    if (res != FR_OK) {
        return res;
    }
    WCHAR w[12];
    UINT n;
    res = parse_label(p, is_exfat(fs), w, &n);
    if (res != FR_OK) {
        return res;
    }
    // The full entry is built here first, since the directory search that follows reuses the
    // window.
    BYTE e[kEntry];
    memset(e, 0, sizeof e);
    if (is_exfat(fs)) {
        e[0] = ET_LABEL;
        e[1] = (BYTE)n;
        for (UINT i = 0; i < n; i++) {
            st16(e + 2 + i * 2, w[i]);
        }
    } else {
        memset(e, ' ', 11);
        for (UINT i = 0; i < n; i++) {
            e[i] = (BYTE)w[i];
        }
        e[11] = AM_VOL;
        stamp_sfn(e);
    }
    FF_DIR dj;
    memset(&dj, 0, sizeof dj);
    root_obj(fs, &dj.obj);
    res = dir_sdi(&dj, 0);
    if (res == FR_OK) {
        res = dir_read(&dj, true);
    }
    // Without an old label, a new one needs a free slot; with one, its slot is reused. Having
    // neither an old nor a new label leaves nothing to write, and sector 0 signals that to the
    // step below.
    if (res == FR_NO_FILE && n) {
        res = dir_alloc(&dj, 1);
    } else if (res == FR_OK && !n) {
        // Remove the label: an empty exFAT label entry, a deleted FAT entry.
        if (!is_exfat(fs)) {
            e[0] = 0xE5;
        }
    } else if (res == FR_NO_FILE) {
        res = FR_OK;
        dj.sect = 0;
    }
    if (res == FR_OK && dj.sect) {
        res = move_window(fs, dj.sect);
        if (res == FR_OK) {
            memcpy(fs->win + dj.wofs, e, kEntry);
            fs->wflag = 1;
        }
    }
    if (res == FR_OK && !is_exfat(fs)) {
        // Keep the boot sector's copy in step, as checkers compare them.
        BYTE bpb[11];
        memcpy(bpb, n ? e : (const BYTE*)"NO NAME    ", 11);
        UINT ofs = fs->fs_type == FS_FAT32 ? 71 : 43;
        res = move_window(fs, fs->volbase);
        LBA_t backup = 0;
        if (res == FR_OK) {
            memcpy(fs->win + ofs, bpb, 11);
            fs->wflag = 1;
            // The word at offset 50 is the backup boot sector's number, counted from the volume's
            // start: 6 on a volume at sector 2048 gives 2054. Zero means there is no backup.
            if (fs->fs_type == FS_FAT32 && ld16(fs->win + 50) != 0) {
                backup = fs->volbase + ld16(fs->win + 50);
            }
        }
        if (res == FR_OK && backup) {
            res = move_window(fs, backup);
            // Without the boot signature the sector is left alone, as it may not be a boot sector
            // copy.
            if (res == FR_OK && ld16(fs->win + 510) == 0xAA55) {
                memcpy(fs->win + ofs, bpb, 11);
                fs->wflag = 1;
            }
        }
    }
    if (res == FR_OK) {
        res = sync_fs(fs);
    }
    return res;
}
