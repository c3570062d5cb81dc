// Scrolling.
#pragma once

#include "platform/gfx/core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

// Gives access to an object's scroll offsets, to the distance left to scroll on each side, and to
// the snapping that lv_obj_scroll_to_view follows.
void lv_obj_set_scrollbar_mode(lv_obj_t* obj, lv_scrollbar_mode_t mode);
lv_scrollbar_mode_t lv_obj_get_scrollbar_mode(const lv_obj_t* obj);
void lv_obj_set_scroll_snap_x(lv_obj_t* obj, lv_scroll_snap_t align);
void lv_obj_set_scroll_snap_y(lv_obj_t* obj, lv_scroll_snap_t align);
lv_scroll_snap_t lv_obj_get_scroll_snap_y(const lv_obj_t* obj);
int32_t lv_obj_get_scroll_x(const lv_obj_t* obj);
int32_t lv_obj_get_scroll_y(const lv_obj_t* obj);
int32_t lv_obj_get_scroll_top(lv_obj_t* obj);
// Updates the layout first, and gives zero when nothing lies below.
int32_t lv_obj_get_scroll_bottom(lv_obj_t* obj);
int32_t lv_obj_get_scroll_left(lv_obj_t* obj);
int32_t lv_obj_get_scroll_right(lv_obj_t* obj);
// Positive values move the content right and down, lowering the offsets; the bounded form takes
// the opposite sign.
void lv_obj_scroll_by(lv_obj_t* obj, int32_t dx, int32_t dy, lv_anim_enable_t anim_en);
// As lv_obj_scroll_by, kept within the scrollable range.
void lv_obj_scroll_by_bounded(lv_obj_t* obj, int32_t dx, int32_t dy, lv_anim_enable_t anim_en);
// Takes an absolute offset, which is clamped to the scrollable range.
void lv_obj_scroll_to_y(lv_obj_t* obj, int32_t y, lv_anim_enable_t anim_en);
// Scrolls the parent so that obj shows, honouring the parent's snapping.
void lv_obj_scroll_to_view(lv_obj_t* obj, lv_anim_enable_t anim_en);

#ifdef __cplusplus
}
#endif
