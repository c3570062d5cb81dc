// A text menu: a cursor, a primary label that scrolls while focused and a
// right-aligned auxiliary label per row. Keys as for the menu.
#pragma once

#include "applications/services/gui/widget.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Submenu Submenu;
typedef void (*SubmenuItemCallback)(uint32_t index, void* context);

extern const lv_obj_class_t submenu_lvgl_class;
extern const lv_obj_class_t submenu_item_lvgl_class;
extern const lv_obj_class_t submenu_cursor_lvgl_class;

Submenu* submenu_alloc(Widget* parent);
void submenu_free(Submenu* instance);
Widget* submenu_get_base(Submenu* instance);
// aux may be null. Returns the index.
uint32_t submenu_add_item(Submenu* instance, const char* label, const char* aux,
                          SubmenuItemCallback callback, void* context);

#ifdef __cplusplus
}
#endif
