// The renderer against the library's own output: every reference frame
// byte for byte, the geometry of the frames whose buffers are held back,
// compressed fonts against plain ones, borders and gradient stops.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness/lvgl_ref_scenes.h"
#include "platform/gfx/lv_internal.h"
#include "platform/gfx/lvgl.h"

// Builds named scenes, renders them into a byte buffer and checks pixels, coordinates or label
// texts against recorded or worked-out values. The fixture starts the library with a clock that
// stands still and loads the fonts. Its draw() picks the display from the scene's name and leaves
// it in `disp`, so a test can look at the objects afterwards; tests that draw several scenes
// delete it in between. draw_text and draw_box make and delete a display of their own and hand
// back pixels only.
extern "C" const lv_font_t dejavu_12_4bpp;
extern "C" const lv_font_t dejavu_12_4bpp_rle;
extern "C" const lv_font_t dejavu_12_4bpp_rle_nopf;

namespace {

const std::string kRef = std::string(QUOR_SOURCE_DIR) + "/image/platform/gfx/testdata/lvgl-ref";

// A file that can't be opened gives an empty vector and no error, so a caller has to check the
// size before using the bytes.
std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)),
                                std::istreambuf_iterator<char>());
}

// Nothing writes this, so the library's clock stays at 0 and no scene depends on how long a test
// takes.
uint32_t g_ms;
uint32_t tick() {
    return g_ms;
}

class Ref : public ::testing::Test {
  protected:
    void SetUp() override {
        lv_tick_set_cb(tick);
        lv_init();
        // Comes after lv_init because loading fonts needs the library. An assert here ends the
        // test before its body draws with fonts that are not there.
        ASSERT_TRUE(lvgl_ref::load_fonts(kRef + "/fonts", &fonts));
    }
    void TearDown() override {
        lv_deinit();
        // Freed after lv_deinit, since labels that still exist until then point to these fonts.
        lvgl_ref::free_fonts(&fonts);
    }
    // Draws a frame on a fresh display of its kind.
    std::vector<uint8_t> draw(const std::string& frame) {
        // The name alone decides the display: "_back" means 160 x 80 with one byte per pixel,
        // anything else the 72 x 16 front with three.
        bool back = frame.find("_back") != std::string::npos;
        std::vector<uint8_t> buf;
        disp = lvgl_ref::make_display(back, &buf);
        EXPECT_TRUE(lvgl_ref::build(frame, disp, fonts)) << frame;
        // The buffer is given to the display above and again here, so it must outlive the render;
        // it is returned only once the frame is in it.
        lvgl_ref::render(disp, &buf);
        return buf;
    }
    lvgl_ref::Fonts fonts;
    lv_display_t* disp = nullptr;
};

// ---- The reference frames -----------------------------------------------------------------

class Frames : public Ref, public ::testing::WithParamInterface<const char*> {};

TEST_P(Frames, MatchTheLibraryByteForByte) {
    std::string frame = GetParam();
    std::vector<uint8_t> want = read_file(kRef + "/out/" + frame + ".bin");
    // read_file hides a failed open, so an absent reference has to be caught here and named.
    ASSERT_FALSE(want.empty()) << "no reference for " << frame;
    std::vector<uint8_t> got = draw(frame);
    // An assert, because the loop below indexes both buffers by the size of one.
    ASSERT_EQ(got.size(), want.size());
    bool back = frame.find("_back") != std::string::npos;
    int bpp = back ? 1 : 3;
    int w = back ? 160 : 72;
    int diffs = 0;
    for (size_t i = 0; i < got.size(); i++) {
        // The counter goes up for every differing byte, but only the first eight are described,
        // which keeps a wholly wrong frame readable.
        if (got[i] != want[i] && diffs++ < 8) {
            // On the front display byte 1000 is pixel 333, so x = 45, y = 4 and colour byte 1.
            size_t px = i / bpp;
            ADD_FAILURE() << frame << " differs at x=" << px % w << " y=" << px / w << " byte "
                          << i % bpp << ": " << int(got[i]) << " instead of " << int(want[i]);
        }
    }
    EXPECT_EQ(diffs, 0) << frame;
}

