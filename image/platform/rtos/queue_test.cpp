// Queues, semaphores and mutexes (ownership, priority inheritance,
// recursion) on the host port, in virtual ticks.
#include "harness/kernel_test_rig.h"

namespace {

using rig::note;
using rig::spawn;
using rig::trace;
using Trace = std::vector<std::string>;

TickType_t tick() {
    return xTaskGetTickCount();
}

// Holds up to four ints, so create() must not be asked for a greater length. Tests declare it
// static, which lets the captureless lambdas of spawned tasks share the queue.
struct IntQueue {
    StaticQueue_t storage;
    int items[4];
    QueueHandle_t create(UBaseType_t length) {
        return xQueueCreateStatic(length, sizeof(int), reinterpret_cast<uint8_t*>(items), &storage);
    }
};

// Returns -1 when nothing came in time, so the tests send only values that are not negative.
int take(QueueHandle_t q, TickType_t ticks = 0) {
    int v = -1;
    return xQueueReceive(q, &v, ticks) == pdPASS ? v : -1;
}

// ---- Queues -------------------------------------------------------------------------------

TEST(Queues, KeepOrderWithFrontSendsPeekAndOverwrite) {
    rig::expect_finished(rig::run([] {
        static IntQueue qs, one;
        QueueHandle_t q = qs.create(3);
        int v = 1;
        xQueueSendToBack(q, &v, 0);
        v = 2;
        xQueueSendToBack(q, &v, 0);
        v = 0;
        // 1 and 2 lie in slots 0 and 1. The front send steps read_index back from 0 to 2 and puts
        // 0 there, which fills the three slots.
        xQueueSendToFront(q, &v, 0);
        EXPECT_EQ(xQueueSend(q, &v, 0), errQUEUE_FULL);
        EXPECT_EQ(uxQueueSpacesAvailable(q), 0u);
        int peeked = -1;
        EXPECT_EQ(xQueuePeek(q, &peeked, 0), pdPASS);
        EXPECT_EQ(peeked, 0);
        EXPECT_EQ(uxQueueMessagesWaiting(q), 3u);
        EXPECT_EQ(take(q), 0);
        EXPECT_EQ(take(q), 1);
        EXPECT_EQ(take(q), 2);
        EXPECT_EQ(take(q), -1);
        // Wrapping round the ring keeps the order too.
        for (int i = 3; i < 5; i++) {
            // Three takes have brought read_index round to 2 again, so 3 goes into slot 2 and 4
            // wraps to slot 0.
            xQueueSend(q, &i, 0);
        }
        EXPECT_EQ(take(q), 3);
        // The 4 is still queued here, so the reset has something to drop.
        EXPECT_EQ(xQueueReset(q), pdPASS);
        EXPECT_EQ(uxQueueMessagesWaiting(q), 0u);

        QueueHandle_t box = one.create(1);
        for (int i = 5; i < 8; i++) {
            // 5 enters an empty box, then 6 and 7 each replace what is there, so the count stays
            // at 1.
            EXPECT_EQ(xQueueOverwrite(box, &i), pdPASS);
        }
        EXPECT_EQ(uxQueueMessagesWaiting(box), 1u);
        EXPECT_EQ(take(box), 7);
    }));
}

// Low starts to wait before High, yet High gets the first item: waiters are served by priority,
// not by arrival.
TEST(Queues, TheHighestWaiterIsServedFirstAndAnEmptyQueueTimesOut) {
    rig::expect_finished(rig::run([] {
        static IntQueue qs;
        static QueueHandle_t q;
        q = qs.create(4);
        for (auto [name, priority] : {std::pair{"Low", 11}, std::pair{"High", 13}}) {
            // The init capture gives the lambda its own name variable, since C++17 does not let a
            // lambda capture a structured binding directly.
            spawn(name, priority, [name = name] {
                note(std::string(name) + " got " + std::to_string(take(q, portMAX_DELAY)));
            });
        }
        for (int i = 1; i <= 2; i++) {
            xQueueSend(q, &i, 0);
        }
        // Both items went to the waiting tasks, so this take finds nothing and runs its full
        // timeout from tick 0 to 15.
        EXPECT_EQ(take(q, 15), -1);
        EXPECT_EQ(tick(), 15u);
    }));
    EXPECT_EQ(trace, (Trace{"High got 1@0", "Low got 2@0"}));
}

TEST(Queues, AFullQueueHoldsTheSenderUntilThereIsRoom) {
    rig::expect_finished(rig::run([] {
        static IntQueue qs;
        static QueueHandle_t q;
        q = qs.create(1);
        int a = 1;
        xQueueSend(q, &a, 0);
        spawn("Sender", 12, [] {
            int b = 2;
            // Main's item fills the only slot, so this send waits its two ticks and fails at tick
            // 2.
            EXPECT_EQ(xQueueSend(q, &b, 2), errQUEUE_FULL);
            note("gave up");
            EXPECT_EQ(xQueueSend(q, &b, portMAX_DELAY), pdPASS);
            note("sent");
        });
        // Long enough for the first send to time out and for the second to be blocked when main
        // makes room at tick 5.
        vTaskDelay(5);
        EXPECT_EQ(take(q), 1);  // the sender gets in before this returns
        EXPECT_EQ(take(q), 2);
    }));
    EXPECT_EQ(trace, (Trace{"gave up@2", "sent@5"}));
}

// The trace shows the order: the interrupt finishes first, then the woken receiver runs, and only
// then does the interrupted main go on.
TEST(Queues, ASendFromAnInterruptWakesTheReceiverAndFailsWhenFull) {
    rig::expect_finished(rig::run([] {
        static IntQueue qs;
        static QueueHandle_t q;
        q = qs.create(1);
        spawn("Receiver", 12, [] { note("got " + std::to_string(take(q, portMAX_DELAY))); });
        rig::in_interrupt([] {
            EXPECT_TRUE(xPortIsInsideInterrupt());
            int v = 7;
            BaseType_t woken = pdFALSE;
            EXPECT_EQ(xQueueSendFromISR(q, &v, &woken), pdPASS);
            EXPECT_EQ(woken, pdTRUE);
            // The receiver has been woken but cannot run inside the interrupt, so 7 still fills
            // the single slot. The failed send leaves woken at pdTRUE for the yield below.
            EXPECT_EQ(xQueueSendFromISR(q, &v, &woken), errQUEUE_FULL);
            note("isr");
            portYIELD_FROM_ISR(woken);
        });
        note("main");
    }));
    EXPECT_EQ(trace, (Trace{"isr@0", "got 7@0", "main@0"}));
}

// ---- Semaphores ----------------------------------------------------------------------------

TEST(Semaphores, BinaryHoldsOneCountingUpToItsMaximum) {
    rig::expect_finished(rig::run([] {
        static StaticSemaphore_t bs, cs;
        SemaphoreHandle_t binary = xSemaphoreCreateBinaryStatic(&bs);
        EXPECT_EQ(xSemaphoreTake(binary, 0), pdFAIL);  // starts empty
        EXPECT_EQ(xSemaphoreGive(binary), pdPASS);
        EXPECT_EQ(xSemaphoreGive(binary), pdFAIL);
        EXPECT_EQ(xSemaphoreTake(binary, 0), pdPASS);

        // Starts at 2 of 3, so one give succeeds and the next fails. Three takes then empty it,
        // and the fourth waits its four ticks in vain.
        SemaphoreHandle_t counting = xSemaphoreCreateCountingStatic(3, 2, &cs);
        EXPECT_EQ(uxSemaphoreGetCount(counting), 2u);
        EXPECT_EQ(xSemaphoreGive(counting), pdPASS);
        EXPECT_EQ(xSemaphoreGive(counting), pdFAIL);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(xSemaphoreTake(counting, 0), pdPASS);
        }
        EXPECT_EQ(xSemaphoreTake(counting, 4), pdFAIL);
        EXPECT_EQ(tick(), 4u);
    }));
}

