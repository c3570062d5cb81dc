// Fonts in the compiled text-font format, glyph look-up with fallbacks,
// UTF-8 and text measuring.
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

const lv_font_t* g_default_font;

uint32_t find_glyph_id(const lv_font_fmt_txt_dsc_t* fd, uint32_t letter) {
    for (uint16_t i = 0; i < fd->cmap_num; i++) {
        const lv_font_fmt_txt_cmap_t& c = fd->cmaps[i];
        if (letter < c.range_start || letter - c.range_start >= c.range_length) {
            continue;
        }
        uint32_t rcp = letter - c.range_start;
        switch (c.type) {
            case LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY:
                return c.glyph_id_start + rcp;
            case LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL: {
                uint8_t ofs = static_cast<const uint8_t*>(c.glyph_id_ofs_list)[rcp];
                return ofs == 0 && rcp != 0 ? 0 : c.glyph_id_start + ofs;
            }
            case LV_FONT_FMT_TXT_CMAP_SPARSE_TINY:
            case LV_FONT_FMT_TXT_CMAP_SPARSE_FULL: {
                int32_t lo = 0;
                int32_t hi = static_cast<int32_t>(c.list_length) - 1;
                while (lo <= hi) {
                    int32_t mid = (lo + hi) / 2;
                    uint16_t v = c.unicode_list[mid];
                    if (v == rcp) {
                        if (c.type == LV_FONT_FMT_TXT_CMAP_SPARSE_TINY) {
                            return c.glyph_id_start + static_cast<uint32_t>(mid);
                        }
                        return c.glyph_id_start +
                               static_cast<const uint16_t*>(c.glyph_id_ofs_list)[mid];
                    }
                    if (v < rcp) {
                        lo = mid + 1;
                    } else {
                        hi = mid - 1;
                    }
                }
                break;
            }
        }
    }
    return 0;
}

}  // namespace

extern "C" {

void lv_font_set_default(const lv_font_t* font) {
    g_default_font = font;
}
const lv_font_t* lv_font_get_default(void) {
    return g_default_font;
}

bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t* font, lv_font_glyph_dsc_t* dsc, uint32_t letter,
                                   uint32_t letter_next) {
    const auto* fd = static_cast<const lv_font_fmt_txt_dsc_t*>(font->dsc);
    uint32_t gid = find_glyph_id(fd, letter);
    if (gid == 0) {
        return false;
    }
    const lv_font_fmt_txt_glyph_dsc_t& g = fd->glyph_dsc[gid];
    dsc->resolved_font = font;
    dsc->adv_w = static_cast<uint16_t>((g.adv_w + 8) >> 4);
    dsc->box_w = g.box_w;
    dsc->box_h = g.box_h;
    dsc->ofs_x = g.ofs_x;
    dsc->ofs_y = g.ofs_y;
    dsc->bpp = static_cast<uint8_t>(fd->bpp);
    dsc->gid = gid;
    return true;
}

bool lv_font_get_bitmap_fmt_txt(const lv_font_glyph_dsc_t* dsc, uint8_t* a8_out) {
    const auto* fd = static_cast<const lv_font_fmt_txt_dsc_t*>(dsc->resolved_font->dsc);
    if (fd->bitmap_format != LV_FONT_FMT_TXT_PLAIN) {
        return false;
    }
    const lv_font_fmt_txt_glyph_dsc_t& g = fd->glyph_dsc[dsc->gid];
    const uint8_t* bits = fd->glyph_bitmap + g.bitmap_index;
    uint32_t bpp = fd->bpp;
    uint32_t maxv = (1u << bpp) - 1;
    uint32_t n = static_cast<uint32_t>(g.box_w) * g.box_h;
    for (uint32_t i = 0; i < n; i++) {
        uint32_t bit = i * bpp;
        uint32_t v = 0;
        for (uint32_t b = 0; b < bpp; b++) {
            uint32_t at = bit + b;
            v = (v << 1) | ((bits[at / 8] >> (7 - at % 8)) & 1u);
        }
        a8_out[i] = static_cast<uint8_t>((v * 255) / maxv);
    }
    return true;
}

bool lv_font_get_glyph_dsc(const lv_font_t* font, lv_font_glyph_dsc_t* dsc, uint32_t letter,
                           uint32_t letter_next) {
    for (const lv_font_t* f = font; f != nullptr; f = f->fallback) {
        if (f->get_glyph_dsc != nullptr && f->get_glyph_dsc(f, dsc, letter, letter_next)) {
            return true;
        }
    }
    return false;
}

uint16_t lv_font_get_glyph_width(const lv_font_t* font, uint32_t letter, uint32_t letter_next) {
    lv_font_glyph_dsc_t g;
    return lv_font_get_glyph_dsc(font, &g, letter, letter_next) ? g.adv_w : 0;
}

int32_t lv_font_get_line_height(const lv_font_t* font) {
    return font != nullptr ? font->line_height : 0;
}

uint32_t lv_text_utf8_next(const char* txt, uint32_t* i) {
    auto s = reinterpret_cast<const uint8_t*>(txt);
    uint8_t c = s[*i];
    uint32_t len = c < 0x80             ? 1
                   : (c & 0xE0) == 0xC0 ? 2
                   : (c & 0xF0) == 0xE0 ? 3
                   : (c & 0xF8) == 0xF0 ? 4
                                        : 1;
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (uint32_t k = 1; k < len; k++) {
        uint8_t cc = s[*i + k];
        if ((cc & 0xC0) != 0x80) {
            // Broken sequence: take the lead byte alone.
            (*i)++;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    *i += len;
    return cp;
}

void lv_text_get_size(lv_point_t* size_res, const char* text, const lv_font_t* font,
                      int32_t letter_space, int32_t line_space, int32_t max_width) {
    size_res->x = 0;
    size_res->y = 0;
    if (text == nullptr || font == nullptr) {
        return;
    }
    int32_t line_h = lv_font_get_line_height(font);
    uint32_t i = 0;
    int32_t lines = 0;
    while (text[i] != '\0') {
        int32_t w = 0;
        uint32_t next = 0;
        lv::text_line(text, i, font, letter_space, max_width, &w, &next);
        size_res->x = w > size_res->x ? w : size_res->x;
        lines++;
        if (next <= i) {
            break;
        }
        i = next;
    }
    if (lines == 0) {
        lines = 1;
    }
    size_res->y = lines * line_h + (lines - 1) * line_space;
}

}  // extern "C"

namespace lv {

uint32_t text_line(const char* txt, uint32_t start, const lv_font_t* font, int32_t letter_space,
                   int32_t max_w, int32_t* width, uint32_t* next) {
    uint32_t end = start;
    uint32_t last_space = 0xFFFFFFFFu;
    int32_t w = 0;
    int32_t w_at_space = 0;
    bool broke = false;
    while (txt[end] != '\0' && txt[end] != '\n') {
        uint32_t n = end;
        uint32_t cp = lv_text_utf8_next(txt, &n);
        int32_t gw = lv_font_get_glyph_width(font, cp, 0);
        int32_t add = (end > start ? letter_space : 0) + gw;
        if (w + add > max_w && end > start) {
            broke = true;
            break;
        }
        if (cp == ' ') {
            last_space = end;
            w_at_space = w;
        }
        w += add;
        end = n;
    }
    if (broke && last_space != 0xFFFFFFFFu && last_space > start) {
        // Break after the last whole word; the space itself is dropped.
        *width = w_at_space;
        *next = last_space + 1;
        return last_space;
    }
    *width = w;
    *next = txt[end] == '\n' ? end + 1 : end;
    return end;
}

}  // namespace lv
