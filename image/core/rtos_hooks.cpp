// What the kernel asks of the runtime: memory of its own two tasks, the end
// of a failed kernel assertion, and the stack guard on every switch.
#include "core/check.h"
#include "core/memmgr.h"
#include "platform/rtos/rtos.h"
#include "targets/hal/quor_hal_mpu.h"

#define IDLE_TASK_STACK_WORDS 128u   // 512 bytes
#define TIMER_TASK_STACK_WORDS 256u  // 1024 bytes

extern "C" {

void vApplicationGetIdleTaskMemory(StaticTask_t** tcb, StackType_t** stack, uint32_t* words) {
    *tcb = (StaticTask_t*)memmgr_alloc_from_pool(sizeof(StaticTask_t));
    *stack = (StackType_t*)memmgr_alloc_from_pool(IDLE_TASK_STACK_WORDS * sizeof(StackType_t));
    *words = IDLE_TASK_STACK_WORDS;
}

void vApplicationGetTimerTaskMemory(StaticTask_t** tcb, StackType_t** stack, uint32_t* words) {
    *tcb = (StaticTask_t*)memmgr_alloc_from_pool(sizeof(StaticTask_t));
    *stack = (StackType_t*)memmgr_alloc_from_pool(TIMER_TASK_STACK_WORDS * sizeof(StackType_t));
    *words = TIMER_TASK_STACK_WORDS;
}

// The kernel's place goes into the host's report; the device prints the
// message alone.
void vApplicationAssertFailed(const char* file, int line) {
    __quor_crash_from("FreeRTOS Assert", file, line, NULL);
}

void vApplicationTaskSwitchedIn(TaskHandle_t task, StackType_t* stack_bottom) {
    QUOR_UNUSED(task);
    quor_hal_mpu_set_stack_protection((uint32_t*)stack_bottom);
}
}
