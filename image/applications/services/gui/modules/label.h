// A text label: white text (label theme) in the inherited font unless a
// font file is set. Holds the font registry open and one font reference.
#pragma once

#include "applications/services/gui/widget.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Label Label;

extern const lv_obj_class_t label_lvgl_class;

Label* label_alloc(Widget* parent);
void label_free(Label* instance);
Widget* label_get_base(Label* instance);
void label_set_text(Label* instance, const char* text);
void label_set_text_fmt(Label* instance, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));
// Colour from b, g, r; text opacity from a.
void label_set_text_color(Label* instance, Color color);
// A path that does not load gives the registry's default font.
void label_set_font(Label* instance, const char* font_path);
// The graphics label that shows the text.
lv_obj_t* label_get_text_object(Label* instance);

#ifdef __cplusplus
}
#endif
