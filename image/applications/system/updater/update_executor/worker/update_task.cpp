/*
 * Runs a firmware update in one worker thread and turns its progress into a status text and an
 * overall percentage. The worker reads the manifest and works out which groups of stages are
 * wanted, then flashes the DFU file, the 917 radio image and the 917 firmware, and last replaces
 * the resources; the first step that fails ends it. Steps report through
 * update_executor_task_set_progress, which keeps the shared state. The error text is built from
 * the stage and progress last stored there, so both must be set before a step that can fail.
 * Success ends in a device reset.
 */
#include "applications/system/updater/update_executor/worker/update_task.h"

#include <string.h>

#include "applications/system/updater/sl_updater/sl_updater.h"
#include "core/check.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/memmgr.h"
#include "core/record.h"
#include "lib/toolbox/path.h"
#include "lib/toolbox/tar/tar_archive.h"
#include "lib/toolbox/update_lib/dfu_file.h"
#include "lib/toolbox/update_lib/resources/resource_manifest.h"
#include "targets/hal/quor_hal_flash.h"
#include "targets/hal/quor_hal_power.h"
#include "targets/hal/quor_hal_version.h"

#define TAG "UpdExecWorker"
#define TAG_TASK "UpdExecTask"

struct UpdateExecutorTask {
    UpdateExecutorTaskState state;
    UpdateConfig* config;
    UpdaterSessionConfig session_config;
    // The manifest's own path, from the pointer file.
    QuorString* manifest_file;
    QuorThread* thread;
    Storage* storage;
    File* file;
    UpdateExecutorTaskProgressCallback status_change_callback;
    void* status_change_callback_context;
};

typedef struct {
    UpdateExecutorTask* update_task;
    TarArchive* archive;
} TarUnpackProgress;

