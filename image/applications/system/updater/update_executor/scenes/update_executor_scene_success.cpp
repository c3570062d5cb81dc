/*
 * Reports the finished update with a checkmark and a title on both displays. Enter builds a front
 * row and a back column under the GUI lock, and exit frees them through the two stored pointers.
 * Nothing changes while it is shown, and it does not leave by itself: the progress callback
 * replaces it with the reboot scene after a delay.
 */
#include "applications/system/updater/update_executor/scenes/update_executor_scene.h"
#include "applications/system/updater/update_executor/update_executor_i.h"

namespace {

UpdateExecutorSuccessScene* scene_data(UpdateExecutor* executor) {
    return (UpdateExecutorSuccessScene*)scene_manager_get_scene_data(executor->scene_manager,
                                                                     UpdateExecutorSceneIdxSuccess);
}

}  // namespace

extern "C" {

void update_executor_success_scene_on_enter(void* context) {
    UpdateExecutor* executor = (UpdateExecutor*)context;
    UpdateExecutorSuccessScene* scene = scene_data(executor);
    gui_lock(executor->gui);
    scene->front_box = update_executor_scene_front_row(executor->front_container, 2);
    Widget* front = flex_box_get_base(scene->front_box);
    // Loaded by path, unlike the failure scene's compiled-in icons, so this scene needs the asset
    // files to be readable.
    image_set_source(image_alloc(front),
                     "/ext/apps_assets/shared/images/checkmark_front_8x8.image");
    // Room for the text is what a picture of 8 and a spacing of 2 leave; keep both in step with
    // the image and the row.
    update_executor_scene_front_label(executor, front, 8, 2, "Update completed");

    scene->back_box = update_executor_scene_back_column(executor->back_container);
    flex_box_set_spacing(scene->back_box, 7);
    Widget* back = flex_box_get_base(scene->back_box);
    Image* icon = image_alloc(back);
    image_set_source(icon, "/ext/apps_assets/shared/images/checkmark_back_11x11.image");
    widget_set_padding(image_get_base(icon), 2, 3, 2, 3);
    update_executor_scene_label(back, UPDATE_EXECUTOR_FONT_BACK_TITLE, "Update completed");
    gui_unlock(executor->gui);
}

bool update_executor_success_scene_on_event(const SceneManagerEvent* event, void* context) {
    (void)event;
    (void)context;
    return true;
}

void update_executor_success_scene_on_exit(void* context) {
    UpdateExecutor* executor = (UpdateExecutor*)context;
    UpdateExecutorSuccessScene* scene = scene_data(executor);
    update_executor_scene_free_boxes(executor, scene->front_box, scene->back_box);
}

}  // extern "C"
