// Scheduling, delays, notifications, thread-local slots and task control on
// the host port, in virtual ticks.
#include <chrono>
#include <random>
#include <thread>

#include "harness/kernel_test_rig.h"
#include "platform/rtos/port_host/test_hooks.h"

namespace {

using rig::note;
using rig::spawn;
using rig::trace;
using Trace = std::vector<std::string>;

TickType_t tick() {
    return xTaskGetTickCount();
}

// Keeps the caller ready instead of blocking it, so lower tasks stay out while higher ones, and
// equals at a tick, can still get in.
void spin_ticks(TickType_t n) {
    const TickType_t until = tick() + n;
    rig::spin_until([&] { return tick() >= until; });
}

// ---- Priorities and preemption ------------------------------------------------------

TEST(Scheduling, AHigherTaskRunsTheMomentItIsReadyALowerOneOnlyWhenMainWaits) {
    rig::expect_finished(rig::run([] {
        note("main");
        spawn("High", 12, [] { note("high"); });
        note("after high");
        spawn("Low", 8, [] { note("low"); });
        note("after low");
        vTaskDelay(1);
        note("main again");
    }));
    EXPECT_EQ(trace,
              (Trace{"main@0", "high@0", "after high@0", "after low@0", "low@0", "main again@1"}));
}

TEST(Scheduling, AnInterruptFromAModelEventSwitchesToTheTaskItWokeAtThatInstant) {
    static uint64_t event_ns;
    static uint64_t woke_ns;
    static bool woke;
    // Statics outlive a run, so the flag is set back before each one.
    woke = false;
    rig::expect_finished(rig::run([] {
        TaskHandle_t high = spawn("High", 12, [] {
            ulTaskNotifyTakeIndexed(0, pdTRUE, portMAX_DELAY);
            woke_ns = mcu::now_ns();
            note("high");
            woke = true;
        });
        rig::set_irq_handler([high] {
            BaseType_t woken = pdFALSE;
            vTaskNotifyGiveIndexedFromISR(high, 0, &woken);
            note("isr");
            portYIELD_FROM_ISR(woken);
        });
        // 2.5 ms falls between two ticks of 1 ms, so the trace shows tick 2, while the nanosecond
        // comparison proves that High did not wait for tick 3.
        event_ns = mcu::now_ns() + 2'500'000;
        mcu::schedule_at(event_ns, [] { mcu::irq_raise(rig::kIrq); });
        // Main stays ready the whole time: only the interrupt can let High in.
        rig::spin_until([] { return woke; });
        note("main");
    }));
    EXPECT_EQ(woke_ns, event_ns);
    EXPECT_EQ(trace, (Trace{"isr@2", "high@2", "main@2"}));
}

TEST(Scheduling, EqualTasksTakeTurnsOnYield) {
    rig::expect_finished(rig::run([] {
        // Both have main's priority, so spawning them does not preempt main; they queue behind it
        // as M, A, B, and each yield moves the head to the back.
        for (const char* name : {"A", "B"}) {
            spawn(name, 10, [name] {
                for (int i = 0; i < 3; i++) {
                    note(name + std::to_string(i));
                    taskYIELD();
                }
            });
        }
        for (int i = 0; i < 3; i++) {
            note("M" + std::to_string(i));
            taskYIELD();
        }
        // Lets A and B leave their loops before main ends.
        vTaskDelay(1);
    }));
    EXPECT_EQ(trace,
              (Trace{"M0@0", "A0@0", "B0@0", "M1@0", "A1@0", "B1@0", "M2@0", "A2@0", "B2@0"}));
}

TEST(Scheduling, BusyEqualTasksShareTheCoreTickByTick) {
    rig::expect_finished(rig::run([] {
        auto busy = [](const char* name) {
            // A value that no early tick has, so the first pass notes tick 0 as well.
            TickType_t seen = portMAX_DELAY;
            rig::spin_until([&] {
                if (tick() != seen) {
                    seen = tick();
                    note(name);
                }
                return seen >= 4;
            });
        };
        spawn("B", 10, [busy] { busy("B"); });
        busy("M");
    }));
    // Nobody yields here, so each change of name comes from time slicing. The run ends when main
    // leaves its loop at tick 4, before B, which last saw 3, gets another turn.
    EXPECT_EQ(trace, (Trace{"M@0", "B@1", "M@2", "B@3", "M@4"}));
}

TEST(Scheduling, PriorityChangesTakeEffectAtOnce) {
    rig::expect_finished(rig::run([] {
        TaskHandle_t low = spawn("Low", 5, [] { note("low"); });
        EXPECT_EQ(uxTaskPriorityGet(low), 5u);
        // Main runs at 10, so 11 lets Low in before this call returns.
        vTaskPrioritySet(low, 11);
        note("raised");
        spawn("Peer", 8, [] { note("peer"); });
        // Peer, at 8, was waiting below main; dropping main to 7 lets it run before "lowered" is
        // noted.
        vTaskPrioritySet(nullptr, 7);
        note("lowered");
        EXPECT_EQ(uxTaskPriorityGet(nullptr), 7u);
    }));
    EXPECT_EQ(trace, (Trace{"low@0", "raised@0", "peer@0", "lowered@0"}));
}

// ---- Delays -------------------------------------------------------------------------

TEST(Delays, MoveVirtualTimeByExactlyTheirTicks) {
    rig::expect_finished(rig::run([] {
        const uint64_t t0 = mcu::now_ns();
        // One tick is 1 ms of virtual time, so 7 ticks must move the clock by exactly 7'000'000
        // ns.
        vTaskDelay(7);
        EXPECT_EQ(tick(), 7u);
        EXPECT_EQ(mcu::now_ns() - t0, 7'000'000u);
        vTaskDelay(0);  // a yield: no time passes
        EXPECT_EQ(mcu::now_ns() - t0, 7'000'000u);

        // A period holds however long the work in between takes.
        TickType_t wake = tick();
        // wake starts at 7. Each round works 3 ticks and sleeps the other 7, so the periods end at
        // 17, 27 and 37; plain delays of 10 would drift to 20, 33 and 46.
        for (int i = 0; i < 3; i++) {
            spin_ticks(3);
            EXPECT_EQ(xTaskDelayUntil(&wake, 10), pdTRUE);
            note("period");
        }
        // A wake time already past: no wait, and the next one counts from it.
        spin_ticks(8);
        // The last wake was 37 and it is now tick 45. 37 + 5 = 42 is already past, so the call
        // returns at once, yet wake still moves on to 42.
        EXPECT_EQ(xTaskDelayUntil(&wake, 5), pdFALSE);
        EXPECT_EQ(tick(), 45u);
        EXPECT_EQ(wake, 42u);
    }));
    EXPECT_EQ(trace, (Trace{"period@17", "period@27", "period@37"}));
}

// ---- Notifications --------------------------------------------------------------------

struct NotifyCase {
    const char* name;
    bool pending;  // a notification is waiting when the action comes
    // Value of the slot before the action under test.
    uint32_t before;
    eNotifyAction action;
    uint32_t value;
    BaseType_t result;
    // Value a wait collects after the action, whether the action succeeded or not.
    uint32_t after;
};

class NotifyActions : public testing::TestWithParam<NotifyCase> {};

TEST_P(NotifyActions, ChangeTheValueAsTheActionSays) {
    static NotifyCase c;
    // Copied to a static because the lambda below captures nothing.
    c = GetParam();
    rig::expect_finished(rig::run([] {
        TaskHandle_t self = xTaskGetCurrentTaskHandle();
        // Sets the value and leaves a notification pending. Clearing the state afterwards removes
        // only the pending mark, so both kinds of case start from the same value.
        xTaskNotifyIndexed(self, 1, c.before, eSetValueWithOverwrite);
        if (!c.pending) {
            EXPECT_EQ(xTaskNotifyStateClearIndexed(self, 1), pdPASS);
        }
        uint32_t previous = 0;
        EXPECT_EQ(xTaskNotifyAndQueryIndexed(self, 1, c.value, c.action, &previous), c.result);
        EXPECT_EQ(previous, c.before);
        uint32_t value = 0;
        // Returns pdTRUE without waiting in each case, since a refused overwrite and eNoAction
        // leave the state at received too.
        EXPECT_EQ(xTaskNotifyWaitIndexed(1, 0, 0, &value, 0), pdTRUE);
        EXPECT_EQ(value, c.after);
        // The other indexes saw nothing.
        EXPECT_EQ(xTaskNotifyWaitIndexed(0, 0, 0, &value, 0), pdFALSE);
        EXPECT_EQ(xTaskNotifyWaitIndexed(2, 0, 0, &value, 0), pdFALSE);
    }));
}

// SetBits joins 0101 and 0010 to 0111. The two NoOverwrite cases differ only in whether a
// notification is pending, which decides between 9 and pdFAIL with 5 kept. NoAction must ignore
// the 99.
INSTANTIATE_TEST_SUITE_P(
    Notify, NotifyActions,
    testing::Values(
        NotifyCase{"SetBits", false, 0b0101, eSetBits, 0b0010, pdPASS, 0b0111},
        NotifyCase{"Increment", false, 41, eIncrement, 0, pdPASS, 42},
        NotifyCase{"OverwritePending", true, 5, eSetValueWithOverwrite, 9, pdPASS, 9},
        NotifyCase{"NoOverwriteIdle", false, 5, eSetValueWithoutOverwrite, 9, pdPASS, 9},
        NotifyCase{"NoOverwritePending", true, 5, eSetValueWithoutOverwrite, 9, pdFAIL, 5},
        NotifyCase{"NoAction", false, 7, eNoAction, 99, pdPASS, 7}),
    [](const testing::TestParamInfo<NotifyCase>& info) { return info.param.name; });

TEST(Notify, OnlyItsOwnIndexWakesAWaiterAndAWaitWithoutOneTimesOut) {
    rig::expect_finished(rig::run([] {
        TaskHandle_t waiter = spawn("Waiter", 12, [] {
            for (int i = 0; i < 2; i++) {
                uint32_t value = 0;
                // Clears all bits on exit, so the value of the first receipt cannot show up in the
                // second.
                bool got = xTaskNotifyWaitIndexed(1, 0, UINT32_MAX, &value, 20) == pdTRUE;
                note(got ? "got " + std::to_string(value) : "timeout");
            }
            vTaskDelay(portMAX_DELAY);  // stays, so its values can be read
        });
        // The waiter is blocked on index 1, so these two change its values without waking it, as
        // the empty trace at tick 5 confirms.
        xTaskNotifyIndexed(waiter, 0, 0x10, eSetBits);
        xTaskNotifyIndexed(waiter, 2, 0x20, eSetBits);
        vTaskDelay(5);
        EXPECT_TRUE(trace.empty());
        xTaskNotifyIndexed(waiter, 1, 0x3, eSetBits);
        // Long enough to pass the second wait, which starts at tick 5 and times out 20 ticks later
        // at 25.
        vTaskDelay(30);
        // Cleared on exit from index 1 only.
        EXPECT_EQ(ulTaskNotifyValueClearIndexed(waiter, 1, 0), 0u);
        // Passing 0 as the bits reads the value without changing it.
        EXPECT_EQ(ulTaskNotifyValueClearIndexed(waiter, 0, 0), 0x10u);
        EXPECT_EQ(ulTaskNotifyValueClearIndexed(waiter, 2, 0), 0x20u);
    }));
    EXPECT_EQ(trace, (Trace{"got 3@5", "timeout@25"}));
}

TEST(Notify, TakeCountsDownOrClearsAndAGiveFromAnInterruptPreempts) {
    rig::expect_finished(rig::run([] {
        TaskHandle_t self = xTaskGetCurrentTaskHandle();
        for (int i = 0; i < 3; i++) {
            xTaskNotifyGiveIndexed(self, 0);
        }
        // Three gives make 3. Without clearing, the take returns 3 and leaves 2; the next one
        // returns 2 and clears to 0, so the third finds nothing and times out after 4 ticks.
        EXPECT_EQ(ulTaskNotifyTakeIndexed(0, pdFALSE, 0), 3u);
        EXPECT_EQ(ulTaskNotifyTakeIndexed(0, pdTRUE, 0), 2u);
        EXPECT_EQ(ulTaskNotifyTakeIndexed(0, pdTRUE, 4), 0u);
        EXPECT_EQ(tick(), 4u);

        // Runs at once and blocks in the take before spawn returns, so the give from the interrupt
        // finds it waiting.
        TaskHandle_t high = spawn("High", 12, [] {
            note("took " + std::to_string(ulTaskNotifyTakeIndexed(0, pdTRUE, portMAX_DELAY)));
        });
        rig::in_interrupt([high] {
            BaseType_t woken = pdFALSE;
            vTaskNotifyGiveIndexedFromISR(high, 0, &woken);
            EXPECT_EQ(woken, pdTRUE);
            portYIELD_FROM_ISR(woken);
        });
        note("main");
    }));
    EXPECT_EQ(trace, (Trace{"took 1@4", "main@4"}));
}

// ---- Thread-local slots, states, stacks ----------------------------------------------

TEST(Tasks, ThreadLocalSlotsBelongToEachTask) {
    rig::expect_finished(rig::run([] {
        static int a, b, c;
        // At priority 8 this task cannot run before main's delay, by which time its slot has been
        // set.
        TaskHandle_t other = spawn(
            "Other", 8, [] { EXPECT_EQ(pvTaskGetThreadLocalStoragePointer(nullptr, 1), &c); });
        vTaskSetThreadLocalStoragePointer(nullptr, 0, &a);
        vTaskSetThreadLocalStoragePointer(nullptr, 1, &b);
        vTaskSetThreadLocalStoragePointer(other, 1, &c);
        EXPECT_EQ(pvTaskGetThreadLocalStoragePointer(nullptr, 0), &a);
        EXPECT_EQ(pvTaskGetThreadLocalStoragePointer(nullptr, 1), &b);
        // Never set, so it still holds the null it got at creation.
        EXPECT_EQ(pvTaskGetThreadLocalStoragePointer(other, 0), nullptr);
        vTaskDelay(1);
    }));
}

TEST(Tasks, SuspendedAndDeletedTasksDoNotRun) {
    static int runs;
    runs = 0;
    rig::expect_finished(rig::run([] {
        TaskHandle_t worker = spawn("Worker", 12, [] {
            for (;;) {
                runs++;
                // The worker suspends itself in the middle of its loop, and a resume carries on
                // from here, so runs grows by one per resume.
                vTaskSuspend(nullptr);
            }
        });
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(eTaskGetState(worker), eSuspended);
        vTaskResume(worker);  // higher: runs before this returns
        EXPECT_EQ(runs, 2);

        TaskHandle_t sleeper = spawn("Sleeper", 12, [] {
            vTaskDelay(10);
            note("sleeper");
        });
        // The sleeper outranks main, so it has already entered its delay by now.
        EXPECT_EQ(eTaskGetState(sleeper), eBlocked);
        const UBaseType_t tasks = uxTaskGetNumberOfTasks();
        vTaskDelete(sleeper);
        EXPECT_EQ(uxTaskGetNumberOfTasks(), tasks - 1);
        // Works on a deleted task because its control block is still in place and carries the
        // deleted flag.
        EXPECT_EQ(eTaskGetState(sleeper), eDeleted);
        EXPECT_EQ(eTaskGetState(xTaskGetCurrentTaskHandle()), eRunning);
        vTaskDelay(20);  // past the sleeper's wake-up
        EXPECT_EQ(runs, 2);
    }));
    EXPECT_TRUE(trace.empty());
}

TEST(Tasks, IdleTaskAndStackHighWaterMark) {
    rig::expect_finished(rig::run([] {
        TaskHandle_t idle = xTaskGetIdleTaskHandle();
        EXPECT_STREQ(pcTaskGetName(idle), "(-_-)");
        EXPECT_EQ(uxTaskPriorityGet(idle), 0u);
        TaskHandle_t t = spawn("Worker", 5, [] {});
        // The host thread runs elsewhere: the fill pattern is whole...
        EXPECT_EQ(uxTaskGetStackHighWaterMark(t), 256u);
        // ...until something writes the buffer, from the top down.
        StackType_t* stack = rig::tasks[1].stack;
        // Overwrites indexes 255 down to 156, the end that a stack growing down uses first. The
        // count from index 0 then stops at 156.
        for (int i = 0; i < 100; i++) {
            stack[255 - i] = 0;
        }
        EXPECT_EQ(uxTaskGetStackHighWaterMark(t), 156u);
    }));
}

// ---- Determinism --------------------------------------------------------------------------

std::vector<std::string> switches;

// Records each switch with its virtual time in nanoseconds, so a shift within one tick would show
// up as well.
void on_switch(TaskHandle_t task) {
    switches.push_back(std::string(pcTaskGetName(task)) + "@" + std::to_string(mcu::now_ns()));
}

// Host threads are perturbed at random; the schedule must not notice.
void jitter() {
    // Sleeps 0 to 199 microseconds of real time with a new seed for each process. Virtual time
    // must not depend on it.
    static std::mt19937 rng(std::random_device{}());
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 200));
}

