// The update worker: installs the staged update stage by stage in a thread
// of its own and reports every change of stage and progress through a
// callback, with an overall percentage weighted per stage.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "applications/system/updater/session/updater_session.h"
#include "core/string.h"
#include "core/thread.h"
#include "lib/storage/storage.h"
#include "lib/toolbox/update_lib/update_config.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    UpdateExecutorTaskStageProgress = 0,
    UpdateExecutorTaskStageReadManifest = 1,
    UpdateExecutorTaskStageValidateDFUImage = 2,
    UpdateExecutorTaskStageFlashWrite = 3,
    UpdateExecutorTaskStageFlashValidate = 4,
    UpdateExecutorTaskStage917RadioWrite = 5,
    UpdateExecutorTaskStage917RadioInstall = 6,
    UpdateExecutorTaskStage917Write = 7,
    UpdateExecutorTaskStage917Install = 8,
    UpdateExecutorTaskStageResourcesFileCleanup = 9,
    UpdateExecutorTaskStageResourcesDirCleanup = 10,
    UpdateExecutorTaskStageResourcesFileUnpack = 11,
    UpdateExecutorTaskStageCompleted = 12,
    UpdateExecutorTaskStageError = 13,
    UpdateExecutorTaskStageMAX = 14,
} UpdateExecutorTaskStage;

typedef enum {
    UpdateExecutorTaskStageGroupMisc = 0,
    UpdateExecutorTaskStageGroupPrepare = 2,
    UpdateExecutorTaskStageGroupFirmware = 4,
    UpdateExecutorTaskStageGroup917Radio = 8,
    UpdateExecutorTaskStageGroup917 = 16,
    UpdateExecutorTaskStageGroupResources = 32,
} UpdateExecutorTaskStageGroup;

typedef struct {
    uint8_t group;  // UpdateExecutorTaskStageGroup
    uint8_t weight;
} UpdateTaskStageGroupMap;

typedef struct {
    uint8_t stage;  // UpdateExecutorTaskStage
    uint8_t percent_min;
    uint8_t percent_max;
    const char* message;
} UpdateTaskErrorDetail;

extern const char* const update_task_stage_descr[UpdateExecutorTaskStageMAX];
extern const UpdateTaskStageGroupMap update_task_stage_progress[UpdateExecutorTaskStageMAX];
#define UPDATE_TASK_ERROR_DETAIL_COUNT 20
extern const UpdateTaskErrorDetail update_task_error_detail[UPDATE_TASK_ERROR_DETAIL_COUNT];

typedef struct {
    uint8_t stage;  // UpdateExecutorTaskStage
    uint8_t overall_progress;
    uint8_t stage_progress;
    QuorString* status;
    uint8_t groups;  // UpdateExecutorTaskStageGroup bits
    uint32_t total_progress_points;
    uint32_t completed_stages_points;
} UpdateExecutorTaskState;

typedef void (*UpdateExecutorTaskProgressCallback)(const char* status, uint8_t stage,
                                                   uint8_t overall_progress, void* context);

typedef struct UpdateExecutorTask UpdateExecutorTask;

UpdateExecutorTask* update_executor_task_alloc(void);
void update_executor_task_free(UpdateExecutorTask* task);
void update_executor_task_start(UpdateExecutorTask* task);
bool update_executor_task_is_running(UpdateExecutorTask* task);
const UpdateExecutorTaskState* update_executor_task_get_state(UpdateExecutorTask* task);
void update_executor_task_set_progress_callback(UpdateExecutorTask* task,
                                                UpdateExecutorTaskProgressCallback callback,
                                                void* context);
void update_executor_task_set_progress(UpdateExecutorTask* task, uint8_t stage, uint8_t progress);
bool update_executor_task_open_file(UpdateExecutorTask* task, const char* path);

// The message for a failure in stage at percent; "Unknown error" when no row holds it.
const char* update_task_error_message(uint8_t stage, uint8_t percent);

int32_t update_executor_task_worker_general(void* context);
bool update_executor_task_parse_manifest(UpdateExecutorTask* task);
void update_task_worker_thread_cb(QuorThread* thread, QuorThreadState state, void* context);

#ifdef __cplusplus
}
#endif
