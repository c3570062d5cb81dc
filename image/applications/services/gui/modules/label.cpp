/*
 * Shows text through an inner LVGL label inside a widget. The text lives in a string owned by the
 * widget, and the inner label only points at it, so each change of text ends by handing the
 * pointer over again. Fonts come from the font registry, whose record stays open for the widget's
 * lifetime. When the widget changes size, an event handler decides for each axis whether the inner
 * label fills it or wraps its text.
 */
#include "applications/services/gui/modules/label.h"

#include <stdarg.h>

#include "applications/services/font_registry/font_registry.h"
#include "core/check.h"
#include "core/record.h"
#include "core/string.h"

struct Label {
    Widget widget;
    lv_obj_t* label;
    QuorString* text;
    FontRegistry* font_registry;
    const lv_font_t* loaded_font;
    // The inner label's style keeps a pointer to this template, so it must live as long as the
    // widget and cannot be a local of the constructor.
    lv_anim_t long_content_anim_template;
};

namespace {

Label* as_label(lv_obj_t* obj) {
    return reinterpret_cast<Label*>(obj);
}

void label_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    Label* l = as_label(obj);
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    l->font_registry = static_cast<FontRegistry*>(quor_record_open(RECORD_FONT_REGISTRY));
    // LVGL uses this template when a long-text mode scrolls the label: it starts at once and
    // repeats without end or pause.
    lv_anim_init(&l->long_content_anim_template);
    lv_anim_set_delay(&l->long_content_anim_template, 0);
    lv_anim_set_repeat_delay(&l->long_content_anim_template, 0);
    lv_anim_set_repeat_count(&l->long_content_anim_template, LV_ANIM_REPEAT_INFINITE);
    l->label = lv_label_create(obj);
    lv_obj_set_style_anim(l->label, &l->long_content_anim_template, 0);
    l->text = quor_string_alloc();
    // The static variant makes no copy, so even the empty string is set here to point the inner
    // label at the owned text.
    lv_label_set_text_static(l->label, quor_string_get_cstr(l->text));
}

void label_destructor(const lv_obj_class_t*, lv_obj_t* obj) {
    Label* l = as_label(obj);
    // LVGL deletes children before it runs the parent's destructor, so the inner label no longer
    // uses the text or the font. The font must go back before the registry record is closed.
    quor_string_free(l->text);
    if (l->loaded_font != nullptr) {
        font_registry_unload_font(l->font_registry, l->loaded_font);
        l->loaded_font = nullptr;
    }
    quor_record_close(RECORD_FONT_REGISTRY);
}

// No size style reads as 0: the class default, size to content, applies.
bool sizes_to_content(int32_t style_size) {
    return style_size == LV_SIZE_CONTENT || style_size == 0;
}

// Does the parent's layout size this axis of the child (a flex grow along
// the parent's flow)?
bool parent_layout_sets(lv_obj_t* obj, bool horizontal) {
    lv_obj_t* parent = lv_obj_get_parent(obj);
    if (parent == nullptr || lv_obj_has_flag(obj, LV_OBJ_FLAG_IGNORE_LAYOUT) ||
        lv_obj_get_style_layout(parent, LV_PART_MAIN) != LV_LAYOUT_FLEX) {
        return false;
    }
    // Grow works only along the flow. A label with grow 1 in a row is sized by its parent
    // horizontally but not vertically.
    const bool row = (lv_obj_get_style_flex_flow(parent, LV_PART_MAIN) & LV_FLEX_COLUMN) == 0;
    return row == horizontal && lv_obj_get_style_flex_grow(obj, LV_PART_MAIN) > 0;
}

