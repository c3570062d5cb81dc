// The frame of a kernel test image on the emulated Cortex-M33: output and
// exit through semihosting, software-raised interrupts, and PASS/FAIL lines.
//
// An image defines qt_main(), which runs before the scheduler and creates
// the tasks; one of them ends the run with qt_finish(). The run fails on any
// failed check, a kernel assertion, a fault, or when qt_deadline_ticks pass.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "platform/rtos/rtos.h"

#ifdef __cplusplus
extern "C" {
#endif

void qt_main(void);
// Ticks after which the run is a failure (a hang).
extern const uint32_t qt_deadline_ticks;

void qt_puts(const char* text);
void qt_put_u32(uint32_t value);
// Prints "PASS name" or "FAIL name (detail)"; a failure fails the run.
void qt_check_at(bool ok, const char* name, const char* file, int line);
#define QT_CHECK(name, condition) qt_check_at((condition), (name), __FILE__, __LINE__)
// Checks that two numbers are equal and prints both when they differ.
void qt_check_eq_at(uint32_t actual, uint32_t expected, const char* name, const char* file,
                    int line);
#define QT_CHECK_EQ(name, actual, expected) \
    qt_check_eq_at((uint32_t)(actual), (uint32_t)(expected), (name), __FILE__, __LINE__)
// Ends the run: exit status 0 only if every check passed.
__attribute__((noreturn)) void qt_finish(void);

// Device interrupts of the board (0..QT_IRQ_COUNT-1). Priorities are 8-bit
// values; the kernel masks those numerically at or above
// configMAX_SYSCALL_INTERRUPT_PRIORITY.
#define QT_IRQ_COUNT 96u
typedef void (*QtIrqHandler)(void);
void qt_irq_install(unsigned irq, uint8_t priority, QtIrqHandler handler);
// Raised by software: STIR takes effect at once, ISPR is the pending bit.
void qt_irq_trigger(unsigned irq);
void qt_irq_set_pending(unsigned irq);

// Called from the tick interrupt after the kernel counted the tick.
extern void (*volatile qt_tick_hook)(void);

// Switches counted by the kernel's switch hook.
extern volatile uint32_t qt_switch_count;

// Set by an image that expects a usage fault: called from the fault handler
// with the fault status (CFSR); the run then ends with qt_finish().
extern void (*volatile qt_usage_fault_hook)(uint32_t cfsr);

// Busy work that the compiler keeps: spins roughly n iterations.
void qt_spin(uint32_t n);

#ifdef __cplusplus
}
#endif
