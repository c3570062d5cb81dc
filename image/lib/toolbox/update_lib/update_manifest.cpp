#include "lib/toolbox/update_lib/update_manifest.h"

#include <cjson/cJSON.h>
#include <math.h>

#include "core/check.h"
#include "core/log.h"
#include "core/memmgr.h"
#include "lib/toolbox/json_helper.h"
#include "lib/toolbox/path.h"

#define TAG "Updater"

UpdateManifest* updater_manifest_alloc(void) {
    UpdateManifest* m = (UpdateManifest*)calloc(1, sizeof(UpdateManifest));
    m->updater_stage = quor_string_alloc();
    m->updater_resources = quor_string_alloc();
    m->updater_sil_fw = quor_string_alloc();
    m->updater_sil_radio_fw = quor_string_alloc();
    m->updater_dfu = quor_string_alloc();
    m->update_name = quor_string_alloc();
    return m;
}

void updater_manifest_free(UpdateManifest* manifest) {
    if (manifest == NULL) {
        return;
    }
    quor_string_free(manifest->updater_stage);
    quor_string_free(manifest->updater_resources);
    quor_string_free(manifest->updater_sil_fw);
    quor_string_free(manifest->updater_sil_radio_fw);
    quor_string_free(manifest->updater_dfu);
    quor_string_free(manifest->update_name);
    free(manifest);
}

// Fraction dropped. A number the 32-bit field cannot hold (negative, 2^32
// or more, NaN, infinite) is refused: taking its low bits would turn a
// version of 4294967297 into 1.
static bool manifest_number_to_u32(double value, uint32_t* out) {
    if (!isfinite(value)) {
        return false;
    }
    const double integer = trunc(value);
    if (integer < 0 || integer > 4294967295.0) {
        return false;
    }
    *out = (uint32_t)integer;
    return true;
}

// Missing or not a number: 0. False for a number that does not fit.
static bool manifest_get_u32(const cJSON* root, const char* key, uint32_t* out) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(root, key);
    *out = 0;
    if (cJSON_IsNumber(item) && !manifest_number_to_u32(item->valuedouble, out)) {
        QUOR_LOG_E(TAG, "Manifest member \"%s\" does not fit 32 bits", key);
        return false;
    }
    return true;
}

static void manifest_get_string(const cJSON* root, const char* key, QuorString* out) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(root, key);
    const char* text = cJSON_IsString(item) ? cJSON_GetStringValue(item) : NULL;
    quor_string_set_str(out, text != NULL ? text : "");
}

bool updater_manifest_init_from_memory(UpdateManifest* config, const uint8_t* json_data,
                                       size_t json_size) {
    quor_check(config);
    quor_check(json_data);
    quor_check(json_size);
    json_helper_init();
    cJSON* root = cJSON_ParseWithLength((const char*)json_data, json_size);
    if (root == NULL) {
        return false;
    }
    uint32_t version, target, crc, flags;
    if (!manifest_get_u32(root, "version", &version) ||
        !manifest_get_u32(root, "target", &target) ||
        !manifest_get_u32(root, "updater_stage_crc32", &crc) ||
        !manifest_get_u32(root, "security_flags", &flags)) {
        cJSON_Delete(root);
        return false;
    }
    config->version = version;
    config->target = (uint8_t)target;  // its low 8 bits
    config->updater_stage_crc32 = crc;
    manifest_get_string(root, "updater_stage", config->updater_stage);
    manifest_get_string(root, "updater_resources", config->updater_resources);
    manifest_get_string(root, "updater_sil_fw", config->updater_sil_fw);
    manifest_get_string(root, "updater_sil_radio_fw", config->updater_sil_radio_fw);
    manifest_get_string(root, "updater_dfu", config->updater_dfu);
    manifest_get_string(root, "update_name", config->update_name);
    config->security_flags = flags;
    cJSON_Delete(root);
    return true;
}

bool updater_manifest_init_from_file(UpdateManifest* config, File* file) {
    quor_check(config);
    quor_check(file);
    uint64_t size = storage_file_size(file);
    if (size == 0 || size > UPDATE_MANIFEST_MAX_SIZE) {
        return false;
    }
    uint8_t* text = (uint8_t*)malloc((size_t)size + 1u);
    bool ok = storage_file_read(file, text, (size_t)size) == size;
    if (ok) {
        text[size] = '\0';
        ok = updater_manifest_init_from_memory(config, text, (size_t)size);
    }
    free(text);
    return ok;
}

void updater_manifest_prefix_paths(UpdateManifest* config, const char* prefix) {
    quor_check(config);
    quor_check(prefix);
    QuorString* paths[] = {config->updater_stage, config->updater_resources, config->updater_sil_fw,
                           config->updater_sil_radio_fw, config->updater_dfu};
    QuorString* joined = quor_string_alloc();
    for (size_t i = 0; i < sizeof paths / sizeof paths[0]; i++) {
        if (quor_string_empty(paths[i])) {
            continue;
        }
        path_concat(prefix, quor_string_get_cstr(paths[i]), joined);
        quor_string_set(paths[i], joined);
    }
    quor_string_free(joined);
}

QuorString* updater_manifest_get_path(UpdateManifest* config, UpdateManifestPath field) {
    quor_check(config);
    switch (field) {
        case UpdateManifestPathStage:
            return config->updater_stage;
        case UpdateManifestPathResources:
            return config->updater_resources;
        case UpdateManifestPath917:
            return config->updater_sil_fw;
        case UpdateManifestPath917Radio:
            return config->updater_sil_radio_fw;
        case UpdateManifestPathDfu:
            return config->updater_dfu;
    }
    return NULL;
}

uint32_t updater_manifest_get_version(const UpdateManifest* config) {
    quor_check(config);
    return config->version;
}

uint8_t updater_manifest_get_target(const UpdateManifest* config) {
    quor_check(config);
    return config->target;
}

uint32_t updater_manifest_get_updater_stage_crc32(const UpdateManifest* config) {
    quor_check(config);
    return config->updater_stage_crc32;
}
