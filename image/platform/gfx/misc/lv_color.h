// Colours and colour formats. lv_color_t and RGB888 buffers hold bytes in
// the order blue, green, red. An L8 pixel is the luminance
// (77 R + 151 G + 28 B) >> 8.
#pragma once

#include "platform/gfx/misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
} lv_color_t;

static inline lv_color_t lv_color_make(uint8_t r, uint8_t g, uint8_t b) {
    lv_color_t c;
    c.blue = b;
    c.green = g;
    c.red = r;
    return c;
}
static inline lv_color_t lv_color_hex(uint32_t c) {
    return lv_color_make((uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c);
}
static inline lv_color_t lv_color_black(void) {
    return lv_color_make(0, 0, 0);
}
static inline lv_color_t lv_color_white(void) {
    return lv_color_make(255, 255, 255);
}
uint8_t lv_color_luminance(lv_color_t c);
lv_color_t lv_color_mix(lv_color_t c1, lv_color_t c2, uint8_t mix);

typedef enum {
    LV_COLOR_FORMAT_UNKNOWN = 0,
    LV_COLOR_FORMAT_RAW = 0x01,
    LV_COLOR_FORMAT_RAW_ALPHA = 0x02,
    LV_COLOR_FORMAT_L8 = 0x06,
    LV_COLOR_FORMAT_I1 = 0x07,
    LV_COLOR_FORMAT_I2 = 0x08,
    LV_COLOR_FORMAT_I4 = 0x09,
    LV_COLOR_FORMAT_I8 = 0x0A,
    LV_COLOR_FORMAT_A1 = 0x0B,
    LV_COLOR_FORMAT_A2 = 0x0C,
    LV_COLOR_FORMAT_A4 = 0x0D,
    LV_COLOR_FORMAT_A8 = 0x0E,
    LV_COLOR_FORMAT_RGB888 = 0x0F,
    LV_COLOR_FORMAT_ARGB8888 = 0x10,
    LV_COLOR_FORMAT_XRGB8888 = 0x11,
    LV_COLOR_FORMAT_RGB565 = 0x12,
    LV_COLOR_FORMAT_ARGB8565 = 0x13,
    LV_COLOR_FORMAT_RGB565A8 = 0x14,
    LV_COLOR_FORMAT_AL88 = 0x15,
} lv_color_format_t;

// Bits per pixel of a format; 0 when unknown. RGB565A8 counts its colour plane.
uint8_t lv_color_format_get_bpp(lv_color_format_t cf);
bool lv_color_format_is_indexed(lv_color_format_t cf);
bool lv_color_format_is_alpha_only(lv_color_format_t cf);
uint32_t lv_color_format_palette_size(lv_color_format_t cf);

#ifdef __cplusplus
}
#endif
