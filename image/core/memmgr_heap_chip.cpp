// The heap on the chip: interrupts never allocate, so suspending the
// scheduler is exclusion enough.
#include "core/memmgr_heap_side.h"
#include "platform/rtos/rtos.h"

extern "C" {

bool memmgr_heap_port_in_isr(void) {
    return xPortIsInsideInterrupt() != pdFALSE;
}

bool memmgr_heap_port_in_task(void) {
    return xPortIsInsideInterrupt() == pdFALSE;
}

void memmgr_heap_port_enter(void) {
    if (xTaskGetSchedulerState() != taskSCHEDULER_NOT_STARTED) {
        vTaskSuspendAll();
    }
}

void memmgr_heap_port_exit(void) {
    if (xTaskGetSchedulerState() != taskSCHEDULER_NOT_STARTED) {
        (void)xTaskResumeAll();
    }
}

QuorHalMemoryRegion memmgr_heap_port_region(void) {
    return *quor_hal_memory_get_region(0);
}
}
