// Fuzz target: a ".font" file from the card, through the binary font
// loader. Every glyph of a font that loads is looked up and expanded; a
// crash or a sanitizer report is a finding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gfx/lvgl.h"
#include "tests/fuzz/gfx_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        gfx_fuzz::register_drive();
        return true;
    }();
    (void)once;
    if (size > LV_BINFONT_MAX_FILE_SIZE) {
        return 0;
    }
    // Through the file path as on the device (also bounds and reads the file).
    gfx_fuzz::set_file(data, size);
    lv_font_t* font = lv_binfont_create("/f.font");
    if (font == nullptr) {
        return 0;
    }
    std::vector<uint8_t> a8;
    for (uint32_t cp = 0; cp < 0x10000; cp++) {
        lv_font_glyph_dsc_t g;
        if (!lv_font_get_glyph_dsc(font, &g, cp, 0)) {
            continue;
        }
        a8.assign(static_cast<size_t>(g.box_w) * g.box_h + 1, 0);
        g.resolved_font->get_glyph_bitmap(&g, a8.data());
    }
    lv_point_t sz;
    lv_text_get_size(&sz, "Aa \xD0\x96\xE2\x82\xAC", font, 0, 0, 40);
    lv_binfont_destroy(font);
    return 0;
}
