// The binary font format (what lv_font_conv --format bin writes).
#pragma once

#include "platform/gfx/fonts/lv_font.h"

#ifdef __cplusplus
extern "C" {
#endif

// Binary font format (what lv_font_conv --format bin writes). Null when the
// file is missing, unreadable or damaged.
lv_font_t* lv_binfont_create(const char* path);
// The same from memory (the buffer is not kept).
lv_font_t* lv_binfont_create_from_buffer(const void* buffer, uint32_t size);
void lv_binfont_destroy(lv_font_t* font);

#ifdef __cplusplus
}
#endif