// Mixes interrupts, a shared queue, equal producers and time slicing in one run, and leaves its
// results in trace and switches.
rtos_host::RunResult busy_scenario() {
    switches.clear();
    rtos_test::set_switch_observer(on_switch);
    rtos_host::RunResult result = rig::run([] {
        static StaticQueue_t storage;
        static uint8_t items[4 * sizeof(int)];
        static QueueHandle_t q;
        q = xQueueCreateStatic(4, sizeof(int), items, &storage);
        rig::set_irq_handler([] {
            int v = 1000;
            BaseType_t woken = pdFALSE;
            xQueueSendFromISR(q, &v, &woken);
            portYIELD_FROM_ISR(woken);
        });
        // Two of these fall between ticks and one exactly on tick 6, where the interrupt and the
        // tick meet.
        for (uint64_t at : {1'300'000ull, 2'700'100ull, 6'000'000ull}) {
            mcu::schedule_at(at, [] { mcu::irq_raise(rig::kIrq); });
        }
        spawn("Consumer", 12, [] {
            // Nine items arrive: one from each of the three interrupts and three from each of the
            // two producers.
            for (int i = 0; i < 9; i++) {
                int v;
                xQueueReceive(q, &v, portMAX_DELAY);
                jitter();
                note("got " + std::to_string(v));
            }
        });
        for (const char* name : {"P1", "P2"}) {
            spawn(name, 9, [name] {
                for (int i = 0; i < 3; i++) {
                    jitter();
                    // The consumer outranks the producers, so when it is waiting it takes the item
                    // before the send returns.
                    xQueueSend(q, &i, portMAX_DELAY);
                    spin_ticks(1);
                    note(name);
                }
            });
        }
        // Main outranks the producers, so they can run only while it sleeps here; 12 ticks must be
        // enough for all the items.
        vTaskDelay(12);
    });
    // Taken out again so that later tests do not record their switches here.
    rtos_test::set_switch_observer(nullptr);
    return result;
}

TEST(Determinism, TheSameRunTwiceGivesTheSameScheduleAndTimes) {
    rtos_host::RunResult first = busy_scenario();
    // Copied, because the second run writes to the same globals.
    Trace first_trace = trace;
    Trace first_switches = switches;
    rtos_host::RunResult second = busy_scenario();
    rig::expect_finished(first);
    rig::expect_finished(second);
    // Compared to the nanosecond: the random host sleeps differ between the runs, so equal end
    // times show that they had no effect on virtual time.
    EXPECT_EQ(first.end_ns, second.end_ns);
    EXPECT_EQ(first_trace, trace);
    EXPECT_EQ(first_switches, switches);
    EXPECT_EQ(first_trace.size(), 15u);  // nine receipts, six sends
}

}  // namespace
