// The compiled-in fonts (tools/fonts/make_fonts.sh): 1 bit per pixel, no
// kerning, base line 2, line heights 9, 11 and 13.
#pragma once

#include "platform/gfx/lvgl.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const lv_font_t lv_font_zent_regular_5;
extern const lv_font_t lv_font_zent_regular_7;
extern const lv_font_t lv_font_zent_regular_9;

#ifdef __cplusplus
}
#endif
