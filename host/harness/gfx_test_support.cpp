/*
 * Boots LVGL inside a harness run and lets a test draw into memory and compare the result with
 * stored PNGs. run() sets up the library and a drive served from files(), calls the body, then
 * tears both library and displays down. The displays a body makes are kept in one list, which the
 * flush callback searches to count flushes and run() uses to free them. A picture goes from the
 * display's own buffer through to_rgb() to matches_golden(), so it must be checked before the body
 * returns.
 */
#include <gtest/gtest.h>

#include "harness/gfx_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "core/kernel.h"
#include "harness/harness.h"
#include "lib/lvgl_addons/lv_fonts.h"

namespace gfx_test {

namespace {

// Owns every display from make_display() until run() deletes them.
std::vector<Display*> g_displays;
long g_fail_at = -1;

// An open handle. It points into the files() map, whose entries stay put when others are added;
// erasing the entry while it is open leaves the pointer dangling.
struct MemFile {
    std::vector<uint8_t>* data;
    uint32_t pos;
};

// The path must equal a files() key exactly. The open mode is ignored, and no write callback is
// registered.
void* mem_open(lv_fs_drv_t*, const char* path, lv_fs_mode_t) {
    auto it = files().find(path);
    if (it == files().end()) {
        return nullptr;
    }
    return new MemFile{&it->second, 0};
}
lv_fs_res_t mem_close(lv_fs_drv_t*, void* f) {
    delete static_cast<MemFile*>(f);
    return LV_FS_RES_OK;
}
lv_fs_res_t mem_read(lv_fs_drv_t*, void* fp, void* buf, uint32_t btr, uint32_t* br) {
    auto* f = static_cast<MemFile*>(fp);
    // A request that would pass the failure offset fails whole, with no partial data and the
    // position unchanged: with the offset at 100, reading 64 bytes from 64 fails because 128 >
    // 100.
    if (g_fail_at >= 0 && f->pos + btr > static_cast<uint32_t>(g_fail_at)) {
        *br = 0;
        return LV_FS_RES_HW_ERR;
    }
    // A position beyond the end counts as nothing left, so the read succeeds with 0 bytes, just as
    // one at the end does.
    uint32_t left = f->pos < f->data->size() ? static_cast<uint32_t>(f->data->size() - f->pos) : 0;
    *br = btr < left ? btr : left;
    memcpy(buf, f->data->data() + f->pos, *br);
    f->pos += *br;
    return LV_FS_RES_OK;
}
lv_fs_res_t mem_seek(lv_fs_drv_t*, void* fp, uint32_t pos, lv_fs_whence_t whence) {
    auto* f = static_cast<MemFile*>(fp);
    uint32_t size = static_cast<uint32_t>(f->data->size());
    // Seeking from the end counts backwards: size 100 and pos 10 land on 90, and a pos larger than
    // the size lands on 0. The other two modes are not clamped; mem_read() copes with a position
    // past the end.
    f->pos = whence == LV_FS_SEEK_SET   ? pos
             : whence == LV_FS_SEEK_CUR ? f->pos + pos
                                        : (pos <= size ? size - pos : 0);
    return LV_FS_RES_OK;
}
lv_fs_res_t mem_tell(lv_fs_drv_t*, void* fp, uint32_t* pos) {
    *pos = static_cast<MemFile*>(fp)->pos;
    return LV_FS_RES_OK;
}

// Static because LVGL keeps the pointer it is registered with.
lv_fs_drv_t g_mem_drv;

void flush_cb(lv_display_t* disp, const lv_area_t*, uint8_t*) {
    for (Display* d : g_displays) {
        if (d->disp == disp) {
            d->flushes++;
        }
    }
    // The pixels are already in the display's buffer, so there is nothing to send, but LVGL waits
    // for this call before it goes on rendering.
    lv_display_flush_ready(disp);
}

// RGB rows of a display's picture.
std::vector<uint8_t> to_rgb(const Display* d, int* w, int* h) {
    *w = d->disp->hor_res;
    *h = d->disp->ver_res;
    std::vector<uint8_t> rgb(static_cast<size_t>(*w) * *h * 3);
    bool l8 = d->disp->color_format == LV_COLOR_FORMAT_L8;
    for (int i = 0; i < *w * *h; i++) {
        if (l8) {
            rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = d->buffer[i];
        } else {
            // LVGL keeps RGB888 as blue, green, red in memory, so the outer channels swap.
            rgb[i * 3] = d->buffer[i * 3 + 2];
            rgb[i * 3 + 1] = d->buffer[i * 3 + 1];
            rgb[i * 3 + 2] = d->buffer[i * 3];
        }
    }
    return rgb;
}

}  // namespace

// One map for the whole process: run() does not clear it, so files stay for later runs until a
// test removes them.
std::map<std::string, std::vector<uint8_t>>& files() {
    static std::map<std::string, std::vector<uint8_t>> f;
    return f;
}

// Stays in force across runs until it is set back to a negative value.
void set_read_failure_at(long offset) {
    g_fail_at = offset;
}

void run(const std::function<void()>& body) {
    harness::run([&] {
        lv_init();
        lv_tick_set_cb(quor_get_tick);
        lv_font_set_default(&lv_font_zent_regular_5);
        lv_fs_drv_init(&g_mem_drv);
        g_mem_drv.letter = 'C';
        g_mem_drv.cache_size = 64;  // small, so reads cross cache refills
        g_mem_drv.open_cb = mem_open;
        g_mem_drv.close_cb = mem_close;
        g_mem_drv.read_cb = mem_read;
        g_mem_drv.seek_cb = mem_seek;
        g_mem_drv.tell_cb = mem_tell;
        lv_fs_drv_register(&g_mem_drv);
        body();
        // The library goes first, since it still refers to the frame buffers that the displays
        // own.
        lv_deinit();
        for (Display* d : g_displays) {
            delete d;
        }
        g_displays.clear();
    });
    // Turns off the leak check made at exit for the whole process, not just for this run.
    harness::forgive_leaks();
}

// Call within run(), and do not delete the result. Any format but L8 is sized at 3 bytes per pixel
// with unpadded rows: 72x16 takes 3456 bytes.
Display* make_display(int32_t w, int32_t h, lv_color_format_t cf) {
    auto* d = new Display;
    d->disp = lv_display_create(w, h);
    lv_display_set_color_format(d->disp, cf);
    d->buffer.assign(static_cast<size_t>(w) * h * (cf == LV_COLOR_FORMAT_L8 ? 1 : 3), 0);
    lv_display_set_flush_cb(d->disp, flush_cb);
    // LVGL keeps this raw pointer, so the buffer must not be resized afterwards. The colour format
    // is set before, as LVGL uses it to check the buffer's size.
    lv_display_set_buffers(d->disp, d->buffer.data(), nullptr,
                           static_cast<uint32_t>(d->buffer.size()), LV_DISPLAY_RENDER_MODE_DIRECT);
    g_displays.push_back(d);
    return d;
}

// Renders at once instead of waiting for the refresh timer.
void render(Display* d) {
    lv_refr_now(d->disp);
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> read_host_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

std::string source_path(const std::string& relative) {
    return std::string(QUOR_SOURCE_DIR) + "/" + relative;
}

::testing::AssertionResult matches_golden(const Display* d, const std::string& name) {
    int w;
    int h;
    std::vector<uint8_t> rgb = to_rgb(d, &w, &h);
    std::string base = source_path("image/platform/gfx/golden/" + name);
    std::string golden = base + ".png";
    if (getenv("QUOR_UPDATE_GOLDEN") != nullptr) {
        stbi_write_png(golden.c_str(), w, h, 3, rgb.data(), w * 3);
        return ::testing::AssertionSuccess() << "golden rewritten";
    }
    int gw = 0;
    int gh = 0;
    int gc = 0;
    // The last argument makes stb deliver three channels whatever the PNG holds, so indices match
    // rgb.
    unsigned char* g = stbi_load(golden.c_str(), &gw, &gh, &gc, 3);
    int differing = 0;
    std::vector<uint8_t> diff(rgb.size(), 0);
    if (g != nullptr && gw == w && gh == h) {
        for (size_t i = 0; i < rgb.size(); i += 3) {
            int dmax = 0;
            for (int k = 0; k < 3; k++) {
                int dv = std::abs(static_cast<int>(rgb[i + k]) - g[i + k]);
                dmax = dv > dmax ? dv : dmax;
            }
            if (dmax > 0) {
                differing++;
                // A differing pixel is red plus its largest channel difference in green: 14
                // against 10 gives (255, 4, 0). A matching one is dim cyan at a quarter of its
                // green value, so the outline stays visible.
                diff[i] = 255;
                diff[i + 1] = static_cast<uint8_t>(dmax);
            } else {
                diff[i + 1] = diff[i + 2] = static_cast<uint8_t>(rgb[i + 1] / 4);
            }
        }
    }
    bool ok = g != nullptr && gw == w && gh == h && differing == 0;
    stbi_image_free(g);
    if (ok) {
        return ::testing::AssertionSuccess();
    }
    stbi_write_png((base + ".actual.png").c_str(), w, h, 3, rgb.data(), w * 3);
    stbi_write_png((base + ".diff.png").c_str(), w, h, 3, diff.data(), w * 3);
    return ::testing::AssertionFailure()
           << name << ": "
           << (g == nullptr ? "no golden" : std::to_string(differing) + " pixels differ")
           << "; see " << base << ".actual.png and .diff.png";
}

}  // namespace gfx_test
