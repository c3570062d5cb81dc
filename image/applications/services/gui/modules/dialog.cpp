/*
 * Builds a dialog with an icon, a main text, a sub-text and two options, and reports the option
 * chosen. The constructor reads the flow given by the theme and arranges the parts for a column or
 * a row. An LVGL group owned by the dialog holds the focus: key input moves it, and the focus
 * events pass the state on to the option's cursor and label. A short press of OK or Start hands
 * the focused index to the callback. The setters only change parts that the constructor has
 * already made.
 */
#include "applications/services/gui/modules/dialog.h"

#include "applications/services/gui/modules/module_class.h"
#include "core/check.h"
#include "lib/lvgl_addons/lv_label_ext.h"

namespace {

constexpr uint32_t kOptionCount = 2;

// obj must come first, since the same pointer is used as an LVGL object and as a DialogOption. The
// option's class is declared with this type.
struct DialogOption {
    lv_obj_t obj;
    lv_obj_t* cursor;
    lv_obj_t* label;
};

}  // namespace

// widget must come first for the casts between Dialog, Widget and LVGL object. The group is the
// one LVGL resource here that is not part of the object tree.
struct Dialog {
    Widget widget;
    lv_obj_t* icon;
    lv_obj_t* text_box;
    lv_obj_t* text;
    lv_obj_t* sub_text;
    lv_obj_t* options_box;
    DialogOption* options[kOptionCount];
    lv_group_t* group;
    DialogCallback callback;
    void* context;
};

namespace {

// A container for layout only; scrolling is turned off so that content a little too large does not
// make it move.
lv_obj_t* plain_box(lv_obj_t* parent, lv_flex_flow_t flow) {
    lv_obj_t* box = lv_obj_create(parent);
    lv_obj_set_flex_flow(box, flow);
    lv_obj_remove_flag(box, LV_OBJ_FLAG_SCROLLABLE);
    return box;
}

// Copies the option's focus to its two parts, because LVGL does not hand an object's state down to
// its children and their focused styles would not apply. It serves both events: anything but
// FOCUSED clears the state.
void option_focus_callback(lv_event_t* e) {
    auto* option = reinterpret_cast<DialogOption*>(lv_event_get_current_target_obj(e));
    lv_obj_t* const parts[] = {option->cursor, option->label};
    for (lv_obj_t* part : parts) {
        if (lv_event_get_code(e) == LV_EVENT_FOCUSED) {
            lv_obj_add_state(part, LV_STATE_FOCUSED);
        } else {
            lv_obj_remove_state(part, LV_STATE_FOCUSED);
        }
    }
}

DialogOption* option_create(lv_obj_t* parent) {
    lv_obj_t* obj = widget_create_object(&dialog_option_lvgl_class, parent);
    auto* option = reinterpret_cast<DialogOption*>(obj);
    lv_obj_set_height(obj, LV_SIZE_CONTENT);
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_ROW);
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    option->cursor = widget_create_object(&dialog_cursor_lvgl_class, obj);
    lv_label_set_text(option->cursor, "\xE2\x96\xB6");  // U+25B6
    option->label = lv_label_create(obj);
    lv_label_set_text(option->label, "");
    // A label too long for its width scrolls round instead of being cut off.
    lv_label_set_long_mode(option->label, LV_LABEL_LONG_SCROLL_CIRCULAR);
    lv_obj_add_event_cb(obj, option_focus_callback, LV_EVENT_FOCUSED, nullptr);
    lv_obj_add_event_cb(obj, option_focus_callback, LV_EVENT_DEFOCUSED, nullptr);
    return option;
}

