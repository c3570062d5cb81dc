// The update session file: which components of the package this run
// installs. Every flag defaults to true.
#pragma once

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

#define UPDATER_SESSION_FILE "/ext/.update_session.json"

typedef struct {
    bool do_update_u5_firmware;
    bool do_update_917_firmware;
    bool do_update_917_radio_stack;
    bool do_update_resources;
} UpdaterSessionConfig;

// Always fills config. True when the file was read (or created) and any
// missing flags were written back.
bool updater_session_config_load(UpdaterSessionConfig* config);
// True when the file was removed or was not there.
bool updater_session_config_delete(void);

#ifdef __cplusplus
}
#endif
