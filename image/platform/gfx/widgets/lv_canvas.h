// Canvases.
#pragma once

#include "platform/gfx/widgets/lv_image.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const lv_obj_class_t lv_canvas_class;

typedef struct {
    lv_image_t img;
    lv_draw_buf_t* draw_buf;
    lv_image_dsc_t dsc;
} lv_canvas_t;
lv_obj_t* lv_canvas_create(lv_obj_t* parent);
void lv_canvas_set_draw_buf(lv_obj_t* obj, lv_draw_buf_t* draw_buf);
lv_draw_buf_t* lv_canvas_get_draw_buf(lv_obj_t* obj);
void lv_canvas_fill_bg(lv_obj_t* obj, lv_color_t color, lv_opa_t opa);

#ifdef __cplusplus
}
#endif
