// The compiled text-font format (what lv_font_conv --format lvgl writes).
#pragma once

#include "platform/gfx/fonts/lv_font.h"

#ifdef __cplusplus
extern "C" {
#endif

// Data layout of a compiled font: lv_font_fmt_txt_dsc_t ties together the cmaps that turn a letter
// into a glyph id, the glyph records indexed by that id, and the shared bitmap their bitmap_index
// points into. The two functions below read it through lv_font_t's dsc pointer.
typedef struct {
    // A byte offset into glyph_bitmap; 20 bits reach 1048575.
    uint32_t bitmap_index : 20;
    uint32_t adv_w : 12;  // 1/16 pixel
    uint8_t box_w;
    uint8_t box_h;
    int8_t ofs_x;
    int8_t ofs_y;
} lv_font_fmt_txt_glyph_dsc_t;
typedef enum {
    LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL = 0,
    LV_FONT_FMT_TXT_CMAP_SPARSE_FULL = 1,
    LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY = 2,
    LV_FONT_FMT_TXT_CMAP_SPARSE_TINY = 3,
} lv_font_fmt_txt_cmap_type_t;
typedef struct {
    uint32_t range_start;
    uint16_t range_length;
    uint16_t glyph_id_start;
    // Sorted distances from range_start, read for the sparse types only.
    const uint16_t* unicode_list;
    // Holds uint8_t entries for FORMAT0_FULL but uint16_t for SPARSE_FULL, so `type` must be known
    // before the cast.
    const void* glyph_id_ofs_list;
    uint16_t list_length;
    lv_font_fmt_txt_cmap_type_t type;
} lv_font_fmt_txt_cmap_t;
typedef struct {
    const void* glyph_ids;
    const int8_t* values;
    uint32_t pair_cnt : 30;
    uint32_t glyph_ids_size : 2;
} lv_font_fmt_txt_kern_pair_t;
typedef struct {
    const int8_t* class_pair_values;
    const uint8_t* left_class_mapping;
    const uint8_t* right_class_mapping;
    uint8_t left_class_cnt;
    uint8_t right_class_cnt;
} lv_font_fmt_txt_kern_classes_t;
typedef enum {
    LV_FONT_FMT_TXT_PLAIN = 0,
    LV_FONT_FMT_TXT_COMPRESSED = 1,
    LV_FONT_FMT_TXT_COMPRESSED_NO_PREFILTER = 2,
} lv_font_fmt_txt_bitmap_format_t;
typedef struct {
    const uint8_t* glyph_bitmap;
    const lv_font_fmt_txt_glyph_dsc_t* glyph_dsc;
    const lv_font_fmt_txt_cmap_t* cmaps;
    const void* kern_dsc;
    uint16_t kern_scale;
    uint16_t cmap_num : 9;
    // Selects the coverage table when 1 to 4; 8 is taken as coverage directly, and other depths
    // are refused when decoding.
    uint16_t bpp : 4;
    uint16_t kern_classes : 1;
    uint16_t bitmap_format : 2;
} lv_font_fmt_txt_dsc_t;
bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t* font, lv_font_glyph_dsc_t* dsc, uint32_t letter,
                                   uint32_t letter_next);
bool lv_font_get_bitmap_fmt_txt(const lv_font_glyph_dsc_t* dsc, uint8_t* a8_out);

#ifdef __cplusplus
}
#endif
