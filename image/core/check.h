// Contract checks and crashes. A crash disables interrupts, writes the crash
// report to the log output, then halts for a debugger or restarts the device.
// Checks are for programming errors only, never for outside input.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "core/core_defines.h"
#include "targets/hal/quor_hal_cpu.h"

#ifdef __cplusplus
extern "C" {
#endif

// Small message codes instead of text addresses.
#define QUOR_CRASH_MESSAGE_FATAL ((const char*)0)
#define QUOR_CRASH_MESSAGE_ASSERT ((const char*)1)
#define QUOR_CRASH_MESSAGE_CHECK ((const char*)2)

// Crash state, left for a debugger after a halt.
extern const char* volatile __quor_check_message;
extern volatile uint32_t __quor_check_registers[13];  // r0..r11, lr

// The single crash entry; use the macros below. The core's port says how it
// is called: on the chip the message travels in r12 so that the caller's
// r0-r11 and lr reach the report untouched; on the host the place (file,
// line, failed condition) comes along for the run's report.
QUOR_NORETURN QUOR_HAL_CPU_CRASH_ENTRY(__quor_crash_implementation);

// Crash policy: true reboots, false halts. debug: a debugger is attached.
bool quor_crash_handler(bool debug);

// The platform C library's assertion hook (linked with --wrap=__assert_func).
QUOR_NORETURN void __wrap___assert_func(const char* file, int line, const char* func,
                                        const char* e);

#define __quor_crash_from(message, file, line, condition) \
    QUOR_HAL_CPU_CRASH_CALL(__quor_crash_implementation, message, file, line, condition)
#define __quor_crash(message) __quor_crash_from(message, __FILE__, __LINE__, NULL)

#define __quor_crash_0() __quor_crash(QUOR_CRASH_MESSAGE_FATAL)
#define __quor_crash_1(message) __quor_crash(message)
#define __quor_crash_select(_0, _1, name, ...) name
// quor_crash() or quor_crash("text"): never returns.
#define quor_crash(...) \
    __quor_crash_select(_0 __VA_OPT__(, ) __VA_ARGS__, __quor_crash_1, __quor_crash_0)(__VA_ARGS__)

// Always evaluated, also in release builds.
#define quor_check(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            __quor_crash_from(QUOR_CRASH_MESSAGE_CHECK, __FILE__, __LINE__, #condition); \
        }                                                                                \
    } while (0)

#define quor_assert(condition)                       \
    do {                                             \
        if (!(condition)) {                          \
            __quor_crash(QUOR_CRASH_MESSAGE_ASSERT); \
        }                                            \
    } while (0)

#ifdef __cplusplus
}
#endif
