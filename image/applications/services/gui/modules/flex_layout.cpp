/*
 * Implements a flex container that fills its parent and sizes its children across the flow as they
 * are created. The flow is fixed at allocation and then read back from the object's style, both by
 * the class event handler that stretches new children and by the spacing setter. Alignment and
 * grow can be changed at any later time.
 */
#include "applications/services/gui/modules/flex_layout.h"

#include "core/check.h"

struct FlexLayout {
    Widget widget;
};

namespace {

// The base class handles the event first and may end it, for example when the object was deleted
// meanwhile. LVGL passes child-created events up through the ancestors, so the target test keeps
// grandchildren from being stretched.
void flex_event_callback(const lv_obj_class_t* class_p, lv_event_t* e) {
    if (lv_obj_event_base(class_p, e) != LV_RESULT_OK) {
        return;
    }
    lv_obj_t* obj = lv_event_get_current_target_obj(e);
    if (lv_event_get_code(e) != LV_EVENT_CHILD_CREATED || lv_event_get_target_obj(e) != obj) {
        return;
    }
    auto* child = static_cast<lv_obj_t*>(lv_event_get_param(e));
    // The size is set once, at creation, so a size given to the child later replaces it. Only the
    // two plain flows match; a wrapped or reversed flow would leave the child as it is.
    const lv_flex_flow_t flow = lv_obj_get_style_flex_flow(obj, LV_PART_MAIN);
    if (flow == LV_FLEX_FLOW_ROW) {
        lv_obj_set_height(child, LV_PCT(100));
    } else if (flow == LV_FLEX_FLOW_COLUMN) {
        lv_obj_set_width(child, LV_PCT(100));
    }
}

}  // namespace

extern "C" {

const lv_obj_class_t flex_layout_lvgl_class = {&widget_lvgl_class,
                                               nullptr,
                                               nullptr,
                                               flex_event_callback,
                                               nullptr,
                                               "widget-flex-layout",
                                               LV_PCT(100),
                                               LV_PCT(100),
                                               LV_OBJ_CLASS_EDITABLE_INHERIT,
                                               LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                               sizeof(FlexLayout),
                                               LV_OBJ_CLASS_THEME_INHERITABLE_FALSE};

FlexLayout* flex_layout_alloc(Widget* parent, FlexLayoutType type) {
    quor_check(type <= FlexLayoutTypeColumn);
    auto* layout = reinterpret_cast<FlexLayout*>(widget_create(&flex_layout_lvgl_class, parent));
    // Must come before the first child is added, because flex_event_callback reads the flow when a
    // child is created.
    lv_obj_set_flex_flow(&layout->widget.base, static_cast<lv_flex_flow_t>(type));
    return layout;
}

void flex_layout_free(FlexLayout* instance) {
    quor_check(instance);
    widget_free(&instance->widget);
}

Widget* flex_layout_get_base(FlexLayout* instance) {
    quor_check(instance);
    return &instance->widget;
}

void flex_layout_set_spacing(FlexLayout* instance, int32_t spacing) {
    quor_check(instance);
    lv_obj_t* obj = &instance->widget.base;
    if (lv_obj_get_style_flex_flow(obj, LV_PART_MAIN) & LV_FLEX_COLUMN) {
        lv_obj_set_style_pad_row(obj, spacing, 0);
    } else {
        lv_obj_set_style_pad_column(obj, spacing, 0);
    }
}

void flex_layout_set_align(FlexLayout* instance, FlexLayoutAlign main, FlexLayoutAlign cross,
                           FlexLayoutAlign track_cross) {
    quor_check(instance);
    // Main and track placement may spread items, so values up to 5 pass; cross stops at 2, the
    // centre.
    quor_check(main <= FlexLayoutAlignSpaceBetween);
    quor_check(cross <= FlexLayoutAlignCenter);
    quor_check(track_cross <= FlexLayoutAlignSpaceBetween);
    lv_obj_set_flex_align(&instance->widget.base, static_cast<lv_flex_align_t>(main),
                          static_cast<lv_flex_align_t>(cross),
                          static_cast<lv_flex_align_t>(track_cross));
}

void flex_layout_set_child_widget_grow(FlexLayout* instance, Widget* child, uint8_t grow) {
    quor_check(instance);
    quor_check(child);
    // Grow shares out the free space along the flow by weight: with 100 pixels free, grows of 1
    // and 3 give 25 and 75. A grow of 0 returns the child to its own size.
    if (lv_obj_get_parent(&child->base) == &instance->widget.base) {
        lv_obj_set_flex_grow(&child->base, grow);
    }
}

}  // extern "C"
