// Layers, draw descriptors and the software renderer.
#pragma once

#include "platform/gfx/draw/lv_image_dsc.h"
#include "platform/gfx/fonts/lv_font.h"
#include "platform/gfx/misc/lv_area.h"
#include "platform/gfx/misc/lv_style.h"

#ifdef __cplusplus
extern "C" {
#endif

// Describes what can be drawn into a layer: a descriptor for each primitive, an initialiser for
// each descriptor and the matching draw call. An initialiser clears the whole descriptor before
// setting defaults, so it runs before the caller fills in fields. The draw calls take screen
// coordinates, clip them to _clip_area and use buf_area to find the bytes in draw_buf.
struct lv_layer_t {
    lv_draw_buf_t* draw_buf;
    lv_area_t buf_area;    // screen area the buffer covers
    lv_area_t _clip_area;  // drawing is kept inside it
    lv_color_format_t color_format;
};
typedef struct {
    // Multiplied into bg_opa, border_opa and outline_opa at draw time, so one value fades the
    // whole box.
    lv_opa_t base_opa;
    lv_color_t bg_color;
    lv_opa_t bg_opa;
    // Used when dir is not LV_GRAD_DIR_NONE; bg_opa still scales the result.
    lv_grad_dsc_t bg_grad;
    int32_t radius;
    lv_color_t border_color;
    int32_t border_width;
    lv_opa_t border_opa;
    lv_border_side_t border_side;
    lv_color_t outline_color;
    int32_t outline_width;
    int32_t outline_pad;
    lv_opa_t outline_opa;
    lv_blend_mode_t blend_mode;
} lv_draw_rect_dsc_t;

typedef struct {
    const char* text;
    const lv_font_t* font;
    lv_color_t color;
    lv_opa_t opa;
    int32_t line_space;
    int32_t letter_space;
    int32_t ofs_x;
    int32_t ofs_y;
    lv_text_align_t align;
    lv_blend_mode_t blend_mode;
    bool wrap;  // wrap at the area's width
} lv_draw_label_dsc_t;
typedef struct {
    const void* src;
    lv_opa_t opa;
    lv_color_t recolor;
    // Strength of recolor; alpha-only images take recolor as their colour whatever this says.
    lv_opa_t recolor_opa;
    lv_blend_mode_t blend_mode;
} lv_draw_image_dsc_t;
void lv_draw_rect_dsc_init(lv_draw_rect_dsc_t* dsc);
void lv_draw_label_dsc_init(lv_draw_label_dsc_t* dsc);
void lv_draw_image_dsc_init(lv_draw_image_dsc_t* dsc);
void lv_draw_rect(lv_layer_t* layer, const lv_draw_rect_dsc_t* dsc, const lv_area_t* coords);
void lv_draw_label(lv_layer_t* layer, const lv_draw_label_dsc_t* dsc, const lv_area_t* coords);
void lv_draw_image(lv_layer_t* layer, const lv_draw_image_dsc_t* dsc, const lv_area_t* coords);

// Starts the software draw unit and its render thread "swdraw".
void lv_draw_sw_init(void);

#ifdef __cplusplus
}
#endif