// Every frame whose buffer the reference set holds.
INSTANTIATE_TEST_SUITE_P(Lvgl, Frames,
                         ::testing::Values("s01_both_back", "s01_text_front", "s01_pct_front",
                                           "s01c_both_back", "s01c_text_front", "s01c_pct_front",
                                           "s01z_both_back", "s01z_text_front", "s01z_pct_front",
                                           "s03_bars_front", "s03_bars_back", "s05_gradient_front",
                                           "s05_gradient_back", "s06_plain_front", "s06_plain_back",
                                           "s06_recolor_front", "s06_recolor_back", "s08_all_back",
                                           "s08_f9_front", "s08_f12_front", "s08_f14_front"));

// ---- Frames without a buffer here: the geometry SCENES.md states --------------------------

struct Box {
    int32_t x, y, w, h;
};
// Coordinates are relative to the parent. All four are compared even after a mismatch, so a
// failure shows the whole box.
void expect_box(lv_obj_t* o, Box b, const char* what) {
    EXPECT_EQ(lv_obj_get_x(o), b.x) << what;
    EXPECT_EQ(lv_obj_get_y(o), b.y) << what;
    EXPECT_EQ(lv_obj_get_width(o), b.w) << what;
    EXPECT_EQ(lv_obj_get_height(o), b.h) << what;
}

TEST_F(Ref, FlexFramesLayOutAsTheLibrary) {
    // The widths add up to the row: 45 + 2 + 12 + 2 + 11 = 72 when the first child grows. Without
    // growth the free space is split between the children: (72 - 40) / 2 = 16 in front and (160 -
    // 40) / 2 = 60 at the back. In the columns each child is centred, such as (72 - 20) / 2 = 26.
    const struct {
        const char* frame;
        Box kids[3];
    } cases[] = {
        {"s04_row_grow_front", {{0, 0, 45, 15}, {47, 2, 12, 11}, {61, 0, 11, 15}}},
        {"s04_row_nogrow_front", {{0, 0, 17, 15}, {33, 2, 12, 11}, {61, 0, 11, 15}}},
        {"s04_row_grow_back", {{0, 0, 133, 15}, {135, 2, 12, 11}, {149, 0, 11, 15}}},
        {"s04_row_nogrow_back", {{0, 0, 17, 15}, {77, 2, 12, 11}, {149, 0, 11, 15}}},
        {"s04_column_front", {{26, 0, 20, 4}, {16, 6, 40, 4}, {31, 12, 10, 4}}},
        {"s04_column_back", {{70, 0, 20, 4}, {60, 6, 40, 4}, {75, 12, 10, 4}}},
    };
    for (const auto& c : cases) {
        // The pixels are dropped; drawing is done for the layout it leaves in `disp`.
        draw(c.frame);
        lv_obj_t* box = lv_obj_get_child(lv_display_get_screen_active(disp), 0);
        for (int i = 0; i < 3; i++) {
            expect_box(lv_obj_get_child(box, i), c.kids[i], c.frame);
        }
        lv_display_delete(disp);
    }
}

TEST_F(Ref, DotsModeShortensOnlyAFixedHeight) {
    // Heights are multiples of a 15-pixel line. One and two fixed lines cut the text to dots,
    // while the automatic height grows to four lines and keeps the text whole.
    const struct {
        const char* frame;
        const char* text;
        int32_t h;
    } cases[] = {
        {"s07_dots_front", "Inst...", 15},
        {"s07_dots_back", "Inst...", 15},
        {"s07_dots2_back", "Installing u...", 30},
        {"s07_dotsauto_back", "Installing update", 60},
    };
    for (const auto& c : cases) {
        draw(c.frame);
        lv_obj_t* l = lv_obj_get_child(lv_display_get_screen_active(disp), 0);
        // The dots are part of the text the label returns, not only of what it draws.
        EXPECT_STREQ(lv_label_get_text(l), c.text) << c.frame;
        EXPECT_EQ(lv_obj_get_height(l), c.h) << c.frame;
        lv_display_delete(disp);
    }
}

