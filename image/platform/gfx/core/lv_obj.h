// Objects: creation, the tree, flags and states, position and size.
#pragma once

#include "platform/gfx/core/lv_obj_class.h"
#include "platform/gfx/misc/lv_anim.h"
#include "platform/gfx/misc/lv_area.h"
#include "platform/gfx/misc/lv_style.h"

#ifdef __cplusplus
extern "C" {
#endif

// Declares the object record shared by all classes and the C calls that work on it. An object
// without a parent is a screen, and its record carries the display and the layout flag for the
// whole tree. Position and size setters change styles; the coords that the getters read follow
// when lv_obj_update_layout runs. Creation is allocate, then init, which lv_obj_create combines,
// and deleting an object deletes its children too.
typedef enum {
    LV_OBJ_FLAG_HIDDEN = 1u << 0,
    LV_OBJ_FLAG_CLICKABLE = 1u << 1,
    LV_OBJ_FLAG_CLICK_FOCUSABLE = 1u << 2,
    LV_OBJ_FLAG_CHECKABLE = 1u << 3,
    LV_OBJ_FLAG_SCROLLABLE = 1u << 4,
    LV_OBJ_FLAG_SCROLL_ELASTIC = 1u << 5,
    LV_OBJ_FLAG_SCROLL_MOMENTUM = 1u << 6,
    LV_OBJ_FLAG_SCROLL_ONE = 1u << 7,
    LV_OBJ_FLAG_SCROLL_ON_FOCUS = 1u << 10,
    LV_OBJ_FLAG_SNAPPABLE = 1u << 13,
    LV_OBJ_FLAG_OVERFLOW_VISIBLE = 1u << 16,
    // Leaves the flex flow and is placed by alignment, but still scrolls with the parent.
    LV_OBJ_FLAG_IGNORE_LAYOUT = 1u << 19,
    // Like LV_OBJ_FLAG_IGNORE_LAYOUT, and the parent's scroll offset is not applied either.
    LV_OBJ_FLAG_FLOATING = 1u << 20,
} lv_obj_flag_t;
// Values up to LV_ALIGN_CENTER place the object inside the base, the OUT ones next to it. The
// default acts as top left.
typedef enum {
    LV_ALIGN_DEFAULT = 0,
    LV_ALIGN_TOP_LEFT,
    LV_ALIGN_TOP_MID,
    LV_ALIGN_TOP_RIGHT,
    LV_ALIGN_BOTTOM_LEFT,
    LV_ALIGN_BOTTOM_MID,
    LV_ALIGN_BOTTOM_RIGHT,
    LV_ALIGN_LEFT_MID,
    LV_ALIGN_RIGHT_MID,
    LV_ALIGN_CENTER,
    LV_ALIGN_OUT_TOP_LEFT,
    LV_ALIGN_OUT_TOP_MID,
    LV_ALIGN_OUT_TOP_RIGHT,
    LV_ALIGN_OUT_BOTTOM_LEFT,
    LV_ALIGN_OUT_BOTTOM_MID,
    LV_ALIGN_OUT_BOTTOM_RIGHT,
    LV_ALIGN_OUT_LEFT_TOP,
    LV_ALIGN_OUT_LEFT_MID,
    LV_ALIGN_OUT_LEFT_BOTTOM,
    LV_ALIGN_OUT_RIGHT_TOP,
    LV_ALIGN_OUT_RIGHT_MID,
    LV_ALIGN_OUT_RIGHT_BOTTOM,
} lv_align_t;
typedef enum {
    LV_SCROLLBAR_MODE_OFF = 0,
    LV_SCROLLBAR_MODE_ON,
    LV_SCROLLBAR_MODE_ACTIVE,
    LV_SCROLLBAR_MODE_AUTO,
} lv_scrollbar_mode_t;
typedef enum {
    LV_SCROLL_SNAP_NONE = 0,
    LV_SCROLL_SNAP_START,
    LV_SCROLL_SNAP_END,
    LV_SCROLL_SNAP_CENTER,
} lv_scroll_snap_t;

// One entry of an object's style list. The selector combines a part with state bits, and for
// sizing the entry counts only if the object has all of those states.
typedef struct {
    const lv_style_t* style;
    lv_style_selector_t selector;
    bool is_local;
} lv_obj_style_t;

// Allocated zero-filled with the instance size of its class, so a new field has to make sense as 0
// or null until a constructor sets it.
struct lv_obj_t {
    const lv_obj_class_t* class_p;
    lv_obj_t* parent;
    // Array owned by the object, in creation order, which is also the order of flex items. The
    // children are deleted with their parent.
    lv_obj_t** children;
    uint32_t child_cnt;
    lv_display_t* disp;  // screens only
    lv_group_t* group;
    lv_event_list_t event_list;
    lv_obj_style_t* styles;
    uint32_t style_cnt;
    void* user_data;
    // Border box in absolute pixels, both ends included, so x 10 to 19 is 10 wide. Written by the
    // layout, with translation already added.
    lv_area_t coords;
    // Subtracted from the children's positions: scroll_y 40 shows them 40 pixels higher.
    int32_t scroll_x;
    int32_t scroll_y;
    uint32_t flags;
    lv_state_t state;
    uint8_t scrollbar_mode;
    uint8_t scroll_snap_x;
    uint8_t scroll_snap_y;
    const lv_obj_t* align_base;  // align-to target, or null for the parent
    // Read and set on the screen; it asks for a new pass over the whole tree.
    bool layout_inv;
    // Set as deletion starts, which turns a nested lv_obj_delete on the same object into a no-op.
    bool being_deleted;
};

extern const lv_obj_class_t lv_obj_class;

// Two-step creation: allocate and link, then apply the theme, run the
// constructors, tell the display (LV_EVENT_CREATE) and refresh styles.
lv_obj_t* lv_obj_class_create_obj(const lv_obj_class_t* class_p, lv_obj_t* parent);
void lv_obj_class_init_obj(lv_obj_t* obj);
lv_obj_t* lv_obj_create(lv_obj_t* parent);
void lv_obj_delete(lv_obj_t* obj);
void lv_obj_clean(lv_obj_t* obj);
bool lv_obj_is_valid(const lv_obj_t* obj);
const lv_obj_class_t* lv_obj_get_class(const lv_obj_t* obj);
// True for this very class; use lv_obj_has_class to include derived ones.
bool lv_obj_check_type(const lv_obj_t* obj, const lv_obj_class_t* class_p);
bool lv_obj_has_class(const lv_obj_t* obj, const lv_obj_class_t* class_p);
lv_obj_t* lv_obj_get_parent(const lv_obj_t* obj);
lv_obj_t* lv_obj_get_screen(const lv_obj_t* obj);
lv_display_t* lv_obj_get_display(const lv_obj_t* obj);
// Negative ids count from the end.
lv_obj_t* lv_obj_get_child(const lv_obj_t* obj, int32_t id);
uint32_t lv_obj_get_child_count(const lv_obj_t* obj);
int32_t lv_obj_get_index(const lv_obj_t* obj);
void lv_obj_set_user_data(lv_obj_t* obj, void* user_data);
void* lv_obj_get_user_data(lv_obj_t* obj);

void lv_obj_add_flag(lv_obj_t* obj, uint32_t f);
void lv_obj_remove_flag(lv_obj_t* obj, uint32_t f);
// True only if all bits in f are set, so two flags joined with | must both be present.
bool lv_obj_has_flag(const lv_obj_t* obj, uint32_t f);
void lv_obj_add_state(lv_obj_t* obj, lv_state_t state);
void lv_obj_remove_state(lv_obj_t* obj, lv_state_t state);
bool lv_obj_has_state(const lv_obj_t* obj, lv_state_t state);
lv_state_t lv_obj_get_state(const lv_obj_t* obj);

void lv_obj_set_pos(lv_obj_t* obj, int32_t x, int32_t y);
void lv_obj_set_x(lv_obj_t* obj, int32_t x);
void lv_obj_set_y(lv_obj_t* obj, int32_t y);
void lv_obj_set_size(lv_obj_t* obj, int32_t w, int32_t h);
void lv_obj_set_width(lv_obj_t* obj, int32_t w);
void lv_obj_set_height(lv_obj_t* obj, int32_t h);
void lv_obj_set_align(lv_obj_t* obj, lv_align_t align);
void lv_obj_align(lv_obj_t* obj, lv_align_t align, int32_t x_ofs, int32_t y_ofs);
// base null: the parent. The position is kept up to date by later layouts.
void lv_obj_align_to(lv_obj_t* obj, const lv_obj_t* base, lv_align_t align, int32_t x_ofs,
                     int32_t y_ofs);
void lv_obj_center(lv_obj_t* obj);
void lv_obj_set_layout(lv_obj_t* obj, uint32_t layout);
// Brings coords up to date at once; call it before reading a size or position that was just set.
void lv_obj_update_layout(const lv_obj_t* obj);
void lv_obj_mark_layout_as_dirty(lv_obj_t* obj);
void lv_obj_get_coords(const lv_obj_t* obj, lv_area_t* coords);
// Relative to the parent's border box, whereas lv_obj_get_coords gives absolute pixels.
int32_t lv_obj_get_x(const lv_obj_t* obj);
int32_t lv_obj_get_y(const lv_obj_t* obj);
int32_t lv_obj_get_width(const lv_obj_t* obj);
int32_t lv_obj_get_height(const lv_obj_t* obj);
int32_t lv_obj_get_content_width(const lv_obj_t* obj);
int32_t lv_obj_get_content_height(const lv_obj_t* obj);
// Size of the object's own content (text of a label, the image of an image).
int32_t lv_obj_get_self_width(const lv_obj_t* obj);
int32_t lv_obj_get_self_height(const lv_obj_t* obj);
void lv_obj_invalidate(const lv_obj_t* obj);
void lv_obj_invalidate_area(const lv_obj_t* obj, const lv_area_t* area);

#ifdef __cplusplus
}
#endif