void label_event_callback(const lv_obj_class_t* class_p, lv_event_t* e) {
    if (lv_obj_event_base(class_p, e) != LV_RESULT_OK ||
        lv_event_get_code(e) != LV_EVENT_SIZE_CHANGED) {
        return;
    }
    lv_obj_t* obj = lv_event_get_current_target_obj(e);
    Label* l = as_label(obj);
    // The inner label may fill an axis only if something else fixes it. With a width of 60 and no
    // height set, it becomes 100 % wide and as high as its text. Filling an axis that wraps its
    // content would make each size depend on the other.
    const bool fill_w = !sizes_to_content(lv_obj_get_style_width(obj, LV_PART_MAIN)) ||
                        parent_layout_sets(obj, true);
    const bool fill_h = !sizes_to_content(lv_obj_get_style_height(obj, LV_PART_MAIN)) ||
                        parent_layout_sets(obj, false);
    const int32_t w = fill_w ? LV_PCT(100) : LV_SIZE_CONTENT;
    const int32_t h = fill_h ? LV_PCT(100) : LV_SIZE_CONTENT;
    // Setting an unchanged size would lay the tree out again for nothing.
    if (lv_obj_get_style_width(l->label, LV_PART_MAIN) != w) {
        lv_obj_set_width(l->label, w);
    }
    if (lv_obj_get_style_height(l->label, LV_PART_MAIN) != h) {
        lv_obj_set_height(l->label, h);
    }
}

// Must follow every edit of the string: the edit may move its characters, and LVGL measures and
// redraws static text only when it is set again.
void show_text(Label* l) {
    lv_label_set_text_static(l->label, quor_string_get_cstr(l->text));
}

}  // namespace

extern "C" {

const lv_obj_class_t label_lvgl_class = {&widget_lvgl_class,
                                         label_constructor,
                                         label_destructor,
                                         label_event_callback,
                                         nullptr,
                                         "widget-label",
                                         LV_SIZE_CONTENT,
                                         LV_SIZE_CONTENT,
                                         LV_OBJ_CLASS_EDITABLE_INHERIT,
                                         LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                         sizeof(Label),
                                         LV_OBJ_CLASS_THEME_INHERITABLE_TRUE};

Label* label_alloc(Widget* parent) {
    return reinterpret_cast<Label*>(widget_create(&label_lvgl_class, parent));
}

void label_free(Label* instance) {
    quor_check(instance);
    widget_free(&instance->widget);
}

Widget* label_get_base(Label* instance) {
    quor_check(instance);
    return &instance->widget;
}

lv_obj_t* label_get_text_object(Label* instance) {
    quor_check(instance);
    return instance->label;
}

void label_set_text(Label* instance, const char* text) {
    quor_check(instance);
    quor_check(text);
    quor_string_set_str(instance->text, text);
    show_text(instance);
}

void label_set_text_fmt(Label* instance, const char* fmt, ...) {
    quor_check(instance);
    quor_check(fmt);
    va_list args;
    va_start(args, fmt);
    quor_string_vprintf(instance->text, fmt, args);
    va_end(args);
    show_text(instance);
}

void label_set_text_color(Label* instance, Color color) {
    quor_check(instance);
    // Set on the inner label itself, where it overrides the colour inherited from the theme.
    lv_obj_set_style_text_color(instance->label, lv_color_make(color.r, color.g, color.b), 0);
    lv_obj_set_style_text_opa(instance->label, color.a, 0);
}

void label_set_font(Label* instance, const char* font_path) {
    quor_check(instance);
    quor_check(font_path);
    // The new font is in use before the old one is given back: releasing
    // first could let the registry evict a font the label still shows.
    const lv_font_t* old = instance->loaded_font;
    // Setting the same font twice takes its count from 1 to 2 and back to 1, so it never reaches
    // 0. The pointer is kept because the registry needs it for the release.
    instance->loaded_font = font_registry_load_font(instance->font_registry, font_path);
    lv_obj_set_style_text_font(instance->label, instance->loaded_font, 0);
    if (old != nullptr) {
        font_registry_unload_font(instance->font_registry, old);
    }
}

}  // extern "C"