TEST_F(Ref, DotsAreFullStopsInTheLabelsFont) {
    // The shortened label draws as its shortened text does.
    std::vector<uint8_t> dots = draw("s07_dots2_back");
    // The first picture is already held in `dots`, so its display can go before the second one is
    // made.
    lv_display_delete(disp);
    std::vector<uint8_t> buf;
    disp = lvgl_ref::make_display(true, &buf);
    lvgl_ref::build("s07_dots2_back", disp, fonts);
    lv_obj_t* l = lv_obj_get_child(lv_display_get_screen_active(disp), 0);
    // Leaves dots mode before the text is set, so the full stops typed here are drawn as plain
    // text and not shortened once more.
    lv_label_set_long_mode(l, LV_LABEL_LONG_MODE_WRAP);
    lv_label_set_text(l, "Installing u...");
    lvgl_ref::render(disp, &buf);
    EXPECT_EQ(dots, buf);
}

TEST_F(Ref, CyrillicAndSignsMeasureAsTheLibrary) {
    draw("s02_both_back");
    lv_obj_t* scr = lv_display_get_screen_active(disp);
    // Positions and sizes in pixels: the widths 76 and 38 depend on each glyph's advance, so a
    // wrong look-up or rounding shows here.
    expect_box(lv_obj_get_child(scr, 0), {4, 4, 76, 15}, "word");
    expect_box(lv_obj_get_child(scr, 1), {4, 24, 38, 15}, "signs");
}

// The cost scene: text over the whole width, the bar at the bottom.
TEST_F(Ref, ScreenKeepsTheDisplaysSizeWithoutStyles) {
    std::vector<uint8_t> buf = draw("bench_full_back");
    lv_obj_t* scr = lv_display_get_screen_active(disp);
    EXPECT_EQ(lv_obj_get_width(scr), 160);
    EXPECT_EQ(lv_obj_get_height(scr), 80);
    // The bar's indicator (42 % of 150) and its background right of x = 100.
    EXPECT_EQ(buf[66 * 160 + 30], 150);  // 0x20C0FF as L8
    // The back buffer has one byte per pixel and 160 per row, so a pixel is at y * 160 + x. At x =
    // 120 this lies beyond the indicator, which is 63 wide.
    EXPECT_EQ(buf[66 * 160 + 120], 64);  // 0x404040
    int lit = 0;                         // "42%" at x = 124
    for (int y = 40; y < 55; y++) {
        for (int x = 124; x < 152; x++) {
            // The comparison adds 1 for each pixel that is not black. The loose limit below shows
            // that text is there without fixing its shape.
            lit += buf[y * 160 + x] != 0;
        }
    }
    EXPECT_GT(lit, 20);
}

TEST_F(Ref, ScreenWithoutBackgroundShowsTheWhiteBottomLayer) {
    std::vector<uint8_t> buf;
    disp = lvgl_ref::make_display(true, &buf);
    lvgl_ref::build("s03_bars_back", disp, fonts);
    // Set after the scene is built, so that it replaces the background the scene gave its screen.
    lv_obj_set_style_bg_opa(lv_display_get_screen_active(disp), 0, 0);
    lvgl_ref::render(disp, &buf);
    // A point outside the bars, where only the layer below the screen can show.
    EXPECT_EQ(buf[70 * 160 + 100], 255);
    EXPECT_EQ(buf[4 * 160 + 10], 150);  // the bar still draws over it
}

// ---- Compressed fonts -------------------------------------------------------------------------

// The back display with a plain black screen.
lv_display_t* black_back(std::vector<uint8_t>* buf, lv_obj_t** scr) {
    lv_display_t* d = lvgl_ref::make_display(true, buf);
    *scr = lv_display_get_screen_active(d);
    // Takes the theme off first; afterwards only an opaque black background is left, so any
    // non-zero byte comes from the object under test.
    lv_obj_remove_style_all(*scr);
    lv_obj_set_style_bg_opa(*scr, 255, 0);
    lv_obj_set_style_bg_color(*scr, lv_color_black(), 0);
    return d;
}

