#include "lib/toolbox/json_helper.h"

#include <cjson/cJSON.h>
#include <string.h>

#include "core/check.h"
#include "core/memmgr.h"
#include "core/record.h"
#include "lib/storage/storage.h"

static void* json_helper_malloc(size_t size) {
    return malloc(size);
}

static void json_helper_free(void* ptr) {
    free(ptr);
}

void json_helper_init(void) {
    static bool hooked = false;
    if (!hooked) {
        cJSON_Hooks hooks = {json_helper_malloc, json_helper_free};
        cJSON_InitHooks(&hooks);
        hooked = true;
    }
}

// A configuration file is a handful of members; anything far larger is not
// one of ours, and reading it whole could exhaust the heap.
#define JSON_CONFIG_MAX_SIZE 10240u
// The new text, written beside the file before it goes over it.
#define JSON_CONFIG_BESIDE_SUFFIX ".new"

struct JsonConfig {
    char* file_path;
    cJSON* root;
    bool write_pending;
};

JsonConfig* json_config_alloc(void) {
    json_helper_init();
    return (JsonConfig*)calloc(1, sizeof(JsonConfig));
}

static JsonConfigStatus json_config_read_file(JsonConfig* inst, File* file) {
    uint64_t size = storage_file_size(file);
    if (size == 0) {
        inst->root = cJSON_CreateObject();
        inst->write_pending = true;
        return JsonConfigStatusMissing;
    }
    if (size > JSON_CONFIG_MAX_SIZE) {
        return JsonConfigStatusError;
    }
    char* text = (char*)calloc(1, (size_t)size + 1u);
    JsonConfigStatus status = JsonConfigStatusError;
    if (storage_file_read(file, text, (size_t)size) == size) {
        cJSON* root = cJSON_ParseWithLength(text, (size_t)size);
        if (cJSON_IsObject(root)) {
            inst->root = root;
            status = JsonConfigStatusOk;
        } else {
            cJSON_Delete(root);
            inst->root = cJSON_CreateObject();
            inst->write_pending = true;
            status = JsonConfigStatusMissing;
        }
    }
    free(text);
    return status;
}

// The new text goes beside the file first, then over it, then the copy
// beside goes: a cut while the file is rewritten leaves the whole new text
// beside it, which the next open takes. A JSON object cut short never
// parses, so a copy beside that parses is whole.
static char* json_config_beside_path(const char* file_path) {
    const size_t length = strlen(file_path);
    char* beside = (char*)malloc(length + sizeof JSON_CONFIG_BESIDE_SUFFIX);
    memcpy(beside, file_path, length);
    memcpy(beside + length, JSON_CONFIG_BESIDE_SUFFIX, sizeof JSON_CONFIG_BESIDE_SUFFIX);
    return beside;
}

// True when a whole copy beside the file was taken (it still has to be
// written over the file); a damaged one is removed.
static bool json_config_take_beside(JsonConfig* inst, Storage* storage) {
    char* beside = json_config_beside_path(inst->file_path);
    File* file = storage_file_alloc(storage);
    bool taken = false;
    if (storage_file_open(file, beside, FSAM_READ, FSOM_OPEN_EXISTING)) {
        taken = json_config_read_file(inst, file) == JsonConfigStatusOk;
        storage_file_close(file);
        if (taken) {
            inst->write_pending = true;
        } else {
            cJSON_Delete(inst->root);
            inst->root = NULL;
            inst->write_pending = false;
            storage_common_remove(storage, beside);
        }
    }
    storage_file_free(file);
    free(beside);
    return taken;
}

JsonConfigStatus json_config_open(JsonConfig* inst, const char* file_path) {
    quor_assert(inst);
    quor_assert(file_path);
    quor_assert(inst->file_path == NULL);
    const size_t length = strlen(file_path) + 1u;
    inst->file_path = (char*)malloc(length);
    memcpy(inst->file_path, file_path, length);

    Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
    JsonConfigStatus status = JsonConfigStatusOk;
    if (!json_config_take_beside(inst, storage)) {
        File* file = storage_file_alloc(storage);
        status = JsonConfigStatusError;
        if (storage_file_open(file, file_path, FSAM_READ_WRITE, FSOM_OPEN_ALWAYS)) {
            status = json_config_read_file(inst, file);
            storage_file_close(file);
        }
        storage_file_free(file);
    }
    quor_record_close(RECORD_STORAGE);
    return status;
}

JsonConfigStatus json_config_read_bool(JsonConfig* inst, const char* key, bool* val,
                                       const bool* val_default) {
    quor_assert(inst);
    quor_assert(inst->root);
    quor_assert(key);
    quor_assert(val);
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(inst->root, key);
    if (cJSON_IsBool(item)) {
        *val = cJSON_IsTrue(item);
        return JsonConfigStatusOk;
    }
    if (val_default != NULL) {
        json_config_write_bool(inst, key, *val_default);
        *val = *val_default;
    }
    return JsonConfigStatusMissing;
}

JsonConfigStatus json_config_write_bool(JsonConfig* inst, const char* key, bool val) {
    quor_assert(inst);
    quor_assert(inst->root);
    quor_assert(key);
    // Every member of that name goes, so the new one is the one found.
    while (cJSON_GetObjectItemCaseSensitive(inst->root, key) != NULL) {
        cJSON_DeleteItemFromObjectCaseSensitive(inst->root, key);
    }
    cJSON_AddBoolToObject(inst->root, key, val);
    inst->write_pending = true;
    return JsonConfigStatusOk;
}

static bool json_config_write_text(Storage* storage, const char* path, const char* text) {
    File* file = storage_file_alloc(storage);
    bool ok = false;
    if (storage_file_open(file, path, FSAM_WRITE, FSOM_CREATE_ALWAYS)) {
        const size_t length = strlen(text);
        ok = storage_file_write(file, text, length) == length;
        ok = storage_file_close(file) && ok;
    }
    storage_file_free(file);
    return ok;
}

static JsonConfigStatus json_config_write_file(JsonConfig* inst) {
    Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
    char* text = cJSON_Print(inst->root);
    char* beside = json_config_beside_path(inst->file_path);
    const bool ok = text != NULL && json_config_write_text(storage, beside, text) &&
                    json_config_write_text(storage, inst->file_path, text) &&
                    storage_common_remove(storage, beside) == FSE_OK;
    free(beside);
    cJSON_free(text);
    quor_record_close(RECORD_STORAGE);
    return ok ? JsonConfigStatusOk : JsonConfigStatusError;
}

JsonConfigStatus json_config_free(JsonConfig* inst) {
    quor_assert(inst);
    JsonConfigStatus status = JsonConfigStatusOk;
    if (inst->write_pending && inst->root != NULL) {
        status = json_config_write_file(inst);
    }
    free(inst->file_path);
    cJSON_Delete(inst->root);
    free(inst);
    return status;
}
