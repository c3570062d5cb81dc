/*
 * Shows that the update failed: an icon and a title on the front display, and an icon, the title
 * and the status text stacked on the back one. Enter builds both boxes under one hold of the GUI
 * lock and keeps their pointers in the scene's data, from which exit frees them. The status is
 * read once, on entry, so it has to be stored in the executor before the switch to this scene.
 */
#include "applications/system/updater/update_executor/scenes/update_executor_scene.h"
#include "applications/system/updater/update_executor/update_executor_i.h"
#include "lib/lvgl_addons/lv_images.h"

namespace {

UpdateExecutorFailureScene* scene_data(UpdateExecutor* executor) {
    return (UpdateExecutorFailureScene*)scene_manager_get_scene_data(executor->scene_manager,
                                                                     UpdateExecutorSceneIdxFailure);
}

}  // namespace

extern "C" {

void update_executor_failure_scene_on_enter(void* context) {
    UpdateExecutor* executor = (UpdateExecutor*)context;
    UpdateExecutorFailureScene* scene = scene_data(executor);
    gui_lock(executor->gui);
    scene->front_box = update_executor_scene_front_row(executor->front_container, 2);
    Widget* front = flex_box_get_base(scene->front_box);
    Image* front_icon = image_alloc(front);
    image_set_source(front_icon, (const char*)&I_error_front_8x8);
    // The 8 and the 2 repeat the icon's width and the row's spacing from above; change them
    // together, or the room for the text is worked out wrongly.
    update_executor_scene_front_label(executor, front, 8, 2, "Update failed");

    // Compiled-in icons: the card may be what failed.
    scene->back_box = update_executor_scene_back_column(executor->back_container);
    Widget* back = flex_box_get_base(scene->back_box);
    Image* back_icon = image_alloc(back);
    image_set_source(back_icon, (const char*)&I_error_back_11x11);
    widget_set_padding(image_get_base(back_icon), 2, 3, 2, 3);
    Label* title =
        update_executor_scene_label(back, UPDATE_EXECUTOR_FONT_BACK_TITLE, "Update failed");
    widget_set_margin(label_get_base(title), 0, 0, 6, 0);
    scene->back_detail_label = update_executor_scene_label(back, UPDATE_EXECUTOR_FONT_BACK_DETAIL,
                                                           executor->update_status);
    label_set_text_color(scene->back_detail_label, update_executor_detail_color);
    widget_set_margin(label_get_base(scene->back_detail_label), 0, 0, 2, 0);
    gui_unlock(executor->gui);
}

bool update_executor_failure_scene_on_event(const SceneManagerEvent* event, void* context) {
    (void)event;
    (void)context;
    // Acts on no event. The progress event that follows the switch to this scene changes nothing,
    // as the text was already taken on entry.
    return true;
}

void update_executor_failure_scene_on_exit(void* context) {
    UpdateExecutor* executor = (UpdateExecutor*)context;
    UpdateExecutorFailureScene* scene = scene_data(executor);
    update_executor_scene_free_boxes(executor, scene->front_box, scene->back_box);
}

}  // extern "C"
