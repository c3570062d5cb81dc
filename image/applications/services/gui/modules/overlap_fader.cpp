#include "applications/services/gui/modules/overlap_fader.h"

#include "core/check.h"

struct OverlapFader {
    Widget widget;
    Widget* target;
    lv_obj_t* layout_parent;
    lv_grad_dsc_t gradient_dscriptor;
    lv_align_t alignment;
};

namespace {

struct SideConfiguration {
    lv_align_t alignment;
    lv_grad_dir_t grad_dir;
    lv_opa_t opa_start;
    lv_opa_t opa_end;
};

const SideConfiguration kSides[OverlapFaderSidesCount] = {
    {LV_ALIGN_OUT_LEFT_MID, LV_GRAD_DIR_HOR, LV_OPA_TRANSP, LV_OPA_COVER},
    {LV_ALIGN_OUT_RIGHT_MID, LV_GRAD_DIR_HOR, LV_OPA_COVER, LV_OPA_TRANSP},
    {LV_ALIGN_OUT_TOP_MID, LV_GRAD_DIR_VER, LV_OPA_TRANSP, LV_OPA_COVER},
    {LV_ALIGN_OUT_BOTTOM_MID, LV_GRAD_DIR_VER, LV_OPA_COVER, LV_OPA_TRANSP},
};

void align(OverlapFader* f) {
    lv_obj_align_to(&f->widget.base, &f->target->base, f->alignment, 0, 0);
}

void layout_changed_callback(lv_event_t* e);

void remove_layout_wait(OverlapFader* f) {
    if (f->layout_parent != nullptr) {
        lv_obj_remove_event_cb_with_user_data(f->layout_parent, layout_changed_callback, f);
        f->layout_parent = nullptr;
    }
}

void layout_changed_callback(lv_event_t* e) {
    auto* f = static_cast<OverlapFader*>(lv_event_get_user_data(e));
    // Unhooked first: aligning lays the tree out again, which would call
    // this handler again without end.
    remove_layout_wait(f);
    align(f);
}

void overlap_fader_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    lv_obj_add_flag(obj, LV_OBJ_FLAG_FLOATING);
    lv_obj_set_style_bg_opa(obj, LV_OPA_COVER, 0);
}

void overlap_fader_destructor(const lv_obj_class_t*, lv_obj_t* obj) {
    remove_layout_wait(reinterpret_cast<OverlapFader*>(obj));
}

}  // namespace

extern "C" {

const lv_obj_class_t overlap_fader_lvgl_class = {&widget_lvgl_class,
                                                 overlap_fader_constructor,
                                                 overlap_fader_destructor,
                                                 nullptr,
                                                 nullptr,
                                                 "overlap-fader",
                                                 LV_PCT(100),
                                                 LV_PCT(100),
                                                 LV_OBJ_CLASS_EDITABLE_INHERIT,
                                                 LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                                 sizeof(OverlapFader),
                                                 LV_OBJ_CLASS_THEME_INHERITABLE_FALSE};

OverlapFader* overlap_fader_alloc(Widget* parent) {
    return reinterpret_cast<OverlapFader*>(widget_create(&overlap_fader_lvgl_class, parent));
}

void overlap_fader_free(OverlapFader* instance) {
    quor_check(instance);
    widget_free(&instance->widget);
}

Widget* overlap_fader_get_base(OverlapFader* instance) {
    quor_check(instance);
    return &instance->widget;
}

void overlap_fader_align_to(OverlapFader* instance, Widget* target, OverlapFaderSide side) {
    quor_check(instance);
    quor_check(target);
    quor_check(side < OverlapFaderSidesCount);
    remove_layout_wait(instance);
    const SideConfiguration& config = kSides[side];
    instance->target = target;
    instance->alignment = config.alignment;

    lv_grad_dsc_t* grad = &instance->gradient_dscriptor;
    grad->dir = config.grad_dir;
    grad->stops_count = 2;
    grad->stops[0] = {lv_color_black(), config.opa_start, 0};
    grad->stops[1] = {lv_color_black(), config.opa_end, 255};
    lv_obj_set_style_bg_grad(&instance->widget.base, grad, 0);
    align(instance);

    for (lv_obj_t* a = lv_obj_get_parent(&target->base); a != nullptr; a = lv_obj_get_parent(a)) {
        if (lv_obj_get_style_layout(a, LV_PART_MAIN) != LV_LAYOUT_NONE) {
            instance->layout_parent = a;
            lv_obj_add_event_cb(a, layout_changed_callback, LV_EVENT_LAYOUT_CHANGED, instance);
            break;
        }
    }
}

void overlap_fader_realign(OverlapFader* instance) {
    quor_check(instance);
    quor_check(instance->target);
    align(instance);
}

}  // extern "C"
