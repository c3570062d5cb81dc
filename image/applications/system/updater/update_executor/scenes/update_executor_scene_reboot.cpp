/*
 * Announces the restart with a spinner and the same text on both displays. Enter builds a front
 * row and a back column under the GUI lock and stores only those two boxes, which exit frees. The
 * scene reacts to no event and has no timer of its own; how long it stays up is decided by the
 * code that switched to it.
 */
#include "applications/system/updater/update_executor/scenes/update_executor_scene.h"
#include "applications/system/updater/update_executor/update_executor_i.h"

namespace {

UpdateExecutorRebootScene* scene_data(UpdateExecutor* executor) {
    return (UpdateExecutorRebootScene*)scene_manager_get_scene_data(executor->scene_manager,
                                                                    UpdateExecutorSceneIdxReboot);
}

}  // namespace

extern "C" {

void update_executor_reboot_scene_on_enter(void* context) {
    UpdateExecutor* executor = (UpdateExecutor*)context;
    UpdateExecutorRebootScene* scene = scene_data(executor);
    gui_lock(executor->gui);
    scene->front_box = update_executor_scene_front_row(executor->front_container, 2);
    Widget* front = flex_box_get_base(scene->front_box);
    // The player's pointer is not kept: it lives in the row and goes when the row is freed.
    anim_player_set_source(anim_player_alloc(front),
                           "/ext/apps_assets/shared/animations/spinner_front_8x8.anim");
    // The 8 is the spinner's width and the 2 the row's spacing set above; they must match for the
    // text to get the right room.
    update_executor_scene_front_label(executor, front, 8, 2, "Restarting device");

    scene->back_box = update_executor_scene_back_column(executor->back_container);
    flex_box_set_spacing(scene->back_box, 7);
    Widget* back = flex_box_get_base(scene->back_box);
    anim_player_set_source(anim_player_alloc(back),
                           "/ext/apps_assets/shared/animations/spinner_back_16x16.anim");
    update_executor_scene_label(back, UPDATE_EXECUTOR_FONT_BACK_TITLE, "Restarting device");
    gui_unlock(executor->gui);
}

bool update_executor_reboot_scene_on_event(const SceneManagerEvent* event, void* context) {
    (void)event;
    (void)context;
    return true;
}

void update_executor_reboot_scene_on_exit(void* context) {
    UpdateExecutor* executor = (UpdateExecutor*)context;
    UpdateExecutorRebootScene* scene = scene_data(executor);
    update_executor_scene_free_boxes(executor, scene->front_box, scene->back_box);
}

}  // extern "C"
