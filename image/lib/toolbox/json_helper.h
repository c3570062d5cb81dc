// JSON on the image's heap, and a JSON object bound to a file on the card
// (read once, changed in memory, written back when freed).
#pragma once

#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Points the JSON library's allocations at the image's heap. Idempotent;
// every user below calls it, so no start-up order matters.
void json_helper_init(void);

typedef enum {
    JsonConfigStatusOk = 0,
    JsonConfigStatusMissing = 1,
    JsonConfigStatusError = 2,
} JsonConfigStatus;

typedef struct JsonConfig JsonConfig;

JsonConfig* json_config_alloc(void);
// Opens (creating when missing) and reads the file. Missing: the file was
// empty, not JSON or not an object, and the tree starts as an empty object.
JsonConfigStatus json_config_open(JsonConfig* inst, const char* file_path);
// Missing when key is not a boolean; with val_default that value is then
// stored in val and written into the tree.
JsonConfigStatus json_config_read_bool(JsonConfig* inst, const char* key, bool* val,
                                       const bool* val_default);
JsonConfigStatus json_config_write_bool(JsonConfig* inst, const char* key, bool val);
// Writes the tree back when it was changed, then frees everything.
JsonConfigStatus json_config_free(JsonConfig* inst);

#ifdef __cplusplus
}
#endif
