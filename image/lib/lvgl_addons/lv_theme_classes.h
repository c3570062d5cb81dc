// The widget classes the themes style. They are defined by the widget
// modules; the references are weak so that the themes build and work before
// (and without) every module: an absent class simply matches nothing.
#pragma once

#include "platform/gfx/lvgl.h"

#define LV_THEME_WIDGET_CLASSES(X)     \
    X(widget_lvgl_class)               \
    X(label_lvgl_class)                \
    X(menu_lvgl_class)                 \
    X(menu_item_lvgl_class)            \
    X(menu_icon_lvgl_class)            \
    X(menu_icon_animated_lvgl_class)   \
    X(menu_sublabel_lvgl_class)        \
    X(menu_arrow_lvgl_class)           \
    X(submenu_lvgl_class)              \
    X(submenu_item_lvgl_class)         \
    X(submenu_cursor_lvgl_class)       \
    X(var_item_list_lvgl_class)        \
    X(var_item_lvgl_class)             \
    X(var_item_editor_lvgl_class)      \
    X(var_item_cursor_lvgl_class)      \
    X(var_item_arrow_lvgl_class)       \
    X(dialog_lvgl_class)               \
    X(dialog_text_lvgl_class)          \
    X(dialog_text_sub_lvgl_class)      \
    X(dialog_option_lvgl_class)        \
    X(dialog_cursor_lvgl_class)        \
    X(progress_bar_lvgl_class)         \
    X(progress_bar_fill_lvgl_class)    \
    X(title_card_label_lvgl_class)     \
    X(title_card_container_lvgl_class) \
    X(qr_code_card_lvgl_class)         \
    X(anim_title_card_lvgl_class)

#define LV_THEME_DECLARE_WEAK_CLASS(name) \
    extern "C" const lv_obj_class_t name __attribute__((weak));
LV_THEME_WIDGET_CLASSES(LV_THEME_DECLARE_WEAK_CLASS)

namespace lv_theme_detail {

// A widget: its class chain holds the widget base class.
inline bool is(const lv_obj_t* obj, const lv_obj_class_t* c) {
    return c != nullptr && obj->class_p == c;
}

inline bool is_widget(const lv_obj_t* obj) {
    const lv_obj_class_t* w = &widget_lvgl_class;
    return w != nullptr && lv_obj_has_class(obj, w);
}

}  // namespace lv_theme_detail
