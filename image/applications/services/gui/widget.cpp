#include "applications/services/gui/widget.h"

#include "core/check.h"

namespace {

constexpr uint32_t kScrollbarFadeDelayMs = 2000;
constexpr uint32_t kScrollbarFadeMs = 350;

const WidgetClassData* class_data(const lv_obj_class_t* c) {
    return static_cast<const WidgetClassData*>(c->user_data);
}

void scrollbar_opa_exec(void* var, int32_t value) {
    lv_obj_set_style_bg_opa(static_cast<lv_obj_t*>(var), static_cast<lv_opa_t>(value),
                            LV_PART_SCROLLBAR);
}

void scrollbar_show(lv_obj_t* obj) {
    lv_obj_set_style_bg_opa(obj, LV_OPA_COVER, LV_PART_SCROLLBAR);
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, obj);
    lv_anim_set_exec_cb(&a, scrollbar_opa_exec);
    lv_anim_set_values(&a, LV_OPA_COVER, LV_OPA_TRANSP);
    lv_anim_set_delay(&a, kScrollbarFadeDelayMs);
    lv_anim_set_duration(&a, kScrollbarFadeMs);
    lv_anim_set_path_cb(&a, lv_anim_path_ease_out);
    lv_anim_start(&a);
}

void draw_rect(lv_layer_t* layer, const lv_area_t* area, lv_color_t color, lv_opa_t opa,
               int32_t radius) {
    lv_draw_rect_dsc_t dsc;
    lv_draw_rect_dsc_init(&dsc);
    dsc.bg_color = color;
    dsc.bg_opa = opa;
    dsc.radius = radius;
    lv_draw_rect(layer, &dsc, area);
}

void draw_default_thumb(lv_obj_t* obj, lv_layer_t* layer, const lv_area_t* track, int32_t top,
                        int32_t bottom) {
    const int32_t h = lv_obj_get_height(obj);
    const int32_t range = top + bottom;
    const int32_t track_h = lv_area_get_height(track);
    // Nothing to show the position of; also keeps the divisions below safe.
    if (range <= 0 || h + range <= 0) {
        return;
    }
    int32_t thumb_h = h * track_h / (h + range);
    const int32_t length = lv_obj_get_style_length(obj, LV_PART_SCROLLBAR);
    if (thumb_h <= length) {
        thumb_h = length;
    }
    const int32_t offset = (top * (track_h - thumb_h) + range - 1) / range;
    lv_area_t thumb = *track;
    thumb.y1 = track->y1 + offset;
    thumb.y2 = thumb.y1 + thumb_h - 1;
    draw_rect(layer, &thumb, lv_obj_get_style_bg_color(obj, LV_PART_SCROLLBAR),
              lv_obj_get_style_bg_opa(obj, LV_PART_SCROLLBAR),
              lv_obj_get_style_radius(obj, LV_PART_SCROLLBAR));
}

void draw_scrollbar(lv_obj_t* obj, lv_layer_t* layer) {
    const int32_t top = lv_obj_get_scroll_top(obj);
    const int32_t bottom = lv_obj_get_scroll_bottom(obj);
    if (top < 1 && bottom < 1) {
        return;
    }
    constexpr lv_part_t sb = LV_PART_SCROLLBAR;
    lv_area_t track;
    track.x2 = obj->coords.x2 - lv_obj_get_style_pad_right(obj, sb);
    track.x1 = track.x2 - lv_obj_get_style_width(obj, sb) + 1;
    track.y1 = obj->coords.y1 + lv_obj_get_style_pad_top(obj, sb);
    track.y2 = obj->coords.y2 - lv_obj_get_style_pad_bottom(obj, sb);
    const lv_opa_t track_opa = static_cast<lv_opa_t>(
        (lv_obj_get_style_bg_opa(obj, sb) * lv_obj_get_style_outline_opa(obj, sb)) >> 8);
    draw_rect(layer, &track, lv_obj_get_style_outline_color(obj, sb), track_opa, 0);

    for (const lv_obj_class_t* c = obj->class_p; c != nullptr && c != &lv_obj_class;
         c = c->base_class) {
        const WidgetClassData* data = class_data(c);
        if (data != nullptr && data->draw_scrollbar_thumb != nullptr) {
            if (data->draw_scrollbar_thumb(obj, layer, &track)) {
                return;
            }
            break;
        }
    }
    draw_default_thumb(obj, layer, &track, top, bottom);
}

bool default_input(Widget* widget, const InputEvent* event) {
    if (!widget->is_scrollbar_enabled || event->type != InputTypeShort) {
        return false;
    }
    lv_obj_t* obj = &widget->base;
    const int32_t step = lv_display_get_vertical_resolution(lv_obj_get_display(obj)) / 8;
    if (event->key == InputKeyUp) {
        lv_obj_scroll_by_bounded(obj, 0, -step, LV_ANIM_OFF);
        return true;
    }
    if (event->key == InputKeyDown) {
        lv_obj_scroll_by_bounded(obj, 0, step, LV_ANIM_OFF);
        return true;
    }
    return false;
}

void widget_lvgl_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    lv_obj_set_scrollbar_mode(obj, LV_SCROLLBAR_MODE_OFF);
    reinterpret_cast<Widget*>(obj)->is_scrollbar_enabled = false;
}

