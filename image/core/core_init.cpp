/*
 * Brings the core up in two steps, bookkeeping and then the scheduler, both refused unless
 * interrupts are open and the scheduler has not started.
 */
#include "core/core_init.h"

#include "core/check.h"
#include "core/log.h"
#include "core/record.h"
#include "core/thread.h"
#include "platform/rtos/rtos.h"
#include "targets/hal/quor_hal_cpu.h"

namespace {

void check_start_context(void) {
    // Masked interrupts count here even before the scheduler starts.
    quor_check(quor_cpu_get_ipsr() == 0 && quor_cpu_get_primask() == 0);
    // Catches a second quor_run, or a quor_init from a running thread.
    quor_check(xTaskGetSchedulerState() == taskSCHEDULER_NOT_STARTED);
}

}  // namespace

extern "C" {

void quor_init(void) {
    check_start_context();
    quor_thread_init();
    quor_log_init();
    quor_record_init();
}

void quor_run(void) {
    check_start_context();
    vTaskStartScheduler();
}

void quor_background(void) {
    quor_thread_scrub();
}
}
