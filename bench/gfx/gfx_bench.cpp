// Full-frame render of a typical scene on each display: wall time and
// instructions per frame, and the library's peak heap for the scene.
//
//   gfx_bench [frames [front|back]]   instructions without a hardware counter:
//                                     gfx_instructions.sh
//   gfx_bench frame SCENE cold|warm   one frame of SCENE (update_front,
//                                     update_back, or a reference frame such
//                                     as bench_full_back), counted under
//                                     callgrind --collect-atstart=no: the
//                                     first render after building it (cold)
//                                     or a second one (warm)
#include <linux/perf_event.h>
#include <malloc.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "harness/lvgl_ref_scenes.h"
#include "lib/lvgl_addons/lv_fonts.h"
#include "lib/lvgl_addons/lv_images.h"
#include "platform/gfx/lvgl.h"

// ---- Heap accounting (malloc is wrapped at link time) ----------------------------
size_t g_in_use;
// High-water mark of g_in_use. measure() pulls it down to the current use before each scene, so
// one display's peak does not carry over to the next.
size_t g_peak;
extern "C" {
// With the linker's --wrap option, references to malloc go to __wrap_malloc, and __real_malloc
// reaches the allocator itself. The names must match exactly, hence the C linkage.
void* __real_malloc(size_t);
void* __real_realloc(void*, size_t);
void __real_free(void*);
void* __wrap_malloc(size_t n) {
    void* p = __real_malloc(n);
    // Counts the block's usable size, which may exceed n, because free can ask for the same figure
    // later without a stored header. For a null result the size is 0, so a failed call adds
    // nothing.
    g_in_use += malloc_usable_size(p);
    g_peak = g_in_use > g_peak ? g_in_use : g_peak;
    return p;
}
void __wrap_free(void* p) {
    if (p != nullptr) {
        // The size has to be read before the block is released; afterwards the pointer may no
        // longer be queried.
        g_in_use -= malloc_usable_size(p);
    }
    __real_free(p);
}
void* __wrap_realloc(void* p, size_t n) {
    // Taken before the call, since realloc may move the block and leave p invalid.
    size_t old = p != nullptr ? malloc_usable_size(p) : 0;
    void* q = __real_realloc(p, n);
    // A null result with n above 0 means the old block is still allocated, so the count must stay
    // as it was. With n of 0 the old block is gone and its size comes off.
    if (q != nullptr || n == 0) {
        g_in_use -= old;
        g_in_use += q != nullptr ? malloc_usable_size(q) : 0;
    }
    g_peak = g_in_use > g_peak ? g_in_use : g_peak;
    return q;
}
}

