// The update pointer file and the loading and validation of the manifest it
// names.
#pragma once

#include <stdbool.h>

#include "core/string.h"
#include "lib/storage/storage.h"
#include "lib/toolbox/update_lib/update_manifest.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UPDATE_CONFIG_POINTER_FILE "/ext/.sys_update.txt"
#define UPDATE_CONFIG_MANIFEST_VERSION 1u

typedef enum {
    UpdateConfigValidationOK = 0,
    UpdateConfigValidationManifestPathInvalid = 1,
    UpdateConfigValidationManifestFolderNotFound = 2,
    UpdateConfigValidationManifestInvalid = 3,
    UpdateConfigValidationStageMissing = 4,
    UpdateConfigValidationStageIntegrityError = 5,
    UpdateConfigValidationManifestPointerCreateError = 6,
    UpdateConfigValidationManifestPointerCheckError = 7,
    UpdateConfigValidationTargetMismatch = 8,
    UpdateConfigValidationOutdatedManifestVersion = 9,
    UpdateConfigValidationUnspecifiedError = 10,
} UpdateConfigValidation;

typedef struct {
    Storage* storage;
    File* file;
    UpdateManifest* config;
} UpdateConfig;

// The whole pointer file (at most 255 bytes, nothing trimmed) as the path.
bool update_config_read_pointer_file(Storage* storage, QuorString* manifest_path_output);

UpdateConfig* update_config_alloc(void);
void update_config_free(UpdateConfig* config);
UpdateConfigValidation update_config_load(UpdateConfig* state, const char* update_manifest_path);
UpdateManifest* update_config_get_manifest(UpdateConfig* config);

#ifdef __cplusplus
}
#endif
