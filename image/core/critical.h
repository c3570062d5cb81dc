// Short sections that nothing may pre-empt, usable from threads, interrupts
// and before the scheduler starts.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    uint32_t isrm;  // interrupt mask saved when entered from an interrupt or masked
    bool from_isr;
    bool kernel_running;
} __QuorCriticalInfo;

__QuorCriticalInfo __quor_critical_enter(void);
void __quor_critical_exit(__QuorCriticalInfo info);

// Nests through the kernel's counter while the scheduler runs; before that it
// is a plain interrupt disable/enable and does not nest.
#define QUOR_CRITICAL_ENTER() __QuorCriticalInfo __quor_critical_info = __quor_critical_enter()
#define QUOR_CRITICAL_EXIT() __quor_critical_exit(__quor_critical_info)

#ifdef __cplusplus
}
#endif
