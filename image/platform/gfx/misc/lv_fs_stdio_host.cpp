// The library's stdio file-system driver over the host's files, for tools
// and tests: "A:/dir/file" opens LV_FS_STDIO_PATH "/dir/file".
#include <dirent.h>
#include <stdio.h>
#include <string.h>

#include "platform/gfx/lvgl.h"

namespace {

// Serves file and directory calls from the host's stdio and dirent functions.
// lv_fs_stdio_init_letter takes a slot for a letter, stores its base path, fills in the callbacks
// and registers the driver; the file-system layer then calls back with the path after the letter.
// Opening a file or directory joins base and path through full_path, and the FILE or DIR pointer
// is the handle the other callbacks receive.
constexpr size_t kMaxPath = 512;

struct Stdio {
    // Must stay first: full_path casts the driver pointer back to Stdio to reach base.
    lv_fs_drv_t drv;
    char base[kMaxPath];
};

bool full_path(const lv_fs_drv_t* drv, const char* path, char* out) {
    const auto* s = reinterpret_cast<const Stdio*>(drv);
    int n = snprintf(out, kMaxPath, "%s%s", s->base, path);
    // snprintf returns the length it needed, so 512 or more means the path was cut and is refused.
    return n > 0 && static_cast<size_t>(n) < kMaxPath;
}

void* open_cb(lv_fs_drv_t* drv, const char* path, lv_fs_mode_t mode) {
    char p[kMaxPath];
    if (!full_path(drv, path, p)) {
        return nullptr;
    }
    // "wb" creates or empties the file, while "rb+" keeps its content and needs it to exist.
    const char* flags = mode == LV_FS_MODE_WR                     ? "wb"
                        : mode == (LV_FS_MODE_WR | LV_FS_MODE_RD) ? "rb+"
                                                                  : "rb";
    return fopen(p, flags);
}
lv_fs_res_t close_cb(lv_fs_drv_t*, void* f) {
    return fclose(static_cast<FILE*>(f)) == 0 ? LV_FS_RES_OK : LV_FS_RES_UNKNOWN;
}
lv_fs_res_t read_cb(lv_fs_drv_t*, void* f, void* buf, uint32_t btr, uint32_t* br) {
    *br = static_cast<uint32_t>(fread(buf, 1, btr, static_cast<FILE*>(f)));
    // A short count at the end of the file is no error; ferror tells the two apart.
    return ferror(static_cast<FILE*>(f)) ? LV_FS_RES_UNKNOWN : LV_FS_RES_OK;
}
lv_fs_res_t write_cb(lv_fs_drv_t*, void* f, const void* buf, uint32_t btw, uint32_t* bw) {
    *bw = static_cast<uint32_t>(fwrite(buf, 1, btw, static_cast<FILE*>(f)));
    return *bw == btw ? LV_FS_RES_OK : LV_FS_RES_UNKNOWN;
}
lv_fs_res_t seek_cb(lv_fs_drv_t*, void* f, uint32_t pos, lv_fs_whence_t whence) {
    int w = whence == LV_FS_SEEK_END ? SEEK_END : whence == LV_FS_SEEK_CUR ? SEEK_CUR : SEEK_SET;
    return fseek(static_cast<FILE*>(f), static_cast<long>(pos), w) == 0 ? LV_FS_RES_OK
                                                                        : LV_FS_RES_UNKNOWN;
}
lv_fs_res_t tell_cb(lv_fs_drv_t*, void* f, uint32_t* pos) {
    long p = ftell(static_cast<FILE*>(f));
    if (p < 0) {
        return LV_FS_RES_UNKNOWN;
    }
    *pos = static_cast<uint32_t>(p);
    return LV_FS_RES_OK;
}
void* dir_open_cb(lv_fs_drv_t* drv, const char* path) {
    char p[kMaxPath];
    return full_path(drv, path, p) ? opendir(p) : nullptr;
}
// Directories come back with a leading '/', as the library's driver gives them.
lv_fs_res_t dir_read_cb(lv_fs_drv_t*, void* d, char* fn, uint32_t fn_len) {
    if (fn_len == 0) {
        return LV_FS_RES_INV_PARAM;
    }
    for (;;) {
        dirent* e = readdir(static_cast<DIR*>(d));
        // The end is reported as an empty name with LV_FS_RES_OK.
        if (e == nullptr) {
            fn[0] = '\0';
            return LV_FS_RES_OK;
        }
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) {
            continue;
        }
        snprintf(fn, fn_len, "%s%s", e->d_type == DT_DIR ? "/" : "", e->d_name);
        return LV_FS_RES_OK;
    }
}
lv_fs_res_t dir_close_cb(lv_fs_drv_t*, void* d) {
    return closedir(static_cast<DIR*>(d)) == 0 ? LV_FS_RES_OK : LV_FS_RES_UNKNOWN;
}

// One driver per letter; registering a letter again replaces its base path.
Stdio g_drivers[4];

}  // namespace

extern "C" {

void lv_fs_stdio_init_letter(char letter, const char* base_path) {
    Stdio* s = nullptr;
    for (Stdio& d : g_drivers) {
        // A slot already holding the letter wins over the first free one.
        if (d.drv.letter == letter || (s == nullptr && d.drv.letter == 0)) {
            s = &d;
            if (d.drv.letter == letter) {
                break;
            }
        }
    }
    LV_ASSERT_MSG(s != nullptr, "Too many stdio drives");
    // Also asks the library, since the letter may have been dropped by fs_deinit or taken by
    // another driver.
    bool known = s->drv.letter == letter && lv_fs_get_drv(letter) == &s->drv;
    // Written before the early return, so a known letter gets its new base; null becomes an empty
    // base.
    snprintf(s->base, sizeof(s->base), "%s", base_path != nullptr ? base_path : "");
    if (known) {
        return;
    }
    lv_fs_drv_init(&s->drv);
    s->drv.letter = letter;
    s->drv.open_cb = open_cb;
    s->drv.close_cb = close_cb;
    s->drv.read_cb = read_cb;
    s->drv.write_cb = write_cb;
    s->drv.seek_cb = seek_cb;
    s->drv.tell_cb = tell_cb;
    s->drv.dir_open_cb = dir_open_cb;
    s->drv.dir_read_cb = dir_read_cb;
    s->drv.dir_close_cb = dir_close_cb;
    lv_fs_drv_register(&s->drv);
}

void lv_fs_stdio_init(void) {
    lv_fs_stdio_init_letter(LV_FS_STDIO_LETTER, LV_FS_STDIO_PATH);
}
}
