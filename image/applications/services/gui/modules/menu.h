// A menu of rows: icon, animated icon, label, sub-label and arrow. Up and
// Down move the focus, Ok or Start call the focused item's callback.
#pragma once

#include "applications/services/gui/widget.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Menu Menu;
typedef void (*MenuItemCallback)(uint32_t index, void* context);

extern const lv_obj_class_t menu_lvgl_class;
extern const lv_obj_class_t menu_item_lvgl_class;
extern const lv_obj_class_t menu_icon_lvgl_class;
extern const lv_obj_class_t menu_icon_animated_lvgl_class;
extern const lv_obj_class_t menu_sublabel_lvgl_class;
extern const lv_obj_class_t menu_arrow_lvgl_class;

Menu* menu_alloc(Widget* parent);
void menu_free(Menu* instance);
Widget* menu_get_base(Menu* instance);
// icon: an image source or null; sublabel may be null. Returns the index.
uint32_t menu_add_item(Menu* instance, const char* icon, const char* label, const char* sublabel,
                       MenuItemCallback callback, void* context);

#ifdef __cplusplus
}
#endif