// The flow is tested by its column bit, so wrapped or reversed columns count as columns too. Icon,
// text box and options box are created in the order in which the flex layout places them.
void dialog_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    auto* d = reinterpret_cast<Dialog*>(obj);
    // The theme has already given the dialog its flow: a column on the back
    // panel, a row on the front matrix.
    const bool column = lv_obj_get_style_flex_flow(obj, LV_PART_MAIN) & LV_FLEX_COLUMN;
    d->icon = lv_image_create(obj);
    // Hidden objects take no part in the flex layout, so a dialog without an icon leaves no gap
    // for one.
    lv_obj_add_flag(d->icon, LV_OBJ_FLAG_HIDDEN);

    d->text_box = plain_box(obj, column ? LV_FLEX_FLOW_ROW : LV_FLEX_FLOW_COLUMN);
    d->text = widget_create_object(&dialog_text_lvgl_class, d->text_box);
    lv_label_set_long_mode(d->text, LV_LABEL_LONG_DOT);
    lv_label_set_text(d->text, "");
    d->sub_text = widget_create_object(&dialog_text_sub_lvgl_class, d->text_box);
    lv_label_set_long_mode(d->sub_text, LV_LABEL_LONG_DOT);
    lv_label_set_text(d->sub_text, "");
    lv_label_ext_set_max_lines(d->sub_text, 1);
    lv_obj_add_flag(d->sub_text, LV_OBJ_FLAG_HIDDEN);

    d->options_box = plain_box(obj, LV_FLEX_FLOW_COLUMN);
    if (column) {
        lv_obj_set_flex_align(d->text_box, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START,
                              LV_FLEX_ALIGN_START);
        lv_obj_set_size(d->text_box, LV_PCT(100), LV_SIZE_CONTENT);
        lv_obj_set_size(d->options_box, LV_PCT(100), LV_SIZE_CONTENT);
    } else {
        lv_obj_set_flex_align(d->text_box, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER,
                              LV_FLEX_ALIGN_CENTER);
        lv_obj_set_size(d->text_box, LV_PCT(100), LV_PCT(100));
        // In a row the options take the width of their content, and the text box grows into
        // whatever the icon and options leave.
        lv_obj_set_flex_grow(d->text_box, 1);
        lv_obj_set_size(d->options_box, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
        // A negative gap lets the two rows overlap by 2 pixels: options 8 pixels high would take
        // 14 in all and not 16.
        lv_obj_set_style_pad_row(d->options_box, -2, 0);
        lv_obj_set_style_margin_right(d->icon, 2, 0);
    }
    d->group = lv_group_create();
    // Without wrapping, the focus stops at the first and last option instead of jumping to the
    // other end.
    lv_group_set_wrap(d->group, false);
    for (DialogOption*& option : d->options) {
        // The loop variable is a reference to the array's pointer, so this fills d->options;
        // creation order gives the indexes 0 and 1.
        option = option_create(d->options_box);
        if (!column) {
            // The back theme makes options full width; here they size to content.
            lv_obj_set_width(&option->obj, LV_SIZE_CONTENT);
        }
        // LVGL focuses the first object added to an empty group, so option 0 starts out focused.
        // Its event callbacks are already in place by then, which lets its cursor and label show
        // it.
        lv_group_add_obj(d->group, &option->obj);
    }
}

// Deleting the object tree does not delete the group, so it would leak without this.
void dialog_destructor(const lv_obj_class_t*, lv_obj_t* obj) {
    lv_group_delete(reinterpret_cast<Dialog*>(obj)->group);
}

// Returns true when the event is used up. Anything but a short press is left to others, so one key
// press does not act more than once.
bool dialog_input(Widget* widget, const InputEvent* event) {
    auto* d = reinterpret_cast<Dialog*>(widget);
    if (event->type != InputTypeShort) {
        return false;
    }
    switch (event->key) {
        case InputKeyUp:
            lv_group_focus_next(d->group);
            return true;
        case InputKeyDown:
            lv_group_focus_prev(d->group);
            return true;
        case InputKeyOk:
        case InputKeyStart:
            // With no callback set the press is still used up, and nothing else happens.
            if (d->callback != nullptr) {
                d->callback(dialog_get_focused_option(d), d->context);
            }
            return true;
        default:
            return false;
    }
}

