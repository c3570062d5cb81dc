/*
 * Builds small fixed LVGL screens by name and draws them into a plain memory buffer, so that the
 * pixels can be compared or timed. The caller loads the fonts, makes a display over its own
 * buffer, then calls `build` and `render` for each frame name. The name's last part selects the
 * display and the rest selects the branch in `build`. The helpers strip the styles of each widget
 * they create and set the visible ones explicitly, so a theme does not change the result. Buffer,
 * fonts and image data must outlive their use by LVGL, which keeps pointers to them.
 */
#include "harness/lvgl_ref_scenes.h"

#include <cstring>

// A font linked into the program as a C object. It stays outside the namespace with C linkage so
// that the name matches its definition.
extern "C" const lv_font_t dejavu_12_4bpp;

namespace lvgl_ref {
namespace {

// Nothing has to be sent anywhere: in direct mode LVGL has already drawn into the caller's buffer.
// The ready call is still needed, because LVGL treats the flush as unfinished until it comes.
void flush(lv_display_t* d, const lv_area_t*, uint8_t*) {
    lv_display_flush_ready(d);
}

// Removes the theme's styles, then sets every text property the picture depends on, since LVGL
// labels inherit unset text properties from their parent. The size follows the text, and under a
// flex parent the layout replaces x and y.
lv_obj_t* label(lv_obj_t* parent, const lv_font_t* font, const char* text, int32_t x, int32_t y) {
    lv_obj_t* l = lv_label_create(parent);
    lv_obj_remove_style_all(l);
    lv_obj_set_style_text_font(l, font, 0);
    lv_obj_set_style_text_color(l, lv_color_hex(0xFFFFFF), 0);
    lv_obj_set_style_text_opa(l, 255, 0);
    lv_obj_set_style_text_letter_space(l, 0, 0);
    lv_obj_set_style_text_line_space(l, 0, 0);
    lv_obj_set_style_text_align(l, LV_TEXT_ALIGN_LEFT, 0);
    lv_obj_set_style_bg_opa(l, 0, 0);
    lv_obj_set_style_border_width(l, 0, 0);
    lv_obj_set_style_pad_all(l, 0, 0);
    lv_obj_set_size(l, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_label_set_long_mode(l, LV_LABEL_LONG_MODE_WRAP);
    lv_label_set_text(l, text);
    lv_obj_set_pos(l, x, y);
    return l;
}

// A flat opaque box without border, padding or rounding. Padding of 0 matters when it is used as a
// flex container: children then start at its very edge.
lv_obj_t* rect(lv_obj_t* parent, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
    lv_obj_t* o = lv_obj_create(parent);
    lv_obj_remove_style_all(o);
    lv_obj_set_style_bg_color(o, lv_color_hex(color), 0);
    lv_obj_set_style_bg_opa(o, 255, 0);
    lv_obj_set_style_radius(o, 0, 0);
    lv_obj_set_style_border_width(o, 0, 0);
    lv_obj_set_style_pad_all(o, 0, 0);
    lv_obj_set_size(o, w, h);
    lv_obj_set_pos(o, x, y);
    return o;
}

// Styles the track and the indicator separately, because each is its own part in LVGL. With the
// range 0 to 100, value 50 on a bar 60 wide fills 30 pixels.
lv_obj_t* bar(lv_obj_t* parent, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r,
              int32_t value) {
    lv_obj_t* b = lv_bar_create(parent);
    lv_obj_remove_style_all(b);
    lv_obj_set_size(b, w, h);
    lv_obj_set_style_bg_color(b, lv_color_hex(0x404040), LV_PART_MAIN);
    lv_obj_set_style_bg_opa(b, 255, LV_PART_MAIN);
    lv_obj_set_style_radius(b, r, LV_PART_MAIN);
    lv_obj_set_style_border_width(b, 0, LV_PART_MAIN);
    lv_obj_set_style_pad_all(b, 0, LV_PART_MAIN);
    lv_obj_set_style_bg_color(b, lv_color_hex(0x20C0FF), LV_PART_INDICATOR);
    lv_obj_set_style_bg_opa(b, 255, LV_PART_INDICATOR);
    lv_obj_set_style_radius(b, r, LV_PART_INDICATOR);
    lv_obj_set_style_border_width(b, 0, LV_PART_INDICATOR);
    lv_bar_set_range(b, 0, 100);
    // Without animation the bar has its final length at the first refresh; an animated value would
    // make the frame depend on time.
    lv_bar_set_value(b, value, LV_ANIM_OFF);
    lv_obj_set_pos(b, x, y);
    return b;
}

// The four 12 x 12 images of scene 6.
struct Images {
    uint8_t l8[144];
    uint8_t a8[144];
    // Two palette entries of 4 bytes, then 12 rows of 2 bytes, since 12 one-bit pixels need two
    // bytes.
    uint8_t i1[8 + 24];
    uint8_t rgb[12 * 36];
    // The descriptors point into the arrays of this same object, so a copied or moved Images would
    // still refer to the old one's pixels.
    lv_image_dsc_t dsc[4];
    Images() {
        memset(i1, 0, sizeof(i1));
        // Palette entries are stored blue, green, red, alpha: index 0 is fully transparent, index
        // 1 opaque yellow.
        const uint8_t pal[8] = {0, 0, 0, 0, 0x00, 0xFF, 0xFF, 0xFF};
        memcpy(i1, pal, 8);
        for (int y = 0; y < 12; y++) {
            for (int x = 0; x < 12; x++) {
                // A diagonal ramp: x + y runs from 0 to 22, so the corners get 0 and 255, and x =
                // 5, y = 6 gets 11 * 255 / 22 = 127.
                l8[y * 12 + x] = static_cast<uint8_t>(((x + y) * 255) / 22);
                // Opacity grows by row: row 0 gets 0, row 5 gets 115 and row 11 gets 255.
                a8[y * 12 + x] = static_cast<uint8_t>((y * 255) / 11);
                if (x == 0 || y == 0 || x == 11 || y == 11 || x == y || x == 11 - y) {
                    // Pixels are packed with the leftmost in the highest bit, after the 8 palette
                    // bytes. For x = 9, y = 2 this sets bit 0x40 of byte 8 + 4 + 1 = 13.
                    i1[8 + y * 2 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                }
                // Four 6 x 6 quadrants: red and green on top, blue and white below.
                uint32_t c = y < 6 ? (x < 6 ? 0xFF0000 : 0x00FF00) : (x < 6 ? 0x0000FF : 0xFFFFFF);
                uint8_t* p = rgb + y * 36 + x * 3;
                // Stored low byte first, the order LVGL uses for RGB888: red 0xFF0000 becomes the
                // bytes 00 00 FF.
                p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8);
                p[2] = static_cast<uint8_t>(c >> 16);
            }
        }
        const struct {
            lv_color_format_t cf;
            uint32_t stride;
            const uint8_t* data;
            uint32_t size;
        } d[4] = {{LV_COLOR_FORMAT_L8, 12, l8, sizeof(l8)},
                  {LV_COLOR_FORMAT_A8, 12, a8, sizeof(a8)},
                  {LV_COLOR_FORMAT_I1, 2, i1, sizeof(i1)},
                  {LV_COLOR_FORMAT_RGB888, 36, rgb, sizeof(rgb)}};
        for (int i = 0; i < 4; i++) {
            memset(&dsc[i], 0, sizeof(dsc[i]));
            dsc[i].header.magic = LV_IMAGE_HEADER_MAGIC;
            dsc[i].header.cf = d[i].cf;
            dsc[i].header.w = 12;
            dsc[i].header.h = 12;
            dsc[i].header.stride = d[i].stride;
            dsc[i].data = d[i].data;
            dsc[i].data_size = d[i].size;
        }
    }
};
// Built on first use and kept for the rest of the process, because LVGL image objects hold on to
// the descriptor's address after `build` has returned.
const Images& images() {
    static const Images imgs;
    return imgs;
}

// One row of three labels placed by the flex layout. With `grow` the first label takes the spare
// width, so space-between has nothing left to distribute; without it the spare width goes into the
// gaps.
void flex_row(lv_obj_t* scr, int32_t w, const Fonts& f, bool grow) {
    lv_obj_t* c = rect(scr, 0, 0, w, 16, 0x202020);
    lv_obj_set_flex_flow(c, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(c, LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_CENTER,
                          LV_FLEX_ALIGN_CENTER);
    // In a row layout the column padding is the minimum gap between neighbours.
    lv_obj_set_style_pad_column(c, 2, 0);
    lv_obj_set_style_pad_row(c, 0, 0);
    const struct {
        const lv_font_t* font;
        const char* text;
        uint32_t color;
        uint8_t grow;
    } kids[3] = {{f.f12, "Up", 0x800000, static_cast<uint8_t>(grow ? 1 : 0)},
                 {f.f9, "42", 0x008000, 0},
                 {f.f12, "%", 0x000080, 0}};
    for (const auto& k : kids) {
        lv_obj_t* l = label(c, k.font, k.text, 0, 0);
        lv_obj_set_style_bg_color(l, lv_color_hex(k.color), 0);
        lv_obj_set_style_bg_opa(l, 255, 0);
        lv_obj_set_flex_grow(l, k.grow);
    }
}

}  // namespace

// The drive has an empty root, so "A:" plus a path opens that path as given. LVGL must be
// initialised first. When one font fails to load, those that did load stay in `f` for the caller
// to release.
bool load_fonts(const std::string& dir, Fonts* f) {
    lv_fs_stdio_init_letter('A', "");
    auto load = [&dir](const char* name) {
        return lv_binfont_create(("A:" + dir + "/" + name).c_str());
    };
    f->f9 = load("dejavu_9_1bpp.font");
    f->f12 = load("dejavu_12_4bpp.font");
    f->f14 = load("dejavu_14_8bpp.font");
    f->f12z = load("dejavu_12_4bpp_rle.font");
    f->f12c = &dejavu_12_4bpp;
    return f->f9 != nullptr && f->f12 != nullptr && f->f14 != nullptr && f->f12z != nullptr;
}

// Leaves out f12c, which is linked in and was not allocated by the font loader. The reset
// afterwards clears the pointers to the destroyed fonts.
void free_fonts(Fonts* f) {
    for (lv_font_t* p : {f->f9, f->f12, f->f14, f->f12z}) {
        lv_binfont_destroy(p);
    }
    *f = Fonts{};
}

// Each name must have a matching branch in `build`, and its suffix must fit the display passed
// along with it.
const std::vector<std::string>& frames() {
    static const std::vector<std::string> all = {
        "s01_both_back",        "s01_text_front",      "s01_pct_front",      "s01c_both_back",
        "s01c_text_front",      "s01c_pct_front",      "s01z_both_back",     "s01z_text_front",
        "s01z_pct_front",       "s02_both_back",       "s02_word_front",     "s02_signs_front",
        "s03_bars_front",       "s03_bars_back",       "s04_row_grow_front", "s04_row_grow_back",
        "s04_row_nogrow_front", "s04_row_nogrow_back", "s04_column_front",   "s04_column_back",
        "s05_gradient_front",   "s05_gradient_back",   "s06_plain_front",    "s06_plain_back",
        "s06_recolor_front",    "s06_recolor_back",    "s07_dots_front",     "s07_dots_back",
        "s07_dots2_back",       "s07_dotsauto_back",   "s08_all_back",       "s08_f9_front",
        "s08_f12_front",        "s08_f14_front",       "bench_full_back"};
    return all;
}

lv_display_t* make_display(bool back, std::vector<uint8_t>* buf) {
    int32_t w = back ? 160 : 72;
    int32_t h = back ? 80 : 16;
    // Room for one whole screen: 72 * 16 * 3 = 3456 bytes for the front, 160 * 80 = 12800 for the
    // back. LVGL gets the raw data pointer below, so the vector must not be resized while the
    // display exists.
    buf->assign(static_cast<size_t>(w) * h * (back ? 1 : 3), 0);
    lv_display_t* d = lv_display_create(w, h);
    lv_display_set_color_format(d, back ? LV_COLOR_FORMAT_L8 : LV_COLOR_FORMAT_RGB888);
    lv_display_set_buffers(d, buf->data(), nullptr, static_cast<uint32_t>(buf->size()),
                           LV_DISPLAY_RENDER_MODE_DIRECT);
    lv_display_set_flush_cb(d, flush);
    return d;
}

bool build(const std::string& frame, lv_display_t* d, const Fonts& f) {
    bool back = frame.size() > 5 && frame.compare(frame.size() - 5, 5, "_back") == 0;
    // Cuts at the last underscore, as scene names contain underscores too: "s04_row_grow_front"
    // gives "s04_row_grow".
    std::string scene = frame.substr(0, frame.rfind('_'));
    int32_t w = lv_display_get_horizontal_resolution(d);
    int32_t h = lv_display_get_vertical_resolution(d);
    lv_obj_t* scr = lv_display_get_screen_active(d);
    // The screen object is reused from frame to frame, so its children and styles must both go, or
    // the previous scene would show through.
    lv_obj_clean(scr);
    lv_obj_remove_style_all(scr);
    bool images_scene = scene.rfind("s06", 0) == 0;
    lv_obj_set_style_bg_color(scr, lv_color_hex(images_scene ? 0x606060 : 0x000000), 0);
    lv_obj_set_style_bg_opa(scr, 255, 0);
    // Content larger than the small front screen would otherwise make it scrollable and could add
    // scrollbars to the picture.
    lv_obj_remove_flag(scr, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_scrollbar_mode(scr, LV_SCROLLBAR_MODE_OFF);

    const lv_font_t* f12 = f.f12;
    std::string s1 = scene;
    if (scene.rfind("s01c_", 0) == 0) {
        // The font variants share the branches of scene 1: "s01c_text" selects f12c and continues
        // as "s01_text". Scenes of other groups test `scene`, which stays unchanged.
        f12 = f.f12c, s1 = "s01_" + scene.substr(5);
    } else if (scene.rfind("s01z_", 0) == 0) {
        f12 = f.f12z, s1 = "s01_" + scene.substr(5);
    }
    const char* kArrows = "\xE2\x86\x92 \xE2\x82\xAC \xE2\x80\xA6";
    const char* kWord =
        "\xD0\x9E\xD0\xB1\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5";
    if (s1 == "s01_both") {
        label(scr, f12, "Installing update", 4, 4);
        label(scr, f12, "42%", 4, 24);
    } else if (s1 == "s01_text") {
        label(scr, f12, "Installing update", 0, 0);
    } else if (s1 == "s01_pct") {
        label(scr, f12, "42%", 0, 0);
    } else if (scene == "s02_both") {
        label(scr, f.f12, kWord, 4, 4);
        label(scr, f.f12, kArrows, 4, 24);
    } else if (scene == "s02_word") {
        label(scr, f.f12, kWord, 0, 0);
    } else if (scene == "s02_signs") {
        label(scr, f.f12, kArrows, 0, 0);
    } else if (scene == "s03_bars") {
        // Same size and value, different radius: the first bar has square ends, the second is
        // rounded by 2.
        bar(scr, 6, 3, 60, 4, 0, 50);
        bar(scr, 6, 9, 60, 4, 2, 50);
    } else if (scene == "s04_row_grow" || scene == "s04_row_nogrow") {
        flex_row(scr, w, f, scene == "s04_row_grow");
    } else if (scene == "s04_column") {
        lv_obj_t* c = rect(scr, 0, 0, w, h, 0x202020);
        lv_obj_set_flex_flow(c, LV_FLEX_FLOW_COLUMN);
        lv_obj_set_flex_align(c, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
        // Three boxes of height 4 with two gaps of 2 need exactly 16 rows, the height of the front
        // display. Their zero positions are replaced by the layout.
        lv_obj_set_style_pad_row(c, 2, 0);
        lv_obj_set_style_pad_column(c, 0, 0);
        rect(c, 0, 0, 20, 4, 0xFF0000);
        rect(c, 0, 0, 40, 4, 0x00FF00);
        rect(c, 0, 0, 10, 4, 0x0000FF);
    } else if (scene == "s05_gradient") {
        lv_obj_t* r = rect(scr, 0, 0, w, h, 0x202020);
        // The gradient starts from the box's own background colour, 0x202020, at the left edge and
        // reaches 0xE0E0E0 at the right.
        lv_obj_set_style_bg_grad_color(r, lv_color_hex(0xE0E0E0), 0);
        lv_obj_set_style_bg_grad_dir(r, LV_GRAD_DIR_HOR, 0);
        lv_obj_set_style_bg_main_stop(r, 0, 0);
        lv_obj_set_style_bg_grad_stop(r, 255, 0);
    } else if (images_scene) {
        bool recolor = scene == "s06_recolor";
        // Steps of 18 leave 6 pixels between the 12-pixel images; the last ends at 54 + 12 = 66,
        // inside the front's 72.
        const int32_t xs[4] = {0, 18, 36, 54};
        for (int i = 0; i < 4; i++) {
            lv_obj_t* img = lv_image_create(scr);
            lv_obj_remove_style_all(img);
            lv_image_set_src(img, &images().dsc[i]);
            lv_obj_set_size(img, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
            lv_obj_set_style_image_opa(img, 255, 0);
            lv_obj_set_style_bg_opa(img, 0, 0);
            lv_obj_set_style_image_recolor(img, lv_color_hex(recolor ? 0xFF0000 : 0x000000), 0);
            lv_obj_set_style_image_recolor_opa(img, recolor ? 128 : 0, 0);
            lv_obj_set_pos(img, xs[i], 2);
        }
    } else if (scene == "s07_dots" || scene == "s07_dots2" || scene == "s07_dotsauto") {
        lv_obj_t* l = label(scr, f.f12, "Installing update", 0, 0);
        lv_label_set_long_mode(l, LV_LABEL_LONG_MODE_DOTS);
        // The scenes differ in height alone: fixed at 15, fixed at 30, or following the content.
        int32_t lh = scene == "s07_dots" ? 15 : scene == "s07_dots2" ? 30 : LV_SIZE_CONTENT;
        lv_obj_set_size(l, 40, lh);
    } else if (scene == "s08_all") {
        label(scr, f.f9, "Update 42%", 4, 2);
        label(scr, f.f12, "Update 42%", 4, 16);
        label(scr, f.f14, "Update 42%", 4, 34);
    } else if (scene == "s08_f9" || scene == "s08_f12" || scene == "s08_f14") {
        const lv_font_t* font = scene == "s08_f9" ? f.f9 : scene == "s08_f12" ? f.f12 : f.f14;
        label(scr, font, "Update 42%", 0, 0);
    } else if (scene == "bench_full") {
        label(scr, f.f12, "Installing update", 4, 4);
        label(scr, f.f12, "Writing 917 Radio FW", 4, 22);
        label(scr, f.f9, "Stage 2 of 5", 4, 42);
        label(scr, f.f12, "42%", 124, 40);
        bar(scr, 5, 64, 150, 6, 3, 42);
    } else {
        // An unknown name is noticed after the screen has been cleared, so the previous frame is
        // gone by then.
        return false;
    }
    (void)back;
    return true;
}

// Zeroing happens behind LVGL's back, so the whole screen must be invalidated, or areas it takes
// for unchanged would stay black. The refresh is synchronous: when it returns, `buf` holds the
// finished frame.
void render(lv_display_t* d, std::vector<uint8_t>* buf) {
    memset(buf->data(), 0, buf->size());
    lv_obj_invalidate(lv_display_get_screen_active(d));
    lv_refr_now(d);
}

}  // namespace lvgl_ref
