// The file-system driver interface: drive letters, per-file read cache.
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

// Routes file and directory calls to drivers registered by drive letter, through callbacks held in
// the driver's record. lv_fs_open resolves the path to a driver and stores driver and handle in
// the caller's record, which later calls use until lv_fs_close clears it. If the driver has a
// cache_size, the file also gets a cache with a logical position of its own; the driver's position
// can differ from it, so cache misses and writes seek first. A driver must be registered before a
// path with its letter is opened.
constexpr int kMaxDrivers = 8;
// Holds the callers' pointers, not copies, so a driver record must outlive its registration.
lv_fs_drv_t* g_drivers[kMaxDrivers];
int g_driver_cnt;

// "X:rest" names driver X; every other path goes whole to the default letter.
lv_fs_drv_t* resolve(const char* path, const char** rest) {
    char letter = LV_FS_DEFAULT_DRIVE_LETTER;
    *rest = path;
    // Only a capital letter counts: "A:/x" gives "/x" to driver A, while "a:/x" goes whole to the
    // default.
    if (path[0] >= 'A' && path[0] <= 'Z' && path[1] == ':') {
        letter = path[0];
        *rest = path + 2;
    }
    return lv_fs_get_drv(letter);
}

lv_fs_res_t drv_seek(lv_fs_file_t* f, uint32_t pos, lv_fs_whence_t whence) {
    if (f->drv->seek_cb == nullptr) {
        return LV_FS_RES_NOT_IMP;
    }
    return f->drv->seek_cb(f->drv, f->file_d, pos, whence);
}

}  // namespace

