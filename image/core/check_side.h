// The side's end of a crash (check_chip.cpp, check_host.cpp), and what the
// common crash path (check.cpp) offers it.
#pragma once

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

// Saved message and registers in place; reports, then halts or reboots.
QUOR_NORETURN void __quor_crash_continue(void);
// Forgets the crash in progress: the host keeps this program's data across
// simulated resets, and the next boot must report its own first crash again.
void check_forget(void);

// The crash policy's two ends, after the report.
QUOR_NORETURN void check_port_halt(const char* message, bool debugger);
QUOR_NORETURN void check_port_reboot(void);

#ifdef __cplusplus
}
#endif
