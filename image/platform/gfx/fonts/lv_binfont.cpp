// The binary font format: tables "head", "cmap", "loca", "glyf" (and an
// optional "kern", not used). The file is read whole, every count, offset
// and length is checked against it, and the font is rebuilt in the compiled
// format so that both render through the same code. Compressed glyphs stay
// compressed; each is decoded once at load, so a stream that runs past its
// own glyph record refuses the font.
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

// Turns the bytes of a font file into a font that owns its memory. A path is read into a temporary
// buffer and handed to the buffer loader, which runs the parser. The parser finds the tables,
// checks the header, copies glyph records and bitmaps, then copies the character maps, and finally
// wires the results into one heap record that embeds the public font. The font's user_data points
// back to that record, which is how bitmap look-up and destruction find it. On failure the parser
// may leave a partial record, and its caller frees it.
struct Reader {
    const uint8_t* p;
    uint32_t size;
    // Sticky: a bad read clears it and nothing sets it again, so many fields can be read in a row
    // and tested once.
    bool ok = true;

    uint32_t u8(uint32_t at) {
        if (at >= size) {
            ok = false;
            return 0;
        }
        return p[at];
    }
    // Low byte first: bytes 34 12 (hex) give 0x1234.
    uint32_t u16(uint32_t at) { return u8(at) | (u8(at + 1) << 8); }
    // The cast to int16_t extends the sign, so 0xFFFC becomes -4.
    int32_t s16(uint32_t at) { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(uint32_t at) { return u16(at) | (u16(at + 2) << 16); }
};

// Big-endian bit stream inside [pos, end) bytes.
struct Bits {
    const uint8_t* p;
    // Counted from p, not from the start of the glyph record; the same holds for end_bit.
    uint32_t bit;
    uint32_t end_bit;
    bool ok = true;

