/*
 * Wraps an LVGL flex container as a widget class that is as large as its children need. The
 * setters write straight to the styles of the embedded base object, so no layout state is kept
 * beside them. Setting the flow also turns on LVGL's flex layout, which the alignment and spacing
 * setters check for before they write.
 */
#include "applications/services/gui/modules/flex_box.h"

#include "core/check.h"

// The widget must stay the first member: the pointer from widget_create is cast to FlexBox.
struct FlexBox {
    Widget widget;
};

namespace {

void check_flex(FlexBox* instance) {
    quor_check(lv_obj_get_style_layout(&instance->widget.base, LV_PART_MAIN) == LV_LAYOUT_FLEX);
}

}  // namespace

extern "C" {

const lv_obj_class_t flex_box_lvgl_class = {&widget_lvgl_class,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            "widget-flex-box",
                                            LV_SIZE_CONTENT,
                                            LV_SIZE_CONTENT,
                                            LV_OBJ_CLASS_EDITABLE_INHERIT,
                                            LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                            sizeof(FlexBox),
                                            LV_OBJ_CLASS_THEME_INHERITABLE_FALSE};

FlexBox* flex_box_alloc(Widget* parent) {
    return reinterpret_cast<FlexBox*>(widget_create(&flex_box_lvgl_class, parent));
}

void flex_box_free(FlexBox* instance) {
    quor_check(instance);
    widget_free(&instance->widget);
}

Widget* flex_box_get_base(FlexBox* instance) {
    quor_check(instance);
    return &instance->widget;
}

void flex_box_set_flow(FlexBox* instance, FlexBoxFlow flow) {
    quor_check(instance);
    quor_check(flow <= FlexBoxFlowColumn);
    // The plain cast works because the enum values equal LVGL's: row is 0 and column is 1. The
    // check above keeps FlexBoxFlowMax out.
    lv_obj_set_flex_flow(&instance->widget.base, static_cast<lv_flex_flow_t>(flow));
}

void flex_box_set_align(FlexBox* instance, FlexBoxAlign main, FlexBoxAlign cross) {
    quor_check(instance);
    quor_check(main <= FlexBoxAlignCenter);
    quor_check(cross <= FlexBoxAlignCenter);
    check_flex(instance);
    lv_obj_t* obj = &instance->widget.base;
    lv_obj_set_style_flex_main_place(obj, static_cast<lv_flex_align_t>(main), 0);
    lv_obj_set_style_flex_cross_place(obj, static_cast<lv_flex_align_t>(cross), 0);
}

void flex_box_set_spacing(FlexBox* instance, int32_t spacing) {
    quor_check(instance);
    check_flex(instance);
    lv_obj_t* obj = &instance->widget.base;
    // The gap lies along the flow, so a column uses the row padding and a row the column padding.
    // After a change of flow the spacing must be set again, as the old value stays on the other
    // axis.
    if (lv_obj_get_style_flex_flow(obj, LV_PART_MAIN) & LV_FLEX_COLUMN) {
        lv_obj_set_style_pad_row(obj, spacing, 0);
    } else {
        lv_obj_set_style_pad_column(obj, spacing, 0);
    }
}

}  // extern "C"
