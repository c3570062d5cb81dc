// Fonts: the glyph interface, lookups with fallback and the default font.
#pragma once

#include "platform/gfx/misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum { LV_FONT_SUBPX_NONE = 0, LV_FONT_SUBPX_HOR, LV_FONT_SUBPX_VER } lv_font_subpx_t;
typedef enum { LV_FONT_KERNING_NORMAL = 0, LV_FONT_KERNING_NONE } lv_font_kerning_t;
struct lv_font_t;
typedef struct {
    const struct lv_font_t* resolved_font;
    uint16_t adv_w;  // whole pixels
    uint16_t box_w;
    uint16_t box_h;
    int16_t ofs_x;
    int16_t ofs_y;  // bottom of the box above the base line
    uint8_t bpp;
    uint32_t gid;
} lv_font_glyph_dsc_t;
typedef struct lv_font_t {
    bool (*get_glyph_dsc)(const struct lv_font_t* font, lv_font_glyph_dsc_t* dsc, uint32_t letter,
                          uint32_t letter_next);
    // Writes box_w * box_h coverage bytes (0..255) into a8_out.
    bool (*get_glyph_bitmap)(const lv_font_glyph_dsc_t* dsc, uint8_t* a8_out);
    int32_t line_height;
    int32_t base_line;
    uint8_t subpx;
    uint8_t kerning;
    int8_t underline_position;
    int8_t underline_thickness;
    const void* dsc;
    const struct lv_font_t* fallback;
    void* user_data;
} lv_font_t;

// Tries the font, then its fallbacks. A missing glyph yields false.
bool lv_font_get_glyph_dsc(const lv_font_t* font, lv_font_glyph_dsc_t* dsc, uint32_t letter,
                           uint32_t letter_next);
uint16_t lv_font_get_glyph_width(const lv_font_t* font, uint32_t letter, uint32_t letter_next);
int32_t lv_font_get_line_height(const lv_font_t* font);
const lv_font_t* lv_font_get_default(void);
// The font used where no style names one (set by the system at start).
void lv_font_set_default(const lv_font_t* font);

#ifdef __cplusplus
}
#endif
