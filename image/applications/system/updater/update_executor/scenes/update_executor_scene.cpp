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

}  // extern "C"
