// Scheduling on the core: priority order, preemption by the tick and by an
// interrupt, round robin on yield, and what critical sections hold off.
#include "platform/rtos/rtos.h"
#include "tests/qemu/qemu_test.h"

// Runs its checks one after another from a control task at priority 10. A check spawns workers
// into shared static slots, lets them run, and compares what they left in volatile globals.
// Workers below priority 10 get the core only while the control task is blocked, so the delays are
// part of the checks, while a worker at 12 preempts it. The slots are reused, so workers are
// deleted before the next check spawns its own. Two checks use no workers: one compares the tick
// with a hardware counter, the other pends interrupts under different masks.
extern "C" const uint32_t qt_deadline_ticks = 5000;

namespace {

constexpr unsigned kIrqWake = 80;
constexpr unsigned kIrqKernelLevel = 81;
constexpr unsigned kIrqAboveKernel = 82;

struct Worker {
    StaticTask_t tcb;
    StackType_t stack[256];
};
Worker workers[4];
StaticTask_t control_tcb;
StackType_t control_stack[512];

// The slot must be free: the kernel works directly in its TCB and stack until the task is deleted.
// The depth counts StackType_t elements and must match Worker::stack.
TaskHandle_t spawn(unsigned slot, TaskFunction_t entry, UBaseType_t priority, void* parameter) {
    return xTaskCreateStatic(entry, "worker", 256, parameter, priority, workers[slot].stack,
                             &workers[slot].tcb);
}

// ---- Priority order ----

volatile uint32_t order[3];
volatile uint32_t order_count;

// Needs no lock around the shared index: the three workers have different priorities, and each
// suspends itself before a lower one gets the core.
void record_priority(void* parameter) {
    (void)parameter;
    order[order_count] = uxTaskPriorityGet(NULL);
    order_count = order_count + 1;
    vTaskSuspend(NULL);
}

void check_priority_order() {
    order_count = 0;
    // The creation order 3, 5, 4 differs from the expected 5, 4, 3, and so does its reverse, so
    // only sorting by priority passes.
    TaskHandle_t a = spawn(0, record_priority, 3, nullptr);
    TaskHandle_t b = spawn(1, record_priority, 5, nullptr);
    TaskHandle_t c = spawn(2, record_priority, 4, nullptr);
    QT_CHECK_EQ("lower-priority tasks wait while a higher one runs", order_count, 0);
    vTaskDelay(2);
    QT_CHECK_EQ("all ready tasks ran", order_count, 3);
    QT_CHECK("ready tasks run highest priority first",
             order[0] == 5 && order[1] == 4 && order[2] == 3);
    vTaskDelete(a);
    vTaskDelete(b);
    vTaskDelete(c);
}

// ---- Preemption by the tick ----

volatile bool spin_stop;
volatile bool spinning;
volatile uint32_t spin_count;
volatile uint32_t woke_tick;
volatile bool woke_while_spinning;
volatile uint32_t count_at_wake;

void spinner(void* parameter) {
    (void)parameter;
    spinning = true;
    while (!spin_stop) {
        spin_count = spin_count + 1;  // no kernel call: only an interrupt takes the core
    }
    spinning = false;
    vTaskSuspend(NULL);
}

// The parameter is an absolute tick, turned into a relative delay here. The task must therefore
// start before that tick; later, the unsigned subtraction would wrap to a huge delay.
void sleeper(void* parameter) {
    TickType_t until = (TickType_t)(uintptr_t)parameter;
    vTaskDelay(until - xTaskGetTickCount());
    woke_tick = xTaskGetTickCount();
    woke_while_spinning = spinning;
    // Copied before the busy work, so that a single step of the spinner during qt_spin makes the
    // two numbers differ.
    count_at_wake = spin_count;
    qt_spin(1000);
    QT_CHECK_EQ("a preempted task does not run while a higher one is ready", spin_count,
                count_at_wake);
    // Lets the spinner out of its loop, but it sees the flag only after this task suspends and
    // gives up the core.
    spin_stop = true;
    vTaskSuspend(NULL);
}

void check_tick_preemption() {
    spin_stop = false;
    spinning = false;
    spin_count = 0;
    // Taken before the spawns, so the target does not depend on when the sleeper first runs. The
    // delay of 20 below leaves about 15 ticks after the wake-up for both workers to finish.
    TickType_t until = xTaskGetTickCount() + 5;
    TaskHandle_t s = spawn(0, spinner, 2, nullptr);
    TaskHandle_t h = spawn(1, sleeper, 6, (void*)(uintptr_t)until);
    vTaskDelay(20);
    QT_CHECK("a woken task preempts a busy lower one from the tick", woke_while_spinning);
    QT_CHECK_EQ("the delay ends on its tick", woke_tick, until);
    QT_CHECK("the busy task ran before the wake-up", count_at_wake > 0);
    QT_CHECK("the busy task finished after the higher one let it", !spinning && spin_stop);
    vTaskDelete(s);
    vTaskDelete(h);
}

// ---- The tick against the board's own clock ----

// The board's FPGA I/O block counts at 100 Hz, independently of SysTick.
constexpr uint32_t kFpgaClock100Hz = 0x50302014u;

// Busy, not idle: the emulator's idle skip-ahead is not the board's time.
void check_tick_rate() {
    const volatile uint32_t* clock = (const volatile uint32_t*)(uintptr_t)kFpgaClock100Hz;
    uint32_t start = *clock;
    TickType_t first = xTaskGetTickCount();
    while (xTaskGetTickCount() - first < 300) {
    }
    uint32_t counted = *clock - start;
    // 300 ticks of 1 ms are 30 counts at 100 Hz; the window of 28 to 32 leaves room for where the
    // two readings fall within a count.
    QT_CHECK("one tick is one millisecond of the board's clock", counted >= 28 && counted <= 32);
    if (counted < 28 || counted > 32) {
        qt_puts("  300 ticks took ");
        qt_put_u32(counted);
        qt_puts(" hundredths of a second\n");
    }
}

// ---- Preemption by an interrupt ----

TaskHandle_t waiter;
volatile uint32_t step;
volatile uint32_t waiter_step;
volatile uint32_t raiser_step;
volatile bool isr_woken;
volatile bool isr_inside_interrupt;

// The give sets woken when the waiter outranks the interrupted task, here 6 against 3. The yield
// request then makes the switch happen on interrupt exit instead of at a later scheduling point.
void wake_isr() {
    BaseType_t woken = pdFALSE;
    isr_inside_interrupt = xPortIsInsideInterrupt() == pdTRUE;
    vTaskNotifyGiveIndexedFromISR(waiter, 0, &woken);
    isr_woken = woken == pdTRUE;
    portYIELD_FROM_ISR(woken);
}

void notified_waiter(void* parameter) {
    (void)parameter;
    ulTaskNotifyTakeIndexed(0, pdTRUE, portMAX_DELAY);
    waiter_step = step;
    step = step + 1;
    vTaskSuspend(NULL);
}

// The step number is read right after the trigger. If the switch came late, this task would record
// 0 and the waiter 1, the reverse of what the check wants.
void raiser(void* parameter) {
    (void)parameter;
    qt_irq_trigger(kIrqWake);
    raiser_step = step;
    step = step + 1;
    vTaskSuspend(NULL);
}

void check_interrupt_preemption() {
    step = 0;
    // Step never gets beyond 2, so 99 marks a worker that did not run.
    waiter_step = 99;
    raiser_step = 99;
    // The handler calls the kernel, so its priority value must be numerically at or above
    // configMAX_SYSCALL_INTERRUPT_PRIORITY.
    qt_irq_install(kIrqWake, 0xA0, wake_isr);
    waiter = spawn(0, notified_waiter, 6, nullptr);
    vTaskDelay(1);  // the waiter blocks first
    TaskHandle_t r = spawn(1, raiser, 3, nullptr);
    vTaskDelay(3);
    QT_CHECK("kernel calls from an interrupt see interrupt context", isr_inside_interrupt);
    QT_CHECK("the notification from the interrupt woke a higher task", isr_woken);
    QT_CHECK("the woken task runs on interrupt exit, before the interrupted one resumes",
             waiter_step == 0 && raiser_step == 1);
    QT_CHECK("tasks see task context", xPortIsInsideInterrupt() == pdFALSE);
    vTaskDelete(waiter);
    vTaskDelete(r);
}

// ---- Round robin among equals on yield ----

volatile char turns[8];
volatile uint32_t turn_count;

void yielder(void* parameter) {
    char id = (char)(uintptr_t)parameter;
    for (int i = 0; i < 3; i++) {
        turns[turn_count] = id;
        turn_count = turn_count + 1;
        taskYIELD();
    }
    vTaskSuspend(NULL);
}

void check_round_robin() {
    turn_count = 0;
    // The letter travels in the pointer value itself. This worker is created first and neither
    // runs until the delay below, so the expected record is ababab; a yield that did not switch
    // would give aaabbb.
    TaskHandle_t a = spawn(0, yielder, 4, (void*)'a');
    TaskHandle_t b = spawn(1, yielder, 4, (void*)'b');
    vTaskDelay(3);
    bool alternating = turn_count == 6;
    for (uint32_t i = 0; alternating && i < 6; i++) {
        alternating = turns[i] == ((i % 2) ? 'b' : 'a');
    }
    QT_CHECK("a yield hands the core to the next task of the same priority", alternating);
    vTaskDelete(a);
    vTaskDelete(b);
}

// ---- Critical sections and interrupt masks ----

volatile uint32_t kernel_level_runs;
volatile uint32_t above_kernel_runs;

void kernel_level_isr() {
    kernel_level_runs = kernel_level_runs + 1;
}
void above_kernel_isr() {
    above_kernel_runs = above_kernel_runs + 1;
}

void check_masking() {
    qt_irq_install(kIrqKernelLevel, configMAX_SYSCALL_INTERRUPT_PRIORITY, kernel_level_isr);
    // A smaller number is more urgent, so this level lies outside what a critical section masks.
    // Such a handler must not call the kernel; this one only counts.
    qt_irq_install(kIrqAboveKernel, configMAX_SYSCALL_INTERRUPT_PRIORITY - 0x20, above_kernel_isr);
    kernel_level_runs = 0;
    above_kernel_runs = 0;

    taskENTER_CRITICAL();
    taskENTER_CRITICAL();
    qt_irq_set_pending(kIrqKernelLevel);
    qt_irq_set_pending(kIrqAboveKernel);
    // Both counters are copied while the section is still closed, since the held-off handler runs
    // as soon as it opens.
    uint32_t held = kernel_level_runs;
    uint32_t above = above_kernel_runs;
    taskEXIT_CRITICAL();
    // The first exit only takes the nesting depth from 2 to 1, so the pending interrupt must still
    // be waiting here.
    uint32_t held_nested = kernel_level_runs;
    taskEXIT_CRITICAL();
    QT_CHECK_EQ("a critical section holds off interrupts at the kernel's level", held, 0);
    QT_CHECK_EQ("interrupts above the kernel's level run inside a critical section", above, 1);
    QT_CHECK_EQ("critical sections nest", held_nested, 0);
    QT_CHECK_EQ("the held-off interrupt runs when the section ends", kernel_level_runs, 1);

    UBaseType_t mask = taskENTER_CRITICAL_FROM_ISR();
    qt_irq_set_pending(kIrqKernelLevel);
    held = kernel_level_runs;
    // Restores the mask that was in force before, which the matching enter returned. The counter
    // goes on from the first part: 1 while masked, 2 afterwards.
    taskEXIT_CRITICAL_FROM_ISR(mask);
    QT_CHECK("the interrupt-level mask holds off and restores",
             held == 1 && kernel_level_runs == 2);

    // Has to be stronger than a critical section: the same interrupt that ran inside one above
    // must now stay pending, with its count still at 1.
    taskDISABLE_INTERRUPTS();
    bool masked = xPortInterruptsMasked() == pdTRUE;
    qt_irq_set_pending(kIrqAboveKernel);
    above = above_kernel_runs;
    taskENABLE_INTERRUPTS();
    QT_CHECK("disabling interrupts masks every level", masked && above == 1);
    QT_CHECK("enabling them again delivers",
             above_kernel_runs == 2 && xPortInterruptsMasked() == pdFALSE);
}

// ---- A yield inside a critical section waits for its end ----

volatile bool other_ran;

void mark_ran(void* parameter) {
    (void)parameter;
    other_ran = true;
    vTaskSuspend(NULL);
}

void check_yield_in_critical() {
    other_ran = false;
    taskENTER_CRITICAL();
    // At priority 12 the new task would normally take the core during its creation. Creation and
    // the yield below both ask for a switch that must stay pending until the section ends.
    TaskHandle_t t = spawn(0, mark_ran, 12, nullptr);  // above this task
    taskYIELD();
    // Copied inside the section, because the flag is expected to be true by the time the check can
    // print.
    bool ran_inside = other_ran;
    taskEXIT_CRITICAL();
    QT_CHECK("no switch inside a critical section", !ran_inside);
    QT_CHECK("the switch happens when it ends", other_ran);
    vTaskDelete(t);
}

void control(void* parameter) {
    (void)parameter;
    check_priority_order();
    check_tick_preemption();
    check_tick_rate();
    check_interrupt_preemption();
    check_round_robin();
    check_masking();
    check_yield_in_critical();
    qt_finish();
}

}  // namespace

extern "C" void qt_main(void) {
    xTaskCreateStatic(control, "control", 512, nullptr, 10, control_stack, &control_tcb);
}
