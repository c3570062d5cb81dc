// The device's fonts: the compiled-in ones and the ".font" files the themes
// load cover the same character set, and every glyph stays inside its line.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lib/lvgl_addons/lv_fonts.h"
#include "harness/gfx_test_support.h"

namespace {

// Builds the expected set from ranges and single code points, with both ends of each add range
// included. The set drops repeated values, so a code point listed twice would not raise the size
// that expect_device_coverage checks.
std::set<uint32_t> device_characters() {
    std::set<uint32_t> s;
    auto add = [&s](uint32_t from, uint32_t to) {
        for (uint32_t c = from; c <= to; c++) {
            s.insert(c);
        }
    };
    // Two ranges instead of one leave out 0x60, the backtick: 64 characters here and 30 in the
    // next line.
    add(0x20, 0x5F);
    add(0x61, 0x7E);
    for (uint32_t c : {0xA0, 0xA1, 0xA3, 0xA5, 0xA6, 0xA7, 0xA9, 0xAB, 0xAE, 0xB0, 0xB1, 0xB2, 0xB3,
                       0xB6, 0xB7, 0xB9, 0xBB, 0xBF, 0xD7, 0xF7, 0x401, 0x451}) {
        s.insert(c);
    }
    // The 64 Cyrillic letters from U+0410 to U+044F; U+0401 and U+0451 lie outside this run and so
    // stand in the list above.
    add(0x410, 0x44F);
    for (uint32_t c : {0x200A, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
                       0x2020, 0x2021, 0x2022, 0x2026, 0x2039, 0x203A, 0x205F, 0x2070, 0x20AC,
                       0x20BD, 0x2122, 0x2211, 0x2212, 0x221A, 0x221E, 0x2248, 0x2260, 0x2264,
                       0x2265, 0x25B6, 0x25C0, 0xFF0F}) {
        s.insert(c);
    }
    add(0x2074, 0x2079);
    add(0x2080, 0x2089);
    add(0x2190, 0x2199);
    return s;
}

// Every glyph of the font: exactly the device's characters, each inside the
// line box and with some ink unless it is a space.
void expect_device_coverage(const lv_font_t* font, const char* name) {
    const std::set<uint32_t> want = device_characters();
    // Guards the list itself: 94 ASCII + 22 + 64 Cyrillic + 31 + 6 + 10 + 10 arrows = 237. A
    // character added above needs this number raised too, or the check stops before looking at the
    // font.
    ASSERT_EQ(want.size(), 237u);
    const std::set<uint32_t> spaces = {0x20, 0xA0, 0x200A, 0x205F};
    std::set<uint32_t> have;
    // Walks the whole 16-bit range rather than just the wanted set, so that characters the font
    // has in excess are found as well. The highest wanted one, U+FF0F, is still inside it.
    for (uint32_t cp = 0; cp < 0x10000; cp++) {
        lv_font_glyph_dsc_t g;
        if (!font->get_glyph_dsc(font, &g, cp, 0)) {
            continue;
        }
        have.insert(cp);
        EXPECT_GT(g.adv_w, 0) << name << " U+" << std::hex << cp;
        EXPECT_GE(g.ofs_y, -font->base_line) << name << " U+" << std::hex << cp;
        EXPECT_LE(g.ofs_y + g.box_h, font->line_height - font->base_line)
            << name << " U+" << std::hex << cp;
        // The extra byte keeps the buffer non-empty for a glyph with a 0 by 0 box, so data() can
        // be passed on. The loop below stops before it, so it never counts as a pixel.
        std::vector<uint8_t> px(static_cast<size_t>(g.box_w) * g.box_h + 1);
        ASSERT_TRUE(g.resolved_font->get_glyph_bitmap(&g, px.data()));
        bool ink = false;
        bool grey = false;
        for (size_t i = 0; i + 1 < px.size(); i++) {
            ink = ink || px[i] != 0;
            grey = grey || (px[i] != 0 && px[i] != 255);
        }
        // A pixel font has no grey: every pixel is on or off.
        EXPECT_FALSE(grey) << name << " U+" << std::hex << cp;
        // Checks both directions: a visible character with a blank bitmap fails, and so does a
        // space that has pixels.
        EXPECT_EQ(ink, spaces.count(cp) == 0) << name << " U+" << std::hex << cp;
    }
    // Comparing whole sets reports missing and surplus characters alike.
    EXPECT_EQ(have, want) << name;
}

TEST(LvFonts, CompiledInFontsHaveTheirFixedMetricsAndCharacters) {
    const struct {
        const lv_font_t* font;
        int32_t line_height;
        const char* name;
    } fonts[] = {{&lv_font_zent_regular_5, 9, "zent_regular_5"},
                 {&lv_font_zent_regular_7, 11, "zent_regular_7"},
                 {&lv_font_zent_regular_9, 13, "zent_regular_9"}};
    // The checks on the font's own fields use EXPECT, so one wrong value does not hide the others
    // or the remaining fonts.
    for (const auto& f : fonts) {
        EXPECT_EQ(f.font->line_height, f.line_height) << f.name;
        EXPECT_EQ(f.font->base_line, 2) << f.name;
        const auto* dsc = static_cast<const lv_font_fmt_txt_dsc_t*>(f.font->dsc);
        EXPECT_EQ(dsc->bpp, 1) << f.name;
        // Without kerning an advance does not depend on the next character, so widths measured
        // with a next character of 0 also hold inside a text.
        EXPECT_EQ(dsc->kern_dsc, nullptr) << f.name;
        expect_device_coverage(f.font, f.name);
    }
}

int32_t text_width(const lv_font_t* font, const char* text) {
    lv_point_t size;
    // Letter and line spacing are 0 and the width limit is LV_COORD_MAX, so the text is not
    // wrapped and size.x is the width of its single line.
    lv_text_get_size(&size, text, font, 0, 0, LV_COORD_MAX);
    return size.x;
}

uint32_t advance(const lv_font_t* font, uint32_t cp) {
    lv_font_glyph_dsc_t g;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(font->get_glyph_dsc(font, &g, cp, 0)) << std::hex << cp;
    return g.adv_w;
}

// The LED matrix's font is proportional and narrow, so that the update
// screens' texts fit its 72 columns beside their 8-pixel pictures.
TEST(LvFonts, FrontFontIsProportionalWithOneBlankColumnAndFitsTheScreenTexts) {
    const lv_font_t* font = &lv_font_zent_regular_5;
    const std::set<uint32_t> spaces = {0x20, 0xA0, 0x200A, 0x205F};
    for (uint32_t cp : device_characters()) {
        lv_font_glyph_dsc_t g;
        ASSERT_TRUE(font->get_glyph_dsc(font, &g, cp, 0));
        if (spaces.count(cp) == 0) {
            EXPECT_GE(g.ofs_x, 0) << std::hex << cp;
            // The advance ends exactly one column after the last ink column: a glyph with offset 0
            // and a 3-pixel box must advance by 4. As offsets are not negative, two neighbours
            // cannot touch.
            EXPECT_EQ(g.ofs_x + g.box_w + 1, g.adv_w) << "one blank column after U+" << std::hex
                                                       << cp;
        }
    }
    // The common lowercase letters set the reference: 4 columns, that is 3 for the letter and 1
    // blank. The two loops below require narrower and wider characters around it, which a
    // fixed-width font would fail.
    for (uint32_t cp : {'a', 'c', 'e', 'n', 'o', 's', 'u'}) {
        EXPECT_EQ(advance(font, cp), 4u) << char(cp);
    }
    for (uint32_t cp : {'i', 'l', 't', ' ', '.', ','}) {
        EXPECT_LT(advance(font, cp), 4u) << char(cp);
    }
    for (uint32_t cp : {'m', 'w'}) {
        EXPECT_GT(advance(font, cp), 4u) << char(cp);
    }
    // Install row: the title beside the widest percentage; the other scenes:
    // 72 columns less the 8-pixel picture and the row's spacing of 2.
    EXPECT_LE(text_width(font, "Installing update") + text_width(font, "100%"), 72);
    for (const char* text : {"Update failed", "Update completed", "Restarting device"}) {
        EXPECT_LE(text_width(font, text), 62) << text;
    }
}

TEST(LvFonts, ThemeFontFilesLoadWithTheSameCharacters) {
    gfx_test::run([] {
        for (const char* name : {"zent_regular_5", "zent_regular_14", "zent_bold_10"}) {
            std::string path = std::string("/") + name + ".font";
            // The file's bytes go into the test's file table under the same path that
            // lv_binfont_create gets next, such as "/zent_regular_5.font", so this has to come
            // first.
            gfx_test::files()[path] = gfx_test::read_host_file(
                gfx_test::source_path(std::string("assets/fonts/") + name + ".font"));
            lv_font_t* f = lv_binfont_create(path.c_str());
            // Inside the lambda a failed ASSERT leaves only the lambda, so the fonts after it are
            // not tried.
            ASSERT_NE(f, nullptr) << name;
            expect_device_coverage(f, name);
            // Reached even when a check in expect_device_coverage fails, since an ASSERT there
            // returns from that helper only.
            lv_binfont_destroy(f);
        }
    });
}

}  // namespace