// Main sleeps until tick 10, so a release stamped with tick 3 can only come from the interrupt.
TEST(Semaphores, AGiveFromAnInterruptReleasesTheWaiter) {
    rig::expect_finished(rig::run([] {
        static StaticSemaphore_t bs;
        static SemaphoreHandle_t sem;
        sem = xSemaphoreCreateBinaryStatic(&bs);
        spawn("Waiter", 12, [] {
            EXPECT_EQ(xSemaphoreTake(sem, portMAX_DELAY), pdPASS);
            note("released");
        });
        rig::set_irq_handler([] {
            BaseType_t woken = pdFALSE;
            xSemaphoreGiveFromISR(sem, &woken);
            portYIELD_FROM_ISR(woken);
        });
        mcu::schedule_in(3'500'000, [] { mcu::irq_raise(rig::kIrq); });
        vTaskDelay(10);
    }));
    EXPECT_EQ(trace, (Trace{"released@3"}));
}

// ---- Mutexes --------------------------------------------------------------------------------

SemaphoreHandle_t new_mutex() {
    // Four buffers are handed out in turn, and a fifth call sets up the first one again. A test
    // must therefore not have more than four of these mutexes in use at once.
    static StaticSemaphore_t storage[4];
    static int used;
    return xSemaphoreCreateMutexStatic(&storage[used++ % 4]);
}

