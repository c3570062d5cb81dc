// Classes of the parts inside the modules: a name over a library or widget
// base class, the base's default size, optional constructor and event
// handler and class data; and how a module shows an optional part.
#pragma once

#include "platform/gfx/lvgl.h"

#define MODULE_PART_CLASS(var, name, base, instance_type, constructor, event, data) \
    const lv_obj_class_t var = {base,                                               \
                                constructor,                                        \
                                nullptr,                                            \
                                event,                                              \
                                data,                                               \
                                name,                                               \
                                0,                                                  \
                                0,                                                  \
                                LV_OBJ_CLASS_EDITABLE_INHERIT,                      \
                                LV_OBJ_CLASS_GROUP_DEF_INHERIT,                     \
                                sizeof(instance_type),                              \
                                LV_OBJ_CLASS_THEME_INHERITABLE_FALSE}

// Shows an image part with this source, or hides it for a null source.
static inline void module_part_show_image(lv_obj_t* image, const void* source) {
    if (source == NULL) {
        lv_obj_add_flag(image, LV_OBJ_FLAG_HIDDEN);
        return;
    }
    lv_image_set_src(image, source);
    lv_obj_remove_flag(image, LV_OBJ_FLAG_HIDDEN);
}
