// A dialog: an optional icon, a main text with a one-line sub-text, and two
// options. Up and Down move between the options, Ok or Start choose one.
#pragma once

#include "applications/services/gui/widget.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Dialog Dialog;
typedef void (*DialogCallback)(uint32_t option, void* context);

extern const lv_obj_class_t dialog_lvgl_class;
extern const lv_obj_class_t dialog_text_lvgl_class;
extern const lv_obj_class_t dialog_text_sub_lvgl_class;
extern const lv_obj_class_t dialog_cursor_lvgl_class;
extern const lv_obj_class_t dialog_option_lvgl_class;

Dialog* dialog_alloc(Widget* parent);
void dialog_free(Dialog* instance);
Widget* dialog_get_base(Dialog* instance);
void dialog_set_text(Dialog* instance, const char* text);
// Shows the sub-text; null hides it again.
void dialog_set_sub_text(Dialog* instance, const char* text);
// Shows the icon; null hides it again.
void dialog_set_icon(Dialog* instance, const char* source);
void dialog_set_option(Dialog* instance, uint32_t option, const char* text);
void dialog_set_callback(Dialog* instance, DialogCallback callback, void* context);
// 0 or 1.
uint32_t dialog_get_focused_option(Dialog* instance);

#ifdef __cplusplus
}
#endif