// Notes the priority the calling task has now, with anything it inherited; a null handle means the
// caller itself.
void note_priority(const char* who) {
    note(std::string(who) + " at " + std::to_string(uxTaskPriorityGet(nullptr)));
}

// Low takes the mutex and works until Main (above everyone) lets it go on;
// meanwhile High waits for the mutex and Medium is ready.
TEST(Mutexes, TheHolderRunsAtItsHighestWaitersPriorityUntilItGivesTheMutex) {
    static SemaphoreHandle_t m;
    static bool go;
    // Statics outlive a run, so the flag is cleared in case the test is repeated in the same
    // process.
    go = false;
    rig::expect_finished(rig::run([] {
        // Above every task spawned here, so the others run only while main sleeps and each step
        // stays under its control.
        vTaskPrioritySet(nullptr, 20);
        m = new_mutex();
        TaskHandle_t low = spawn("Low", 5, [] {
            xSemaphoreTake(m, portMAX_DELAY);
            rig::spin_until([] { return go; });
            note_priority("low");
            xSemaphoreGive(m);
            note_priority("low");
        });
        // Lets Low take the mutex and reach its spin before High exists.
        vTaskDelay(1);
        EXPECT_EQ(xSemaphoreGetMutexHolder(m), low);
        spawn("High", 12, [] {
            xSemaphoreTake(m, portMAX_DELAY);
            note("high took");
            xSemaphoreGive(m);
        });
        spawn("Medium", 8, [] { note("medium"); });
        // High runs first and blocks on the mutex, which lifts Low from 5 to 12. Low then spins
        // above Medium at 8, so Medium stays ready without running.
        vTaskDelay(1);
        EXPECT_EQ(uxTaskPriorityGet(low), 12u);
        go = true;
        vTaskDelay(5);
        EXPECT_EQ(xSemaphoreGetMutexHolder(m), nullptr);
    }));
    // Medium, above Low's own priority, does not get between Low and High.
    EXPECT_EQ(trace, (Trace{"low at 12@2", "high took@2", "medium@2", "low at 5@2"}));
}

// Low holds two mutexes with waiters at 14 and 12 and runs at the higher of the two. Giving m1
// takes it to 12, not to 5, because H2 still waits for m2.
TEST(Mutexes, AHolderOfSeveralDropsEachLoanWithItsMutex) {
    static SemaphoreHandle_t m1, m2;
    static bool go;
    go = false;
    rig::expect_finished(rig::run([] {
        vTaskPrioritySet(nullptr, 20);
        m1 = new_mutex();
        m2 = new_mutex();
        TaskHandle_t low = spawn("Low", 5, [] {
            xSemaphoreTake(m1, portMAX_DELAY);
            xSemaphoreTake(m2, portMAX_DELAY);
            rig::spin_until([] { return go; });
            // Given in the order of taking, so m1 sits behind m2 in the holder's list and has to
            // be unlinked from behind the head.
            xSemaphoreGive(m1);
            note_priority("low");
            xSemaphoreGive(m2);
            note_priority("low");
        });
        vTaskDelay(1);
        spawn("H1", 14, [] {
            xSemaphoreTake(m1, portMAX_DELAY);
            note("h1");
            xSemaphoreGive(m1);
        });
        spawn("H2", 12, [] {
            xSemaphoreTake(m2, portMAX_DELAY);
            note("h2");
            xSemaphoreGive(m2);
        });
        vTaskDelay(1);
        EXPECT_EQ(uxTaskPriorityGet(low), 14u);
        go = true;
        vTaskDelay(5);
    }));
    EXPECT_EQ(trace, (Trace{"h1@2", "low at 12@2", "h2@2", "low at 5@2"}));
}

