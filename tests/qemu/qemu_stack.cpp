// Per-task stack limits on the core: every switch loads the incoming task's
// limit, so deep but legal use never faults, while running past the bottom
// of a stack faults in that task before anything below it is written.
#include "platform/rtos/rtos.h"
#include "tests/qemu/qemu_test.h"

extern "C" const uint32_t qt_deadline_ticks = 5000;

namespace {

constexpr uint32_t kCfsrStackOverflow = 1u << 20;  // UFSR.STKOF
constexpr uint32_t kGuard = 0x5AFE5AFEu;

// A guard right below each stack catches a write past its bottom.
struct GuardedStack {
    uint32_t guard[8];
    StackType_t stack[256];
};
alignas(8) GuardedStack deep_a;
alignas(8) GuardedStack deep_b;
alignas(8) GuardedStack shallow;
alignas(8) GuardedStack overflow;
StaticTask_t deep_a_tcb, deep_b_tcb, shallow_tcb, overflow_tcb, control_tcb;
StackType_t control_stack[512];

volatile uint32_t deep_rounds[2];
volatile bool overflow_started;

void fill_guard(GuardedStack* s) {
    for (uint32_t& word : s->guard) {
        word = kGuard;
    }
}

bool guard_intact(const GuardedStack* s) {
    for (uint32_t word : s->guard) {
        if (word != kGuard) {
            return false;
        }
    }
    return true;
}

// Uses about 40 bytes of stack per level and keeps the frames live.
__attribute__((noinline)) uint32_t descend(uint32_t levels) {
    volatile uint32_t frame[6];
    for (uint32_t i = 0; i < 6; i++) {
        frame[i] = levels + i;
    }
    uint32_t below = levels > 1 ? descend(levels - 1) : 0;
    return below + frame[levels % 6];
}

// About 800 of its 1024 bytes, yielding in between so that the others'
// limits are in force around it.
void deep_task(void* parameter) {
    const uint32_t id = (uint32_t)(uintptr_t)parameter;
    for (uint32_t round = 0; round < 20; round++) {
        descend(18);
        deep_rounds[id] = round + 1;
        taskYIELD();
    }
    vTaskSuspend(NULL);
}

void shallow_task(void* parameter) {
    (void)parameter;
    for (;;) {
        taskYIELD();
    }
}

void overflow_task_body(void* parameter) {
    (void)parameter;
    overflow_started = true;
    descend(1000);  // 40 KB on a 1 KB stack
    QT_CHECK("running past the bottom of a stack faults", false);
    qt_finish();
}

void on_usage_fault(uint32_t cfsr) {
    QT_CHECK("the fault is a stack overflow", (cfsr & kCfsrStackOverflow) != 0);
    QT_CHECK("in the task that overflowed",
             overflow_started && xTaskGetCurrentTaskHandle() == (TaskHandle_t)&overflow_tcb);
    QT_CHECK("nothing below its stack was written", guard_intact(&overflow));
    QT_CHECK("the other stacks' guards are intact",
             guard_intact(&deep_a) && guard_intact(&deep_b) && guard_intact(&shallow));
}

void control(void* parameter) {
    (void)parameter;
    fill_guard(&deep_a);
    fill_guard(&deep_b);
    fill_guard(&shallow);
    fill_guard(&overflow);
    // The shallow task sits between the deep ones in the rotation, so a
    // limit left over from a switch would cut into their use.
    xTaskCreateStatic(deep_task, "deep", 256, (void*)0, 3, deep_a.stack, &deep_a_tcb);
    xTaskCreateStatic(shallow_task, "shallow", 256, nullptr, 3, shallow.stack, &shallow_tcb);
    xTaskCreateStatic(deep_task, "deep", 256, (void*)1, 3, deep_b.stack, &deep_b_tcb);
    vTaskDelay(50);
    QT_CHECK("deep use within each stack never faults",
             deep_rounds[0] == 20 && deep_rounds[1] == 20);

    qt_usage_fault_hook = on_usage_fault;
    xTaskCreateStatic(overflow_task_body, "overflow", 256, nullptr, 12, overflow.stack,
                      &overflow_tcb);
    // It outranks this task, so the fault has ended the run by now.
    QT_CHECK("the overflowing task runs at once and faults", false);
    qt_finish();
}

}  // namespace

extern "C" void qt_main(void) {
    xTaskCreateStatic(control, "control", 512, nullptr, 10, control_stack, &control_tcb);
}
