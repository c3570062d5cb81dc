// An image from a ".image" file path or a compiled-in descriptor. A source
// that cannot be read shows the built-in 9 x 9 error image.
#pragma once

#include "applications/services/gui/widget.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Image Image;

extern const lv_obj_class_t image_lvgl_class;

Image* image_alloc(Widget* parent);
void image_free(Image* instance);
Widget* image_get_base(Image* instance);
// `source` is a path or a pointer to an lv_image_dsc_t; false when it could
// not be read and the error image shows instead.
bool image_set_source(Image* instance, const char* source);

#ifdef __cplusplus
}
#endif
