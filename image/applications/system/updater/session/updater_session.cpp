/*
 * Reads the four component flags from the session file and deletes that file. Loading opens the
 * JSON, reads each flag with true as its default, and takes its result from the closing call. The
 * two functions share only the path.
 */
#include "applications/system/updater/session/updater_session.h"

#include "core/check.h"
#include "core/record.h"
#include "lib/storage/storage.h"
#include "lib/toolbox/json_helper.h"

bool updater_session_config_load(UpdaterSessionConfig* config) {
    quor_assert(config);
    static const bool kDefault = true;
    JsonConfig* json = json_config_alloc();
    JsonConfigStatus opened = json_config_open(json, UPDATER_SESSION_FILE);
    if (opened == JsonConfigStatusError) {
        // No flag is read on this path, so the defaults are set here to keep config filled.
        config->do_update_u5_firmware = kDefault;
        config->do_update_917_firmware = kDefault;
        config->do_update_917_radio_stack = kDefault;
        config->do_update_resources = kDefault;
        json_config_free(json);
        return false;
    }
    json_config_read_bool(json, "do_update_u5_firmware", &config->do_update_u5_firmware, &kDefault);
    json_config_read_bool(json, "do_update_917_firmware", &config->do_update_917_firmware,
                          &kDefault);
    json_config_read_bool(json, "do_update_917_radio_stack", &config->do_update_917_radio_stack,
                          &kDefault);
    json_config_read_bool(json, "do_update_resources", &config->do_update_resources, &kDefault);
    // Freeing reports the final status, so its result must not be dropped.
    return json_config_free(json) == JsonConfigStatusOk;
}

bool updater_session_config_delete(void) {
    Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
    FS_Error error = storage_common_remove(storage, UPDATER_SESSION_FILE);
    quor_record_close(RECORD_STORAGE);
    // A file already gone counts as deleted.
    return error == FSE_OK || error == FSE_NOT_EXIST;
}
