/*
 * Serves one caller-owned buffer as a read-only file on an LVGL drive. register_drive installs the
 * callbacks, and set_file chooses the bytes that later reads copy. The path is ignored and all
 * opens share one position, so a second open rewinds the first; the buffer must outlive its reads.
 */
#include "tests/fuzz/gfx_fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gfx/lvgl.h"

namespace {

const uint8_t* g_data;
size_t g_size;
struct Handle {
    uint32_t pos;
} g_handle;
lv_fs_drv_t g_drv;

void* open_cb(lv_fs_drv_t*, const char*, lv_fs_mode_t) {
    g_handle.pos = 0;
    return &g_handle;
}
lv_fs_res_t close_cb(lv_fs_drv_t*, void*) {
    return LV_FS_RES_OK;
}
lv_fs_res_t read_cb(lv_fs_drv_t*, void*, void* buf, uint32_t btr, uint32_t* br) {
    // A seek may leave the position past the end; the read then succeeds with zero bytes.
    size_t left = g_handle.pos < g_size ? g_size - g_handle.pos : 0;
    *br = static_cast<uint32_t>(btr < left ? btr : left);
    memcpy(buf, g_data + g_handle.pos, *br);
    g_handle.pos += *br;
    return LV_FS_RES_OK;
}
lv_fs_res_t seek_cb(lv_fs_drv_t*, void*, uint32_t pos, lv_fs_whence_t whence) {
    uint32_t size = static_cast<uint32_t>(g_size);
    // From the end, pos counts backwards: in 100 bytes, 4 gives 96, and anything above 100 gives
    // 0.
    g_handle.pos = whence == LV_FS_SEEK_SET   ? pos
                   : whence == LV_FS_SEEK_CUR ? g_handle.pos + pos
                                              : (pos <= size ? size - pos : 0);
    return LV_FS_RES_OK;
}
lv_fs_res_t tell_cb(lv_fs_drv_t*, void*, uint32_t* pos) {
    *pos = g_handle.pos;
    return LV_FS_RES_OK;
}

}  // namespace

namespace gfx_fuzz {

void set_file(const uint8_t* data, size_t size) {
    g_data = data;
    g_size = size;
}

void register_drive() {
    lv_fs_drv_init(&g_drv);
    g_drv.letter = 'C';
    g_drv.cache_size = 512;
    g_drv.open_cb = open_cb;
    g_drv.close_cb = close_cb;
    g_drv.read_cb = read_cb;
    g_drv.seek_cb = seek_cb;
    g_drv.tell_cb = tell_cb;
    lv_fs_drv_register(&g_drv);
}

}  // namespace gfx_fuzz
