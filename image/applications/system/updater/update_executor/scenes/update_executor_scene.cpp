/*
 * Ties the install, failure, success and reboot handlers into the table the scene manager is
 * created with, and supplies the widget helpers those scenes build from. A scene's enter handler
 * gets a front row and a back column here, fills them with pictures and labels, and its exit
 * handler gives both boxes back to be freed. The building helpers take no lock, so their callers
 * hold the GUI lock around them; the freeing helper takes it itself.
 */
#include "applications/system/updater/update_executor/scenes/update_executor_scene.h"

#include "applications/system/updater/update_executor/update_executor_i.h"

namespace {

const Scene install_scene = {
    update_executor_install_scene_on_enter, update_executor_install_scene_on_exit,
    update_executor_install_scene_on_event, sizeof(UpdateExecutorInstallScene)};
const Scene failure_scene = {
    update_executor_failure_scene_on_enter, update_executor_failure_scene_on_exit,
    update_executor_failure_scene_on_event, sizeof(UpdateExecutorFailureScene)};
const Scene success_scene = {
    update_executor_success_scene_on_enter, update_executor_success_scene_on_exit,
    update_executor_success_scene_on_event, sizeof(UpdateExecutorSuccessScene)};
const Scene reboot_scene = {
    update_executor_reboot_scene_on_enter, update_executor_reboot_scene_on_exit,
    update_executor_reboot_scene_on_event, sizeof(UpdateExecutorRebootScene)};

}  // namespace

extern "C" {

// Entries stand in the order of UpdateExecutorSceneIdx: install 0, failure 1, success 2, reboot 3.
// A new scene needs its id and its entry at the same position.
const SceneArray update_executor_internal_scenes[UpdateExecutorSceneIdxsCount] = {
    &install_scene, &failure_scene, &success_scene, &reboot_scene};

FlexBox* update_executor_scene_front_row(Widget* container, int32_t spacing) {
    FlexBox* box = flex_box_alloc(container);
    flex_box_set_flow(box, FlexBoxFlowRow);
    flex_box_set_align(box, FlexBoxAlignStart, FlexBoxAlignCenter);
    flex_box_set_spacing(box, spacing);
    widget_set_align(flex_box_get_base(box), AlignLeftMid);
    return box;
}

FlexBox* update_executor_scene_back_column(Widget* container) {
    FlexBox* box = flex_box_alloc(container);
    flex_box_set_flow(box, FlexBoxFlowColumn);
    flex_box_set_align(box, FlexBoxAlignCenter, FlexBoxAlignCenter);
    widget_set_align(flex_box_get_base(box), AlignCenter);
    return box;
}

void update_executor_scene_free_boxes(UpdateExecutor* executor, FlexBox* front, FlexBox* back) {
    gui_lock(executor->gui);
    flex_box_free(back);
    flex_box_free(front);
    gui_unlock(executor->gui);
}

Label* update_executor_scene_label(Widget* parent, const char* font, const char* text) {
    Label* label = label_alloc(parent);
    label_set_font(label, font);
    label_set_text(label, text);
    return label;
}

int32_t update_executor_scene_text_width(Label* label, const char* text) {
    lv_obj_t* text_object = label_get_text_object(label);
    lv_point_t size;
    // With LV_COORD_MAX as the limit the text is never wrapped, so this is its natural width even
    // when the label has already been narrowed. The zero line spacing affects only the height,
    // which is dropped.
    lv_text_get_size(&size, text, lv_obj_get_style_text_font(text_object, LV_PART_MAIN),
                     lv_obj_get_style_text_letter_space(text_object, LV_PART_MAIN), 0,
                     LV_COORD_MAX);
    return size.x;
}

Label* update_executor_scene_front_label(UpdateExecutor* executor, Widget* row,
                                         int32_t picture_width, int32_t spacing, const char* text) {
    Label* label = update_executor_scene_label(row, UPDATE_EXECUTOR_FONT_FRONT, text);
    lv_label_set_long_mode(label_get_text_object(label), LV_LABEL_LONG_SCROLL_CIRCULAR);
    lv_obj_t* container = &executor->front_container->base;
    // LVGL computes layout lazily; without this the container's width could still be the one from
    // before it was sized.
    lv_obj_update_layout(container);
    // In a container 72 wide, a picture of 8 and a spacing of 2 leave 62: a text of 62 keeps its
    // own size, one of 63 is held and scrolls.
    const int32_t room = lv_obj_get_content_width(container) - picture_width - spacing;
    if (update_executor_scene_text_width(label, text) > room) {
        widget_set_width(label_get_base(label), room);
        lv_obj_set_width(label_get_text_object(label), LV_PCT(100));
    }
    return label;
}

}  // extern "C"