std::vector<uint8_t> draw_text(const lv_font_t* font) {
    std::vector<uint8_t> buf;
    lv_obj_t* scr = nullptr;
    lv_display_t* d = black_back(&buf, &scr);
    lv_obj_t* l = lv_label_create(scr);
    lv_obj_set_style_text_font(l, font, 0);
    lv_obj_set_style_text_color(l, lv_color_white(), 0);
    // As wide as the display, so the long text wraps into many lines and runs the line breaking as
    // well as the glyphs.
    lv_obj_set_width(l, 160);
    lv_label_set_text(l,
                      "The quick brown fox jumps over the lazy dog 0123456789 !\"#$%&'()*+,-./"
                      " \xD0\x9E\xD0\xB1\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB8"
                      "\xD0\xB5 \xD0\xAF\xD0\xB6 \xE2\x82\xAC \xE2\x86\x90\xE2\x86\x92 \xE2\x80\xA6"
                      " @[\\]^_`{|}~ WMQ gjpqy");
    lvgl_ref::render(d, &buf);
    // Once the display is gone no label refers to the font, so a caller may destroy the font after
    // this function returns.
    lv_display_delete(d);
    return buf;
}

TEST_F(Ref, CompressedFontsDrawAsTheirPlainForms) {
    const struct {
        const char* plain;
        const char* packed;
        uint8_t compression;
    } cases[] = {
        {"dejavu_12_2bpp.font", "dejavu_12_2bpp_rle.font", 1},
        {"dejavu_12_4bpp.font", "dejavu_12_4bpp_rle.font", 1},
        {"dejavu_12_4bpp.font", "dejavu_12_4bpp_rle_nopf.font", 2},
        {"dejavu_14_8bpp.font", "dejavu_14_8bpp_rle.font", 1},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file = read_file(kRef + "/fonts/" + c.packed);
        // Makes sure the byte read below exists, and stops when the file could not be read.
        ASSERT_GT(file.size(), 48u);
        // The file's head says how it is packed ("head" is the first table).
        EXPECT_EQ(file[41], c.compression) << c.packed;
        lv_font_t* plain = lv_binfont_create(("A:" + kRef + "/fonts/" + c.plain).c_str());
        lv_font_t* packed = lv_binfont_create(("A:" + kRef + "/fonts/" + c.packed).c_str());
        ASSERT_NE(plain, nullptr) << c.plain;
        ASSERT_NE(packed, nullptr) << c.packed;
        std::vector<uint8_t> want = draw_text(plain);
        EXPECT_EQ(draw_text(packed), want) << c.packed;
        // Two blank pictures would be equal too; more than 400 lit pixels show that the text was
        // really drawn.
        EXPECT_GT(std::count_if(want.begin(), want.end(), [](uint8_t v) { return v > 0; }), 400);
        lv_binfont_destroy(plain);
        lv_binfont_destroy(packed);
    }
}

TEST_F(Ref, CompiledAndBinaryFontsDrawAlike) {
    // The plain font loaded from its file is the measure for the three compiled forms and for the
    // second loaded one.
    std::vector<uint8_t> want = draw_text(fonts.f12);
    EXPECT_EQ(draw_text(&dejavu_12_4bpp), want);
    EXPECT_EQ(draw_text(&dejavu_12_4bpp_rle), want);
    EXPECT_EQ(draw_text(&dejavu_12_4bpp_rle_nopf), want);
    EXPECT_EQ(draw_text(fonts.f12z), want);
}

