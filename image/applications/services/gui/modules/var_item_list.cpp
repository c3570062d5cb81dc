#include "applications/services/gui/modules/var_item_list.h"

#include <stdio.h>

#include "applications/services/gui/modules/menu_base.h"
#include "applications/services/gui/modules/module_class.h"
#include "applications/services/gui/modules/overlap_fader.h"
#include "core/check.h"

struct VarItemList {
    MenuBase base;
};

struct VarItem {
    Widget widget;
    lv_obj_t* cursor;
    lv_obj_t* label;
    lv_obj_t* editor;
    lv_obj_t* left;
    lv_obj_t* value;
    lv_obj_t* right;
    VarItemConfig config;
    bool editing;
};

namespace {

constexpr int32_t kFrontFaderWidth = 10;

void format_value(const VarItemConfig& c, int32_t v, char* out, size_t size) {
    if ((v == c.min && (c.flags & VarItemFlagMinIsInf)) ||
        (v == c.max && (c.flags & VarItemFlagMaxIsInf))) {
        snprintf(out, size, "\xE2\x88\x9E");  // U+221E
        return;
    }
    const long value = v;
    switch (c.type) {
        case VarItemTypeSpinbox:
            if (c.suffix != nullptr) {
                snprintf(out, size, "%ld %s", value, c.suffix);
            } else {
                snprintf(out, size, "%ld", value);
            }
            break;
        case VarItemTypeTimebox:
            if (value < 60) {
                snprintf(out, size, "%ld m", value);
            } else if (value % 60 == 0) {
                snprintf(out, size, "%ld h", value / 60);
            } else {
                snprintf(out, size, "%ld:%02ld", value / 60, value % 60);
            }
            break;
        case VarItemTypeSelector: {
            const char* choice = c.choices != nullptr ? c.choices[v - c.min] : "";
            if (c.suffix != nullptr) {
                snprintf(out, size, "%s %s", choice, c.suffix);
            } else {
                snprintf(out, size, "%s", choice);
            }
            break;
        }
        case VarItemTypeSwitch:
            snprintf(out, size, "%s", v != 0 ? "On" : "Off");
            break;
    }
}

void set_state(lv_obj_t* obj, lv_state_t state, bool on) {
    if (on) {
        lv_obj_add_state(obj, state);
    } else {
        lv_obj_remove_state(obj, state);
    }
}

void show_value(VarItem* item) {
    char text[48];
    format_value(item->config, item->config.value, text, sizeof(text));
    lv_label_set_text(item->value, text);
    set_state(item->left, LV_STATE_DISABLED, item->config.value <= item->config.min);
    set_state(item->right, LV_STATE_DISABLED, item->config.value >= item->config.max);
}

// One step up or down on the grid min + k * step, kept within the limits.
int32_t step_value(const VarItemConfig& c, bool up) {
    const int64_t offset = static_cast<int64_t>(c.value) - c.min;
    int64_t k = offset / c.step;
    if (up) {
        k++;
    } else if (offset % c.step == 0) {
        k--;
    }
    int64_t v = c.min + k * c.step;
    v = v > c.max ? c.max : v;
    v = v < c.min ? c.min : v;
    return static_cast<int32_t>(v);
}

void set_editing(VarItem* item, bool editing) {
    item->editing = editing;
    lv_obj_t* const parts[] = {&item->widget.base, item->editor, item->cursor};
    for (lv_obj_t* obj : parts) {
        set_state(obj, LV_STATE_EDITED, editing);
    }
}

void notify(VarItem* item) {
    if (item->config.change_callback != nullptr) {
        item->config.change_callback(item, item->config.value, item->config.context);
    }
}

bool list_input(Widget* widget, const InputEvent* event) {
    auto* m = reinterpret_cast<MenuBase*>(widget);
    auto* item = reinterpret_cast<VarItem*>(menu_base_get_focused(m));
    if (event->type != InputTypeShort || item == nullptr) {
        return false;
    }
    const bool ok = event->key == InputKeyOk || event->key == InputKeyStart;
    if (!item->editing) {
        if (ok) {
            set_editing(item, true);
            return true;
        }
        return menu_base_move(m, event);
    }
    if (event->key == InputKeyUp || event->key == InputKeyDown) {
        item->config.value = step_value(item->config, event->key == InputKeyUp);
        show_value(item);
        notify(item);
        return true;
    }
    if (ok || event->key == InputKeyBack) {
        set_editing(item, false);
        if (event->key == InputKeyBack) {
            notify(item);
        }
        return true;
    }
    return false;
}

void item_focus_callback(lv_event_t* e) {
    auto* item = reinterpret_cast<VarItem*>(lv_event_get_current_target_obj(e));
    set_state(item->cursor, LV_STATE_FOCUSED, lv_event_get_code(e) == LV_EVENT_FOCUSED);
}

lv_obj_t* text_part(const lv_obj_class_t* c, lv_obj_t* parent, const char* text) {
    lv_obj_t* obj = widget_create_object(c, parent);
    lv_label_set_text(obj, text);
    return obj;
}

void var_item_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    auto* item = reinterpret_cast<VarItem*>(obj);
    lv_obj_set_size(obj, LV_PCT(100), LV_SIZE_CONTENT);
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_ROW);
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    item->cursor = text_part(&var_item_cursor_lvgl_class, obj, "\xE2\x96\xB6");  // U+25B6
    item->label = lv_label_create(obj);
    lv_obj_set_flex_grow(item->label, 1);
    item->editor = widget_create_object(&var_item_editor_lvgl_class, obj);
    lv_obj_set_size(item->editor, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_flex_flow(item->editor, LV_FLEX_FLOW_ROW);
    lv_obj_remove_flag(item->editor, LV_OBJ_FLAG_SCROLLABLE);
    item->left = text_part(&var_item_arrow_lvgl_class, item->editor, "\xE2\x80\xB9");  // U+2039
    item->value = lv_label_create(item->editor);
    item->right = text_part(&var_item_arrow_lvgl_class, item->editor, "\xE2\x80\xBA");  // U+203A
    lv_obj_add_event_cb(obj, item_focus_callback, LV_EVENT_FOCUSED, nullptr);
    lv_obj_add_event_cb(obj, item_focus_callback, LV_EVENT_DEFOCUSED, nullptr);
}