extern "C" {

// Indexed by stage number, so the order must follow the stage enum. The last entry never becomes
// the status, since an error gets a text built from the error table.
const char* const update_task_stage_descr[UpdateExecutorTaskStageMAX] = {
    "...",
    "Loading update manifest",
    "Checking DFU file",
    "Writing flash",
    "Validating flash",
    "Writing 917 Radio FW",
    "Installing 917 Radio FW",
    "Writing 917 FW",
    "Installing 917 FW",
    "Cleaning up files",
    "Cleaning up folders",
    "Extracting resources",
    "Restarting...",
    "Error",
};

// Indexed by stage number like the texts above. A weight is a share relative to the other chosen
// groups, not a percentage: with firmware, both 917 groups and resources the sum is 28 + 201 + 73
// + 108 = 410, with resources alone 108. update_task_get_task_groups never adds the misc group.
const UpdateTaskStageGroupMap update_task_stage_progress[UpdateExecutorTaskStageMAX] = {
    {UpdateExecutorTaskStageGroupMisc, 0},       {UpdateExecutorTaskStageGroupPrepare, 0},
    {UpdateExecutorTaskStageGroupFirmware, 13},  {UpdateExecutorTaskStageGroupFirmware, 8},
    {UpdateExecutorTaskStageGroupFirmware, 7},   {UpdateExecutorTaskStageGroup917Radio, 149},
    {UpdateExecutorTaskStageGroup917Radio, 52},  {UpdateExecutorTaskStageGroup917, 54},
    {UpdateExecutorTaskStageGroup917, 19},       {UpdateExecutorTaskStageGroupResources, 21},
    {UpdateExecutorTaskStageGroupResources, 14}, {UpdateExecutorTaskStageGroupResources, 73},
    {UpdateExecutorTaskStageGroupMisc, 1},       {UpdateExecutorTaskStageGroupMisc, 1},
};

// The ranges refer to the stage's own progress, both ends included. For the manifest stage they
// fit the values update_executor_task_parse_manifest sets before its checks: 5 gives the hardware
// mismatch, 15 the pointer error, 90 the missing resources file. A number changed there has to be
// checked against the range here.
const UpdateTaskErrorDetail update_task_error_detail[UPDATE_TASK_ERROR_DETAIL_COUNT] = {
    {UpdateExecutorTaskStageReadManifest, 0, 9, "HW version mismatch"},
    {UpdateExecutorTaskStageReadManifest, 10, 19, "Manifest pointer error"},
    {UpdateExecutorTaskStageReadManifest, 20, 34, "Manifest load error"},
    {UpdateExecutorTaskStageReadManifest, 35, 44, "Invalid manifest"},
    {UpdateExecutorTaskStageReadManifest, 55, 64, "No DFU file"},
    {UpdateExecutorTaskStageReadManifest, 65, 74, "No 917 FW file"},
    {UpdateExecutorTaskStageReadManifest, 75, 84, "No NWP FW file"},
    {UpdateExecutorTaskStageReadManifest, 85, 100, "No Resources file"},
    {UpdateExecutorTaskStage917Write, 0, 100, "917 FW write error"},
    {UpdateExecutorTaskStage917Install, 0, 100, "917 FW install error"},
    {UpdateExecutorTaskStage917RadioWrite, 0, 100, "NWP write error"},
    {UpdateExecutorTaskStage917RadioInstall, 0, 100, "NWP install error"},
    {UpdateExecutorTaskStageValidateDFUImage, 0, 0, "Failed to open DFU file"},
    {UpdateExecutorTaskStageValidateDFUImage, 1, 97, "DFU file read error"},
    {UpdateExecutorTaskStageValidateDFUImage, 98, 100, "DFU file CRC mismatch"},
    {UpdateExecutorTaskStageFlashWrite, 0, 100, "Flash write error"},
    {UpdateExecutorTaskStageFlashValidate, 0, 100, "Flash compare error"},
    {UpdateExecutorTaskStageResourcesFileCleanup, 0, 100, "SD cleanup error"},
    {UpdateExecutorTaskStageResourcesDirCleanup, 0, 100, "SD rmdir error"},
    {UpdateExecutorTaskStageResourcesFileUnpack, 0, 100, "SD unpack error"},
};

// The first matching row wins. A pair without a row, such as the manifest stage at 50, falls
// through to the general text. The result is a literal and is not to be freed.
const char* update_task_error_message(uint8_t stage, uint8_t percent) {
    for (const UpdateTaskErrorDetail& row : update_task_error_detail) {
        if (row.stage == stage && percent >= row.percent_min && percent <= row.percent_max) {
            return row.message;
        }
    }
    return "Unknown error";
}

UpdateExecutorTask* update_executor_task_alloc(void) {
    // Every field starts at zero, whichever allocator serves the build.
    UpdateExecutorTask* task = (UpdateExecutorTask*)calloc(1, sizeof(UpdateExecutorTask));
    task->state.stage = UpdateExecutorTaskStageProgress;
    task->state.status = quor_string_alloc();
    task->config = update_config_alloc();
    task->manifest_file = quor_string_alloc();
    task->storage = (Storage*)quor_record_open(RECORD_STORAGE);
    task->file = storage_file_alloc(task->storage);
    // The thread is only created here; update_executor_task_start runs it. The state callback is
    // in place before that, because it is what resets the device when the thread stops after a
    // success.
    task->thread =
        quor_thread_alloc_ex("UpdateWorker", 5120, update_executor_task_worker_general, task);
    quor_thread_set_state_callback(task->thread, update_task_worker_thread_cb);
    quor_thread_set_state_context(task->thread, task);
    return task;
}

void update_executor_task_free(UpdateExecutorTask* task) {
    quor_assert(task);
    // Join first: the worker uses the fields freed below until it ends, so this call can last as
    // long as the update. The file goes before the storage record it was allocated from is closed.
    quor_thread_join(task->thread);
    quor_thread_free(task->thread);
    storage_file_close(task->file);
    storage_file_free(task->file);
    update_config_free(task->config);
    quor_string_free(task->manifest_file);
    quor_record_close(RECORD_STORAGE);
    quor_string_free(task->state.status);
    free(task);
}

void update_executor_task_start(UpdateExecutorTask* task) {
    quor_assert(task);
    quor_assert(quor_thread_get_state(task->thread) != QuorThreadStateRunning);
    quor_thread_start(task->thread);
}

bool update_executor_task_is_running(UpdateExecutorTask* task) {
    quor_assert(task);
    return quor_thread_get_state(task->thread) == QuorThreadStateRunning;
}

const UpdateExecutorTaskState* update_executor_task_get_state(UpdateExecutorTask* task) {
    quor_assert(task);
    return &task->state;
}

// The callback runs inside update_executor_task_set_progress on the worker's thread, so the update
// stands still until it returns. Set it before the start, or early reports are lost. The status
// pointer it receives belongs to the task, and the text behind it is rewritten at a later stage.
void update_executor_task_set_progress_callback(UpdateExecutorTask* task,
                                                UpdateExecutorTaskProgressCallback callback,
                                                void* context) {
    quor_assert(task);
    task->status_change_callback = callback;
    task->status_change_callback_context = context;
}

// Stage Progress only moves the progress within the current stage, a number up to Completed starts
// that stage, and a higher one records an error. The callback gets the stage held in the state, so
// even a plain progress report arrives there with the current stage.
void update_executor_task_set_progress(UpdateExecutorTask* task, uint8_t stage, uint8_t progress) {
    quor_assert(task);
    UpdateExecutorTaskState* state = &task->state;
    if (stage == UpdateExecutorTaskStageProgress) {
        state->stage_progress = progress;
    } else {
        QUOR_LOG_I(TAG, "Stage %d, progress %d", stage, progress);
        if (stage <= UpdateExecutorTaskStageCompleted) {
            quor_string_set_str(state->status, update_task_stage_descr[stage]);
            state->stage = stage;
            // Lower-numbered stages count as complete if their group is chosen. For the 917 radio
            // write with all groups that is 13 + 8 + 7 = 28 points. This holds only as long as the
            // worker runs the stages in number order.
            if (stage >= UpdateExecutorTaskStageReadManifest &&
                stage <= UpdateExecutorTaskStageResourcesFileUnpack) {
                state->completed_stages_points = 0;
                for (uint8_t s = 0; s < stage; s++) {
                    if (update_task_stage_progress[s].group & state->groups) {
                        state->completed_stages_points += update_task_stage_progress[s].weight;
                    }
                }
            }
            state->stage_progress = progress;
        } else {
            // The first error stays: a second one would build its text from the error stage itself
            // and hide the stage that failed.
            if (state->stage > UpdateExecutorTaskStageCompleted) {
                return;
            }
            // Built from the stage and progress still held from the failing step, so it must come
            // before the stage is overwritten below; the progress argument plays no part in an
            // error. Stage 2 at 98 gives "DFU file CRC mismatch" with #[2-98] on the second line.
            quor_string_printf(state->status, "%s\n#[%d-%d]",
                               update_task_error_message(state->stage, state->stage_progress),
                               state->stage, state->stage_progress);
            // Out-of-range values cannot come from the worker; keep the state sane anyway.
            state->stage =
                stage < UpdateExecutorTaskStageMAX ? stage : (uint8_t)UpdateExecutorTaskStageError;
        }
    }

    if (state->total_progress_points == 0) {
        state->overall_progress = 1;
    } else if (stage <= UpdateExecutorTaskStageResourcesFileUnpack) {
        uint32_t weight = state->stage < UpdateExecutorTaskStageMAX
                              ? update_task_stage_progress[state->stage].weight
                              : 0;
        // With a total of 410, the radio write at 50 gives 28 + 50 * 149 / 100 = 102 points, and
        // 102 * 100 / 410 is 24 percent. Completed and Error do not get here and keep the last
        // percentage, which is 99 when the unpack ended at 99.
        uint32_t points = state->completed_stages_points + state->stage_progress * weight / 100;
        uint32_t percent = points * 100 / state->total_progress_points;
        state->overall_progress = (uint8_t)(percent > 100 ? 100 : percent);
    }

    if (task->status_change_callback) {
        task->status_change_callback(quor_string_get_cstr(state->status), state->stage,
                                     state->overall_progress, task->status_change_callback_context);
    }
}

bool update_executor_task_open_file(UpdateExecutorTask* task, const char* path) {
    quor_assert(task);
    if (storage_file_is_open(task->file)) {
        storage_file_close(task->file);
    }
    QUOR_LOG_I(TAG, "Opening file: %s", path);
    return storage_file_open(task->file, path, FSAM_READ, FSOM_OPEN_EXISTING);
}

}  // extern "C"

