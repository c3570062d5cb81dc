// Software timers on the core: one-shot and periodic expiry on their ticks,
// callbacks in the timer service task, stop and period change, and function
// calls deferred from an interrupt.
#include <string.h>

#include "platform/rtos/rtos.h"
#include "tests/qemu/qemu_test.h"

// Checks software timers and deferred calls from one control task. Timer calls only queue a
// command for the timer service task, which also runs the callbacks, so the control task has to
// block before it can see an effect. The callbacks leave ticks, counts and the identity of their
// task in volatile globals, and the control task compares these with the tick at which it started
// the timer.
extern "C" const uint32_t qt_deadline_ticks = 5000;

namespace {

constexpr unsigned kIrq = 84;

StaticTask_t control_tcb;
StackType_t control_stack[512];

StaticTimer_t one_shot_buffer;
StaticTimer_t periodic_buffer;

volatile uint32_t one_shot_fired;
volatile uint32_t one_shot_tick;
volatile bool one_shot_in_service_task;
volatile uint32_t service_priority;

void one_shot(TimerHandle_t timer) {
    (void)timer;
    one_shot_fired = one_shot_fired + 1;
    one_shot_tick = xTaskGetTickCount();
    one_shot_in_service_task = strcmp(pcTaskGetName(NULL), "TimersSrv") == 0 &&
                               xTaskGetCurrentTaskHandle() == xTimerGetTimerDaemonTaskHandle();
    service_priority = uxTaskPriorityGet(NULL);
}

volatile uint32_t periodic_ticks[16];
volatile uint32_t periodic_fired;

// Keeps counting after the 16 recorded ticks are used up, so extra expiries still show in the
// count.
void periodic(TimerHandle_t timer) {
    (void)timer;
    if (periodic_fired < 16) {
        periodic_ticks[periodic_fired] = xTaskGetTickCount();
    }
    periodic_fired = periodic_fired + 1;
}

void check_one_shot() {
    one_shot_fired = 0;
    TimerHandle_t t = xTimerCreateStatic("once", 10, pdFALSE, nullptr, one_shot, &one_shot_buffer);
    TickType_t start = xTaskGetTickCount();
    xTimerStart(t, 0);
    // 30 ticks are long enough for a timer that wrongly reloads to fire again at 20 and raise the
    // count.
    vTaskDelay(30);
    QT_CHECK_EQ("a one-shot timer fires once", one_shot_fired, 1);
    QT_CHECK_EQ("on the tick its period ends", one_shot_tick - start, 10);
    QT_CHECK("its callback runs in the timer service task", one_shot_in_service_task);
    QT_CHECK_EQ("the timer service task runs at its priority", service_priority,
                configTIMER_TASK_PRIORITY);
    QT_CHECK("a fired one-shot timer is no longer active", xTimerIsTimerActive(t) == pdFALSE);
    xTimerDelete(t, 0);
}

void check_periodic() {
    periodic_fired = 0;
    TimerHandle_t t = xTimerCreateStatic("every", 5, pdTRUE, nullptr, periodic, &periodic_buffer);
    TickType_t start = xTaskGetTickCount();
    xTimerStart(t, 0);
    // A period of 5 expires at 5, 10, 15 and 20 ticks, so four times within 22. Each tick is
    // compared with a multiple counted from the start, so a small delay per period would add up
    // and show.
    vTaskDelay(22);
    uint32_t fired = periodic_fired;
    bool on_time = fired == 4;
    for (uint32_t i = 0; on_time && i < 4; i++) {
        on_time = periodic_ticks[i] - start == 5 * (i + 1);
    }
    QT_CHECK("a periodic timer fires on every period without drift", on_time);
    if (!on_time) {
        qt_puts("  fired ");
        qt_put_u32(fired);
        qt_puts("\n");
    }

    // Also restarts the timer from now: with period 2 it expires after 2, 4, 6, 8 and 10 ticks,
    // five times within 11.
    xTimerChangePeriod(t, 2, 0);
    uint32_t before = periodic_fired;
    vTaskDelay(11);
    uint32_t changed = periodic_fired - before;
    QT_CHECK("a new period takes effect", changed == 5);

    xTimerStop(t, 0);
    // Gives the service task time to carry out the stop before the count is sampled.
    vTaskDelay(1);
    before = periodic_fired;
    vTaskDelay(10);
    QT_CHECK_EQ("a stopped timer does not fire", periodic_fired - before, 0);
    xTimerDelete(t, 0);
}

volatile uint32_t pended_p2;
volatile bool pended_in_service_task;
volatile bool pend_accepted;

void pended(void* p1, uint32_t p2) {
    (void)p1;
    pended_p2 = p2;
    pended_in_service_task = xTaskGetCurrentTaskHandle() == xTimerGetTimerDaemonTaskHandle();
}

// Only queues the call; the result tells whether the queue took it, not whether it has run.
void pend_isr() {
    BaseType_t woken = pdFALSE;
    pend_accepted = xTimerPendFunctionCallFromISR(pended, nullptr, 1234, &woken) == pdPASS;
    portYIELD_FROM_ISR(woken);
}

void check_pended_call() {
    pended_p2 = 0;
    qt_irq_install(kIrq, 0xA0, pend_isr);
    qt_irq_trigger(kIrq);
    QT_CHECK("a function call is deferred from an interrupt", pend_accepted);
    // Holds as long as the service task does not outrank this one, since it would otherwise run on
    // interrupt exit.
    QT_CHECK_EQ("not run in the interrupt", pended_p2, 0);
    vTaskDelay(2);
    QT_CHECK("the timer service task runs it with its argument",
             pended_p2 == 1234 && pended_in_service_task);
}

void control(void* parameter) {
    (void)parameter;
    check_one_shot();
    check_periodic();
    check_pended_call();
    qt_finish();
}

}  // namespace

extern "C" void qt_main(void) {
    xTaskCreateStatic(control, "control", 512, nullptr, 10, control_stack, &control_tcb);
}