// A compressed bitmap that ends before its glyph does is refused, not read on.
TEST_F(Ref, CompressedBitmapStopsAtItsEnd) {
    // 4 x 2 pixels of 4 bpp: value 5 twice, then six repeats (a bit each).
    const uint8_t stream[] = {0x55, 0xFC};
    // Two records, because glyph id 0 stands for "no glyph"; the test uses number 1.
    lv_font_fmt_txt_glyph_dsc_t gd[2] = {};
    gd[1].box_w = 4;
    gd[1].box_h = 2;
    lv_font_fmt_txt_dsc_t fd = {};
    fd.glyph_bitmap = stream;
    fd.glyph_dsc = gd;
    fd.bpp = 4;
    // Without the pre-filter the second row is not combined with the first, so the stream gives
    // the pixels as they are.
    fd.bitmap_format = LV_FONT_FMT_TXT_COMPRESSED_NO_PREFILTER;
    lv_font_t font = {};
    font.dsc = &fd;
    lv_font_glyph_dsc_t g = {};
    g.resolved_font = &font;
    g.gid = 1;
    g.box_w = 4;
    g.box_h = 2;
    uint8_t out[8];
    // The glyph needs 4 + 4 + 6 = 14 bits, which the 16 of the whole stream cover.
    ASSERT_TRUE(lv::font_fmt_txt_bitmap(&g, out, sizeof(stream)));
    for (uint8_t v : out) {
        // The 4 bpp table maps 5 to 85.
        EXPECT_EQ(v, 5 * 17);
    }
    // One byte holds just the two values. The third pixel asks for a repeat bit at position 8,
    // beyond the end, and the decoder reports it.
    EXPECT_FALSE(lv::font_fmt_txt_bitmap(&g, out, 1));
}

TEST_F(Ref, DamagedCompressedFontIsRefused) {
    std::vector<uint8_t> file = read_file(kRef + "/fonts/dejavu_12_4bpp_rle.font");
    // Shows first that the whole file loads, so the refusal at the end can only come from the cut.
    lv_font_t* whole =
        lv_binfont_create_from_buffer(file.data(), static_cast<uint32_t>(file.size()));
    ASSERT_NE(whole, nullptr);
    lv_binfont_destroy(whole);
    // Lengths and counts in the file are little-endian, lowest byte first.
    auto u32 = [&file](uint32_t at) {
        return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24;
    };
    uint32_t at = 0;
    uint32_t glyf = 0;
    uint32_t loca = 0;
    // Each table starts with its length and a four-letter tag. The length includes those 8 bytes,
    // so adding it leads to the next table.
    while (at + 8 <= file.size()) {
        if (memcmp(&file[at + 4], "glyf", 4) == 0) {
            glyf = at;
        } else if (memcmp(&file[at + 4], "loca", 4) == 0) {
            loca = at;
        }
        at += u32(at);
    }
    // The glyph table comes last, its last glyph's record ends the file: cut
    // that record to its header and one byte of its compressed bitmap.
    ASSERT_NE(loca, 0u);
    // Also catches a glyph table that was not found, since `glyf` would then still be 0.
    ASSERT_EQ(glyf + u32(glyf), file.size());
    // In this table the count follows length and tag, at byte 8, and the offsets start at 12.
    uint32_t cnt = u32(loca + 8);
    ASSERT_EQ(file[34], 0);  // 16-bit offsets
    // The last of the two-byte offsets, counted from the start of the glyph table. That is why
    // last + 5 can serve as the table's new length.
    uint32_t last = file[loca + 12 + (cnt - 1) * 2] | file[loca + 12 + (cnt - 1) * 2 + 1] << 8;
    uint32_t len = last + 5;
    // The cut must really remove something, or the refusal would prove nothing.
    ASSERT_LT(len, u32(glyf));
    std::vector<uint8_t> cut(file.begin(), file.begin() + glyf + len);
    // Writes the shorter length into the table, lowest byte first. Otherwise the table would claim
    // more bytes than the file has, and the font could be refused for that and not for its bitmap.
    for (int k = 0; k < 4; k++) {
        cut[glyf + k] = static_cast<uint8_t>(len >> (8 * k));
    }
    EXPECT_EQ(lv_binfont_create_from_buffer(cut.data(), static_cast<uint32_t>(cut.size())),
              nullptr);
}

// ---- Borders and gradient stops ----------------------------------------------------------------

