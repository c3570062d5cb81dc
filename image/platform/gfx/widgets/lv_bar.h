// Bars.
#pragma once

#include "platform/gfx/core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

// Declares a bar widget that adds a value and its range to the base object.
extern const lv_obj_class_t lv_bar_class;

typedef struct {
    // Must stay first so an lv_obj_t pointer can address the whole bar.
    lv_obj_t obj;
    int32_t cur_value;
    int32_t min_value;
    int32_t max_value;
} lv_bar_t;
lv_obj_t* lv_bar_create(lv_obj_t* parent);
void lv_bar_set_value(lv_obj_t* obj, int32_t value, lv_anim_enable_t anim);
void lv_bar_set_range(lv_obj_t* obj, int32_t min, int32_t max);
int32_t lv_bar_get_value(const lv_obj_t* obj);

#ifdef __cplusplus
}
#endif
