// The two display themes: the rear OLED's and the front LED matrix's.
// Themes are never freed; the fonts they take are never given back.
#pragma once

#include "platform/gfx/lvgl.h"

#ifdef __cplusplus
extern "C" {
#endif

lv_theme_t* lv_theme_back_alloc(lv_display_t* disp);
lv_theme_t* lv_theme_front_alloc(lv_display_t* disp);

#ifdef __cplusplus
}
#endif