    // Takes bits from the top of each byte down, so 3 bits of 0xA0 give 5. A width of 0 returns 0
    // and leaves ok alone, which lets a font omit a field. Running into end_bit clears ok and
    // returns 0.
    uint32_t read(uint32_t n) {
        uint32_t v = 0;
        for (uint32_t i = 0; i < n; i++) {
            if (bit >= end_bit) {
                ok = false;
                return 0;
            }
            v = (v << 1) | ((p[bit / 8] >> (7 - bit % 8)) & 1u);
            bit++;
        }
        return v;
    }
    int32_t read_signed(uint32_t n) {
        uint32_t v = read(n);
        // Copies the sign bit into the higher bits: with n = 4, 1101 is 13, bit 3 is set, and the
        // result is -3. The limits on n keep both shifts within the 32-bit width.
        if (n > 0 && n < 32 && (v & (1u << (n - 1)))) {
            v |= ~((1u << n) - 1);
        }
        return static_cast<int32_t>(v);
    }
};

struct Table {
    uint32_t start;
    uint32_t len;
};

// Walks records that begin with a 4-byte length, counting itself, and a 4-byte tag. Tables with
// another tag are stepped over by their length. A length below 8 would stall or misalign the walk,
// and one past the end would leave the file, so either ends the search, even if the wanted table
// comes later.
bool find_table(Reader& r, const char* tag, Table* t) {
    uint32_t at = 0;
    while (at + 8 <= r.size) {
        uint32_t len = r.u32(at);
        if (len < 8 || len > r.size - at) {
            return false;
        }
        if (memcmp(r.p + at + 4, tag, 4) == 0) {
            t->start = at;
            t->len = len;
            return true;
        }
        at += len;
    }
    return false;
}

// The font and its descriptor are embedded, so a pointer to the font lives exactly as long as this
// record. It is allocated zeroed, which lets destroy_built tell which parts exist when parsing
// stops early.
struct Built {
    lv_font_t font;
    lv_font_fmt_txt_dsc_t dsc;
    lv_font_fmt_txt_glyph_dsc_t* glyphs;
    lv_font_fmt_txt_cmap_t* cmaps;
    // Map i uses slots i*2 (codes) and i*2+1 (ids). The entries in cmaps borrow these pointers, so
    // free them through this array alone.
    uint16_t** lists;  // per cmap: unicode list and id list, owned
    uint8_t* bitmap;
    uint32_t bitmap_size;
    uint32_t glyph_cnt;
    uint32_t cmap_cnt;
};

// Bytes of a glyph's bitmap: up to the next glyph's.
uint32_t glyph_avail(const Built* b, uint32_t gid) {
    uint32_t start = b->glyphs[gid].bitmap_index;
    // Relies on bitmap_index never falling from one glyph to the next, which parse ensures by
    // adding up sizes. With indexes 0, 0 and 10 and a bitmap_size of 25, glyph 1 has 10 bytes and
    // glyph 2 has 15.
    uint32_t end = gid + 1 < b->glyph_cnt ? b->glyphs[gid + 1].bitmap_index : b->bitmap_size;
    return end - start;
}

// Works only for fonts built here, because it takes user_data as a Built. Id 0 stands for no glyph
// and is refused. The byte limit passed on keeps decoding inside the glyph's own record; parse
// also uses this call for its trial decode.
bool binfont_bitmap(const lv_font_glyph_dsc_t* dsc, uint8_t* a8_out) {
    const auto* b = static_cast<const Built*>(dsc->resolved_font->user_data);
    if (dsc->gid == 0 || dsc->gid >= b->glyph_cnt) {
        return false;
    }
    return lv::font_fmt_txt_bitmap(dsc, a8_out, glyph_avail(b, dsc->gid));
}

// Also takes a record that parse left half done: lists may still be null there, hence the test in
// the loop condition.
void destroy_built(Built* b) {
    if (b == nullptr) {
        return;
    }
    // Two slots per map, so 3 maps mean 6 entries to free.
    for (uint32_t i = 0; b->lists != nullptr && i < b->cmap_cnt * 2; i++) {
        lv_free(b->lists[i]);
    }
    lv_free(b->lists);
    lv_free(b->cmaps);
    lv_free(b->glyphs);
    lv_free(b->bitmap);
    lv_free(b);
}

// Glyph ids are kept in 16 bits in the character maps.
constexpr uint32_t kMaxGlyphs = 65535;
// Box width and height are stored in one byte each.
constexpr uint32_t kMaxGlyphSide = 255;

// Sets *out as soon as the record exists, before the remaining checks. A false return can
// therefore leave a partial record that the caller must destroy; an earlier failure leaves *out
// untouched, so it has to start as null.
bool parse(const uint8_t* data, uint32_t size, Built** out) {
    Reader r{data, size};
    Table head, cmap, loca, glyf;
    if (!find_table(r, "head", &head) || !find_table(r, "cmap", &cmap) ||
        !find_table(r, "loca", &loca) || !find_table(r, "glyf", &glyf)) {
        LV_LOG_WARN("font: missing or damaged table");
        return false;
    }
    // The last header field read is the 2-byte value at offset 46, which ends at byte 48.
    if (head.len < 48) {
        LV_LOG_WARN("font: head table too short");
        return false;
    }
    uint32_t h = head.start;
    int32_t ascent = static_cast<int32_t>(r.u16(h + 16));
    int32_t descent = r.s16(h + 18);
    uint32_t def_adv = r.u16(h + 30);
    uint32_t loc_fmt = r.u8(h + 34);
    uint32_t adv_fmt = r.u8(h + 36);
    uint32_t bpp = r.u8(h + 37);
    uint32_t xy_bits = r.u8(h + 38);
    uint32_t wh_bits = r.u8(h + 39);
    uint32_t adv_bits = r.u8(h + 40);
    uint32_t compression = r.u8(h + 41);
    int32_t ul_pos = r.s16(h + 44);
    int32_t ul_thick = r.s16(h + 46);
    // One test covers the header reads above. Capping the field widths at 16 bits also keeps the
    // later adv * 16 at no more than 1048560, well inside 32 bits.
    if (!r.ok || (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8) || loc_fmt > 1 || adv_fmt > 1 ||
        xy_bits > 16 || wh_bits > 16 || adv_bits > 16) {
        LV_LOG_WARN("font: unsupported header");
        return false;
    }
    if (compression > LV_FONT_FMT_TXT_COMPRESSED_NO_PREFILTER) {
        LV_LOG_WARN("font: unknown compression %u", static_cast<unsigned>(compression));
        return false;
    }
    // The base line is stored as -descent, so descent may not be positive. An ascent of 12 with a
    // descent of -4 gives a line height of 16 and a base line of 4.
    if (ascent - descent <= 0 || ascent - descent > 1000 || descent > 0) {
        LV_LOG_WARN("font: bad metrics");
        return false;
    }

    // Glyph offsets.
    uint32_t glyph_cnt = r.u32(loca.start + 8);
    // Format 0 stores 16-bit glyph offsets, format 1 stores 32-bit ones.
    uint32_t entry = loc_fmt == 0 ? 2 : 4;
    if (glyph_cnt == 0 || glyph_cnt > kMaxGlyphs ||
        static_cast<uint64_t>(glyph_cnt) * entry > loca.len - 12) {
        LV_LOG_WARN("font: bad glyph count");
        return false;
    }
    auto* b = static_cast<Built*>(lv_malloc_zeroed(sizeof(Built)));
    LV_ASSERT_MALLOC(b);
    *out = b;
    b->glyphs = static_cast<lv_font_fmt_txt_glyph_dsc_t*>(
        lv_malloc_zeroed(glyph_cnt * sizeof(lv_font_fmt_txt_glyph_dsc_t)));
    LV_ASSERT_MALLOC(b->glyphs);
    uint32_t* offsets = static_cast<uint32_t*>(lv_malloc((glyph_cnt + 1) * sizeof(uint32_t)));
    LV_ASSERT_MALLOC(offsets);
    for (uint32_t i = 0; i < glyph_cnt; i++) {
        uint32_t at = loca.start + 12 + i * entry;
        offsets[i] = entry == 2 ? r.u16(at) : r.u32(at);
    }
    offsets[glyph_cnt] = glyf.len;
    // First pass: sizes, so the bitmap is allocated once.
    uint64_t bitmap_total = 0;
    bool ok = true;
    // Starts at 1: glyph 0 keeps its zeroed record and is never drawn.
    for (uint32_t i = 1; i < glyph_cnt && ok; i++) {
        uint32_t o = offsets[i];
        uint32_t e = i + 1 < glyph_cnt ? offsets[i + 1] : glyf.len;
        // Offsets count from the start of the table, whose first 8 bytes are length and tag, so no
        // glyph can begin before 8. A glyph ends where the next begins, so offsets may repeat but
        // not go down.
        if (o < 8 || o > glyf.len || e > glyf.len || e < o) {
            ok = false;
            break;
        }
        Bits bs{data + glyf.start, o * 8, e * 8};
        uint32_t adv = adv_bits != 0 ? bs.read(adv_bits) : def_adv;
        int32_t ox = bs.read_signed(xy_bits);
        int32_t oy = bs.read_signed(xy_bits);
        uint32_t w = bs.read(wh_bits);
        uint32_t hh = bs.read(wh_bits);
        // Advances are kept in sixteenths of a pixel: 9 whole pixels become 144, while format 1
        // already holds sixteenths. The limit of 0xFFF below therefore allows whole advances up to
        // 255.
        uint32_t adv16 = adv_fmt == 0 ? adv * 16 : adv;
        if (!bs.ok || w > kMaxGlyphSide || hh > kMaxGlyphSide || adv16 > 0xFFF || ox < -128 ||
            ox > 127 || oy < -128 || oy > 127) {
            ok = false;
            break;
        }
        // A compressed bitmap is the rest of the record.
        uint64_t bits = compression == 0 ? static_cast<uint64_t>(w) * hh * bpp
                                         : static_cast<uint64_t>(bs.end_bit - bs.bit);
        // Bits left after the glyph's own fields must hold the bitmap: 5 by 7 pixels at 2 bpp need
        // 70. A compressed glyph passes by construction, and its real length is tested by the
        // trial decode at the end.
        if (bs.bit + bits > bs.end_bit) {
            ok = false;
            break;
        }
        lv_font_fmt_txt_glyph_dsc_t& g = b->glyphs[i];
        g.adv_w = adv16;
        g.box_w = static_cast<uint8_t>(w);
        g.box_h = static_cast<uint8_t>(hh);
        g.ofs_x = static_cast<int8_t>(ox);
        g.ofs_y = static_cast<int8_t>(oy);
        g.bitmap_index = static_cast<uint32_t>(bitmap_total);
        // Rounding up starts each glyph on a byte boundary, so 70 bits take 9 bytes.
        bitmap_total += (bits + 7) / 8;
        if (bitmap_total >= (1u << 20)) {
            ok = false;
        }
    }
    if (ok) {
        // The extra byte keeps the size above zero when the glyphs are all empty; bitmap_size does
        // not count it. Zeroing matters because the copy below sets bits and never clears them.
        b->bitmap = static_cast<uint8_t*>(lv_malloc_zeroed(bitmap_total + 1));
        LV_ASSERT_MALLOC(b->bitmap);
        for (uint32_t i = 1; i < glyph_cnt; i++) {
            uint32_t e = i + 1 < glyph_cnt ? offsets[i + 1] : glyf.len;
            Bits bs{data + glyf.start, offsets[i] * 8, e * 8};
            // Skips the fields already decoded in the first pass; the value is discarded, so a
            // total over 32 bits does no harm. Widths of 8, 4 and 5 skip 8 + 8 + 10 = 26 bits. The
            // first pass has proved that these reads fit.
            bs.read(adv_bits + 2 * xy_bits + 2 * wh_bits);
            const lv_font_fmt_txt_glyph_dsc_t& g = b->glyphs[i];
            uint32_t bits = compression == 0 ? static_cast<uint32_t>(g.box_w) * g.box_h * bpp
                                             : bs.end_bit - bs.bit;
            uint8_t* dst = b->bitmap + g.bitmap_index;
            // Copied bit by bit because the source bitmap can begin in the middle of a byte, such
            // as after 26 bits, while the copy starts at the top bit of its own byte.
            for (uint32_t k = 0; k < bits; k++) {
                if (bs.read(1)) {
                    dst[k / 8] |= static_cast<uint8_t>(0x80u >> (k % 8));
                }
            }
        }
    }
    // Freed before ok is tested, so both outcomes release it.
    lv_free(offsets);
    b->glyph_cnt = glyph_cnt;
    b->bitmap_size = static_cast<uint32_t>(bitmap_total);
    if (!ok) {
        LV_LOG_WARN("font: glyph data out of bounds");
        return false;
    }

    // Character maps.
    uint32_t sub_cnt = r.u32(cmap.start + 8);
    if (!r.ok || sub_cnt == 0 || sub_cnt > 256 ||
        static_cast<uint64_t>(sub_cnt) * 16 > cmap.len - 12) {
        LV_LOG_WARN("font: bad cmap");
        return false;
    }
    // Set together with the arrays it sizes, since destroy_built uses it to walk lists.
    b->cmap_cnt = sub_cnt;
    b->cmaps = static_cast<lv_font_fmt_txt_cmap_t*>(
        lv_malloc_zeroed(sub_cnt * sizeof(lv_font_fmt_txt_cmap_t)));
    b->lists = static_cast<uint16_t**>(lv_malloc_zeroed(sub_cnt * 2 * sizeof(uint16_t*)));
    LV_ASSERT_MALLOC(b->cmaps);
    LV_ASSERT_MALLOC(b->lists);
    for (uint32_t i = 0; i < sub_cnt; i++) {
        uint32_t at = cmap.start + 12 + i * 16;
        // Relative to the start of the cmap table, not to the file.
        uint32_t data_ofs = r.u32(at);
        uint32_t range_start = r.u32(at + 4);
        uint32_t range_len = r.u16(at + 8);
        uint32_t gid_start = r.u16(at + 10);
        uint32_t entries = r.u16(at + 12);
        uint32_t type = r.u8(at + 14);
        lv_font_fmt_txt_cmap_t& c = b->cmaps[i];
        c.range_start = range_start;
        c.range_length = static_cast<uint16_t>(range_len);
        c.glyph_id_start = static_cast<uint16_t>(gid_start);
        c.type = static_cast<lv_font_fmt_txt_cmap_type_t>(type);
        // Bytes of list data for this map. With 3 entries, the sparse full type needs 12 (three
        // 16-bit codes, then three 16-bit ids) and the sparse tiny type needs 6 (codes alone).
        uint32_t need;
        switch (type) {
            case LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL:
                need = range_len;
                break;
            case LV_FONT_FMT_TXT_CMAP_SPARSE_FULL:
                need = entries * 4;
                break;
            case LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY:
                need = 0;
                break;
            case LV_FONT_FMT_TXT_CMAP_SPARSE_TINY:
                need = entries * 2;
                break;
            default:
                LV_LOG_WARN("font: unknown cmap type %u", static_cast<unsigned>(type));
                return false;
        }
        // Testing data_ofs first keeps the subtraction from wrapping. When need is 0 the offset is
        // not checked, because no list byte is read.
        if (need > 0 && (data_ofs > cmap.len || need > cmap.len - data_ofs)) {
            LV_LOG_WARN("font: cmap data out of bounds");
            return false;
        }
        const uint8_t* src = data + cmap.start + data_ofs;
        // Every glyph id a map can yield must exist.
        uint32_t max_ofs = 0;
        if (type == LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY) {
            // This type has no list: ids follow the code's position in the range, so the last
            // position gives the largest id.
            max_ofs = range_len > 0 ? range_len - 1 : 0;
        } else if (type == LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL) {
            // Holds one byte per code of the range in spite of the pointer type. The extra byte
            // keeps the size above zero for an empty range.
            auto* ids = static_cast<uint16_t*>(lv_malloc(range_len + 1));
            LV_ASSERT_MALLOC(ids);
            memcpy(ids, src, range_len);
            b->lists[i * 2 + 1] = ids;
            for (uint32_t k = 0; k < range_len; k++) {
                max_ofs = src[k] > max_ofs ? src[k] : max_ofs;
            }
            c.glyph_id_ofs_list = ids;
        } else {
            // An empty list can yield no glyph, so the id check below is skipped too.
            if (entries == 0) {
                continue;
            }
            auto* codes = static_cast<uint16_t*>(lv_malloc(entries * 2));
            LV_ASSERT_MALLOC(codes);
            for (uint32_t k = 0; k < entries; k++) {
                codes[k] = static_cast<uint16_t>(src[k * 2] | (src[k * 2 + 1] << 8));
                // Look-ups search the list: it must be sorted and inside the range.
                if ((k > 0 && codes[k] <= codes[k - 1]) || codes[k] >= range_len) {
                    // Not yet stored in lists, so destroy_built would not find it.
                    lv_free(codes);
                    LV_LOG_WARN("font: bad cmap list");
                    return false;
                }
            }
            b->lists[i * 2] = codes;
            c.unicode_list = codes;
            c.list_length = static_cast<uint16_t>(entries);
            // Without an id list, the position in the list is the id offset; the full type
            // replaces this value below.
            max_ofs = entries - 1;
            if (type == LV_FONT_FMT_TXT_CMAP_SPARSE_FULL) {
                auto* ids = static_cast<uint16_t*>(lv_malloc(entries * 2));
                LV_ASSERT_MALLOC(ids);
                max_ofs = 0;
                for (uint32_t k = 0; k < entries; k++) {
                    // The ids follow the whole code list, so with 3 entries they begin at byte 6.
                    ids[k] = static_cast<uint16_t>(src[entries * 2 + k * 2] |
                                                   (src[entries * 2 + k * 2 + 1] << 8));
                    max_ofs = ids[k] > max_ofs ? ids[k] : max_ofs;
                }
                b->lists[i * 2 + 1] = ids;
                c.glyph_id_ofs_list = ids;
            }
        }
        // With gid_start 20 and 25 glyphs, an offset of 4 is the last accepted, and 5 would reach
        // id 25. An empty range yields no id and is let through.
        if (range_len > 0 && gid_start + max_ofs >= glyph_cnt) {
            LV_LOG_WARN("font: glyph id out of range");
            return false;
        }
    }
    if (!r.ok) {
        return false;
    }
    // The descriptor borrows the arrays owned by the record. This wiring has to come before the
    // trial decode, which goes through the finished font.
    b->dsc.glyph_bitmap = b->bitmap;
    b->dsc.glyph_dsc = b->glyphs;
    b->dsc.cmaps = b->cmaps;
    b->dsc.cmap_num = static_cast<uint16_t>(sub_cnt);
    b->dsc.bpp = static_cast<uint16_t>(bpp);
    b->dsc.bitmap_format = static_cast<uint16_t>(compression);
    b->font.get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt;
    b->font.get_glyph_bitmap = binfont_bitmap;
    b->font.line_height = ascent - descent;
    b->font.base_line = -descent;
    b->font.underline_position = static_cast<int8_t>(ul_pos);
    b->font.underline_thickness = static_cast<int8_t>(ul_thick);
    b->font.dsc = &b->dsc;
    b->font.user_data = b;
    // Uncompressed glyphs need no trial, since their exact size was checked in the first pass.
    if (compression != 0) {
        // Decode every glyph once, bounded by its own record.
        uint32_t most = 1;
        for (uint32_t i = 1; i < glyph_cnt; i++) {
            // Output is one byte per pixel, so a 12 by 16 glyph needs 192 bytes. One buffer of the
            // largest size serves each glyph in turn, and starting at 1 avoids a zero-size
            // request.
            uint32_t n = static_cast<uint32_t>(b->glyphs[i].box_w) * b->glyphs[i].box_h;
            most = n > most ? n : most;
        }
        uint8_t* scratch = static_cast<uint8_t*>(lv_malloc(most));
        LV_ASSERT_MALLOC(scratch);
        bool fits = true;
        for (uint32_t i = 1; i < glyph_cnt && fits; i++) {
            // A minimal glyph description, with the font, id and box filled in and the rest zero,
            // enough to run the same path as drawing.
            lv_font_glyph_dsc_t g;
            memset(&g, 0, sizeof(g));
            g.resolved_font = &b->font;
            g.gid = i;
            g.box_w = b->glyphs[i].box_w;
            g.box_h = b->glyphs[i].box_h;
            fits = binfont_bitmap(&g, scratch);
        }
        lv_free(scratch);
        if (!fits) {
            LV_LOG_WARN("font: compressed glyph runs past its record");
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" {

// Parsing copies what it keeps, so the buffer may be freed once this returns. The result points
// inside a larger record and must go to lv_binfont_destroy, not to lv_free.
lv_font_t* lv_binfont_create_from_buffer(const void* buffer, uint32_t size) {
    if (buffer == nullptr || size == 0 || size > LV_BINFONT_MAX_FILE_SIZE) {
        return nullptr;
    }
    Built* b = nullptr;
    if (!parse(static_cast<const uint8_t*>(buffer), size, &b)) {
        destroy_built(b);
        return nullptr;
    }
    return &b->font;
}

lv_font_t* lv_binfont_create(const char* path) {
    LV_ASSERT_NULL(path);
    lv_fs_file_t f;
    if (lv_fs_open(&f, path, LV_FS_MODE_RD) != LV_FS_RES_OK) {
        LV_LOG_WARN("font: cannot open %s", path);
        return nullptr;
    }
    uint32_t size = 0;
    // The size comes from seeking to the end; without the seek back, the read would start there
    // and get nothing.
    bool ok = lv_fs_seek(&f, 0, LV_FS_SEEK_END) == LV_FS_RES_OK &&
              lv_fs_tell(&f, &size) == LV_FS_RES_OK &&
              lv_fs_seek(&f, 0, LV_FS_SEEK_SET) == LV_FS_RES_OK;
    // Tested before allocating, so an oversized file costs no memory.
    if (!ok || size == 0 || size > LV_BINFONT_MAX_FILE_SIZE) {
        LV_LOG_WARN("font: %s has an unusable size", path);
        lv_fs_close(&f);
        return nullptr;
    }
    auto* buf = static_cast<uint8_t*>(lv_malloc(size));
    LV_ASSERT_MALLOC(buf);
    uint32_t br = 0;
    lv_font_t* font = nullptr;
    // A read that succeeds but returns fewer bytes is refused too, as the rest of the buffer would
    // be uninitialised.
    if (lv_fs_read(&f, buf, size, &br) == LV_FS_RES_OK && br == size) {
        font = lv_binfont_create_from_buffer(buf, size);
    } else {
        LV_LOG_WARN("font: short read of %s", path);
    }
    lv_free(buf);
    lv_fs_close(&f);
    return font;
}

void lv_binfont_destroy(lv_font_t* font) {
    if (font == nullptr) {
        return;
    }
    // Must come first: the font lies inside the record freed next, and cached glyphs must not
    // outlast it.
    lv::glyph_cache_drop(font);
    destroy_built(static_cast<Built*>(font->user_data));
}

}  // extern "C"
