// Draw descriptors from an object part's styles.
#pragma once

#include "platform/gfx/core/lv_obj.h"
#include "platform/gfx/draw/lv_draw.h"

#ifdef __cplusplus
extern "C" {
#endif

// Fills the descriptors from an object part's styles.
void lv_obj_init_draw_rect_dsc(lv_obj_t* obj, lv_part_t part, lv_draw_rect_dsc_t* dsc);
void lv_obj_init_draw_label_dsc(lv_obj_t* obj, lv_part_t part, lv_draw_label_dsc_t* dsc);
void lv_obj_init_draw_image_dsc(lv_obj_t* obj, lv_part_t part, lv_draw_image_dsc_t* dsc);

#ifdef __cplusplus
}
#endif
