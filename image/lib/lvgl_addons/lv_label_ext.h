// Label extensions used by the menu-like widgets.
#pragma once

#include <stdint.h>

#include "platform/gfx/lvgl.h"

#ifdef __cplusplus
extern "C" {
#endif

// Maximum height of exactly max_lines lines of the label's font (non-zero).
void lv_label_ext_set_max_lines(lv_obj_t* label, uint32_t max_lines);
// Scroll speed in pixels per minute (non-zero): sets the label's animation
// duration and restarts its scroll when the duration changes.
void lv_label_ext_set_anim_speed(lv_obj_t* label, uint32_t px_per_min);

#ifdef __cplusplus
}
#endif
