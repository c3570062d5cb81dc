/*
 * Builds menu rows on top of the shared menu base: input reaches menu_input, which passes it to
 * the base to move the focus or call a row's callback. A row is one LVGL object whose record also
 * holds pointers to its parts. When the base's group moves the focus, LVGL sends events to the old
 * and the new row, and item_focus_callback passes the new state on to their parts. The class
 * tables have to name the right record type, since LVGL allocates an object by the size given
 * there.
 */
#include "applications/services/gui/modules/menu.h"

#include "applications/services/gui/modules/menu_base.h"
#include "applications/services/gui/modules/module_class.h"
#include "core/check.h"

struct Menu {
    MenuBase base;
};

namespace {

struct MenuItem {
    MenuBaseItem base;
    lv_obj_t* icon;
    lv_obj_t* icon_animated;
    lv_obj_t* sublabel;
    lv_obj_t* arrow;
};

bool menu_input(Widget* widget, const InputEvent* event) {
    return menu_base_input(reinterpret_cast<MenuBase*>(widget), event);
}

void set_focused(lv_obj_t* obj, bool focused) {
    if (focused) {
        lv_obj_add_state(obj, LV_STATE_FOCUSED);
    } else {
        lv_obj_remove_state(obj, LV_STATE_FOCUSED);
    }
}

void item_focus_callback(lv_event_t* e) {
    auto* item = reinterpret_cast<MenuItem*>(lv_event_get_current_target_obj(e));
    const bool focused = lv_event_get_code(e) == LV_EVENT_FOCUSED;
    // The group focuses the row alone and these children do not take over its state, so styles for
    // the focused state reach them only through this step.
    lv_obj_t* const parts[] = {item->icon, item->sublabel, item->arrow};
    for (lv_obj_t* part : parts) {
        set_focused(part, focused);
    }
    // The animated icon runs only on the focused row.
    set_focused(item->icon_animated, focused);
}

const WidgetClassData menu_data = {menu_input, {nullptr, nullptr}, nullptr};

}  // namespace

extern "C" {

MODULE_PART_CLASS(menu_lvgl_class, "widget-menu", &menu_base_lvgl_class, Menu, nullptr, nullptr,
                  const_cast<WidgetClassData*>(&menu_data));
MODULE_PART_CLASS(menu_item_lvgl_class, "menu-item", &lv_obj_class, MenuItem, nullptr, nullptr,
                  nullptr);
MODULE_PART_CLASS(menu_icon_lvgl_class, "menu-icon", &lv_image_class, lv_image_t, nullptr, nullptr,
                  nullptr);
MODULE_PART_CLASS(menu_icon_animated_lvgl_class, "menu-icon-animated", &widget_lvgl_class, Widget,
                  nullptr, nullptr, nullptr);
MODULE_PART_CLASS(menu_sublabel_lvgl_class, "menu-sublabel", &lv_label_class, lv_label_t, nullptr,
                  nullptr, nullptr);
MODULE_PART_CLASS(menu_arrow_lvgl_class, "menu-arrow", &lv_label_class, lv_label_t, nullptr,
                  nullptr, nullptr);

Menu* menu_alloc(Widget* parent) {
    return reinterpret_cast<Menu*>(widget_create(&menu_lvgl_class, parent));
}

void menu_free(Menu* instance) {
    quor_check(instance);
    // The Menu record is the LVGL object's own memory, not a separate block, so the pointer is
    // dead after this call.
    widget_free(&instance->base.widget);
}

Widget* menu_get_base(Menu* instance) {
    quor_check(instance);
    return &instance->base.widget;
}

uint32_t menu_add_item(Menu* instance, const char* icon, const char* label, const char* sublabel,
                       MenuItemCallback callback, void* context) {
    quor_check(instance);
    quor_check(label);
    auto* item = reinterpret_cast<MenuItem*>(
        menu_base_item_create(&instance->base, &menu_item_lvgl_class, callback, context));
    lv_obj_t* obj = &item->base.obj;

    // Creation order is the child order and so the order along the flex row: icon 0, animated icon
    // 1, label 2, sub-label 3, arrow 4. The menu test finds parts by these positions, which is one
    // reason the image is created even for a null icon.
    item->icon = widget_create_object(&menu_icon_lvgl_class, obj);
    if (icon != nullptr) {
        lv_image_set_src(item->icon, icon);
    }
    item->icon_animated = widget_create_object(&menu_icon_animated_lvgl_class, obj);
    lv_obj_set_size(item->icon_animated, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_add_flag(item->icon_animated, LV_OBJ_FLAG_HIDDEN);
    lv_obj_t* text = lv_label_create(obj);
    lv_label_set_text(text, label);
    // The label takes the width left over by the other parts, which pushes the sub-label and arrow
    // to the far end.
    lv_obj_set_flex_grow(text, 1);
    item->sublabel = widget_create_object(&menu_sublabel_lvgl_class, obj);
    lv_label_set_long_mode(item->sublabel, LV_LABEL_LONG_CLIP);
    // A null text would make LVGL refresh the label's current text instead of clearing it, hence
    // the empty string.
    lv_label_set_text(item->sublabel, sublabel != nullptr ? sublabel : "");
    item->arrow = widget_create_object(&menu_arrow_lvgl_class, obj);
    lv_label_set_text(item->arrow, ">");

    // Both handlers go on after the parts exist and before the row joins the group. The first row
    // to join is focused at once, so a later registration would miss that event, and an earlier
    // one could reach unset part pointers.
    lv_obj_add_event_cb(obj, item_focus_callback, LV_EVENT_FOCUSED, nullptr);
    lv_obj_add_event_cb(obj, item_focus_callback, LV_EVENT_DEFOCUSED, nullptr);
    menu_base_add_item(&instance->base, obj);
    return item->base.index;
}

}  // extern "C"