void widget_lvgl_event_callback(const lv_obj_class_t* class_p, lv_event_t* e) {
    auto* widget = static_cast<Widget*>(lv_event_get_current_target(e));
    const lv_event_code_t code = lv_event_get_code(e);
    if (widget->is_scrollbar_enabled) {
        if (code == LV_EVENT_SCROLL_BEGIN || code == LV_EVENT_SCROLL) {
            scrollbar_show(&widget->base);
        } else if (code == LV_EVENT_DRAW_POST) {
            draw_scrollbar(&widget->base, lv_event_get_layer(e));
        }
    }
    lv_obj_event_base(class_p, e);
}

}  // namespace

extern "C" {

const lv_obj_class_t widget_lvgl_class = {&lv_obj_class,
                                          widget_lvgl_constructor,
                                          nullptr,
                                          widget_lvgl_event_callback,
                                          nullptr,
                                          "widget",
                                          LV_PCT(100),
                                          LV_PCT(100),
                                          LV_OBJ_CLASS_EDITABLE_INHERIT,
                                          LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                          sizeof(Widget),
                                          LV_OBJ_CLASS_THEME_INHERITABLE_FALSE};

bool widget_is_widget(const lv_obj_t* obj) {
    return lv_obj_has_class(obj, &widget_lvgl_class);
}

lv_obj_t* widget_create_object(const lv_obj_class_t* class_p, lv_obj_t* parent) {
    quor_check(class_p);
    quor_check(parent);
    lv_obj_t* obj = lv_obj_class_create_obj(class_p, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

Widget* widget_create(const lv_obj_class_t* class_p, Widget* parent) {
    quor_check(parent);
    return reinterpret_cast<Widget*>(widget_create_object(class_p, &parent->base));
}

Widget* widget_alloc(Widget* parent) {
    return widget_create(&widget_lvgl_class, parent);
}

void widget_free(Widget* widget) {
    quor_check(widget);
    lv_obj_delete(&widget->base);
}

void widget_set_ignore_layout(Widget* widget, bool ignore) {
    quor_check(widget);
    if (ignore) {
        lv_obj_add_flag(&widget->base, LV_OBJ_FLAG_IGNORE_LAYOUT);
    } else {
        lv_obj_remove_flag(&widget->base, LV_OBJ_FLAG_IGNORE_LAYOUT);
    }
}

void widget_set_width(Widget* widget, int32_t width) {
    quor_check(widget);
    lv_obj_set_width(&widget->base, width);
}

void widget_set_height(Widget* widget, int32_t height) {
    quor_check(widget);
    lv_obj_set_height(&widget->base, height);
}

void widget_set_size_content(Widget* widget) {
    quor_check(widget);
    lv_obj_set_size(&widget->base, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
}

void widget_set_align(Widget* widget, Align align) {
    quor_check(widget);
    quor_check(align < AlignMax);
    lv_obj_set_align(&widget->base, static_cast<lv_align_t>(align));
}

void widget_set_padding(Widget* widget, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    quor_check(widget);
    lv_obj_t* obj = &widget->base;
    lv_obj_set_style_pad_left(obj, left, 0);
    lv_obj_set_style_pad_right(obj, right, 0);
    lv_obj_set_style_pad_top(obj, top, 0);
    lv_obj_set_style_pad_bottom(obj, bottom, 0);
}

void widget_set_margin(Widget* widget, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    quor_check(widget);
    lv_obj_t* obj = &widget->base;
    lv_obj_set_style_margin_left(obj, left, 0);
    lv_obj_set_style_margin_right(obj, right, 0);
    lv_obj_set_style_margin_top(obj, top, 0);
    lv_obj_set_style_margin_bottom(obj, bottom, 0);
}

void widget_set_scrollbar_enabled(Widget* widget, bool enabled) {
    quor_check(widget);
    widget->is_scrollbar_enabled = enabled;
    lv_obj_invalidate(&widget->base);
}

bool widget_input(Widget* widget, const InputEvent* event) {
    quor_check(widget);
    quor_check(event);
    lv_obj_t* obj = &widget->base;
    if (lv_obj_has_flag(obj, LV_OBJ_FLAG_HIDDEN)) {
        return false;
    }
    const WidgetClassData* data = class_data(obj->class_p);
    if (data != nullptr && data->input_callback != nullptr && data->input_callback(widget, event)) {
        return true;
    }
    bool consumed = false;
    // A handler may delete children: walk by index and re-read the count.
    for (uint32_t i = 0; i < lv_obj_get_child_count(obj); i++) {
        lv_obj_t* child = lv_obj_get_child(obj, static_cast<int32_t>(i));
        if (widget_is_widget(child)) {
            consumed |= widget_input(reinterpret_cast<Widget*>(child), event);
        }
    }
    if (consumed) {
        return true;
    }
    return default_input(widget, event);
}

void widget_style(const lv_obj_class_t* class_p, Widget* widget) {
    quor_check(widget);
    const GuiDisplayId display = gui_get_display_id(widget);
    quor_check(display < GuiDisplayIdMax);
    const lv_obj_class_t* c = class_p != nullptr ? class_p->base_class : widget->base.class_p;
    for (; c != nullptr && c != &lv_obj_class; c = c->base_class) {
        const WidgetClassData* data = class_data(c);
        if (data != nullptr && data->style_callbacks[display] != nullptr) {
            data->style_callbacks[display](c, widget);
            return;
        }
    }
}

// Kept beside the widgets: styling needs it, and it reads only the display.
GuiDisplayId gui_get_display_id(Widget* widget) {
    quor_check(widget);
    lv_display_t* disp = lv_obj_get_display(&widget->base);
    quor_check(disp);
    return static_cast<GuiDisplayId>(reinterpret_cast<uintptr_t>(lv_display_get_user_data(disp)) &
                                     0xFF);
}

}  // extern "C"