std::vector<uint8_t> draw_box(void (*style)(lv_obj_t*)) {
    std::vector<uint8_t> buf;
    lv_obj_t* scr = nullptr;
    lv_display_t* d = black_back(&buf, &scr);
    lv_obj_t* o = lv_obj_create(scr);
    lv_obj_remove_style_all(o);
    // The box covers columns 10 to 109 and rows 10 to 29; the pixel checks in the tests below
    // count from these edges.
    lv_obj_set_pos(o, 10, 10);
    lv_obj_set_size(o, 100, 20);
    // Runs after the styles are removed, so the object has just what the test sets. The lambdas
    // capture nothing, which lets them pass as plain function pointers.
    style(o);
    lvgl_ref::render(d, &buf);
    lv_display_delete(d);
    return buf;
}
uint8_t px(const std::vector<uint8_t>& b, int x, int y) {
    return b[y * 160 + x];
}

TEST_F(Ref, BordersTakeWidthColourOpacityAndSides) {
    std::vector<uint8_t> full = draw_box([](lv_obj_t* o) {
        lv_obj_set_style_border_width(o, 2, 0);
        lv_obj_set_style_border_color(o, lv_color_white(), 0);
    });
    EXPECT_EQ(px(full, 10, 10), 255);
    EXPECT_EQ(px(full, 11, 20), 255);   // left, second column
    EXPECT_EQ(px(full, 12, 20), 0);     // inside
    EXPECT_EQ(px(full, 109, 29), 255);  // bottom right
    EXPECT_EQ(px(full, 60, 28), 255);
    // The bottom side takes rows 28 and 29, so row 27 is already inside.
    EXPECT_EQ(px(full, 60, 27), 0);
    EXPECT_EQ(px(full, 9, 20), 0);  // never outside the box

    std::vector<uint8_t> left = draw_box([](lv_obj_t* o) {
        lv_obj_set_style_border_width(o, 3, 0);
        lv_obj_set_style_border_color(o, lv_color_hex(0xFF0000), 0);
        lv_obj_set_style_border_side(o, LV_BORDER_SIDE_LEFT, 0);
        lv_obj_set_style_border_opa(o, 128, 0);
    });
    // Column 12 is the last of three. Over black the value is 76 * 128 / 256 = 38.
    EXPECT_EQ(px(left, 12, 10), (76 * 128) >> 8);  // red as L8 at half opacity
    EXPECT_EQ(px(left, 13, 10), 0);
    EXPECT_EQ(px(left, 60, 10), 0);  // no top side
    EXPECT_EQ(px(left, 109, 20), 0);

    // Round corners: the outer corner pixel is transparent, the straight
    // parts full, and the shape is symmetric.
    std::vector<uint8_t> round = draw_box([](lv_obj_t* o) {
        lv_obj_set_style_border_width(o, 2, 0);
        lv_obj_set_style_border_color(o, lv_color_white(), 0);
        lv_obj_set_style_radius(o, 6, 0);
    });
    EXPECT_EQ(px(round, 10, 10), 0);
    EXPECT_EQ(px(round, 60, 10), 255);
    EXPECT_EQ(px(round, 10, 20), 255);
    // The box's edges add up to 119 across and 39 down, so column x mirrors 119 - x and row y
    // mirrors 39 - y. Half the columns are enough for the left-right comparison.
    for (int y = 10; y < 30; y++) {
        for (int x = 10; x < 60; x++) {
            ASSERT_EQ(px(round, x, y), px(round, 119 - x, y)) << x << "," << y;
            ASSERT_EQ(px(round, x, y), px(round, x, 39 - y)) << x << "," << y;
        }
    }
}

