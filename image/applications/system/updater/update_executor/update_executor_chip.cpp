/*
 * Provides the port's progress hook as an empty function that ignores every report.
 */
#include "applications/system/updater/update_executor/update_executor_side.h"

extern "C" void update_executor_port_on_progress(const char* status, uint8_t stage,
                                                 uint8_t percent) {
    (void)status;
    (void)stage;
    (void)percent;
}
