// The end of a crash on the host: the simulated device stops for good and the
// run ends as halted, with the crash message as its report.
#include <string>

#include "core/core_defines.h"
#include "platform/mcu/core.h"
#include "platform/rtos/host.h"

extern "C" QUOR_NORETURN void quor_crash_host_halt(const char* message) {
    // The report is the simulator's, not the image's: it must not come from
    // the image heap (the crash may be in an interrupt or in the heap itself).
    mcu::core::HostScope host;
    // Kept in a static: halt ends this host thread without unwinding it.
    static std::string report;
    report = message ? message : "";
    rtos_host::halt(report);
}
