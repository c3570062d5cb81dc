// Text measuring and UTF-8.
#pragma once

#include "platform/gfx/fonts/lv_font.h"
#include "platform/gfx/misc/lv_area.h"

#ifdef __cplusplus
extern "C" {
#endif

// Text size of a UTF-8 string; max_width bounds wrapping (LV_COORD_MAX: none).
void lv_text_get_size(lv_point_t* size_res, const char* text, const lv_font_t* font,
                      int32_t letter_space, int32_t line_space, int32_t max_width);
uint32_t lv_text_utf8_next(const char* txt, uint32_t* i);

#ifdef __cplusplus
}
#endif
