#include "applications/services/gui/modules/progress_bar.h"

#include "core/check.h"

struct ProgressBar {
    Widget widget;
    lv_obj_t* bar;
};

namespace {

void progress_bar_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    auto* pb = reinterpret_cast<ProgressBar*>(obj);
    pb->bar = widget_create_object(&progress_bar_fill_lvgl_class, obj);
}

}  // namespace

extern "C" {

const lv_obj_class_t progress_bar_lvgl_class = {&widget_lvgl_class,
                                                progress_bar_constructor,
                                                nullptr,
                                                nullptr,
                                                nullptr,
                                                "widget-progress-bar",
                                                LV_PCT(100),
                                                LV_PCT(100),
                                                LV_OBJ_CLASS_EDITABLE_INHERIT,
                                                LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                                sizeof(ProgressBar),
                                                LV_OBJ_CLASS_THEME_INHERITABLE_FALSE};

const lv_obj_class_t progress_bar_fill_lvgl_class = {&lv_obj_class,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr,
                                                     "widget-progress-bar-fill",
                                                     LV_PCT(0),
                                                     LV_PCT(100),
                                                     LV_OBJ_CLASS_EDITABLE_INHERIT,
                                                     LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                                     sizeof(lv_obj_t),
                                                     LV_OBJ_CLASS_THEME_INHERITABLE_FALSE};

ProgressBar* progress_bar_alloc(Widget* parent) {
    return reinterpret_cast<ProgressBar*>(widget_create(&progress_bar_lvgl_class, parent));
}

void progress_bar_free(ProgressBar* instance) {
    quor_check(instance);
    widget_free(&instance->widget);
}

Widget* progress_bar_get_base(ProgressBar* instance) {
    quor_check(instance);
    return &instance->widget;
}

void progress_bar_set_value(ProgressBar* instance, int32_t value) {
    quor_check(instance);
    lv_obj_set_size(instance->bar, LV_PCT(value), LV_PCT(100));
}

}  // extern "C"
