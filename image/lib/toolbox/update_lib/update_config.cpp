#include "lib/toolbox/update_lib/update_config.h"

#include "core/check.h"
#include "core/log.h"
#include "core/memmgr.h"
#include "core/record.h"
#include "lib/toolbox/crc32_calc.h"
#include "lib/toolbox/path.h"
#include "targets/hal/quor_hal_version.h"

#define TAG "Updater"

#define POINTER_FILE_MAX_SIZE 255u

bool update_config_read_pointer_file(Storage* storage, QuorString* manifest_path_output) {
    quor_check(storage);
    quor_check(manifest_path_output);
    quor_string_reset(manifest_path_output);
    QUOR_LOG_D(TAG, "Reading ptr: %s", UPDATE_CONFIG_POINTER_FILE);

    File* file = storage_file_alloc(storage);
    bool ok = false;
    if (!storage_file_open(file, UPDATE_CONFIG_POINTER_FILE, FSAM_READ, FSOM_OPEN_EXISTING)) {
        QUOR_LOG_E(TAG, "Ptr open failed: %s, Err: %s", UPDATE_CONFIG_POINTER_FILE,
                   storage_error_get_desc(storage_file_get_error(file)));
    } else {
        char buffer[POINTER_FILE_MAX_SIZE + 1];
        uint16_t bytes = (uint16_t)storage_file_read(file, buffer, POINTER_FILE_MAX_SIZE);
        FS_Error error = storage_file_get_error(file);
        if (error != FSE_OK || bytes == 0) {
            QUOR_LOG_E(TAG, "Ptr read failed: %s, Bytes: %d", storage_error_get_desc(error), bytes);
        } else {
            buffer[bytes] = '\0';
            quor_string_set_str(manifest_path_output, buffer);
            QUOR_LOG_D(TAG, "Update path read: '%s'", quor_string_get_cstr(manifest_path_output));
            ok = true;
        }
    }
    if (storage_file_is_open(file)) {
        storage_file_close(file);
    }
    storage_file_free(file);
    return ok;
}

UpdateConfig* update_config_alloc(void) {
    UpdateConfig* config = (UpdateConfig*)calloc(1, sizeof(UpdateConfig));
    config->storage = (Storage*)quor_record_open(RECORD_STORAGE);
    config->file = storage_file_alloc(config->storage);
    config->config = updater_manifest_alloc();
    return config;
}

void update_config_free(UpdateConfig* config) {
    quor_check(config);
    updater_manifest_free(config->config);
    storage_file_free(config->file);
    quor_record_close(RECORD_STORAGE);
    free(config);
}

UpdateManifest* update_config_get_manifest(UpdateConfig* config) {
    quor_check(config);
    return config->config;
}

static UpdateConfigValidation update_config_check_stage(UpdateConfig* state) {
    UpdateManifest* manifest = state->config;
    const char* stage = quor_string_get_cstr(manifest->updater_stage);
    if (quor_string_empty(manifest->updater_stage)) {
        QUOR_LOG_E(TAG, "Stage path is empty in manifest");
        return UpdateConfigValidationStageMissing;
    }
    if (!storage_file_open(state->file, stage, FSAM_READ, FSOM_OPEN_EXISTING)) {
        QUOR_LOG_E(TAG, "Failed to open stage file %s", stage);
        return UpdateConfigValidationStageMissing;
    }
    uint32_t crc = crc32_calc_file(state->file, NULL, NULL);
    storage_file_close(state->file);
    if (crc != manifest->updater_stage_crc32) {
        QUOR_LOG_E(TAG, "Stage %s CRC mismatch: expected %08lX, got %08lX", stage,
                   (unsigned long)manifest->updater_stage_crc32, (unsigned long)crc);
        return UpdateConfigValidationStageIntegrityError;
    }
    return UpdateConfigValidationOK;
}

UpdateConfigValidation update_config_load(UpdateConfig* state, const char* update_manifest_path) {
    quor_check(state);
    quor_check(update_manifest_path);
    UpdateManifest* manifest = state->config;

    QuorString* folder = quor_string_alloc();
    path_extract_dirname(update_manifest_path, folder);
    UpdateConfigValidation result = UpdateConfigValidationOK;

    if (!storage_file_open(state->file, update_manifest_path, FSAM_READ, FSOM_OPEN_EXISTING)) {
        QUOR_LOG_E(TAG, "Failed to open manifest '%s'", update_manifest_path);
        result = UpdateConfigValidationManifestPathInvalid;
    } else if (!updater_manifest_init_from_file(manifest, state->file)) {
        QUOR_LOG_E(TAG, "Failed to read manifest '%s'", update_manifest_path);
        storage_file_close(state->file);
        result = UpdateConfigValidationManifestInvalid;
    } else {
        storage_file_close(state->file);
        updater_manifest_prefix_paths(manifest, quor_string_get_cstr(folder));
        QUOR_LOG_I(TAG, "Updater stage from manifest: %s",
                   quor_string_get_cstr(manifest->updater_stage));
        uint8_t device_target = quor_hal_version_get_hw_target();
        if (manifest->version != UPDATE_CONFIG_MANIFEST_VERSION) {
            QUOR_LOG_E(TAG, "Manifest version mismatch: expected %d, got %lu",
                       (int)UPDATE_CONFIG_MANIFEST_VERSION, (unsigned long)manifest->version);
            result = UpdateConfigValidationOutdatedManifestVersion;
        } else if (device_target != manifest->target) {
            QUOR_LOG_E(TAG, "Target mismatch: manifest for '%u', device is '%u'",
                       (unsigned)manifest->target, (unsigned)device_target);
            result = UpdateConfigValidationTargetMismatch;
        } else {
            result = update_config_check_stage(state);
        }
    }
    quor_string_free(folder);
    return result;
}