TEST_F(Ref, GradientStopsBoundTheBlend) {
    std::vector<uint8_t> b = draw_box([](lv_obj_t* o) {
        lv_obj_set_style_bg_opa(o, 255, 0);
        lv_obj_set_style_bg_color(o, lv_color_hex(0x000000), 0);
        lv_obj_set_style_bg_grad_color(o, lv_color_hex(0xFFFFFF), 0);
        lv_obj_set_style_bg_grad_dir(o, LV_GRAD_DIR_HOR, 0);
        lv_obj_set_style_bg_main_stop(o, 64, 0);
        lv_obj_set_style_bg_grad_stop(o, 192, 0);
    });
    // Columns up to (64 * 100) >> 8 = 25 are the main colour, from 75 on the
    // gradient's; between, mix = (i - 25) * 255 / 50.
    EXPECT_EQ(px(b, 10 + 25, 15), 0);
    EXPECT_EQ(px(b, 10 + 75, 15), 255);
    EXPECT_EQ(px(b, 10 + 99, 15), 255);
    // Halfway between the stops: 25 * 255 / 50 = 127 after rounding down.
    uint32_t mix = (25 * 255) / 50;
    // Multiplying by 0x8081 and shifting by 23 divides by 255, so white mixed at 127 over black
    // gives 127.
    EXPECT_EQ(px(b, 10 + 50, 15), (255 * mix * 0x8081u) >> 23);
}

// The long-mode names of 9.5 and the older ones are the same modes.
static_assert(LV_LABEL_LONG_DOT == LV_LABEL_LONG_MODE_DOTS);
// Checked while compiling, so code using either spelling gets the same mode.
static_assert(LV_LABEL_LONG_WRAP == LV_LABEL_LONG_MODE_WRAP);
static_assert(LV_LABEL_LONG_CLIP == LV_LABEL_LONG_MODE_CLIP);
static_assert(LV_LABEL_LONG_SCROLL_CIRCULAR == LV_LABEL_LONG_MODE_SCROLL_CIRCULAR);

// ---- The host's files through the stdio driver
// ----------------------------------------------------

TEST_F(Ref, StdioDriverReadsHostFilesUnderItsLetterAndBase) {
    // Paths starting with R: are looked up below kRef, so "R:/fonts" names its fonts directory.
    lv_fs_stdio_init_letter('R', kRef.c_str());
    std::vector<uint8_t> want = read_file(kRef + "/fonts/dejavu_9_1bpp.font");
    lv_fs_file_t f;
    ASSERT_EQ(lv_fs_open(&f, "R:/fonts/dejavu_9_1bpp.font", LV_FS_MODE_RD), LV_FS_RES_OK);
    uint32_t size = 0;
    ASSERT_EQ(lv_fs_seek(&f, 0, LV_FS_SEEK_END), LV_FS_RES_OK);
    // The position after seeking to the end is the file's size.
    ASSERT_EQ(lv_fs_tell(&f, &size), LV_FS_RES_OK);
    EXPECT_EQ(size, want.size());
    // Skips the four length bytes in front of the first table's tag. It also shows that seeking
    // back from the end works.
    ASSERT_EQ(lv_fs_seek(&f, 4, LV_FS_SEEK_SET), LV_FS_RES_OK);
    // One zeroed byte more than is read, so the tag ends as a string.
    char tag[5] = {};
    uint32_t br = 0;
    ASSERT_EQ(lv_fs_read(&f, tag, 4, &br), LV_FS_RES_OK);
    EXPECT_EQ(br, 4u);
    EXPECT_STREQ(tag, "head");
    lv_fs_close(&f);
    EXPECT_NE(lv_fs_open(&f, "R:/fonts/missing.font", LV_FS_MODE_RD), LV_FS_RES_OK);

    lv_fs_dir_t dir;
    ASSERT_EQ(lv_fs_dir_open(&dir, "R:/"), LV_FS_RES_OK);
    std::vector<std::string> names;
    char fn[64];
    // The end of the listing is an empty name with a good result, so both have to be tested.
    while (lv_fs_dir_read(&dir, fn, sizeof(fn)) == LV_FS_RES_OK && fn[0] != '\0') {
        names.push_back(fn);
    }
    lv_fs_dir_close(&dir);
    // Directories are listed with a leading slash and files without one, which is how a reader
    // tells them apart.
    EXPECT_NE(std::find(names.begin(), names.end(), "/fonts"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "SCENES.md"), names.end());
}

}  // namespace
