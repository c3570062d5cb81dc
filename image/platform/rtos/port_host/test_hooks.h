// The kernel hooks of quor_rtos_test_support, for tests that run the kernel
// without the image: static memory for idle and timer tasks, a failed kernel
// assertion halts the run ("FreeRTOS Assert ..."), and an optional observer
// of context switches.
#pragma once

#include "platform/rtos/rtos.h"

namespace rtos_test {

// Called on every switch with the task about to run; nullptr: none.
void set_switch_observer(void (*observer)(TaskHandle_t task));

}  // namespace rtos_test