extern "C" {

void lv_fs_drv_init(lv_fs_drv_t* drv) {
    memset(drv, 0, sizeof(*drv));
}

// Replacing in place keeps one entry per letter; files already open keep the old driver through
// their own pointer.
void lv_fs_drv_register(lv_fs_drv_t* drv) {
    for (int i = 0; i < g_driver_cnt; i++) {
        if (g_drivers[i]->letter == drv->letter) {
            g_drivers[i] = drv;
            return;
        }
    }
    LV_ASSERT_MSG(g_driver_cnt < kMaxDrivers, "Too many file-system drivers");
    g_drivers[g_driver_cnt++] = drv;
}

lv_fs_drv_t* lv_fs_get_drv(char letter) {
    for (int i = 0; i < g_driver_cnt; i++) {
        if (g_drivers[i]->letter == letter) {
            return g_drivers[i];
        }
    }
    return nullptr;
}

// Keeps the last dot after the last separator: "a.tar.gz" gives "gz", and "dir.d/file" gives an
// empty string. The result points into fn or at a constant.
const char* lv_fs_get_ext(const char* fn) {
    const char* dot = nullptr;
    for (const char* p = fn; *p != '\0'; p++) {
        if (*p == '.') {
            dot = p;
        } else if (*p == '/' || *p == '\\') {
            dot = nullptr;
        }
    }
    return dot != nullptr ? dot + 1 : "";
}

lv_fs_res_t lv_fs_open(lv_fs_file_t* file_p, const char* path, lv_fs_mode_t mode) {
    // Cleared first so that a failed open leaves drv null, which the other calls reject.
    memset(file_p, 0, sizeof(*file_p));
    if (path == nullptr) {
        return LV_FS_RES_INV_PARAM;
    }
    const char* rest;
    lv_fs_drv_t* drv = resolve(path, &rest);
    if (drv == nullptr) {
        LV_LOG_WARN("Can't open file (%s): unknown driver letter", path);
        return LV_FS_RES_NOT_EX;
    }
    if (drv->ready_cb != nullptr && !drv->ready_cb(drv)) {
        return LV_FS_RES_HW_ERR;
    }
    if (drv->open_cb == nullptr) {
        return LV_FS_RES_NOT_IMP;
    }
    void* fd = drv->open_cb(drv, rest, mode);
    if (fd == nullptr) {
        return LV_FS_RES_UNKNOWN;
    }
    file_p->drv = drv;
    file_p->file_d = fd;
    // Only the cache record is made here; the buffer waits for the first read that needs it.
    if (drv->cache_size > 0) {
        file_p->cache =
            static_cast<lv_fs_file_cache_t*>(lv_malloc_zeroed(sizeof(lv_fs_file_cache_t)));
        LV_ASSERT_MALLOC(file_p->cache);
    }
    return LV_FS_RES_OK;
}

// The record is freed and cleared even if the driver's close fails, so a second call returns
// LV_FS_RES_INV_PARAM.
lv_fs_res_t lv_fs_close(lv_fs_file_t* file_p) {
    if (file_p->drv == nullptr) {
        return LV_FS_RES_INV_PARAM;
    }
    lv_fs_res_t res = file_p->drv->close_cb != nullptr
                          ? file_p->drv->close_cb(file_p->drv, file_p->file_d)
                          : LV_FS_RES_NOT_IMP;
    if (file_p->cache != nullptr) {
        lv_free(file_p->cache->buffer);
        lv_free(file_p->cache);
    }
    memset(file_p, 0, sizeof(*file_p));
    return res;
}

lv_fs_res_t lv_fs_read(lv_fs_file_t* file_p, void* buf, uint32_t btr, uint32_t* br) {
    if (br != nullptr) {
        *br = 0;
    }
    if (file_p->drv == nullptr || file_p->drv->read_cb == nullptr) {
        return LV_FS_RES_NOT_IMP;
    }
    uint32_t got = 0;
    lv_fs_file_cache_t* c = file_p->cache;
    if (c == nullptr) {
        lv_fs_res_t res = file_p->drv->read_cb(file_p->drv, file_p->file_d, buf, btr, &got);
        if (br != nullptr) {
            *br = got;
        }
        return res;
    }
    auto* out = static_cast<uint8_t*>(buf);
    uint32_t cache_size = file_p->drv->cache_size;
    lv_fs_res_t res = LV_FS_RES_OK;
    // With bytes 0 to 99 cached, position 90 and 30 wanted, the first pass copies 10, the second
    // refills at 100 and the third copies 20.
    while (got < btr) {
        uint32_t pos = c->file_position;
        if (c->valid && pos >= c->start && pos < c->end) {
            uint32_t n = c->end - pos;
            n = n < btr - got ? n : btr - got;
            memcpy(out + got, c->buffer + (pos - c->start), n);
            got += n;
            c->file_position += n;
            continue;
        }
        // Refill from the driver at the logical position.
        if (c->buffer == nullptr) {
            c->buffer = static_cast<uint8_t*>(lv_malloc(cache_size));
            LV_ASSERT_MALLOC(c->buffer);
        }
        // Invalid before the seek, because a failed read may leave the buffer half overwritten.
        c->valid = false;
        // The driver's position follows the last refill, not the caller, hence the seek.
        res = drv_seek(file_p, pos, LV_FS_SEEK_SET);
        if (res != LV_FS_RES_OK) {
            break;
        }
        uint32_t n = 0;
        res = file_p->drv->read_cb(file_p->drv, file_p->file_d, c->buffer, cache_size, &n);
        // At the end of the file the result stays LV_FS_RES_OK and the caller sees it from a short
        // br.
        if (res != LV_FS_RES_OK || n == 0) {
            break;
        }
        c->start = pos;
        c->end = pos + n;
        c->valid = true;
    }
    if (br != nullptr) {
        *br = got;
    }
    return res;
}

lv_fs_res_t lv_fs_write(lv_fs_file_t* file_p, const void* buf, uint32_t btw, uint32_t* bw) {
    if (bw != nullptr) {
        *bw = 0;
    }
    if (file_p->drv == nullptr || file_p->drv->write_cb == nullptr) {
        return LV_FS_RES_NOT_IMP;
    }
    if (file_p->cache != nullptr) {
        // The cached block may overlap the bytes about to be written.
        file_p->cache->valid = false;
        lv_fs_res_t res = drv_seek(file_p, file_p->cache->file_position, LV_FS_SEEK_SET);
        if (res != LV_FS_RES_OK) {
            return res;
        }
    }
    uint32_t n = 0;
    lv_fs_res_t res = file_p->drv->write_cb(file_p->drv, file_p->file_d, buf, btw, &n);
    if (file_p->cache != nullptr) {
        file_p->cache->file_position += n;
    }
    if (bw != nullptr) {
        *bw = n;
    }
    return res;
}

lv_fs_res_t lv_fs_seek(lv_fs_file_t* file_p, uint32_t pos, lv_fs_whence_t whence) {
    if (file_p->drv == nullptr) {
        return LV_FS_RES_INV_PARAM;
    }
    lv_fs_file_cache_t* c = file_p->cache;
    if (c == nullptr) {
        return drv_seek(file_p, pos, whence);
    }
    switch (whence) {
        case LV_FS_SEEK_SET:
            // Only the logical position moves; the driver is not asked, so a bad position shows up
            // at the next read or write.
            c->file_position = pos;
            return LV_FS_RES_OK;
        case LV_FS_SEEK_CUR:
            // Unsigned wrap-around lets a negative offset cast to uint32_t move backwards.
            c->file_position += pos;
            return LV_FS_RES_OK;
        case LV_FS_SEEK_END: {
            // The cache does not know the file size, so the driver seeks and tells where the end
            // is.
            lv_fs_res_t res = drv_seek(file_p, pos, LV_FS_SEEK_END);
            uint32_t at = 0;
            if (res == LV_FS_RES_OK && file_p->drv->tell_cb != nullptr) {
                res = file_p->drv->tell_cb(file_p->drv, file_p->file_d, &at);
            }
            if (res == LV_FS_RES_OK) {
                c->file_position = at;
            }
            c->valid = false;
            return res;
        }
    }
    return LV_FS_RES_INV_PARAM;
}

lv_fs_res_t lv_fs_tell(lv_fs_file_t* file_p, uint32_t* pos) {
    *pos = 0;
    if (file_p->drv == nullptr) {
        return LV_FS_RES_INV_PARAM;
    }
    // The driver's own position may be past the block read ahead, so it would be the wrong answer.
    if (file_p->cache != nullptr) {
        *pos = file_p->cache->file_position;
        return LV_FS_RES_OK;
    }
    if (file_p->drv->tell_cb == nullptr) {
        return LV_FS_RES_NOT_IMP;
    }
    return file_p->drv->tell_cb(file_p->drv, file_p->file_d, pos);
}

lv_fs_res_t lv_fs_dir_open(lv_fs_dir_t* rddir_p, const char* path) {
    memset(rddir_p, 0, sizeof(*rddir_p));
    const char* rest;
    lv_fs_drv_t* drv = resolve(path, &rest);
    if (drv == nullptr) {
        return LV_FS_RES_NOT_EX;
    }
    if (drv->dir_open_cb == nullptr) {
        return LV_FS_RES_NOT_IMP;
    }
    void* d = drv->dir_open_cb(drv, rest);
    if (d == nullptr) {
        return LV_FS_RES_UNKNOWN;
    }
    rddir_p->drv = drv;
    rddir_p->dir_d = d;
    return LV_FS_RES_OK;
}

lv_fs_res_t lv_fs_dir_read(lv_fs_dir_t* rddir_p, char* fn, uint32_t fn_len) {
    // An empty name is left behind when the call fails early.
    if (fn_len > 0) {
        fn[0] = '\0';
    }
    if (rddir_p->drv == nullptr || rddir_p->drv->dir_read_cb == nullptr) {
        return LV_FS_RES_INV_PARAM;
    }
    return rddir_p->drv->dir_read_cb(rddir_p->drv, rddir_p->dir_d, fn, fn_len);
}

lv_fs_res_t lv_fs_dir_close(lv_fs_dir_t* rddir_p) {
    if (rddir_p->drv == nullptr || rddir_p->drv->dir_close_cb == nullptr) {
        return LV_FS_RES_INV_PARAM;
    }
    lv_fs_res_t res = rddir_p->drv->dir_close_cb(rddir_p->drv, rddir_p->dir_d);
    memset(rddir_p, 0, sizeof(*rddir_p));
    return res;
}

}  // extern "C"

namespace lv {

// Forgets the drivers without freeing them, as the table never owned them.
void fs_deinit() {
    g_driver_cnt = 0;
    memset(g_drivers, 0, sizeof(g_drivers));
}

}  // namespace lv