namespace {

// The task whose stage the DFU reader's progress lands in; page tasks carry no context.
UpdateExecutorTask* progress_task(void* context) {
    quor_assert(context);
    return (UpdateExecutorTask*)context;
}

const char* manifest_path(UpdateExecutorTask* task, UpdateManifestPath which) {
    return quor_string_get_cstr(
        updater_manifest_get_path(update_config_get_manifest(task->config), which));
}

bool path_set(UpdateExecutorTask* task, UpdateManifestPath which) {
    return !quor_string_empty(
        updater_manifest_get_path(update_config_get_manifest(task->config), which));
}

void update_task_file_progress(uint8_t progress, void* context) {
    update_executor_task_set_progress(progress_task(context), UpdateExecutorTaskStageProgress,
                                      progress);
}

bool update_task_flash_program_page(uint8_t i_page, const uint8_t* update_block,
                                    uint16_t update_block_len) {
    QUOR_LOG_D(TAG_TASK,
               "Programming flash page %u at address 0x%08X with update block of length %u", i_page,
               (unsigned)(quor_hal_flash_get_base() + i_page * quor_hal_flash_get_page_size()),
               update_block_len);
    quor_hal_flash_program_page(i_page, update_block, update_block_len);
    return true;
}

bool update_task_compare_flash(uint8_t i_page, const uint8_t* update_block,
                               uint16_t update_block_len) {
    uint32_t address = quor_hal_flash_get_base() + i_page * quor_hal_flash_get_page_size();
    QUOR_LOG_D(TAG_TASK, "Comparing flash page %u at address 0x%08X with update block of length %u",
               i_page, (unsigned)address, update_block_len);
    uint8_t chunk[64];
    // Works through the block in pieces of 64 bytes, which keeps the buffer small on the worker's
    // 5120 byte stack: a block of 150 takes 64, 64 and 22. An empty block compares as equal.
    for (size_t at = 0; at < update_block_len; at += sizeof chunk) {
        size_t n = update_block_len - at < sizeof chunk ? update_block_len - at : sizeof chunk;
        quor_hal_flash_read(address + at, chunk, n);
        if (memcmp(chunk, update_block + at, n) != 0) {
            return false;
        }
    }
    return true;
}

bool check_address_boundaries(uint32_t address) {
    uint32_t base = quor_hal_flash_get_base();
    uint32_t end = quor_hal_flash_get_free_end_address();
    QUOR_LOG_D(TAG_TASK, "Checking address 0x%08X against boundaries: 0x%08X - 0x%08X",
               (unsigned)address, (unsigned)base, (unsigned)end);
    return address >= base && address < end;
}

bool update_task_write_dfu(UpdateExecutorTask* task) {
    // Progress 0 is set before the open because the error table has a row for exactly that value,
    // the DFU file that could not be opened.
    update_executor_task_set_progress(task, UpdateExecutorTaskStageValidateDFUImage, 0);
    if (!update_executor_task_open_file(task, manifest_path(task, UpdateManifestPathDfu))) {
        return false;
    }
    if (!dfu_file_validate_crc(task->file, update_task_file_progress, task)) {
        return false;
    }
    const DfuValidationParams device = {0x0483, 0xDF11, 0xFFFF};
    uint8_t targets = dfu_file_validate_headers(task->file, &device);
    QUOR_LOG_I(TAG_TASK, "DFU targets: %u", targets);
    if (targets == 0) {
        return false;
    }
    DfuUpdateTask program = {update_task_flash_program_page, update_task_file_progress,
                             check_address_boundaries, task};
    update_executor_task_set_progress(task, UpdateExecutorTaskStageFlashWrite, 0);
    // A file that would fail part way must not erase a single page.
    if (!dfu_file_validate_elements(&program, task->file, targets) ||
        !dfu_file_process_targets(&program, task->file, targets)) {
        return false;
    }
    // Walks the same file again with the same address check, but hands each block to the
    // comparison with the flash instead of the programming.
    DfuUpdateTask compare = program;
    compare.task_cb = update_task_compare_flash;
    update_executor_task_set_progress(task, UpdateExecutorTaskStageFlashValidate, 0);
    return dfu_file_process_targets(&compare, task->file, targets);
}

void update_task_sl_updater_progress_callback(SlUpdaterProgressPhase phase, uint8_t percentage,
                                              void* context) {
    UpdateExecutorTask* task = progress_task(context);
    if (phase == SlUpdaterProgressPhaseNone) {
        return;
    }
    // The updater reports one install phase for both images, so the stage in the state tells which
    // one is meant. Once that is an install stage neither branch matches, and repeated calls only
    // move the progress.
    if (phase == SlUpdaterProgressPhaseAwaitingInstall) {
        if (task->state.stage == UpdateExecutorTaskStage917RadioWrite) {
            update_executor_task_set_progress(task, UpdateExecutorTaskStage917RadioInstall, 0);
        } else if (task->state.stage == UpdateExecutorTaskStage917Write) {
            update_executor_task_set_progress(task, UpdateExecutorTaskStage917Install, 0);
        }
    }
    update_executor_task_set_progress(task, UpdateExecutorTaskStageProgress, percentage);
}

bool update_task_write_917(UpdateExecutorTask* task, bool use_stack_image) {
    constexpr int kAttempts = 3;
    const char* name = use_stack_image ? "917 NWP" : "917 FW";
    const char* path =
        manifest_path(task, use_stack_image ? UpdateManifestPath917Radio : UpdateManifestPath917);
    QUOR_LOG_I(TAG_TASK, "Starting %s update from: %s", name, path);
    update_executor_task_set_progress(
        task,
        use_stack_image ? UpdateExecutorTaskStage917RadioWrite : UpdateExecutorTaskStage917Write,
        0);
    SlUpdater* updater = sl_updater_alloc();
    sl_updater_set_progress_callback(updater, update_task_sl_updater_progress_callback, task);
    bool ok = false;
    // The attempt number is passed on as the throttle ratio, so the three tries use 0, 1 and 2. A
    // missing file ends the loop at once, as another attempt would not find it either.
    for (int i = 0; i < kAttempts; i++) {
        QUOR_LOG_I(TAG_TASK, "Attempt %d/%d for %s update (baud_throttle_ratio: %d)", i + 1,
                   kAttempts, name, i);
        SlUpdaterStatus status =
            sl_updater_run(updater, path, use_stack_image, use_stack_image ? 30 : 15, (uint8_t)i);
        if (status == SlUpdaterStatusOk) {
            QUOR_LOG_I(TAG_TASK, "%s flashed", name);
            ok = true;
            break;
        }
        if (status == SlUpdaterStatusFileNotFound) {
            break;
        }
        QUOR_LOG_W(TAG_TASK, "%s update attempt %d failed", name, i + 1);
        if (i == kAttempts - 1) {
            QUOR_LOG_E(TAG_TASK, "%s update failed after all retries", name);
        }
    }
    sl_updater_free(updater);
    if (ok) {
        // Completes the install stage even if the last callback stopped short of 100 or never
        // reported that phase. For the radio with all groups this makes 28 + 149 + 52 = 229
        // points, or 55 percent.
        update_executor_task_set_progress(task,
                                          use_stack_image ? UpdateExecutorTaskStage917RadioInstall
                                                          : UpdateExecutorTaskStage917Install,
                                          100);
    }
    return ok;
}

void update_task_cleanup_progress(ResourceCleanupStage stage, uint8_t progress, void* context) {
    UpdateExecutorTask* task = progress_task(context);
    uint8_t own = stage == ResourceCleanupStageFiles
                      ? (uint8_t)UpdateExecutorTaskStageResourcesFileCleanup
                      : (uint8_t)UpdateExecutorTaskStageResourcesDirCleanup;
    // The first report of a kind enters its stage, later ones are plain progress. Sending the
    // stage each time would set the status text, write a log line and add up the earlier weights
    // again for every report.
    update_executor_task_set_progress(
        task, task->state.stage == own ? (uint8_t)UpdateExecutorTaskStageProgress : own, progress);
}

// The pointer file, the session file and the files of the package being
// installed: neither the clean-up nor the unpack may touch them.
bool update_task_is_kept(const char* path, void* context) {
    UpdateExecutorTask* task = progress_task(context);
    if (path_same_file(path, UPDATE_CONFIG_POINTER_FILE) ||
        path_same_file(path, UPDATER_SESSION_FILE) ||
        (!quor_string_empty(task->manifest_file) &&
         path_same_file(path, quor_string_get_cstr(task->manifest_file)))) {
        return true;
    }
    // Runs over the enum values from Stage to Dfu, so a further package file is kept only if its
    // value lies between them. Paths the manifest leaves empty are skipped.
    for (uint8_t which = UpdateManifestPathStage; which <= UpdateManifestPathDfu; which++) {
        if (path_set(task, (UpdateManifestPath)which) &&
            path_same_file(path, manifest_path(task, (UpdateManifestPath)which))) {
            return true;
        }
    }
    return false;
}

bool update_task_resource_unpack_cb(const char* name, bool is_directory, void* context) {
    TarUnpackProgress* unpack = (TarUnpackProgress*)context;
    QuorString* path = quor_string_alloc();
    path_concat("/ext", name, path);
    const bool kept = update_task_is_kept(quor_string_get_cstr(path), unpack->update_task);
    if (kept) {
        QUOR_LOG_E(TAG_TASK, "%s not unpacked: part of the update being installed",
                   quor_string_get_cstr(path));
    }
    quor_string_free(path);
    if (kept) {
        return false;
    }
    (void)is_directory;
    int32_t position = 0;
    int32_t total = 0;
    // The + 1 avoids a division by zero for a total of 0 and keeps the result below 100: 1000 of
    // 1000 gives 100000 / 1001 = 99. The 64 bit product matters from position 21474837 on, where
    // position * 100 no longer fits in 32 bits.
    tar_archive_get_read_progress(unpack->archive, &position, &total);
    update_executor_task_set_progress(unpack->update_task, UpdateExecutorTaskStageProgress,
                                      (uint8_t)((int64_t)position * 100 / ((int64_t)total + 1)));
    return true;
}

bool update_task_handle_resources(UpdateExecutorTask* task) {
    if (!(task->state.groups & UpdateExecutorTaskStageGroupResources)) {
        return true;
    }
    TarArchive* archive = tar_archive_alloc(task->storage);
    bool ok = tar_archive_open(archive, manifest_path(task, UpdateManifestPathResources),
                               TarOpenModeRead);
    if (ok) {
        // The clean-up comes after the archive was opened, so one that cannot be opened leaves the
        // present resources in place, and before the unpack, so it cannot remove files just
        // written.
        resource_manifest_cleanup(task->storage, update_task_cleanup_progress, update_task_is_kept,
                                  task);
        update_executor_task_set_progress(task, UpdateExecutorTaskStageResourcesFileUnpack, 0);
        TarUnpackProgress progress = {task, archive};
        tar_archive_set_file_callback(archive, update_task_resource_unpack_cb, &progress);
        ok = tar_archive_unpack_to(archive, "/ext", nullptr);
    }
    tar_archive_free(archive);
    return ok;
}

// A group needs both its switch in the session and a path in the manifest; with either missing,
// that part of the update is left out without an error.
uint8_t update_task_get_task_groups(UpdateExecutorTask* task) {
    const UpdaterSessionConfig* session = &task->session_config;
    uint8_t groups = UpdateExecutorTaskStageGroupPrepare;
    if (session->do_update_u5_firmware && path_set(task, UpdateManifestPathDfu)) {
        groups |= UpdateExecutorTaskStageGroupFirmware;
    }
    if (session->do_update_917_firmware && path_set(task, UpdateManifestPath917)) {
        groups |= UpdateExecutorTaskStageGroup917;
    }
    if (session->do_update_917_radio_stack && path_set(task, UpdateManifestPath917Radio)) {
        groups |= UpdateExecutorTaskStageGroup917Radio;
    }
    if (session->do_update_resources && path_set(task, UpdateManifestPathResources)) {
        groups |= UpdateExecutorTaskStageGroupResources;
    }
    return groups;
}

}  // namespace