namespace {

// Stays negative when the kernel refuses the counter. measure() then skips the ioctls and prints
// n/a for instructions, while the wall time is still reported.
int g_perf_fd = -1;

void perf_open() {
    perf_event_attr attr;
    memset(&attr, 0, sizeof(attr));
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof(attr);
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    // The counter is created stopped; measure() resets and enables it just around the timed
    // frames, so building the scene is not counted.
    attr.disabled = 1;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    // Counts the calling thread (0) on whichever CPU it runs (-1), with no group leader (-1) and
    // no flags.
    g_perf_fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

// Returns 0 both without a counter and on a short read, and measure() takes 0 as "no figure".
uint64_t perf_read() {
    uint64_t v = 0;
    if (g_perf_fd < 0 || read(g_perf_fd, &v, sizeof(v)) != sizeof(v)) {
        return 0;
    }
    return v;
}

// Nothing here advances this value, so LVGL's clock stands still and no time-driven change can
// make one frame differ from another.
uint32_t g_ms;
uint32_t tick() {
    return g_ms;
}
// There is no panel behind the display. The buffer is reported as flushed at once, because LVGL
// waits for that before it goes on.
void flush(lv_display_t* d, const lv_area_t*, uint8_t*) {
    lv_display_flush_ready(d);
}

// What an update screen shows: a title, a status line, a progress bar with
// its fill and an icon.
void build_scene(lv_display_t* d, const lv_font_t* title_font, const lv_image_dsc_t* icon) {
    lv_obj_t* scr = lv_display_get_screen_active(d);
    lv_obj_set_style_bg_opa(scr, 255, 0);
    lv_obj_set_style_bg_color(scr, lv_color_black(), 0);
    lv_obj_t* col = lv_obj_create(scr);
    lv_obj_remove_style_all(col);
    lv_obj_set_size(col, LV_PCT(100), LV_PCT(100));
    lv_obj_set_flex_flow(col, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(col, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_row(col, 2, 0);
    lv_obj_t* row = lv_obj_create(col);
    lv_obj_remove_style_all(row);
    lv_obj_set_size(row, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_flex_flow(row, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_column(row, 3, 0);
    lv_obj_t* img = lv_image_create(row);
    lv_image_set_src(img, icon);
    lv_obj_t* title = lv_label_create(row);
    lv_label_set_text(title, "Updating \xD0\x9F\xD0\x9E");
    lv_obj_set_style_text_font(title, title_font, 0);
    lv_obj_set_style_text_color(title, lv_color_white(), 0);
    lv_obj_t* bar = lv_bar_create(col);
    lv_obj_remove_style_all(bar);
    // The width follows the screen: 80 % of 72 pixels gives 57 on the front, and of 160 gives 128
    // on the back.
    lv_obj_set_size(bar, LV_PCT(80), 4);
    lv_obj_set_style_bg_opa(bar, 255, 0);
    lv_obj_set_style_bg_color(bar, lv_color_hex(0x333333), 0);
    lv_obj_set_style_radius(bar, 2, 0);
    // Removing all styles left the bar's track and its indicator without a visible background, so
    // opacity and colour are set for each part separately.
    lv_obj_set_style_bg_opa(bar, 255, LV_PART_INDICATOR);
    lv_obj_set_style_bg_color(bar, lv_color_hex(0x104224), LV_PART_INDICATOR);
    lv_obj_set_style_bg_grad_color(bar, lv_color_hex(0x16A34A), LV_PART_INDICATOR);
    lv_obj_set_style_bg_grad_dir(bar, LV_GRAD_DIR_HOR, LV_PART_INDICATOR);
    lv_obj_set_style_radius(bar, 2, LV_PART_INDICATOR);
    // With the default range of 0 to 100 this fills 42 % of the bar. The value is set without
    // animation, which the stopped clock would never move along.
    lv_bar_set_value(bar, 42, LV_ANIM_OFF);
}

void measure(const char* name, int32_t w, int32_t h, lv_color_format_t cf, const lv_font_t* font,
             const lv_image_dsc_t* icon, int frames) {
    // What the library and earlier work already hold is the baseline, so the printed peak covers
    // this display, its scene and its rendering.
    size_t base = g_in_use;
    g_peak = g_in_use;
    // One byte per pixel for L8, otherwise three: 72 x 16 x 3 = 3456 bytes for the front, 160 x 80
    // = 12800 for the back. Direct mode draws at screen positions, so the buffer must hold the
    // whole screen.
    std::vector<uint8_t> buf(static_cast<size_t>(w) * h * (cf == LV_COLOR_FORMAT_L8 ? 1 : 3));
    lv_display_t* d = lv_display_create(w, h);
    lv_display_set_color_format(d, cf);
    lv_display_set_flush_cb(d, flush);
    lv_display_set_buffers(d, buf.data(), nullptr, static_cast<uint32_t>(buf.size()),
                           LV_DISPLAY_RENDER_MODE_DIRECT);
    build_scene(d, font, icon);
    // The first render also does the layout and other first-time work, so it is kept out of the
    // timed loop. Its heap use still counts towards the peak.
    lv_refr_now(d);
    // LVGL areas include both end coordinates, so a width of 72 ends at 71.
    lv_area_t all = {0, 0, w - 1, h - 1};
    auto t0 = std::chrono::steady_clock::now();
    if (g_perf_fd >= 0) {
        ioctl(g_perf_fd, PERF_EVENT_IOC_RESET, 0);
        ioctl(g_perf_fd, PERF_EVENT_IOC_ENABLE, 0);
    }
    for (int i = 0; i < frames; i++) {
        // LVGL redraws invalidated areas only; without this call the refresh would find nothing to
        // draw.
        lv_display_invalidate_area(d, &all);
        lv_refr_now(d);
    }
    if (g_perf_fd >= 0) {
        ioctl(g_perf_fd, PERF_EVENT_IOC_DISABLE, 0);
    }
    auto t1 = std::chrono::steady_clock::now();
    double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
    uint64_t instr = perf_read();
    printf("%-6s %3dx%-3d %-6s  %8.1f us/frame  ", name, w, h,
           cf == LV_COLOR_FORMAT_L8 ? "L8" : "RGB888", us);
    if (instr > 0) {
        printf("%10llu instructions/frame", static_cast<unsigned long long>(instr / frames));
    } else {
        printf("%10s instructions/frame", "n/a");
    }
    printf("  peak heap %zu bytes (+%zu frame buffer, the caller's)\n", g_peak - base, buf.size());
    // Gives the scene's memory back before the next display is measured, and while buf, which the
    // display draws into, still exists.
    lv_display_delete(d);
}

// One frame under callgrind's collection, nothing else.
int one_frame(const std::string& scene, bool warm) {
    // Declared outside the branches because the display keeps drawing into it until the function
    // returns.
    std::vector<uint8_t> buf;
    lv_display_t* d = nullptr;
    lvgl_ref::Fonts fonts;
    // The two update scenes are built by build_scene() with linked-in fonts and icons; other names
    // go to the reference scenes, which need their fonts loaded first.
    if (scene == "update_front" || scene == "update_back") {
        bool back = scene == "update_back";
        d = lvgl_ref::make_display(back, &buf);
        build_scene(d, back ? &lv_font_zent_regular_9 : &lv_font_zent_regular_7,
                    back ? &I_install_back_12x12 : &I_error_front_8x8);
    } else {
        if (!lvgl_ref::load_fonts(QUOR_GFX_REF_FONTS, &fonts)) {
            fprintf(stderr, "reference fonts missing under %s\n", QUOR_GFX_REF_FONTS);
            return 1;
        }
        // The name picks the display: bench_full_back contains "_back" and gets the back one, a
        // name without it the front one.
        d = lvgl_ref::make_display(scene.find("_back") != std::string::npos, &buf);
        if (!lvgl_ref::build(scene, d, fonts)) {
            fprintf(stderr, "unknown scene %s\n", scene.c_str());
            return 1;
        }
    }
    if (warm) {
        lvgl_ref::render(d, &buf);
    }
    // Clearing and invalidating happen before collection starts, so cold and warm runs both count
    // a full redraw into a zeroed buffer and nothing of this preparation.
    memset(buf.data(), 0, buf.size());
    lv_obj_invalidate(lv_display_get_screen_active(d));
    // The macro flips the collection state, so the calls must stay paired: this one switches it on
    // when callgrind started with it off, the next switches it off. Without the valgrind header
    // both expand to nothing.
    CALLGRIND_TOGGLE_COLLECT;
    lv_refr_now(d);
    CALLGRIND_TOGGLE_COLLECT;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "frame") == 0) {
        lv_tick_set_cb(tick);
        lv_font_set_default(&lv_font_zent_regular_5);
        lv_init();
        return one_frame(argv[2], strcmp(argv[3], "warm") == 0);
    }
    int frames = argc > 1 ? atoi(argv[1]) : 200;
    const char* only = argc > 2 ? argv[2] : "";
    perf_open();
    lv_tick_set_cb(tick);
    lv_font_set_default(&lv_font_zent_regular_5);
    // Taken just before lv_init, so the printed difference is the library's own standing use.
    size_t before = g_in_use;
    lv_init();
    printf("library after lv_init: %zu bytes\n", g_in_use - before);
    // Each display is skipped only when the other is named exactly, so an empty or unknown
    // argument runs both.
    if (strcmp(only, "back") != 0)
        measure("front", 72, 16, LV_COLOR_FORMAT_RGB888, &lv_font_zent_regular_7,
                &I_error_front_8x8, frames);
    if (strcmp(only, "front") != 0)
        measure("back", 160, 80, LV_COLOR_FORMAT_L8, &lv_font_zent_regular_9, &I_install_back_12x12,
                frames);
    return 0;
}
