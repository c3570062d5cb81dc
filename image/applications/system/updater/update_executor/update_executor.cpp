/*
 * Runs the update screen from start to end and turns the worker's reports into scene changes. The
 * service allocates the executor, which puts up the install scene and only then starts the worker,
 * and then sits in the event loop. From there the worker thread drives the scenes through the
 * progress callback, sharing the status, percentage and scene manager kept in the executor.
 * Teardown goes the other way: the worker is stopped first, then the scenes, containers and
 * records go.
 */
#include "applications/system/updater/update_executor/update_executor.h"

#include <stdlib.h>

#include "applications/system/updater/update_executor/scenes/update_executor_scene.h"
#include "applications/system/updater/update_executor/update_executor_i.h"
#include "core/check.h"
#include "core/kernel.h"
#include "core/memmgr.h"
#include "core/record.h"

namespace {

constexpr uint32_t kSuccessSceneMs = 2500;
constexpr uint32_t kRebootSceneMs = 3000;

}  // namespace

extern "C" {

void update_executor_show(UpdateExecutor* executor) {
    // Gives scenes a valid string to show before the first report has arrived.
    executor->update_status = "";
    executor->scene_manager = scene_manager_alloc(update_executor_internal_scenes,
                                                  UpdateExecutorSceneIdxsCount, executor);
    gui_lock(executor->gui);
    GuiLayer* layer = gui_get_layer(executor->gui, GuiLayerIdMain);
    executor->back_container = widget_alloc(gui_layer_get_root_widget(layer, GuiDisplayIdBack));
    executor->front_container = widget_alloc(gui_layer_get_root_widget(layer, GuiDisplayIdFront));
    gui_unlock(executor->gui);
    // Entering the scene builds into both containers, so they must exist by now. The GUI lock is
    // released first because the enter handler takes it itself.
    scene_manager_next_scene(executor->scene_manager, UpdateExecutorSceneIdxInstall);
}

void update_executor_hide(UpdateExecutor* executor) {
    // Goes before the containers, since the scenes' widgets live inside them.
    scene_manager_free(executor->scene_manager);
    gui_lock(executor->gui);
    widget_free(executor->back_container);
    widget_free(executor->front_container);
    gui_unlock(executor->gui);
}

UpdateExecutor* update_executor_alloc(void) {
    UpdateExecutor* executor = (UpdateExecutor*)calloc(1, sizeof(UpdateExecutor));
    executor->gui = (Gui*)quor_record_open(RECORD_GUI);
    executor->storage = (Storage*)quor_record_open(RECORD_STORAGE);
    executor->update_task = update_executor_task_alloc();
    executor->event_loop = quor_event_loop_alloc();
    update_executor_show(executor);
    // Set before the start, so that the first report already reaches the scenes.
    update_executor_task_set_progress_callback(executor->update_task,
                                               update_executor_task_on_progress, executor);
    update_executor_task_start(executor->update_task);
    return executor;
}

void update_executor_free(UpdateExecutor* executor) {
    quor_check(executor);
    // The worker may still report: stop it from reaching the scenes and
    // wait for it before anything it could touch goes away.
    update_executor_task_set_progress_callback(executor->update_task, NULL, NULL);
    update_executor_task_free(executor->update_task);

    update_executor_hide(executor);
    quor_event_loop_free(executor->event_loop);
    quor_record_close(RECORD_STORAGE);
    quor_record_close(RECORD_GUI);
    free(executor);
}

int32_t update_executor_srv(void* arg) {
    (void)arg;
    UpdateExecutor* executor = update_executor_alloc();
    quor_event_loop_run(executor->event_loop);
    update_executor_free(executor);
    return 0;
}

static UpdateExecutorObserver executor_observer = NULL;

void update_executor_set_observer(UpdateExecutorObserver observer) {
    executor_observer = observer;
}

void update_executor_task_on_progress(const char* status, uint8_t stage, uint8_t percent,
                                      void* context) {
    UpdateExecutor* executor = (UpdateExecutor*)context;
    quor_check(executor);
    // Stored before any scene switch, because the failure scene reads the status while it is being
    // entered.
    executor->update_status = status;
    executor->update_percent = percent;
    if (executor_observer) {
        executor_observer(status, stage, percent);
    }

    if (stage == UpdateExecutorTaskStageCompleted) {
        scene_manager_replace_current_scene(executor->scene_manager, UpdateExecutorSceneIdxSuccess);
        // These waits block the calling worker thread, so a completed report returns only after
        // 2500 + 3000 = 5500 ms. That keeps both scenes on display before the worker goes on.
        quor_delay_ms(kSuccessSceneMs);
        scene_manager_replace_current_scene(executor->scene_manager, UpdateExecutorSceneIdxReboot);
        quor_delay_ms(kRebootSceneMs);
        return;
    }

    // Relies on the order of the stages: those below completed are progress, those above it are
    // failures.
    uint32_t wanted = stage > UpdateExecutorTaskStageCompleted ? UpdateExecutorSceneIdxFailure
                                                               : UpdateExecutorSceneIdxInstall;
    // Replacing the scene on each report would rebuild its widgets and restart the scrolling
    // title. The event below is sent either way, so a newly entered install scene moves on from
    // "0%" at once.
    if (scene_manager_get_current_scene_id(executor->scene_manager) != wanted) {
        scene_manager_replace_current_scene(executor->scene_manager, wanted);
    }
    scene_manager_handle_custom_event(executor->scene_manager, UpdateExecutorEventUpdateProgress);
}

}  // extern "C"
