/*
 * Keeps one observer pointer and passes each progress report to it on the calling thread; setting
 * an observer replaces the previous one, and with nullptr reports are dropped.
 */
#include "applications/system/updater/update_executor/update_executor_host.h"

#include "applications/system/updater/update_executor/update_executor_side.h"

namespace update_executor_host {

namespace {
Observer observer = nullptr;
}

void set_observer(Observer value) {
    observer = value;
}

}  // namespace update_executor_host

extern "C" void update_executor_port_on_progress(const char* status, uint8_t stage,
                                                 uint8_t percent) {
    if (update_executor_host::observer) {
        update_executor_host::observer(status, stage, percent);
    }
}