extern "C" {

bool update_executor_task_parse_manifest(UpdateExecutorTask* task) {
    quor_assert(task);
    UpdateExecutorTaskState* state = &task->state;
    state->stage_progress = 0;
    state->overall_progress = 0;
    state->total_progress_points = 0;
    state->completed_stages_points = 0;
    state->groups = 0;
    update_executor_task_set_progress(task, UpdateExecutorTaskStageReadManifest, 0);

    // Each number is set before the check it belongs to, so a plain return of false is enough: the
    // worker's error report looks up the message by it. A failure of the next check is found at 5
    // and reads "HW version mismatch".
    update_executor_task_set_progress(task, UpdateExecutorTaskStageProgress, 5);
    if (!quor_hal_version_check_target_match()) {
        return false;
    }
    update_executor_task_set_progress(task, UpdateExecutorTaskStageProgress, 15);
    QuorString* pointer = quor_string_alloc();
    bool ok = update_config_read_pointer_file(task->storage, pointer);
    if (ok) {
        updater_session_config_load(&task->session_config);
        update_executor_task_set_progress(task, UpdateExecutorTaskStageProgress, 25);
        // Needed beyond this function: update_task_is_kept recognises the manifest file by it
        // during the clean-up and the unpack.
        quor_string_set(task->manifest_file, pointer);
        ok = update_config_load(task->config, quor_string_get_cstr(pointer)) ==
             UpdateConfigValidationOK;
    }
    quor_string_free(pointer);
    if (!ok) {
        return false;
    }
    update_executor_task_set_progress(task, UpdateExecutorTaskStageProgress, 35);
    if (!update_config_get_manifest(task->config)) {
        return false;
    }
    update_executor_task_set_progress(task, UpdateExecutorTaskStageProgress, 45);
    // The groups must be known before the weights are added up. Once the total is above zero the
    // percentage is computed, and as this stage weighs nothing it reads 0 until the next stage
    // makes progress.
    state->groups = update_task_get_task_groups(task);
    for (uint8_t s = 0; s <= UpdateExecutorTaskStageError; s++) {
        if (update_task_stage_progress[s].group & state->groups) {
            state->total_progress_points += update_task_stage_progress[s].weight;
        }
    }
    struct {
        uint8_t progress;
        uint8_t group;
        UpdateManifestPath path;
    } const required[] = {
        {55, UpdateExecutorTaskStageGroupFirmware, UpdateManifestPathDfu},
        {65, UpdateExecutorTaskStageGroup917, UpdateManifestPath917},
        {75, UpdateExecutorTaskStageGroup917Radio, UpdateManifestPath917Radio},
        {90, UpdateExecutorTaskStageGroupResources, UpdateManifestPathResources},
    };
    // Only files of chosen groups have to exist, though the progress passes through all four
    // values. With the checks gathered here, a missing resources file stops the update before the
    // flash is touched.
    for (const auto& file : required) {
        update_executor_task_set_progress(task, UpdateExecutorTaskStageProgress, file.progress);
        if ((state->groups & file.group) &&
            !storage_file_exists(task->storage, manifest_path(task, file.path))) {
            return false;
        }
    }
    update_executor_task_set_progress(task, UpdateExecutorTaskStageProgress, 100);
    return true;
}

int32_t update_executor_task_worker_general(void* context) {
    quor_assert(context);
    UpdateExecutorTask* task = (UpdateExecutorTask*)context;
    update_executor_task_set_progress(task, UpdateExecutorTaskStageReadManifest, 0);
    bool ok = update_executor_task_parse_manifest(task);
    // The steps follow the stage numbers, firmware, radio, 917, resources, because
    // update_executor_task_set_progress counts lower stages of the chosen groups as complete.
    // Swapping two steps would make the percentage jump ahead and then fall back.
    if (ok && (task->state.groups & UpdateExecutorTaskStageGroupFirmware)) {
        ok = update_task_write_dfu(task);
    }
    storage_file_close(task->file);
    if (ok && (task->state.groups & UpdateExecutorTaskStageGroup917Radio)) {
        ok = update_task_write_917(task, true);
    }
    if (ok && (task->state.groups & UpdateExecutorTaskStageGroup917)) {
        ok = update_task_write_917(task, false);
    }
    if (ok) {
        ok = update_task_handle_resources(task);
    }
    if (ok) {
        update_executor_task_set_progress(task, UpdateExecutorTaskStageCompleted, 100);
    }
    quor_hal_power_reset_917(false);
    if (!ok) {
        // The 0 is not used; the message comes from the stage and progress of the step that
        // failed. Returning -1 keeps update_task_worker_thread_cb from resetting the device, so
        // the error can stay on the displays.
        update_executor_task_set_progress(task, UpdateExecutorTaskStageError, 0);
        return -1;
    }
    return 0;
}

// Acts only on a stop with return code 0. The session file is deleted before the reset, as no code
// here runs after it; when the update fails, this callback leaves the file alone.
void update_task_worker_thread_cb(QuorThread* thread, QuorThreadState state, void* context) {
    (void)context;
    if (state == QuorThreadStateStopped && quor_thread_get_return_code(thread) == 0) {
        updater_session_config_delete();
        quor_delay_ms(10);
        quor_hal_power_reset();
    }
}

}  // extern "C"
