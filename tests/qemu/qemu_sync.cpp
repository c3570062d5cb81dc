// Kernel objects on the core: notifications, mutex priority inheritance and
// queues, from tasks and from interrupts.
#include "platform/rtos/rtos.h"
#include "tests/qemu/qemu_test.h"

// Checks notifications, mutex priority inheritance and queues from a control task at priority 10.
// Workers at 12 preempt it, so their results can be read right after the call that woke them;
// workers below 10 run only during its delays. Tasks and interrupt handlers share their targets
// and results through globals, which must be set before an interrupt is triggered. All checks
// reuse the same worker slots, and the two interrupt handlers take turns on one interrupt number.
extern "C" const uint32_t qt_deadline_ticks = 5000;

namespace {

constexpr unsigned kIrq = 83;

struct Worker {
    StaticTask_t tcb;
    StackType_t stack[256];
};
Worker workers[4];
StaticTask_t control_tcb;
StackType_t control_stack[512];

TaskHandle_t spawn(unsigned slot, TaskFunction_t entry, UBaseType_t priority, void* parameter) {
    return xTaskCreateStatic(entry, "worker", 256, parameter, priority, workers[slot].stack,
                             &workers[slot].tcb);
}

// ---- Notifications ----

TaskHandle_t notify_target;
volatile uint32_t got_bits;
volatile uint32_t got_count;
volatile BaseType_t wait_result;
volatile uint32_t isr_value;

// Blocks on index 1 without clearing anything on entry, and clears only the low four bits on exit.
// The take on index 2 uses no wait, because its two gives have arrived long before the bits do.
void bits_waiter(void* parameter) {
    (void)parameter;
    uint32_t value = 0;
    wait_result = xTaskNotifyWaitIndexed(1, 0, 0x0F, &value, portMAX_DELAY);
    got_bits = value;
    got_count = ulTaskNotifyTakeIndexed(2, pdTRUE, 0);
    vTaskSuspend(NULL);
}

void notify_isr() {
    BaseType_t woken = pdFALSE;
    xTaskNotifyIndexedFromISR(notify_target, 1, isr_value, eSetBits, &woken);
    portYIELD_FROM_ISR(woken);
}

void check_notifications() {
    got_bits = 0;
    // At priority 12 the waiter runs during its creation and is already blocked when this call
    // returns, so no delay is needed.
    notify_target = spawn(0, bits_waiter, 12, nullptr);
    // Two gives raise the value on index 2 to 2 but must not end the wait on index 1.
    xTaskNotifyGiveIndexed(notify_target, 2);
    xTaskNotifyGiveIndexed(notify_target, 2);
    QT_CHECK_EQ("a task blocked on one index ignores another", got_bits, 0);
    isr_value = 0x15;
    qt_irq_install(kIrq, 0xA0, notify_isr);
    qt_irq_trigger(kIrq);
    // The waiter is above this task: it has run by now.
    QT_CHECK_EQ("bits set from an interrupt reach the waiter", got_bits, 0x15);
    QT_CHECK_EQ("the wait succeeded", wait_result, pdTRUE);
    QT_CHECK_EQ("counting notifications on their own index", got_count, 2);
    // A clear mask of 0 changes nothing and returns the current value. The waiter received 0x15
    // and cleared 0x0F, which leaves 0x10.
    uint32_t left = ulTaskNotifyValueClearIndexed(notify_target, 1, 0);
    QT_CHECK_EQ("only the bits asked for are cleared on exit", left, 0x10);

    uint32_t value = 0;
    TickType_t start = xTaskGetTickCount();
    // This waits on the control task's own index 1, which nothing here notifies, so the wait runs
    // its full 4 ticks.
    BaseType_t r = xTaskNotifyWaitIndexed(1, 0, 0, &value, 4);
    QT_CHECK("a notification wait times out", r == pdFALSE && xTaskGetTickCount() - start == 4);
    vTaskDelete(notify_target);
}

// ---- Mutex priority inheritance ----

StaticSemaphore_t mutex_buffer;
SemaphoreHandle_t mutex;
volatile uint32_t holder_priority_while_waited;
volatile bool medium_ran_while_held;
volatile bool holding;
volatile bool release;
volatile uint32_t holder_priority_after;

void low_holder(void* parameter) {
    (void)parameter;
    xSemaphoreTake(mutex, portMAX_DELAY);
    holding = true;
    while (!release) {
        qt_spin(100);  // busy: only the inherited priority keeps the medium task out
    }
    // Cleared before the give, because the give drops the priority and other workers run before
    // the next statement. The medium task would otherwise still read it as true.
    holding = false;
    xSemaphoreGive(mutex);
    // Read after the give, so it shows the base priority 3 and not the inherited 8.
    holder_priority_after = uxTaskPriorityGet(NULL);
    vTaskSuspend(NULL);
}

volatile bool medium_ran;

// Samples the flag the first time it gets the core, which is enough to tell whether it got in
// while the mutex was held.
void medium_spinner(void* parameter) {
    (void)parameter;
    medium_ran_while_held = holding;
    medium_ran = true;
    vTaskSuspend(NULL);
}

volatile bool high_got_mutex;

void high_taker(void* parameter) {
    (void)parameter;
    high_got_mutex = xSemaphoreTake(mutex, portMAX_DELAY) == pdTRUE;
    xSemaphoreGive(mutex);
    vTaskSuspend(NULL);
}

void check_priority_inheritance() {
    mutex = xSemaphoreCreateMutexStatic(&mutex_buffer);
    holding = false;
    release = false;
    medium_ran_while_held = false;
    medium_ran = false;
    high_got_mutex = false;
    TaskHandle_t low = spawn(0, low_holder, 3, nullptr);
    // Lets the low task take the mutex before the high one exists; otherwise the high task would
    // get it uncontested and nothing would be inherited.
    vTaskDelay(2);
    QT_CHECK("the low task holds the mutex", holding && xSemaphoreGetMutexHolder(mutex) == low);
    TaskHandle_t high = spawn(1, high_taker, 8, nullptr);
    vTaskDelay(1);  // the high task blocks on the mutex
    holder_priority_while_waited = uxTaskPriorityGet(low);
    QT_CHECK_EQ("the holder inherits the waiter's priority", holder_priority_while_waited, 8);
    // Priority 5 lies between the holder's own 3 and its inherited 8: ready at once, but kept out
    // only as long as the boost lasts.
    TaskHandle_t medium = spawn(2, medium_spinner, 5, nullptr);
    vTaskDelay(3);
    QT_CHECK("a medium task cannot starve the boosted holder", !medium_ran_while_held);
    release = true;
    vTaskDelay(3);
    QT_CHECK("the waiter gets the mutex", high_got_mutex);
    QT_CHECK("the medium task runs once the mutex is given", medium_ran);
    QT_CHECK_EQ("the holder's priority drops back on give", holder_priority_after, 3);
    vTaskDelete(low);
    vTaskDelete(high);
    vTaskDelete(medium);
}

// ---- Queues ----

StaticQueue_t queue_buffer;
uint8_t queue_storage[4 * sizeof(uint32_t)];
QueueHandle_t queue;
volatile uint32_t received[8];
volatile uint32_t received_count;

// Never returns; the check deletes it while it is blocked on the empty queue. The record wraps
// after eight items while the count goes on.
void queue_reader(void* parameter) {
    (void)parameter;
    for (;;) {
        uint32_t item;
        if (xQueueReceive(queue, &item, portMAX_DELAY) == pdTRUE) {
            received[received_count % 8] = item;
            received_count = received_count + 1;
        }
    }
}

void queue_isr() {
    BaseType_t woken = pdFALSE;
    uint32_t item = 77;
    xQueueSendFromISR(queue, &item, &woken);
    portYIELD_FROM_ISR(woken);
}

void check_queues() {
    queue = xQueueCreateStatic(4, sizeof(uint32_t), queue_storage, &queue_buffer);
    uint32_t item = 1;
    xQueueSend(queue, &item, 0);
    item = 2;
    xQueueSend(queue, &item, 0);
    item = 0;
    xQueueSendToFront(queue, &item, 0);
    // The 9s are not among the values sent, so a receive that fails cannot pass for a good one.
    // Sending 1 and 2, then 0 to the front, must give 0, 1, 2.
    uint32_t a = 9, b = 9, c = 9;
    xQueueReceive(queue, &a, 0);
    xQueueReceive(queue, &b, 0);
    xQueueReceive(queue, &c, 0);
    QT_CHECK("FIFO order, send-to-front first", a == 0 && b == 1 && c == 2);

    // Fills all four places, so the next send has to wait and time out after exactly 5 ticks.
    for (uint32_t i = 0; i < 4; i++) {
        xQueueSend(queue, &i, 0);
    }
    TickType_t start = xTaskGetTickCount();
    BaseType_t full = xQueueSend(queue, &item, 5);
    QT_CHECK("a full queue times out after the wait",
             full == errQUEUE_FULL && xTaskGetTickCount() - start == 5);
    // Drops the four items, so that the reader starts on an empty queue and its first item is 41.
    xQueueReset(queue);

    received_count = 0;
    TaskHandle_t reader = spawn(0, queue_reader, 12, nullptr);
    vTaskDelay(1);
    item = 41;
    xQueueSend(queue, &item, 0);
    QT_CHECK("a higher blocked receiver takes the item at once",
             received_count == 1 && received[0] == 41);
    // Takes over the interrupt that the notification check used, with a new handler.
    qt_irq_install(kIrq, 0xA0, queue_isr);
    qt_irq_trigger(kIrq);
    QT_CHECK("an item sent from an interrupt wakes the receiver on interrupt exit",
             received_count == 2 && received[1] == 77);
    QT_CHECK_EQ("nothing left behind", uxQueueMessagesWaiting(queue), 0);
    vTaskDelete(reader);
}

void control(void* parameter) {
    (void)parameter;
    check_notifications();
    check_priority_inheritance();
    check_queues();
    qt_finish();
}

}  // namespace

extern "C" void qt_main(void) {
    xTaskCreateStatic(control, "control", 512, nullptr, 10, control_stack, &control_tcb);
}
