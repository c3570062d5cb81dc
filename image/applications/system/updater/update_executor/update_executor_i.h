// The executor's state, shared with its scenes.
#pragma once

#include <stdint.h>

#include "applications/services/gui/gui.h"
#include "applications/services/gui/scene_manager.h"
#include "applications/services/gui/widget.h"
#include "applications/system/updater/update_executor/update_executor.h"
#include "applications/system/updater/update_executor/worker/update_task.h"
#include "core/event_loop.h"
#include "lib/storage/storage.h"

struct UpdateExecutor {
    Gui* gui;
    Storage* storage;
    QuorEventLoop* event_loop;
    UpdateExecutorTask* update_task;
    SceneManager* scene_manager;
    Widget* back_container;
    Widget* front_container;
    const char* update_status;  // borrowed from the worker
    uint8_t update_percent;
};

typedef enum {
    UpdateExecutorEventUpdateProgress = 0,
    UpdateExecutorEventSceneEventsStart = 1,
} UpdateExecutorEvent;

#ifdef __cplusplus
extern "C" {
#endif

// The user interface alone: scene manager, the two containers and the
// install scene; and its teardown.
void update_executor_show(UpdateExecutor* executor);
void update_executor_hide(UpdateExecutor* executor);

#ifdef __cplusplus
}
#endif
