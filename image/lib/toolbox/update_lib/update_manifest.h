// The update manifest: a JSON object naming the package's files, its format
// version, hardware target and the stage image's CRC.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "core/string.h"
#include "lib/storage/storage.h"

#ifdef __cplusplus
extern "C" {
#endif

// Largest manifest file accepted.
#define UPDATE_MANIFEST_MAX_SIZE 10240u

typedef struct {
    uint32_t version;
    uint32_t updater_stage_crc32;
    QuorString* updater_stage;
    QuorString* updater_resources;
    QuorString* updater_sil_fw;
    QuorString* updater_sil_radio_fw;
    QuorString* updater_dfu;
    QuorString* update_name;
    uint32_t security_flags;
    uint8_t target;
} UpdateManifest;

typedef enum {
    UpdateManifestPathStage = 0,
    UpdateManifestPathResources = 1,
    UpdateManifestPath917 = 2,
    UpdateManifestPath917Radio = 3,
    UpdateManifestPathDfu = 4,
} UpdateManifestPath;

UpdateManifest* updater_manifest_alloc(void);
void updater_manifest_free(UpdateManifest* manifest);

// Reads the whole file from its current position; false when it is empty,
// larger than UPDATE_MANIFEST_MAX_SIZE, short or not JSON.
bool updater_manifest_init_from_file(UpdateManifest* config, File* file);
// False on a parse failure, leaving every field as it was.
bool updater_manifest_init_from_memory(UpdateManifest* config, const uint8_t* json_data,
                                       size_t json_size);
// Joins prefix before every non-empty file path.
void updater_manifest_prefix_paths(UpdateManifest* config, const char* prefix);
// Null for a value outside UpdateManifestPath.
QuorString* updater_manifest_get_path(UpdateManifest* config, UpdateManifestPath field);

uint32_t updater_manifest_get_version(const UpdateManifest* config);
uint8_t updater_manifest_get_target(const UpdateManifest* config);
uint32_t updater_manifest_get_updater_stage_crc32(const UpdateManifest* config);

#ifdef __cplusplus
}
#endif
