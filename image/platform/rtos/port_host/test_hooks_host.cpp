// Default kernel hooks for kernel and model tests that run without the image.
#include <string>

#include "mcu/processor.h"
#include "platform/rtos/port_host/host.h"
#include "platform/rtos/port_host/test_hooks.h"
#include "platform/rtos/rtos.h"

namespace {

constexpr uint32_t kIdleWords = 128;
constexpr uint32_t kTimerWords = 256;

StaticTask_t idle_tcb;
StackType_t idle_stack[kIdleWords];
StaticTask_t timer_tcb;
StackType_t timer_stack[kTimerWords];
// Stays set until the next set_switch_observer call, so a test that is done observing passes
// nullptr.
void (*switch_observer)(TaskHandle_t) = nullptr;

}  // namespace

namespace rtos_test {

void set_switch_observer(void (*observer)(TaskHandle_t task)) {
    switch_observer = observer;
}

}  // namespace rtos_test

extern "C" {

// The kernel keeps using this memory after the call, which is why it is static. The size is
// counted in StackType_t elements, not bytes: 128 here.
void vApplicationGetIdleTaskMemory(StaticTask_t** tcb, StackType_t** stack, uint32_t* words) {
    *tcb = &idle_tcb;
    *stack = idle_stack;
    *words = kIdleWords;
}

void vApplicationGetTimerTaskMemory(StaticTask_t** tcb, StackType_t** stack, uint32_t* words) {
    *tcb = &timer_tcb;
    *stack = timer_stack;
    *words = kTimerWords;
}

// The host scope opens before the report is put together, so the string building and the halt both
// run inside it.
void vApplicationAssertFailed(const char* file, int line) {
    mcu::processor::HostScope host;
    rtos_host::halt("FreeRTOS Assert at " + std::string(file) + ":" + std::to_string(line));
}

// The observer is optional, hence the null check on each switch.
void vApplicationTaskSwitchedIn(TaskHandle_t task, StackType_t* stack_bottom) {
    (void)stack_bottom;
    if (switch_observer != nullptr) {
        switch_observer(task);
    }
}
}
