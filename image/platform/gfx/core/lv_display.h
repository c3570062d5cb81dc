// Displays in direct render mode.
#pragma once

#include "platform/gfx/core/lv_obj.h"
#include "platform/gfx/draw/lv_image_dsc.h"
#include "platform/gfx/misc/lv_timer.h"

#ifdef __cplusplus
extern "C" {
#endif

// Declares the display record and the calls that work on it. A caller creates a display, picks its
// colour format, gives it one full-frame buffer and a flush callback, and then lets the refresh
// timer draw invalidated areas into that buffer. Each display carries its own layers, screens,
// invalid areas and events, and is linked into a list in which one entry serves as the default.
typedef enum {
    LV_DISPLAY_RENDER_MODE_PARTIAL = 0,
    LV_DISPLAY_RENDER_MODE_DIRECT = 1,
    LV_DISPLAY_RENDER_MODE_FULL = 2,
} lv_display_render_mode_t;
// area is the box around everything drawn in the frame, while px_map points to the start of the
// whole frame buffer, not to the area's first pixel. lv_display_flush_ready must follow, from
// inside the callback or later.
typedef void (*lv_display_flush_cb_t)(lv_display_t* disp, const lv_area_t* area, uint8_t* px_map);
// Number of separate invalid areas kept per display; one more that overlaps none turns the list
// into a single full-display area.
#define LV_INV_BUF_SIZE 32
struct lv_display_t {
    int32_t hor_res;
    int32_t ver_res;
    lv_color_format_t color_format;
    lv_display_render_mode_t render_mode;
    lv_draw_buf_t buf;  // the caller's frame buffer
    lv_display_flush_cb_t flush_cb;
    // True from just before the flush callback until lv_display_flush_ready. It is volatile
    // because it may be cleared from outside the refresh code.
    volatile bool flushing;
    void* driver_data;
    void* user_data;
    lv_theme_t* theme;
    lv_obj_t* bottom_layer;
    lv_obj_t* act_scr;
    lv_obj_t* top_layer;
    lv_obj_t* sys_layer;
    // Allocated array of screen_cnt screens; the bottom, top and system layers are not in it.
    lv_obj_t** screens;
    uint32_t screen_cnt;
    lv_area_t inv_areas[LV_INV_BUF_SIZE];
    // Number of valid entries at the start of inv_areas; 0 means nothing to draw.
    uint32_t inv_p;
    // Owned by the display and deleted with it; its user data points back here.
    lv_timer_t* refr_timer;
    lv_event_list_t event_list;
    uint32_t frames_rendered;
    lv_display_t* next;
};
lv_display_t* lv_display_create(int32_t hor_res, int32_t ver_res);
void lv_display_delete(lv_display_t* disp);
lv_display_t* lv_display_get_default(void);
void lv_display_set_default(lv_display_t* disp);
lv_display_t* lv_display_get_next(lv_display_t* disp);
void lv_display_set_flush_cb(lv_display_t* disp, lv_display_flush_cb_t flush_cb);
void lv_display_set_color_format(lv_display_t* disp, lv_color_format_t cf);
lv_color_format_t lv_display_get_color_format(lv_display_t* disp);
// Only direct or full mode with one buffer of at least one frame.
void lv_display_set_buffers(lv_display_t* disp, void* buf1, void* buf2, uint32_t buf_size,
                            lv_display_render_mode_t render_mode);
void lv_display_flush_ready(lv_display_t* disp);
void lv_display_set_driver_data(lv_display_t* disp, void* driver_data);
void* lv_display_get_driver_data(lv_display_t* disp);
void lv_display_set_user_data(lv_display_t* disp, void* user_data);
void* lv_display_get_user_data(lv_display_t* disp);
void lv_display_set_theme(lv_display_t* disp, lv_theme_t* th);
lv_theme_t* lv_display_get_theme(lv_display_t* disp);
int32_t lv_display_get_horizontal_resolution(const lv_display_t* disp);
int32_t lv_display_get_vertical_resolution(const lv_display_t* disp);
lv_obj_t* lv_display_get_screen_active(lv_display_t* disp);
lv_obj_t* lv_display_get_layer_top(lv_display_t* disp);
lv_obj_t* lv_display_get_layer_sys(lv_display_t* disp);
lv_obj_t* lv_display_get_layer_bottom(lv_display_t* disp);
void lv_display_add_event_cb(lv_display_t* disp, lv_event_cb_t event_cb, lv_event_code_t filter,
                             void* user_data);
bool lv_display_remove_event_cb_with_user_data(lv_display_t* disp, lv_event_cb_t event_cb,
                                               void* user_data);
lv_result_t lv_display_send_event(lv_display_t* disp, lv_event_code_t code, void* param);
lv_timer_t* lv_display_get_refr_timer(lv_display_t* disp);
void lv_display_invalidate_area(lv_display_t* disp, const lv_area_t* area);
lv_obj_t* lv_screen_active(void);
lv_obj_t* lv_layer_top(void);
lv_obj_t* lv_layer_sys(void);
lv_obj_t* lv_layer_bottom(void);
// Renders every display's invalid areas now (with the lock held by the caller).
void lv_refr_now(lv_display_t* disp);

#ifdef __cplusplus
}
#endif
