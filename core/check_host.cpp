// The end of a crash on the host: the simulated core stops with the message
// as the run's outcome.
#include <cstdlib>

#include "core/core_defines.h"

#if __has_include("platform/rtos/host.h")
#include "platform/rtos/host.h"
#endif

extern "C" QUOR_NORETURN void quor_crash_host_halt(const char* message) {
    (void)message;
    std::abort();
}
