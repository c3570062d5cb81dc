// A QR-code widget: a white card holding the code's object. The graphics
// library here has no QR encoder, so the code object draws nothing yet.
#pragma once

#include "applications/services/gui/widget.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QrCode QrCode;

extern const lv_obj_class_t qr_code_lvgl_class;
extern const lv_obj_class_t qr_code_qr_lvgl_class;
extern const lv_obj_class_t qr_code_card_lvgl_class;

QrCode* qr_code_alloc(Widget* parent);
void qr_code_free(QrCode* instance);
Widget* qr_code_get_base(QrCode* instance);
// The object that shows the code.
lv_obj_t* qr_code_get_code_object(QrCode* instance);

#ifdef __cplusplus
}
#endif
