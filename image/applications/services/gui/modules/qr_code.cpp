#include "applications/services/gui/modules/qr_code.h"

#include "applications/services/gui/modules/module_class.h"
#include "core/check.h"

struct QrCode {
    Widget widget;
    lv_obj_t* card;
    lv_obj_t* qr;
};

namespace {

void qr_code_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    auto* q = reinterpret_cast<QrCode*>(obj);
    q->card = widget_create_object(&qr_code_card_lvgl_class, obj);
    lv_obj_set_size(q->card, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_remove_flag(q->card, LV_OBJ_FLAG_SCROLLABLE);
    q->qr = widget_create_object(&qr_code_qr_lvgl_class, q->card);
}

}  // namespace

extern "C" {

const lv_obj_class_t qr_code_lvgl_class = {&widget_lvgl_class,
                                           qr_code_constructor,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           "widget-qr_code",
                                           LV_SIZE_CONTENT,
                                           LV_SIZE_CONTENT,
                                           LV_OBJ_CLASS_EDITABLE_INHERIT,
                                           LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                           sizeof(QrCode),
                                           LV_OBJ_CLASS_THEME_INHERITABLE_FALSE};
MODULE_PART_CLASS(qr_code_card_lvgl_class, "qr_code-card", &lv_obj_class, lv_obj_t, nullptr,
                  nullptr, nullptr);
MODULE_PART_CLASS(qr_code_qr_lvgl_class, "qr_code-qr", &lv_obj_class, lv_obj_t, nullptr, nullptr,
                  nullptr);

QrCode* qr_code_alloc(Widget* parent) {
    return reinterpret_cast<QrCode*>(widget_create(&qr_code_lvgl_class, parent));
}

void qr_code_free(QrCode* instance) {
    quor_check(instance);
    widget_free(&instance->widget);
}

Widget* qr_code_get_base(QrCode* instance) {
    quor_check(instance);
    return &instance->widget;
}

lv_obj_t* qr_code_get_code_object(QrCode* instance) {
    quor_check(instance);
    return instance->qr;
}

}  // extern "C"
