// A title card: an optional icon beside a large white title, laid out by
// the back display's theme (a centred row).
#pragma once

#include "applications/services/gui/widget.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TitleCard TitleCard;

extern const lv_obj_class_t title_card_container_lvgl_class;
extern const lv_obj_class_t title_card_label_lvgl_class;

TitleCard* title_card_alloc(Widget* parent);
void title_card_free(TitleCard* instance);
// The card's container (a plain graphics object, not a widget).
lv_obj_t* title_card_get_object(TitleCard* instance);
void title_card_set_text(TitleCard* instance, const char* text);
// Null hides the icon.
void title_card_set_icon(TitleCard* instance, const char* source);

#ifdef __cplusplus
}
#endif
