// The chip's end of a crash: registers saved before anything can touch
// them, and a halt that leaves them for a debugger.
#include "core/check.h"
#include "core/check_side.h"
#include "targets/hal/quor_hal_power.h"

extern "C" {

// Message in r12; saves r0-r11 and lr before anything can touch them.
__attribute__((naked, noreturn)) void __quor_crash_implementation(void) {
    asm volatile(
        "cpsid i\n"
        "push {r0}\n"
        "movw r0, #:lower16:__quor_check_message\n"
        "movt r0, #:upper16:__quor_check_message\n"
        "str r12, [r0]\n"
        "movw r12, #:lower16:__quor_check_registers\n"
        "movt r12, #:upper16:__quor_check_registers\n"
        "pop {r0}\n"
        "stmia r12, {r0-r11, lr}\n"
        "b __quor_crash_continue\n");
}

// A debugger should see the registers as they were at the crash.
void check_port_halt(const char* message, bool debugger) {
    (void)message;
    if (debugger) {
        asm volatile(
            "movw r12, #:lower16:__quor_check_registers\n"
            "movt r12, #:upper16:__quor_check_registers\n"
            "ldmia r12, {r0-r11}\n"
            "1:\n"
            "bkpt 0x00\n"
            "wfi\n"
            "b 1b\n");
    } else {
        asm volatile(
            "movw r12, #:lower16:__quor_check_registers\n"
            "movt r12, #:upper16:__quor_check_registers\n"
            "ldmia r12, {r0-r11}\n"
            "1:\n"
            "wfi\n"
            "b 1b\n");
    }
    __builtin_unreachable();
}

void check_port_reboot(void) {
    quor_hal_power_reset();
}

// The C library's abort ends in the same report.
void abort(void) {
    quor_crash("AbortHandler");
}
}
