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

JsonConfigStatus json_config_open(JsonConfig* inst, const char* file_path) {
    quor_assert(inst);
    quor_assert(file_path);
    quor_assert(inst->file_path == NULL);
    const size_t length = strlen(file_path) + 1u;
    inst->file_path = (char*)malloc(length);
    memcpy(inst->file_path, file_path, length);

    Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
    File* file = storage_file_alloc(storage);
    JsonConfigStatus status = JsonConfigStatusError;
    if (storage_file_open(file, file_path, FSAM_READ_WRITE, FSOM_OPEN_ALWAYS)) {
        status = json_config_read_file(inst, file);
        storage_file_close(file);
    }
    storage_file_free(file);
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

static JsonConfigStatus json_config_write_file(JsonConfig* inst) {
    Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
    File* file = storage_file_alloc(storage);
    JsonConfigStatus status = JsonConfigStatusError;
    if (storage_file_open(file, inst->file_path, FSAM_WRITE, FSOM_CREATE_ALWAYS)) {
        char* text = cJSON_Print(inst->root);
        size_t length = text != NULL ? strlen(text) : 0;
        if (text != NULL && storage_file_write(file, text, length) == length) {
            status = JsonConfigStatusOk;
        }
        cJSON_free(text);
        if (!storage_file_close(file)) {
            status = JsonConfigStatusError;
        }
    }
    storage_file_free(file);
    quor_record_close(RECORD_STORAGE);
    return status;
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
