// The executor's four scenes and their private data.
#pragma once

#include "applications/services/gui/modules/anim_player.h"
#include "applications/services/gui/modules/flex_box.h"
#include "applications/services/gui/modules/flex_layout.h"
#include "applications/services/gui/modules/image.h"
#include "applications/services/gui/modules/label.h"
#include "applications/services/gui/modules/overlap_fader.h"
#include "applications/services/gui/modules/progress_bar.h"
#include "applications/services/gui/scene_manager.h"
#include "applications/system/updater/update_executor/update_executor.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    UpdateExecutorSceneIdxInstall = 0,
    UpdateExecutorSceneIdxFailure = 1,
    UpdateExecutorSceneIdxSuccess = 2,
    UpdateExecutorSceneIdxReboot = 3,
    UpdateExecutorSceneIdxsCount = 4,
} UpdateExecutorSceneIdx;

typedef struct {
    FlexLayout* front_layout;
    Label* front_title;
    Label* front_percent_label;
    OverlapFader* front_fader;
    ProgressBar* front_progress_bar;
    FlexLayout* back_layout;
    Label* back_percent_label;
    ProgressBar* back_progress_bar;
    Label* back_detail_label;
} UpdateExecutorInstallScene;

typedef struct {
    FlexBox* front_box;
    FlexBox* back_box;
    Label* back_detail_label;
} UpdateExecutorFailureScene;

typedef struct {
    FlexBox* front_box;
    FlexBox* back_box;
} UpdateExecutorSuccessScene;

typedef struct {
    FlexBox* front_box;
    FlexBox* back_box;
} UpdateExecutorRebootScene;

extern const SceneArray update_executor_internal_scenes[UpdateExecutorSceneIdxsCount];

#define UPDATE_EXECUTOR_FONT_FRONT "/ext/apps_assets/shared/fonts/zent_regular_5.font"
#define UPDATE_EXECUTOR_FONT_BACK_TITLE "/ext/apps_assets/shared/fonts/zent_regular_9.font"
#define UPDATE_EXECUTOR_FONT_BACK_DETAIL "/ext/apps_assets/shared/fonts/zent_regular_7.font"
static const Color update_executor_detail_color = {0x88, 0x88, 0x88, 0xFF};

void update_executor_install_scene_on_enter(void* context);
void update_executor_install_scene_on_exit(void* context);
bool update_executor_install_scene_on_event(const SceneManagerEvent* event, void* context);
void update_executor_failure_scene_on_enter(void* context);
void update_executor_failure_scene_on_exit(void* context);
bool update_executor_failure_scene_on_event(const SceneManagerEvent* event, void* context);
void update_executor_success_scene_on_enter(void* context);
void update_executor_success_scene_on_exit(void* context);
bool update_executor_success_scene_on_event(const SceneManagerEvent* event, void* context);
void update_executor_reboot_scene_on_enter(void* context);
void update_executor_reboot_scene_on_exit(void* context);
bool update_executor_reboot_scene_on_event(const SceneManagerEvent* event, void* context);

// The boxes every scene but install is built in: a row at the front
// display's left edge, a column in the back display's centre.
FlexBox* update_executor_scene_front_row(Widget* container, int32_t spacing);
FlexBox* update_executor_scene_back_column(Widget* container);
// Under the GUI lock; the boxes take everything in them along.
void update_executor_scene_free_boxes(UpdateExecutor* executor, FlexBox* front, FlexBox* back);
Label* update_executor_scene_label(Widget* parent, const char* font, const char* text);
// A front text beside a picture of `picture_width` in a row of `spacing`:
// sized to its text while that fits the rest of the front display, else held
// to what is left, where it scrolls round instead of being cut.
Label* update_executor_scene_front_label(UpdateExecutor* executor, Widget* row,
                                         int32_t picture_width, int32_t spacing, const char* text);
// Width of `text` in the label's font, in pixels.
int32_t update_executor_scene_text_width(Label* label, const char* text);

#ifdef __cplusplus
}
#endif
