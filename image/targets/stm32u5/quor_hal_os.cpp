/*
 * Passes the system tick to the kernel and drops ticks that arrive before the scheduler has
 * started.
 */
#include "targets/hal/quor_hal_os.h"

#include "core/log.h"
#include "platform/rtos/port.h"
#include "platform/rtos/rtos.h"

extern "C" {

void quor_hal_os_init(void) {
    QUOR_LOG_I("QuorHalOs", "Init OK");
}

void quor_hal_os_tick(void) {
    if (xTaskGetSchedulerState() != taskSCHEDULER_NOT_STARTED) {
        rtos_port_tick_from_isr();
    }
}
}