// Null hides the label and keeps its old text; an empty string leaves it shown but blank. A hidden
// label gets its new text before it is shown, so the old one never reappears.
void set_shown_text(lv_obj_t* label, const char* text) {
    if (text == nullptr) {
        lv_obj_add_flag(label, LV_OBJ_FLAG_HIDDEN);
        return;
    }
    lv_label_set_text(label, text);
    lv_obj_remove_flag(label, LV_OBJ_FLAG_HIDDEN);
}

const WidgetClassData dialog_data = {dialog_input, {nullptr, nullptr}, nullptr};

}  // namespace

extern "C" {

// The instance size must be that of Dialog, as the constructor writes to its members through a
// cast pointer. The const_cast is there because LVGL keeps class data as a plain void pointer.
const lv_obj_class_t dialog_lvgl_class = {&widget_lvgl_class,
                                          dialog_constructor,
                                          dialog_destructor,
                                          nullptr,
                                          const_cast<WidgetClassData*>(&dialog_data),
                                          "widget-dialog",
                                          LV_PCT(100),
                                          LV_PCT(100),
                                          LV_OBJ_CLASS_EDITABLE_INHERIT,
                                          LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                          sizeof(Dialog),
                                          LV_OBJ_CLASS_THEME_INHERITABLE_FALSE};
MODULE_PART_CLASS(dialog_text_lvgl_class, "dialog-text", &lv_label_class, lv_label_t, nullptr,
                  nullptr, nullptr);
MODULE_PART_CLASS(dialog_text_sub_lvgl_class, "dialog-text-sub", &lv_label_class, lv_label_t,
                  nullptr, nullptr, nullptr);
MODULE_PART_CLASS(dialog_cursor_lvgl_class, "dialog-cursor", &lv_label_class, lv_label_t, nullptr,
                  nullptr, nullptr);
MODULE_PART_CLASS(dialog_option_lvgl_class, "dialog-option", &lv_obj_class, DialogOption, nullptr,
                  nullptr, nullptr);

Dialog* dialog_alloc(Widget* parent) {
    return reinterpret_cast<Dialog*>(widget_create(&dialog_lvgl_class, parent));
}

// Frees the widget that the dialog is part of, so the pointer must not be used afterwards.
void dialog_free(Dialog* instance) {
    quor_check(instance);
    widget_free(&instance->widget);
}

Widget* dialog_get_base(Dialog* instance) {
    quor_check(instance);
    return &instance->widget;
}

// Unlike the sub-text, the main text cannot be hidden with null; null fails the check.
void dialog_set_text(Dialog* instance, const char* text) {
    quor_check(instance);
    quor_check(text);
    lv_label_set_text(instance->text, text);
}

void dialog_set_sub_text(Dialog* instance, const char* text) {
    quor_check(instance);
    set_shown_text(instance->sub_text, text);
}

void dialog_set_icon(Dialog* instance, const char* source) {
    quor_check(instance);
    module_part_show_image(instance->icon, source);
}

// option must be 0 or 1; 2 already fails the check, before the array is indexed.
void dialog_set_option(Dialog* instance, uint32_t option, const char* text) {
    quor_check(instance);
    quor_check(option < kOptionCount);
    quor_check(text);
    lv_label_set_text(instance->options[option]->label, text);
}

// Replaces callback and context together. The context is only passed back, so it must stay valid
// as long as the callback may run.
void dialog_set_callback(Dialog* instance, DialogCallback callback, void* context) {
    quor_check(instance);
    instance->callback = callback;
    instance->context = context;
}

// Compares the group's focused object with option 1; everything else, no focus at all included,
// counts as option 0.
uint32_t dialog_get_focused_option(Dialog* instance) {
    quor_check(instance);
    return lv_group_get_focused(instance->group) == &instance->options[1]->obj ? 1 : 0;
}

}  // extern "C"
