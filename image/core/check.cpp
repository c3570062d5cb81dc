#include "core/check.h"

#include <stdint.h>

#include "core/check_side.h"
#include "core/log.h"
#include "core/memmgr_heap.h"
#include "platform/rtos/rtos.h"
#include "targets/hal/quor_hal_cortex.h"
#include "targets/hal/quor_hal_cpu.h"
#include "targets/hal/quor_hal_memory.h"
#include "targets/hal/quor_hal_nvm.h"

#define CRASH_FLASH_BASE 0x08000000u

const char* volatile __quor_check_message = NULL;
volatile uint32_t __quor_check_registers[13] = {0};

// Points the next start at the log when the message is not in flash.
static const char crash_fault_text[] = "Check serial logs";

// A crash while reporting a crash: skip straight to the end.
static volatile bool crash_in_progress = false;
static const char* crash_first_message = NULL;

extern "C" void check_forget(void) {
    crash_in_progress = false;
    crash_first_message = NULL;
}

extern "C" {
// Provided by the interrupt and flash drivers; optional until they are linked.
const char* quor_hal_interrupt_get_name(uint8_t exception_number) __attribute__((weak));
uint32_t quor_hal_flash_get_free_end_address(void) __attribute__((weak));
}

static const char* crash_message_text(const char* message) {
    if (message == QUOR_CRASH_MESSAGE_FATAL) {
        return "Fatal Error";
    } else if (message == QUOR_CRASH_MESSAGE_ASSERT) {
        return "quor_assert failed";
    } else if (message == QUOR_CRASH_MESSAGE_CHECK) {
        return "quor_check failed";
    }
    return message;
}

static void crash_print_place(uint32_t exception_number) {
    if (exception_number) {
        quor_log_puts("[ISR ");
        const char* name = quor_hal_interrupt_get_name
                               ? quor_hal_interrupt_get_name((uint8_t)exception_number)
                               : NULL;
        if (name) {
            quor_log_puts(name);
        } else {
            quor_log_putu32(exception_number);
        }
        quor_log_puts("] ");
        return;
    }
    const char* name = NULL;
    if (xTaskGetSchedulerState() != taskSCHEDULER_NOT_STARTED && xTaskGetCurrentTaskHandle()) {
        name = pcTaskGetName(NULL);
    }
    quor_log_puts("[");
    quor_log_puts(name && name[0] ? name : "main");
    quor_log_puts("] ");
}

static void crash_print_report(const char* message, uint32_t exception_number) {
    quor_log_puts("\r\n\x1b[0;31m[CRASH]");
    crash_print_place(exception_number);
    quor_log_puts(message);

    for (uint32_t n = 0; n < 12; n++) {
        quor_log_puts("\r\n\tr");
        quor_log_putu32(n);
        quor_log_puts(" : ");
        quor_log_puthex32(__quor_check_registers[n]);
    }
    quor_log_puts("\r\n\tlr : ");
    quor_log_puthex32(__quor_check_registers[12]);

    if (!exception_number && xTaskGetSchedulerState() != taskSCHEDULER_NOT_STARTED &&
        xTaskGetCurrentTaskHandle()) {
        quor_log_puts("\r\n\tstack watermark: ");
        quor_log_putu32(uxTaskGetStackHighWaterMark(NULL) * sizeof(StackType_t));
    }

    quor_log_puts("\r\n\t     heap total: ");
    quor_log_putu32(xPortGetTotalHeapSize());
    quor_log_puts("\r\n\t      heap free: ");
    quor_log_putu32(xPortGetFreeHeapSize());
    quor_log_puts("\r\n\t heap watermark: ");
    quor_log_putu32(xPortGetMinimumEverFreeHeapSize());
    quor_log_puts("\r\n\n");
}

static bool crash_message_in_flash(const char* message) {
    const uint32_t address = quor_hal_memory_device_address(message);
    const uint32_t end = quor_hal_flash_get_free_end_address ? quor_hal_flash_get_free_end_address()
                                                             : CRASH_FLASH_BASE + 0x400000u;
    return address >= CRASH_FLASH_BASE && address < end;
}

QUOR_NORETURN static void crash_halt(bool debugger) {
    quor_log_puts("\r\nSystem halted. Connect debugger for more info\r\n");
    quor_log_puts("\x1b[0m\r\n");
    quor_hal_debug_enable();
    check_port_halt(__quor_check_message, debugger);
}

QUOR_NORETURN static void crash_reboot(const char* message) {
    const char* fault = crash_message_in_flash(message) ? message : crash_fault_text;
    quor_hal_nvm_set_fault_data(quor_hal_memory_device_address(fault));
    quor_log_puts("\r\nRebooting system.\r\n");
    quor_log_puts("\x1b[0m\r\n");
    check_port_reboot();
}

// Runs with interrupts disabled and the message and registers already saved.
extern "C" QUOR_NORETURN void __quor_crash_continue(void) {
    const bool nested = crash_in_progress;
    crash_in_progress = true;

    if (nested) {
        // Keep what went wrong first, not what broke while reporting it.
        __quor_check_message = crash_first_message;
    } else {
        crash_first_message = crash_message_text(__quor_check_message);
        __quor_check_message = crash_first_message;
        crash_print_report(crash_first_message, quor_cpu_get_ipsr());
    }
    const char* message = crash_first_message;

    const bool debugger = quor_hal_debug_is_attached();
    if (quor_crash_handler(debugger)) {
        crash_reboot(message);
    }
    crash_halt(debugger);
}

bool quor_crash_handler(bool debug) {
    if (debug) {
        return false;
    }
    return !quor_hal_nvm_is_flag_set(QuorHalNvmFlagDebug);
}

void __wrap___assert_func(const char* file, int line, const char* func, const char* e) {
    QUOR_UNUSED(func);
    __quor_crash_from(e, file, line, NULL);
}
