// Fonts in the compiled text-font format, glyph look-up with fallbacks,
// UTF-8 and text measuring.
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

// Turns characters into glyphs, glyph bitmaps into one coverage byte per pixel, and strings into
// line breaks and sizes. A look-up walks the fallback chain through each font's get_glyph_dsc; for
// the compiled format that searches the cmaps and records the resolved font and glyph id. Bitmap
// decoding starts from those two fields, so a descriptor must be filled before it is decoded.
// Measuring runs from lv_text_get_size through text_line to the glyph widths, one line per step.
// The default font pointer is the only state kept between calls.
const lv_font_t* g_default_font;

// Coverage of each value of a bpp, as the library maps it.
const uint8_t kOpa1[2] = {0, 255};
const uint8_t kOpa2[4] = {0, 85, 170, 255};
// The steps are uneven: v * 255 / 7 rounded gives 219 for 6 where the table holds 218, so a
// formula would change pixels.
const uint8_t kOpa3[8] = {0, 36, 73, 109, 146, 182, 218, 255};
const uint8_t kOpa4[16] = {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255};

// Big-endian bits of a bitmap of `avail` bytes; reading past the end
// yields zeros and marks the stream as overrun.
struct BitIn {
    const uint8_t* in;
    // Counted in bits and 64 wide, because a byte count of UINT32_MAX times 8 does not fit in 32
    // bits.
    uint64_t avail_bits;
    uint64_t pos = 0;
    bool over = false;
    uint32_t get(uint32_t len) {
        // A read that does not fit whole yields 0, yet pos still moves past the end. Later reads
        // then fail too, and callers need to test `over` only once, after their loop.
        if (pos + len > avail_bits) {
            over = true;
            pos += len;
            return 0;
        }
        uint32_t v = 0;
        uint64_t p = pos;
        // At most 8 bits at a time straddle two bytes.
        while (len > 0) {
            uint32_t bit = static_cast<uint32_t>(p & 7);
            uint32_t take = 8 - bit < len ? 8 - bit : len;
            uint32_t byte = in[p >> 3];
            // Bits come highest first: byte 0xB4 with bit = 2 and take = 3 is shifted right by 3
            // and masked with 7, giving 6.
            v = (v << take) | ((byte >> (8 - bit - take)) & ((1u << take) - 1));
            p += take;
            len -= take;
        }
        pos = p;
        return v;
    }
};

// The library's run-length code: a value, repeats counted one bit each,
// past ten repeats a 6-bit counter.
struct Rle {
    BitIn bits;
    uint32_t bpp;
    enum { kSingle, kRepeated, kCounter } state = kSingle;
    uint32_t prev = 0;
    // While in kRepeated this counts the repeat bits read so far; in kCounter it counts down what
    // is left of the run.
    uint32_t count = 0;
    // Without this flag a leading value of 0 would match the initial prev and wrongly start a run.
    bool first = true;
    uint32_t next() {
        uint32_t ret = 0;
        if (state == kSingle) {
            ret = bits.get(bpp);
            // Two equal values in a row switch to repeat bits. The second one is still returned as
            // an ordinary value.
            if (!first && prev == ret) {
                count = 0;
                state = kRepeated;
            }
            first = false;
            prev = ret;
        } else if (state == kRepeated) {
            uint32_t v = bits.get(1);
            count++;
            if (v == 1) {
                ret = prev;
                // The eleventh 1 bit is followed by the counter. A counter of 3 returns prev from
                // this call and the next two, and the call after that reads a new value. A counter
                // of 0 means no repeat at all, so a new value is read at once.
                if (count == 11) {
                    count = bits.get(6);
                    if (count != 0) {
                        state = kCounter;
                    } else {
                        ret = bits.get(bpp);
                        prev = ret;
                        state = kSingle;
                    }
                }
            } else {
                ret = bits.get(bpp);
                prev = ret;
                state = kSingle;
            }
        } else {
            ret = prev;
            count--;
            if (count == 0) {
                ret = bits.get(bpp);
                prev = ret;
                state = kSingle;
            }
        }
        return ret;
    }
};

