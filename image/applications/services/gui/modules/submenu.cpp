#include "applications/services/gui/modules/submenu.h"

#include "applications/services/gui/modules/menu_base.h"
#include "applications/services/gui/modules/module_class.h"
#include "core/check.h"
#include "lib/lvgl_addons/lv_label_ext.h"

namespace {

constexpr uint32_t kScrollStartDelayMs = 1000;
constexpr uint32_t kScrollRepeatDelayMs = 2500;
constexpr uint32_t kScrollSpeedPxPerMin = 1000;

}  // namespace

struct Submenu {
    MenuBase base;
    lv_anim_t item_anim_template;
};

namespace {

struct SubmenuItem {
    MenuBaseItem base;
    lv_obj_t* cursor;
    lv_obj_t* label;
    bool speed_set;
};

bool submenu_input(Widget* widget, const InputEvent* event) {
    return menu_base_input(reinterpret_cast<MenuBase*>(widget), event);
}

void item_focus_callback(lv_event_t* e) {
    auto* item = reinterpret_cast<SubmenuItem*>(lv_event_get_current_target_obj(e));
    if (lv_event_get_code(e) == LV_EVENT_FOCUSED) {
        lv_obj_add_state(item->cursor, LV_STATE_FOCUSED);
        lv_label_set_long_mode(item->label, LV_LABEL_LONG_SCROLL_CIRCULAR);
        if (!item->speed_set) {
            lv_label_ext_set_anim_speed(item->label, kScrollSpeedPxPerMin);
            item->speed_set = true;
        }
    } else {
        lv_obj_remove_state(item->cursor, LV_STATE_FOCUSED);
        lv_label_set_long_mode(item->label, LV_LABEL_LONG_CLIP);
    }
}

void submenu_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    lv_anim_t* a = &reinterpret_cast<Submenu*>(obj)->item_anim_template;
    lv_anim_init(a);
    lv_anim_set_delay(a, kScrollStartDelayMs);
    lv_anim_set_repeat_delay(a, kScrollRepeatDelayMs);
    lv_anim_set_repeat_count(a, LV_ANIM_REPEAT_INFINITE);
}

const WidgetClassData submenu_data = {submenu_input, {nullptr, nullptr}, nullptr};

}  // namespace

extern "C" {

MODULE_PART_CLASS(submenu_lvgl_class, "widget-submenu", &menu_base_lvgl_class, Submenu,
                  submenu_constructor, nullptr, const_cast<WidgetClassData*>(&submenu_data));
MODULE_PART_CLASS(submenu_item_lvgl_class, "submenu-item", &lv_obj_class, SubmenuItem, nullptr,
                  nullptr, nullptr);
MODULE_PART_CLASS(submenu_cursor_lvgl_class, "submenu-cursor", &lv_label_class, lv_label_t, nullptr,
                  nullptr, nullptr);

Submenu* submenu_alloc(Widget* parent) {
    return reinterpret_cast<Submenu*>(widget_create(&submenu_lvgl_class, parent));
}

void submenu_free(Submenu* instance) {
    quor_check(instance);
    widget_free(&instance->base.widget);
}

Widget* submenu_get_base(Submenu* instance) {
    quor_check(instance);
    return &instance->base.widget;
}

uint32_t submenu_add_item(Submenu* instance, const char* label, const char* aux,
                          SubmenuItemCallback callback, void* context) {
    quor_check(instance);
    quor_check(label);
    auto* item = reinterpret_cast<SubmenuItem*>(
        menu_base_item_create(&instance->base, &submenu_item_lvgl_class, callback, context));
    lv_obj_t* obj = &item->base.obj;

    item->cursor = widget_create_object(&submenu_cursor_lvgl_class, obj);
    lv_label_set_text(item->cursor, "\xE2\x96\xB6");  // U+25B6
    item->label = lv_label_create(obj);
    lv_label_set_text(item->label, label);
    lv_label_set_long_mode(item->label, LV_LABEL_LONG_CLIP);
    lv_obj_set_flex_grow(item->label, 1);
    lv_obj_set_style_anim(item->label, &instance->item_anim_template, 0);
    if (aux != nullptr) {
        lv_obj_t* aux_label = lv_label_create(obj);
        lv_label_set_text(aux_label, aux);
        lv_obj_add_flag(aux_label, LV_OBJ_FLAG_IGNORE_LAYOUT);
        lv_obj_align(aux_label, LV_ALIGN_RIGHT_MID, 0, 0);
    }

    lv_obj_add_event_cb(obj, item_focus_callback, LV_EVENT_FOCUSED, nullptr);
    lv_obj_add_event_cb(obj, item_focus_callback, LV_EVENT_DEFOCUSED, nullptr);
    menu_base_add_item(&instance->base, obj);
    return item->base.index;
}

}  // extern "C"
