// Object classes.
#pragma once

#include "platform/gfx/misc/lv_event.h"

#ifdef __cplusplus
extern "C" {
#endif

// Describes an object class as a record linked to its base through base_class, so that
// lv_obj_event_base can climb the chain to the nearest class that has an event_cb.
struct lv_obj_class_t {
    const lv_obj_class_t* base_class;
    void (*constructor_cb)(const lv_obj_class_t* class_p, lv_obj_t* obj);
    void (*destructor_cb)(const lv_obj_class_t* class_p, lv_obj_t* obj);
    void (*event_cb)(const lv_obj_class_t* class_p, lv_event_t* e);
    void* user_data;
    const char* name;
    int32_t width_def;
    int32_t height_def;
    uint32_t editable : 2;
    uint32_t group_def : 2;
    uint32_t instance_size : 16;
    uint32_t theme_inheritable : 1;
};
// Inherit is zero, so a class that leaves editable out of its initialiser gets it.
enum { LV_OBJ_CLASS_EDITABLE_INHERIT = 0, LV_OBJ_CLASS_EDITABLE_TRUE, LV_OBJ_CLASS_EDITABLE_FALSE };
enum {
    LV_OBJ_CLASS_GROUP_DEF_INHERIT = 0,
    LV_OBJ_CLASS_GROUP_DEF_TRUE,
    LV_OBJ_CLASS_GROUP_DEF_FALSE
};
enum { LV_OBJ_CLASS_THEME_INHERITABLE_FALSE = 0, LV_OBJ_CLASS_THEME_INHERITABLE_TRUE };

#ifdef __cplusplus
}
#endif