// Low keeps the mutex and sleeps throughout, so a change in its priority can come only from tasks
// that start or stop waiting.
TEST(Mutexes, AWaiterThatTimesOutOrLeavesTakesItsLoanBack) {
    rig::expect_finished(rig::run([] {
        static SemaphoreHandle_t m;
        m = new_mutex();
        TaskHandle_t low = spawn("Low", 5, [] {
            xSemaphoreTake(m, portMAX_DELAY);
            vTaskDelay(portMAX_DELAY);
        });
        vTaskDelay(1);
        spawn("High", 12, [] {
            // High begins to wait at tick 1, so five ticks end at tick 6, as the trace shows.
            EXPECT_EQ(xSemaphoreTake(m, 5), pdFAIL);
            note("high gave up");
        });
        EXPECT_EQ(uxTaskPriorityGet(low), 12u);
        vTaskDelay(10);
        EXPECT_EQ(uxTaskPriorityGet(low), 5u);
        // So does one that is suspended or deleted while it waits.
        TaskHandle_t waiter = spawn("Waiter", 13, [] { xSemaphoreTake(m, portMAX_DELAY); });
        EXPECT_EQ(uxTaskPriorityGet(low), 13u);
        // The waiter gets no chance to run its own timeout path in receive(), yet Low must be back
        // at 5 by the very next line.
        vTaskSuspend(waiter);
        EXPECT_EQ(uxTaskPriorityGet(low), 5u);
        TaskHandle_t other = spawn("Other", 14, [] { xSemaphoreTake(m, portMAX_DELAY); });
        EXPECT_EQ(uxTaskPriorityGet(low), 14u);
        vTaskDelete(other);
        EXPECT_EQ(uxTaskPriorityGet(low), 5u);
    }));
    EXPECT_EQ(trace, (Trace{"high gave up@6"}));
}

// Other waits from the start at a higher priority than main, so it takes the mutex the moment it
// becomes free. Its note between main's last two shows that the third give, and not an earlier
// one, released it.
TEST(Mutexes, ARecursiveMutexIsFreeOnlyAfterAsManyGivesAsTakes) {
    rig::expect_finished(rig::run([] {
        static StaticSemaphore_t storage;
        static SemaphoreHandle_t r;
        r = xSemaphoreCreateRecursiveMutexStatic(&storage);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(xSemaphoreTakeRecursive(r, 0), pdPASS);
        }
        spawn("Other", 12, [] {
            // Fails without asserting and leaves main's three holds as they are.
            EXPECT_EQ(xSemaphoreGiveRecursive(r), pdFAIL);  // not its own
            EXPECT_EQ(xSemaphoreTakeRecursive(r, portMAX_DELAY), pdPASS);
            note("other took");
            xSemaphoreGiveRecursive(r);
        });
        xSemaphoreGiveRecursive(r);
        xSemaphoreGiveRecursive(r);
        // Two of three gives are done, so the hold count is 1 and main is still the owner.
        EXPECT_EQ(xSemaphoreGetMutexHolder(r), xTaskGetCurrentTaskHandle());
        note("main gives the last");
        xSemaphoreGiveRecursive(r);
        note("main done");
    }));
    EXPECT_EQ(trace, (Trace{"main gives the last@0", "other took@0", "main done@0"}));
}

// xSemaphoreTake() does not ask who holds the mutex, so the holder waits like anyone else.
TEST(Mutexes, ANormalMutexTakenAgainByItsHolderWaitsTheWholeTimeout) {
    rig::expect_finished(rig::run([] {
        SemaphoreHandle_t m = new_mutex();
        EXPECT_EQ(xSemaphoreTake(m, 0), pdPASS);
        EXPECT_EQ(xSemaphoreTake(m, 7), pdFAIL);
        EXPECT_EQ(tick(), 7u);
        // The failed take added no hold, so a single give frees the mutex and the next one finds
        // it free.
        EXPECT_EQ(xSemaphoreGive(m), pdPASS);
        EXPECT_EQ(xSemaphoreGive(m), pdFAIL);  // not taken
    }));
}

}  // namespace
