// Golden pictures of both displays: the front RGB888 72 x 16 matrix and the
// rear L8 160 x 80 panel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/kernel.h"
#include "harness/gfx_test_support.h"
#include "lib/lvgl_addons/lv_fonts.h"
#include "lib/lvgl_addons/lv_images.h"

using gfx_test::Display;

namespace {

// Draws small widget scenes on a 72 x 16 colour display and a 160 x 80 grey one and compares the
// pictures with stored goldens. A test builds its objects inside gfx_test::run, renders the
// display and then calls matches_golden, so positions and styles have to be set before the render.
// The helpers here make objects without theme styles, labels and black screens; file_font puts a
// font file into the test file table before opening it. Some tests also read coordinates, so that
// a layout error shows as a number and not only as a changed picture.
lv_obj_t* plain(lv_obj_t* parent) {
    lv_obj_t* o = lv_obj_create(parent);
    lv_obj_remove_style_all(o);
    return o;
}

// Font and colour are local styles on the label itself, so they win over whatever the theme or the
// parent gives.
lv_obj_t* label(lv_obj_t* parent, const char* text, const lv_font_t* font, uint32_t color) {
    lv_obj_t* l = lv_label_create(parent);
    lv_label_set_text(l, text);
    lv_obj_set_style_text_font(l, font, 0);
    lv_obj_set_style_text_color(l, lv_color_hex(color), 0);
    return l;
}

// Sets the opacity as well as the colour, so the screen hides the bottom layer completely.
// FrontFourLayers needs that layer visible and therefore takes the active screen directly.
lv_obj_t* black_screen(Display* d) {
    lv_obj_t* scr = lv_display_get_screen_active(d->disp);
    lv_obj_set_style_bg_color(scr, lv_color_black(), 0);
    lv_obj_set_style_bg_opa(scr, 255, 0);
    return scr;
}

lv_obj_t* column(lv_obj_t* parent, int32_t gap) {
    lv_obj_t* c = plain(parent);
    // Fills the parent, so labels stack from its top left corner; `gap` is the number of empty
    // rows between them.
    lv_obj_set_size(c, LV_PCT(100), LV_PCT(100));
    lv_obj_set_flex_flow(c, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_row(c, gap, 0);
    return c;
}

lv_font_t* file_font(const char* name) {
    std::string path = "/fonts/" + std::string(name);
    // The font is opened by its path inside the test file table, so the host file has to be copied
    // there first.
    gfx_test::files()[path] = gfx_test::read_host_file(gfx_test::source_path(name));
    lv_font_t* f = lv_binfont_create(path.c_str());
    // A failed load is reported with the font's name but does not end the test, and the null font
    // is passed on to the caller.
    EXPECT_NE(f, nullptr) << name;
    return f;
}

// One 8 x 8 test pattern per colour format: a diagonal ramp with a cut-out.
struct TestImage {
    // dsc.data points into the buffer of `data` next to it, so the two have to stay together for
    // as long as an image shows them.
    lv_image_dsc_t dsc;
    std::vector<uint8_t> data;
};

TestImage make_image(lv_color_format_t cf) {
    TestImage t{};
    const uint32_t w = 8;
    const uint32_t h = 8;
    uint32_t bpp = lv_color_format_get_bpp(cf);
    // Rows are rounded up to whole bytes: 8 pixels take 1 byte at 1 bpp, 2 at 2 bpp and 24 at 24
    // bpp.
    uint32_t stride = (w * bpp + 7) / 8;
    uint32_t pal = lv_color_format_palette_size(cf);
    // The palette comes first at 4 bytes per entry, then the rows. RGB565A8 adds a plane of one
    // alpha byte per pixel: with a stride of 16 that is 128 colour bytes and 64 alpha bytes.
    size_t size = pal * 4 + stride * h + (cf == LV_COLOR_FORMAT_RGB565A8 ? stride / 2 * h : 0);
    t.data.assign(size, 0);
    for (uint32_t i = 0; i < pal; i++) {
        // Spreads the entries over 0 to 255: of 16 entries, number 5 gets 5 * 255 / 15 = 85.
        // Formats without a palette skip the loop, so the division never sees pal = 0.
        uint8_t v = static_cast<uint8_t>(i * 255 / (pal - 1));
        uint8_t* e = &t.data[i * 4];
        // Stored as blue, green, red, alpha. Entry 0 alone is transparent, which is how the
        // indexed formats show the cut-out.
        e[0] = 255 - v, e[1] = v, e[2] = 128, e[3] = i == 0 ? 0 : 255;
    }
    uint8_t* px = t.data.data() + pal * 4;
    for (uint32_t y = 0; y < h; y++) {
        for (uint32_t x = 0; x < w; x++) {
            // x + y runs from 0 to 14, so the ramp goes from 0 in the top left corner to 255 in
            // the bottom right.
            uint32_t ramp = (x + y) * 255 / 14;
            // The cut-out is the 2 x 2 block in the middle, columns and rows 3 and 4.
            bool hole = x >= 3 && x <= 4 && y >= 3 && y <= 4;
            uint8_t* row = px + y * stride;
            // I8 comes here through the indexed test although it has 8 bits; A8 goes on to the
            // switch below.
            if (bpp < 8 || lv_color_format_is_indexed(cf)) {
                uint32_t maxv = (1u << bpp) - 1;
                // Value 0 is kept for the cut-out, so the ramp uses 1 to maxv. At 2 bpp ramp 255
                // gives 1 + 2 = 3 and ramp 127 gives 1; at 1 bpp each pixel outside the cut-out is
                // 1.
                uint32_t v = hole ? 0 : 1 + ramp * (maxv - 1) / 255;
                uint32_t bit = x * bpp;
                // The leftmost pixel takes the highest bits: at 2 bpp, x = 1 is shifted left by 4.
                // The bits are or-ed in, which relies on the buffer having been filled with zeros.
                row[bit / 8] |= static_cast<uint8_t>(v << (8 - bpp - bit % 8));
                continue;
            }
            uint8_t r = static_cast<uint8_t>(ramp);
            uint8_t g = static_cast<uint8_t>(255 - ramp);
            uint8_t b = static_cast<uint8_t>(x * 32);
            uint8_t a = hole ? 0 : 255;
            // At x = y = 7 red is 255, green 0 and blue 224, which packs to 0xF81C.
            uint16_t c565 = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            switch (cf) {
                case LV_COLOR_FORMAT_A8:
                    // Starts at 64, so even the faintest pixel of the ramp stands apart from the
                    // cut-out's 0.
                    row[x] = hole ? 0 : static_cast<uint8_t>(64 + ramp * 191 / 255);
                    break;
                case LV_COLOR_FORMAT_RGB888:
                    row[x * 3] = b, row[x * 3 + 1] = g, row[x * 3 + 2] = r;
                    break;
                case LV_COLOR_FORMAT_ARGB8888:
                case LV_COLOR_FORMAT_XRGB8888:
                    // Bytes are in blue, green, red order. The X format gets the same fourth byte,
                    // cut-out included, so a renderer that read it as alpha would show a hole in
                    // its picture.
                    row[x * 4] = b, row[x * 4 + 1] = g, row[x * 4 + 2] = r, row[x * 4 + 3] = a;
                    break;
                case LV_COLOR_FORMAT_RGB565:
                case LV_COLOR_FORMAT_RGB565A8:
                    // The low byte of the 16-bit colour goes first.
                    row[x * 2] = static_cast<uint8_t>(c565), row[x * 2 + 1] = c565 >> 8;
                    if (cf == LV_COLOR_FORMAT_RGB565A8) {
                        // The alpha plane starts after the last colour row and has half the colour
                        // stride, so pixel (3, 4) lies at 128 + 4 * 8 + 3.
                        px[stride * h + y * (stride / 2) + x] = a;
                    }
                    break;
                case LV_COLOR_FORMAT_ARGB8565:
                    row[x * 3] = static_cast<uint8_t>(c565), row[x * 3 + 1] = c565 >> 8;
                    row[x * 3 + 2] = a;
                    break;
                default:
                    break;
            }
        }
    }
    t.dsc.header.magic = LV_IMAGE_HEADER_MAGIC;
    t.dsc.header.cf = cf;
    t.dsc.header.w = w;
    t.dsc.header.h = h;
    t.dsc.header.stride = stride;
    // Moving the vector hands over its heap buffer, so this pointer still holds after the
    // TestImage is returned or moved into a list. Copying the struct would leave it pointing at
    // the source's buffer.
    t.dsc.data = t.data.data();
    t.dsc.data_size = static_cast<uint32_t>(t.data.size());
    return t;
}

// The order is the order of the columns in the golden picture, 11 pixels apart. The last of the 14
// starts at 2 + 13 * 11 = 145 and still fits in 160, but one more would not.
const lv_color_format_t kImageFormats[] = {
    LV_COLOR_FORMAT_I1,       LV_COLOR_FORMAT_I2,       LV_COLOR_FORMAT_I4,
    LV_COLOR_FORMAT_I8,       LV_COLOR_FORMAT_A1,       LV_COLOR_FORMAT_A2,
    LV_COLOR_FORMAT_A4,       LV_COLOR_FORMAT_A8,       LV_COLOR_FORMAT_RGB888,
    LV_COLOR_FORMAT_ARGB8888, LV_COLOR_FORMAT_XRGB8888, LV_COLOR_FORMAT_RGB565,
    LV_COLOR_FORMAT_ARGB8565, LV_COLOR_FORMAT_RGB565A8,
};

// Written as UTF-8 bytes, so the text does not depend on how the compiler reads the source. The
// degree and plus-minus signs take two bytes and the other nine take three.
const char kSigns[] =
    "\xE2\x86\x90\xE2\x86\x92\xE2\x96\xB6\xE2\x82\xAC\xE2\x82\xBD\xE2\x88\x9E"
    "\xE2\x89\xA4\xC2\xB0\xC2\xB1\xE2\x80\xA6\xE2\x84\xA2";  // ←→▶€₽∞≤°±…™

// Each compiled font on its own line: the matrix is 16 rows high, less than
// two lines of even the smallest font.
TEST(GfxGolden, FrontLabelsInEachCompiledFont) {
    const struct {
        const lv_font_t* font;
        const char* text;
        uint32_t colour;
        const char* golden;
    } cases[] = {
        {&lv_font_zent_regular_5,
         "Hi! \xD0\x9F\xD1\x80\xD0\xB8\xD0\x81\xD0\xB9 \xE2\x82\xAC\xC2\xB0\xE2\x86\x92", 0xFFFFFF,
         "front_labels"},  // Hi! ПриЁй €°→
        {&lv_font_zent_regular_7, "Ok \xD0\x96\xD1\x91\xD0\xA9 \xC2\xB1\xE2\x80\xA6", 0x40FF40,
         "front_labels_7"},  // Ok ЖёЩ ±…
        {&lv_font_zent_regular_9, kSigns, 0xFFC000, "front_signs"},
    };
    gfx_test::run([&cases] {
        for (const auto& c : cases) {
            // A new display for each font, deleted at the end of the pass, keeps the labels apart
            // and makes the flush count belong to one picture.
            Display* d = gfx_test::make_display(72, 16, LV_COLOR_FORMAT_RGB888);
            lv_obj_t* l = label(black_screen(d), c.text, c.font, c.colour);
            lv_obj_center(l);
            gfx_test::render(d);
            // The whole line box, descenders included, is on the matrix.
            EXPECT_LE(lv_obj_get_width(l), 72) << c.golden;
            EXPECT_GE(lv_obj_get_y(l), 0) << c.golden;
            // Together with the check on y this bounds the label from above and below; a line box
            // higher than 16 rows could not pass both.
            EXPECT_LE(lv_obj_get_y(l) + lv_obj_get_height(l), 16) << c.golden;
            EXPECT_TRUE(gfx_test::matches_golden(d, c.golden));
            // The whole frame must arrive in a single flush.
            EXPECT_EQ(d->flushes, 1);
            lv_display_delete(d->disp);
        }
    });
}

TEST(GfxGolden, FrontBarGradientAndFlexRow) {
    gfx_test::run([] {
        Display* d = gfx_test::make_display(72, 16, LV_COLOR_FORMAT_RGB888);
        lv_obj_t* scr = black_screen(d);
        // A bar with a rounded green gradient fill on a grey track.
        lv_obj_t* bar = lv_bar_create(scr);
        // Removes the theme's look first. Called later it would also take away the local styles
        // set below.
        lv_obj_remove_style_all(bar);
        lv_obj_set_size(bar, 70, 5);
        // One row down, so the bar covers rows 1 to 5 and stays clear of the boxes in rows 8 to
        // 15.
        lv_obj_align(bar, LV_ALIGN_TOP_MID, 0, 1);
        lv_obj_set_style_bg_opa(bar, 255, 0);
        lv_obj_set_style_bg_color(bar, lv_color_hex(0x333333), 0);
        lv_obj_set_style_radius(bar, 2, 0);
        lv_obj_set_style_bg_opa(bar, 255, LV_PART_INDICATOR);
        lv_obj_set_style_bg_color(bar, lv_color_hex(0x104224), LV_PART_INDICATOR);
        lv_obj_set_style_bg_grad_color(bar, lv_color_hex(0x16A34A), LV_PART_INDICATOR);
        lv_obj_set_style_bg_grad_dir(bar, LV_GRAD_DIR_HOR, LV_PART_INDICATOR);
        lv_obj_set_style_radius(bar, 2, LV_PART_INDICATOR);
        // With the default range of 0 to 100 the fill is 60 % of 70, or 42 pixels. Switching the
        // animation off puts it there before the render.
        lv_bar_set_value(bar, 60, LV_ANIM_OFF);
        // A row: fixed, growing (weight 1 and 2) boxes with gaps of 2.
        lv_obj_t* row = plain(scr);
        lv_obj_set_size(row, 72, 8);
        lv_obj_align(row, LV_ALIGN_BOTTOM_MID, 0, 0);
        lv_obj_set_flex_flow(row, LV_FLEX_FLOW_ROW);
        lv_obj_set_style_pad_column(row, 2, 0);
        const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
        const uint8_t grow[] = {0, 1, 2};
        for (int i = 0; i < 3; i++) {
            lv_obj_t* b = plain(row);
            // The width of 10 counts only for the first box, which has no grow weight; the row
            // works out the other two.
            lv_obj_set_size(b, 10, LV_PCT(100));
            lv_obj_set_style_bg_opa(b, 255, 0);
            lv_obj_set_style_bg_color(b, lv_color_hex(colours[i]), 0);
            lv_obj_set_flex_grow(b, grow[i]);
        }
        gfx_test::render(d);
        // Brings the coordinates up to date before they are read.
        lv_obj_update_layout(row);
        // 72 - 10 - 2 * 2 = 58 shared 1 : 2.
        EXPECT_EQ(lv_obj_get_width(lv_obj_get_child(row, 1)), 19);
        // A third of 58 is 19.33, so the first growing box gets 19 and this one the remaining 39.
        EXPECT_EQ(lv_obj_get_width(lv_obj_get_child(row, 2)), 39);
        // 10 + 2 + 19 + 2, the two boxes before it and their gaps.
        EXPECT_EQ(lv_obj_get_x(lv_obj_get_child(row, 2)), 33);
        EXPECT_TRUE(gfx_test::matches_golden(d, "front_bar_gradient_flex_row"));
    });
}

TEST(GfxGolden, FrontFourLayers) {
    gfx_test::run([] {
        Display* d = gfx_test::make_display(72, 16, LV_COLOR_FORMAT_RGB888);
        // Bottom blue, screen red box, top green box half over it, system white dot.
        lv_obj_t* bottom = lv_display_get_layer_bottom(d->disp);
        lv_obj_set_style_bg_opa(bottom, 255, 0);
        lv_obj_set_style_bg_color(bottom, lv_color_hex(0x0000C0), 0);
        // The boxes are 20 wide and start 10 apart, so each covers half of the one before: red
        // stays visible in columns 10 to 19, green in 20 to 29 and white in 30 to 49. A wrong
        // layer order would change the overlaps.
        const struct {
            lv_obj_t* parent;
            uint32_t colour;
            int32_t x;
        } boxes[] = {{lv_display_get_screen_active(d->disp), 0xC00000, 10},
                     {lv_display_get_layer_top(d->disp), 0x00C000, 20},
                     {lv_display_get_layer_sys(d->disp), 0xFFFFFF, 30}};
        for (const auto& b : boxes) {
            lv_obj_t* o = plain(b.parent);
            lv_obj_set_size(o, 20, 10);
            lv_obj_set_pos(o, b.x, 3);
            lv_obj_set_style_bg_opa(o, 255, 0);
            lv_obj_set_style_bg_color(o, lv_color_hex(b.colour), 0);
        }
        gfx_test::render(d);
        EXPECT_TRUE(gfx_test::matches_golden(d, "front_layers"));
    });
}

TEST(GfxGolden, FrontBuiltInImages) {
    gfx_test::run([] {
        Display* d = gfx_test::make_display(72, 16, LV_COLOR_FORMAT_RGB888);
        lv_obj_t* scr = black_screen(d);
        const lv_image_dsc_t* imgs[] = {&I_load_error_9x9, &I_error_front_8x8, &I_error_back_11x11,
                                        &I_install_back_12x12};
        int32_t x = 1;
        for (const lv_image_dsc_t* src : imgs) {
            lv_obj_t* img = lv_image_create(scr);
            lv_image_set_src(img, src);
            lv_obj_set_pos(img, x, 2);
            // Leaves 4 empty columns after each image: one 9 pixels wide at x = 1 puts the next at
            // 14.
            x += src->header.w + 4;
        }
        gfx_test::render(d);
        EXPECT_TRUE(gfx_test::matches_golden(d, "front_builtin_images"));
    });
}

TEST(GfxGolden, BackFontsCompiledAndFromFiles) {
    gfx_test::run([] {
        Display* d = gfx_test::make_display(160, 80, LV_COLOR_FORMAT_L8);
        // No gap between rows, as five lines of different fonts have to share the 80 rows.
        lv_obj_t* col = column(black_screen(d), 0);
        lv_obj_set_style_pad_left(col, 1, 0);
        label(col, "Zent 5: Hello, \xD0\x9C\xD0\xB8\xD1\x80! 0123", &lv_font_zent_regular_5,
              0xFFFFFF);
        label(col,
              "Zent 7: "
              "\xD0\x97\xD0\xB4\xD1\x80\xD0\xB0\xD0\xB2\xD1\x81\xD1\x82\xD0\xB2\xD1\x83\xD0\xB9",
              &lv_font_zent_regular_7, 0xFFFFFF);
        label(col, kSigns, &lv_font_zent_regular_9, 0xFFFFFF);
        label(col, "Bold 10: Update \xD0\x81", file_font("assets/fonts/zent_bold_10.font"),
              0xFFFFFF);
        label(col, "14 px: \xD0\xAF \xE2\x82\xAC", file_font("assets/fonts/zent_regular_14.font"),
              0xAAAAAA);
        gfx_test::render(d);
        EXPECT_TRUE(gfx_test::matches_golden(d, "back_fonts"));
    });
}

TEST(GfxGolden, BackGlyphBitDepths) {
    gfx_test::run([] {
        Display* d = gfx_test::make_display(160, 80, LV_COLOR_FORMAT_L8);
        lv_obj_t* col = column(black_screen(d), 2);
        // The same three characters at each depth, led by the depth's name, so the lines can be
        // compared by eye. This one is compiled in; the others are loaded from files.
        label(col, "1 bpp: Aa\xD0\x96", &lv_font_zent_regular_9, 0xFFFFFF);
        label(col, "2 bpp: Aa\xD0\x96",
              file_font("image/platform/gfx/testdata/dejavu_12_bpp2.font"), 0xFFFFFF);
        label(col, "4 bpp: Aa\xD0\x96", file_font("image/platform/gfx/testdata/mono_9.font"),
              0xFFFFFF);
        label(col, "8 bpp: Aa\xD0\x96",
              file_font("image/platform/gfx/testdata/dejavu_12_bpp8.font"), 0xFFFFFF);
        gfx_test::render(d);
        EXPECT_TRUE(gfx_test::matches_golden(d, "back_glyph_bpp"));
    });
}

TEST(GfxGolden, BackImagesInEachFormatWithRecolour) {
    gfx_test::run([] {
        Display* d = gfx_test::make_display(160, 80, LV_COLOR_FORMAT_L8);
        lv_obj_t* scr = black_screen(d);
        // Replaces the black, so that transparent parts show as dark grey and can be told from
        // pixels drawn black.
        lv_obj_set_style_bg_color(scr, lv_color_hex(0x202020), 0);
        std::vector<TestImage> images;
        // The image objects keep the address of each descriptor. Without the reserve a growing
        // vector would move its elements and leave the earlier images pointing at freed memory.
        images.reserve(sizeof(kImageFormats) / sizeof(kImageFormats[0]));
        int32_t x = 2;
        for (lv_color_format_t cf : kImageFormats) {
            images.push_back(make_image(cf));
            for (int row = 0; row < 2; row++) {
                lv_obj_t* img = lv_image_create(scr);
                lv_image_set_src(img, &images.back().dsc);
                lv_obj_set_pos(img, x, 4 + row * 12);
                // Second row: half recoloured to white; alpha formats take white.
                lv_obj_set_style_image_recolor(img, lv_color_white(), 0);
                // Both rows share one descriptor; only the recolour strength differs, none in the
                // first and about half (128 of 255) in the second.
                lv_obj_set_style_image_recolor_opa(img, row == 0 ? 0 : 128, 0);
            }
            x += 11;
        }
        gfx_test::render(d);
        EXPECT_TRUE(gfx_test::matches_golden(d, "back_image_formats"));
    });
}

TEST(GfxGolden, BackBarColumnGradientAndLayers) {
    gfx_test::run([] {
        Display* d = gfx_test::make_display(160, 80, LV_COLOR_FORMAT_L8);
        lv_obj_t* scr = black_screen(d);
        lv_obj_set_style_bg_grad_color(scr, lv_color_hex(0x606060), 0);
        // The screen's black becomes the left end of a gradient to 0x606060, so the layers above
        // lie over changing greys.
        lv_obj_set_style_bg_grad_dir(scr, LV_GRAD_DIR_HOR, 0);
        // Column with gaps of 3: a bar, a growing box, a label.
        lv_obj_t* col = plain(scr);
        lv_obj_set_size(col, 80, 70);
        lv_obj_align(col, LV_ALIGN_LEFT_MID, 4, 0);
        lv_obj_set_flex_flow(col, LV_FLEX_FLOW_COLUMN);
        lv_obj_set_style_pad_row(col, 3, 0);
        // An outline is drawn outside the object and takes no room in the layout, so the column
        // keeps all its 70 rows for its children.
        lv_obj_set_style_outline_width(col, 1, 0);
        lv_obj_set_style_outline_color(col, lv_color_white(), 0);
        lv_obj_t* bar = lv_bar_create(col);
        lv_obj_remove_style_all(bar);
        lv_obj_set_size(bar, LV_PCT(100), 8);
        // 51 of 255 is a fifth, so the track lets the screen's gradient through.
        lv_obj_set_style_bg_opa(bar, 51, 0);
        lv_obj_set_style_bg_color(bar, lv_color_white(), 0);
        lv_obj_set_style_radius(bar, 3, 0);
        lv_obj_set_style_bg_opa(bar, 255, LV_PART_INDICATOR);
        lv_obj_set_style_bg_color(bar, lv_color_white(), LV_PART_INDICATOR);
        lv_obj_set_style_radius(bar, 3, LV_PART_INDICATOR);
        lv_bar_set_value(bar, 40, LV_ANIM_OFF);
        lv_obj_t* box = plain(col);
        lv_obj_set_width(box, LV_PCT(50));
        // The flow is vertical, so growing sets the height and leaves the width at half of the
        // column.
        lv_obj_set_flex_grow(box, 1);
        lv_obj_set_style_bg_opa(box, 255, 0);
        lv_obj_set_style_bg_color(box, lv_color_hex(0x909090), 0);
        lv_obj_set_style_radius(box, 6, 0);
        label(col, "Column", &lv_font_zent_regular_7, 0xFFFFFF);
        // The top layer's box covers the screen's edge; the system layer's label tops it.
        lv_obj_t* top = plain(lv_display_get_layer_top(d->disp));
        lv_obj_set_size(top, 40, 30);
        // Right edge 8 pixels in and 40 wide: the box covers columns 112 to 151, clear of the
        // column, which ends at 83.
        lv_obj_align(top, LV_ALIGN_RIGHT_MID, -8, 0);
        // Below 255, so the gradient shows through and the blend between two layers is part of the
        // picture.
        lv_obj_set_style_bg_opa(top, 200, 0);
        lv_obj_set_style_bg_color(top, lv_color_hex(0xC0C0C0), 0);
        lv_obj_t* sys =
            label(lv_display_get_layer_sys(d->disp), "SYS", &lv_font_zent_regular_9, 0x000000);
        lv_obj_align(sys, LV_ALIGN_RIGHT_MID, -18, 0);
        gfx_test::render(d);
        lv_obj_update_layout(col);
        // What the growing box gets after the bar (8), the label's line (11) and two gaps of 3:
        // 45.
        EXPECT_EQ(lv_obj_get_height(box), 70 - 8 - 11 - 2 * 3);
        EXPECT_TRUE(gfx_test::matches_golden(d, "back_bar_column_layers"));
    });
}

TEST(GfxGolden, BackLabelLongModes) {
    gfx_test::run([] {
        Display* d = gfx_test::make_display(160, 80, LV_COLOR_FORMAT_L8);
        lv_obj_t* col = column(black_screen(d), 3);
        const char* text = "A long line that does not fit in its box";
        const lv_label_long_mode_t modes[] = {LV_LABEL_LONG_CLIP, LV_LABEL_LONG_DOT,
                                              LV_LABEL_LONG_WRAP, LV_LABEL_LONG_SCROLL_CIRCULAR};
        lv_obj_t* circular = nullptr;
        for (lv_label_long_mode_t m : modes) {
            lv_obj_t* l = label(col, text, &lv_font_zent_regular_9, 0xFFFFFF);
            // One line of this font is 13 high. Wrapping gets two lines, so the four boxes and
            // their gaps take 65 + 9 = 74 of the 80 rows.
            lv_obj_set_size(l, 90, m == LV_LABEL_LONG_WRAP ? 26 : 13);
            lv_obj_set_style_outline_width(l, 1, 0);
            lv_obj_set_style_outline_color(l, lv_color_hex(0x606060), 0);
            lv_label_set_long_mode(l, m);
            // Ends up holding the last label, so the circular mode has to stay last in the list.
            circular = l;
        }
        lv_obj_set_style_anim_duration(circular, 2000, 0);
        // The duration is set after the long mode, so the label is told to look at its styles
        // again before the clock moves on.
        lv_obj_send_event(circular, LV_EVENT_STYLE_CHANGED, nullptr);
        // A quarter of the way through its 2 s scroll.
        for (int i = 0; i < 50; i++) {
            // 50 steps of 10 ms make 500 of the 2000 ms. The timers run after each step, so the
            // animation moves as it would in use.
            quor_delay_ms(10);
            lv_timer_periodic_handler();
        }
        // The offset turns negative as the text moves left. This shows that the scroll has really
        // begun before its picture is compared.
        EXPECT_LT(reinterpret_cast<lv_label_t*>(circular)->offset, -20);
        gfx_test::render(d);
        EXPECT_TRUE(gfx_test::matches_golden(d, "back_label_long_modes"));
    });
}

}  // namespace
