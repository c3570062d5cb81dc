// Styles on objects and the flex helpers.
#pragma once

#include "platform/gfx/core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

// Styles on objects.
void lv_obj_add_style(lv_obj_t* obj, const lv_style_t* style, lv_style_selector_t selector);
bool lv_obj_remove_style(lv_obj_t* obj, const lv_style_t* style, lv_style_selector_t selector);
void lv_obj_remove_style_all(lv_obj_t* obj);
void lv_obj_set_local_style_prop(lv_obj_t* obj, lv_style_prop_t prop, lv_style_value_t value,
                                 lv_style_selector_t selector);
lv_style_value_t lv_obj_get_style_prop(const lv_obj_t* obj, lv_part_t part, lv_style_prop_t prop);
void lv_obj_refresh_style(lv_obj_t* obj, lv_part_t part, lv_style_prop_t prop);
void lv_obj_report_style_change(lv_style_t* style);

// Turns one entry of a property list into a setter and a getter by pasting name into both: an
// entry named foo yields lv_obj_set_style_foo and lv_obj_get_style_foo. PROP plays no part in a
// declaration, but the lists pass it, so the macro has to accept it.
#define LV_DECLARE_OBJ_STYLE_NUM(name, PROP, type)                                         \
    void lv_obj_set_style_##name(lv_obj_t* obj, type value, lv_style_selector_t selector); \
    type lv_obj_get_style_##name(const lv_obj_t* obj, lv_part_t part);
// Takes no type, since each of these values is an lv_color_t.
#define LV_DECLARE_OBJ_STYLE_COLOR(name, PROP)                                                   \
    void lv_obj_set_style_##name(lv_obj_t* obj, lv_color_t value, lv_style_selector_t selector); \
    lv_color_t lv_obj_get_style_##name(const lv_obj_t* obj, lv_part_t part);
// Uses type exactly as given, so the list entry itself must spell out a pointer type in full.
#define LV_DECLARE_OBJ_STYLE_PTR(name, PROP, type)                                         \
    void lv_obj_set_style_##name(lv_obj_t* obj, type value, lv_style_selector_t selector); \
    type lv_obj_get_style_##name(const lv_obj_t* obj, lv_part_t part);
// Each list calls the macro it is handed for its entries, so a property added to a list gets its
// accessors declared here. Setters take a selector, getters only a part.
LV_STYLE_SETTERS_NUM(LV_DECLARE_OBJ_STYLE_NUM)
LV_STYLE_SETTERS_COLOR(LV_DECLARE_OBJ_STYLE_COLOR)
LV_STYLE_SETTERS_PTR(LV_DECLARE_OBJ_STYLE_PTR)
void lv_obj_set_style_pad_all(lv_obj_t* obj, int32_t value, lv_style_selector_t selector);
void lv_obj_set_style_margin_all(lv_obj_t* obj, int32_t value, lv_style_selector_t selector);
void lv_obj_set_style_size(lv_obj_t* obj, int32_t w, int32_t h, lv_style_selector_t selector);

// Flex helpers (set the object's local styles).
void lv_obj_set_flex_flow(lv_obj_t* obj, lv_flex_flow_t flow);
void lv_obj_set_flex_align(lv_obj_t* obj, lv_flex_align_t main_place, lv_flex_align_t cross_place,
                           lv_flex_align_t track_cross_place);
void lv_obj_set_flex_grow(lv_obj_t* obj, uint8_t grow);

#ifdef __cplusplus
}
#endif