// Returns 0 for "no glyph", so glyph id 0 can't be drawn through a look-up. A sparse range without
// the letter lets later cmaps try; the two FORMAT0 kinds answer at once.
uint32_t find_glyph_id(const lv_font_fmt_txt_dsc_t* fd, uint32_t letter) {
    for (uint16_t i = 0; i < fd->cmap_num; i++) {
        const lv_font_fmt_txt_cmap_t& c = fd->cmaps[i];
        // The lower bound is tested first because the unsigned subtraction would wrap for a
        // smaller letter.
        if (letter < c.range_start || letter - c.range_start >= c.range_length) {
            continue;
        }
        uint32_t rcp = letter - c.range_start;
        switch (c.type) {
            case LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY:
                return c.glyph_id_start + rcp;
            case LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL: {
                uint8_t ofs = static_cast<const uint8_t*>(c.glyph_id_ofs_list)[rcp];
                // Offset 0 is real only for the first code of the range; elsewhere it marks a gap.
                return ofs == 0 && rcp != 0 ? 0 : c.glyph_id_start + ofs;
            }
            case LV_FONT_FMT_TXT_CMAP_SPARSE_TINY:
            case LV_FONT_FMT_TXT_CMAP_SPARSE_FULL: {
                int32_t lo = 0;
                int32_t hi = static_cast<int32_t>(c.list_length) - 1;
                // The binary search needs unicode_list in ascending order, holding distances from
                // range_start and not code points. An empty list gives hi = -1 and skips the loop.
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
    // Rounds sixteenths to the nearest pixel: 100 (6.25 px) becomes 108 >> 4 = 6.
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
    // Compiled fonts are part of the program: their bitmaps are trusted.
    return lv::font_fmt_txt_bitmap(dsc, a8_out, UINT32_MAX);
}

bool lv_font_get_glyph_dsc(const lv_font_t* font, lv_font_glyph_dsc_t* dsc, uint32_t letter,
                           uint32_t letter_next) {
    // Each font is passed itself, not the first one, so resolved_font names the font that has the
    // glyph. The chain must end in null, or a letter found nowhere would loop forever.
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
    // The mask keeps the lead byte's payload bits. For E2 82 AC it leaves 2, and the two following
    // bytes make it 130 and then 0x20AC.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (uint32_t k = 1; k < len; k++) {
        uint8_t cc = s[*i + k];
        // A terminating NUL is no continuation byte either, so a sequence cut off by the string's
        // end is never read past it.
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
    // A trailing newline adds no line, as the loop ends at the NUL behind it; an empty text still
    // counts as one line high.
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

// `avail` counts bytes from this glyph's own bitmap start. a8_out must hold box_w * box_h bytes,
// and after an overrun it has been written although the result is false.
bool font_fmt_txt_bitmap(const lv_font_glyph_dsc_t* dsc, uint8_t* a8_out, uint32_t avail) {
    const auto* fd = static_cast<const lv_font_fmt_txt_dsc_t*>(dsc->resolved_font->dsc);
    const lv_font_fmt_txt_glyph_dsc_t& g = fd->glyph_dsc[dsc->gid];
    const uint8_t* bits = fd->glyph_bitmap + g.bitmap_index;
    uint32_t bpp = fd->bpp;
    const uint8_t* table = bpp == 1   ? kOpa1
                           : bpp == 2 ? kOpa2
                           : bpp == 3 ? kOpa3
                           : bpp == 4 ? kOpa4
                                      : nullptr;
    if (table == nullptr && bpp != 8) {
        return false;
    }
    uint32_t w = g.box_w;
    uint32_t n = w * g.box_h;
    if (fd->bitmap_format == LV_FONT_FMT_TXT_PLAIN) {
        BitIn in{bits, static_cast<uint64_t>(avail) * 8};
        // Rows are not padded to bytes: with 3 pixels of 2 bpp the second row starts at bit 6.
        for (uint32_t i = 0; i < n; i++) {
            uint32_t v = in.get(bpp);
            a8_out[i] = table != nullptr ? table[v] : static_cast<uint8_t>(v);
        }
        return !in.over;
    }
    if (fd->bitmap_format != LV_FONT_FMT_TXT_COMPRESSED &&
        fd->bitmap_format != LV_FONT_FMT_TXT_COMPRESSED_NO_PREFILTER) {
        return false;
    }
    // With the pre-filter each row is stored as its difference (xor) from
    // the row above; the values are kept in a8_out until the end.
    bool prefilter = fd->bitmap_format == LV_FONT_FMT_TXT_COMPRESSED;
    Rle rle{{bits, static_cast<uint64_t>(avail) * 8}, bpp};
    for (uint32_t i = 0; i < n; i++) {
        uint32_t v = rle.next();
        // The xor works on raw values, so coverage mapping has to wait for a second pass; the
        // first row has nothing above it and stands as read.
        if (prefilter && i >= w) {
            v ^= a8_out[i - w];
        }
        a8_out[i] = static_cast<uint8_t>(v);
    }
    if (table != nullptr) {
        for (uint32_t i = 0; i < n; i++) {
            a8_out[i] = table[a8_out[i]];
        }
    }
    return !rle.bits.over;
}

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
        // The first character is taken even when it is too wide, so a line always moves forward.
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
    // With 5 px glyphs, no letter space and max_w = 22, "ab cd" overflows at d: the line is "ab",
    // 10 wide, and the next starts at c. Without a space after the line's start, the word itself
    // is cut.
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