// The front matrix clips the label and fades it out under the editor; the
// back panel has room for dots.
void style_front(const lv_obj_class_t*, Widget* widget) {
    auto* item = reinterpret_cast<VarItem*>(widget);
    lv_label_set_long_mode(item->label, LV_LABEL_LONG_CLIP);
    lv_obj_set_style_min_width(item->label, 28, 0);
    lv_obj_set_style_max_width(item->value, 30, 0);
    OverlapFader* fader = overlap_fader_alloc(widget);
    widget_set_width(overlap_fader_get_base(fader), kFrontFaderWidth);
    widget_set_height(overlap_fader_get_base(fader), LV_PCT(100));
    overlap_fader_align_to(fader, reinterpret_cast<Widget*>(item->editor), OverlapFaderSideLeft);
}

void style_back(const lv_obj_class_t*, Widget* widget) {
    auto* item = reinterpret_cast<VarItem*>(widget);
    lv_label_set_long_mode(item->label, LV_LABEL_LONG_DOT);
    lv_obj_set_style_min_width(item->label, 56, 0);
    lv_obj_set_style_max_width(item->value, 58, 0);
}

const WidgetClassData list_data = {list_input, {nullptr, nullptr}, nullptr};
const WidgetClassData item_data = {nullptr, {style_front, style_back}, nullptr};

}  // namespace

extern "C" {

MODULE_PART_CLASS(var_item_list_lvgl_class, "widget-var-item-list", &menu_base_lvgl_class,
                  VarItemList, nullptr, nullptr, const_cast<WidgetClassData*>(&list_data));
MODULE_PART_CLASS(var_item_lvgl_class, "var-item", &widget_lvgl_class, VarItem,
                  var_item_constructor, nullptr, const_cast<WidgetClassData*>(&item_data));
MODULE_PART_CLASS(var_item_editor_lvgl_class, "var-item-editor", &lv_obj_class, lv_obj_t, nullptr,
                  nullptr, nullptr);
MODULE_PART_CLASS(var_item_cursor_lvgl_class, "var-item-cursor", &lv_label_class, lv_label_t,
                  nullptr, nullptr, nullptr);
MODULE_PART_CLASS(var_item_arrow_lvgl_class, "var-item-arrow", &lv_label_class, lv_label_t, nullptr,
                  nullptr, nullptr);

VarItemList* var_item_list_alloc(Widget* parent) {
    return reinterpret_cast<VarItemList*>(widget_create(&var_item_list_lvgl_class, parent));
}

void var_item_list_free(VarItemList* instance) {
    quor_check(instance);
    widget_free(&instance->base.widget);
}

Widget* var_item_list_get_base(VarItemList* instance) {
    quor_check(instance);
    return &instance->base.widget;
}

VarItem* var_item_list_add(VarItemList* instance, const char* label, const VarItemConfig* config) {
    quor_check(instance);
    quor_check(label);
    quor_check(config);
    auto* item =
        reinterpret_cast<VarItem*>(widget_create(&var_item_lvgl_class, &instance->base.widget));
    item->config = *config;
    if (config->type == VarItemTypeSwitch) {
        item->config.min = 0;
        item->config.max = 1;
        item->config.step = 1;
        item->config.value = config->value != 0 ? 1 : 0;
    }
    quor_check(item->config.step > 0);
    quor_check(item->config.min <= item->config.max);
    quor_check(item->config.value >= item->config.min && item->config.value <= item->config.max);
    lv_label_set_text(item->label, label);
    show_value(item);
    menu_base_add_item(&instance->base, &item->widget.base);
    return item;
}

int32_t var_item_get_value(VarItem* item) {
    quor_check(item);
    return item->config.value;
}

const char* var_item_get_value_text(VarItem* item) {
    quor_check(item);
    return lv_label_get_text(item->value);
}

bool var_item_is_editing(VarItem* item) {
    quor_check(item);
    return item->editing;
}

}  // extern "C"
