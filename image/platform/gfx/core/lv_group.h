// Focus groups.
#pragma once

#include "platform/gfx/core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

// Declares the C calls that collect objects into groups and move focus among them; adding names
// both group and object, while removal takes just the object and is also called when an object is
// deleted.
lv_group_t* lv_group_create(void);
void lv_group_delete(lv_group_t* group);
void lv_group_add_obj(lv_group_t* group, lv_obj_t* obj);
void lv_group_remove_obj(lv_obj_t* obj);
void lv_group_focus_obj(lv_obj_t* obj);
void lv_group_focus_next(lv_group_t* group);
void lv_group_focus_prev(lv_group_t* group);
void lv_group_set_wrap(lv_group_t* group, bool en);
void lv_group_set_editing(lv_group_t* group, bool edit);
lv_obj_t* lv_group_get_focused(const lv_group_t* group);
uint32_t lv_group_get_obj_count(lv_group_t* group);
lv_group_t* lv_obj_get_group(const lv_obj_t* obj);

#ifdef __cplusplus
}
#endif
