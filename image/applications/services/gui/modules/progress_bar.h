// A bar whose fill child spans a percentage of its width (not clamped).
#pragma once

#include "applications/services/gui/widget.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ProgressBar ProgressBar;

extern const lv_obj_class_t progress_bar_lvgl_class;
extern const lv_obj_class_t progress_bar_fill_lvgl_class;

ProgressBar* progress_bar_alloc(Widget* parent);
void progress_bar_free(ProgressBar* instance);
Widget* progress_bar_get_base(ProgressBar* instance);
void progress_bar_set_value(ProgressBar* instance, int32_t value);

#ifdef __cplusplus
}
#endif
