#include "lib/toolbox/update_lib/update_manifest.h"

#include <cjson/cJSON.h>
#include <math.h>

#include "core/check.h"
#include "core/memmgr.h"
#include "lib/toolbox/json_helper.h"
#include "lib/toolbox/path.h"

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

// Fraction dropped; values outside the 32-bit range keep their low 32 bits
// (as the two's-complement integer would), NaN and infinities give 0.
static uint32_t manifest_number_to_u32(double value) {
    if (!isfinite(value)) {
        return 0;
    }
    double integer = fmod(trunc(value), 4294967296.0);
    if (integer < 0) {
        integer += 4294967296.0;
    }
    return (uint32_t)integer;
}

static uint32_t manifest_get_u32(const cJSON* root, const char* key) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(root, key);
    return cJSON_IsNumber(item) ? manifest_number_to_u32(item->valuedouble) : 0u;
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
    config->version = manifest_get_u32(root, "version");
    config->target = (uint8_t)manifest_get_u32(root, "target");
    config->updater_stage_crc32 = manifest_get_u32(root, "updater_stage_crc32");
    manifest_get_string(root, "updater_stage", config->updater_stage);
    manifest_get_string(root, "updater_resources", config->updater_resources);
    manifest_get_string(root, "updater_sil_fw", config->updater_sil_fw);
    manifest_get_string(root, "updater_sil_radio_fw", config->updater_sil_radio_fw);
    manifest_get_string(root, "updater_dfu", config->updater_dfu);
    manifest_get_string(root, "update_name", config->update_name);
    config->security_flags = manifest_get_u32(root, "security_flags");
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
