// Run control of the host port: how runs end, the deadlock and livelock
// reports, kernel misuse, calls from foreign threads, interrupt context.
#include <stdexcept>
#include <thread>

#include "platform/rtos/kernel_test_rig.h"

namespace {

using rig::note;
using rig::spawn;
using rtos_host::Stop;

// Lets the tests check a fragment of a report without fixing its whole wording. An empty part
// matches every report, which is how the cases without a message pass.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// ---- How a run ends ----------------------------------------------------------------------

struct EndCase {
    const char* name;
    void (*body)();
    // Zero sets no time limit.
    uint64_t until_ns;
    Stop stop;
    const char* report;  // a part of it
    // Virtual time at the end, counted from power-on. One tick is 1 ms here, so a delay of 3 ticks
    // ends at 3'000'000 ns.
    uint64_t end_ns;
};

class RunEnds : public testing::TestWithParam<EndCase> {};

TEST_P(RunEnds, WithItsOutcomeReportAndTimeAndTheNextRunStartsAfresh) {
    const EndCase& c = GetParam();
    rtos_host::RunOptions options;
    options.until_ns = c.until_ns;
    // The second round repeats the case in the same process. It can reach the same end time only
    // if the first run left neither clock nor kernel state behind.
    for (int round = 0; round < 2; round++) {
        rtos_host::RunResult result = rig::run(c.body, options);
        EXPECT_EQ(result.stop, c.stop) << result.report;
        EXPECT_TRUE(contains(result.report, c.report)) << result.report;
        EXPECT_EQ(result.end_ns, c.end_ns);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Host, RunEnds,
    testing::Values(EndCase{"Finish", [] { vTaskDelay(3); }, 0, Stop::Finished, "", 3'000'000},
                    EndCase{"Halt",
                            [] {
                                vTaskDelay(2);
                                rtos_host::halt("stopped for good");
                            },
                            0, Stop::Halted, "stopped for good", 2'000'000},
                    EndCase{"Reset",
                            [] {
                                vTaskDelay(4);
                                mcu::system_reset();
                            },
                            0, Stop::Reset, "task 'Main'", 4'000'000},
                    EndCase{"TimeLimit",
                            [] {
                                for (;;) {
                                    // The delays end at 7, 14 and so on up to 49 ms, and the next
                                    // would end at 56 ms. The expected end of exactly 50 ms shows
                                    // that the limit cuts a sleep short instead of waiting for the
                                    // next wake-up.
                                    vTaskDelay(7);
                                }
                            },
                            50'000'000, Stop::TimeLimit, "", 50'000'000},
                    EndCase{"KernelAssertion",
                            [] { vTaskSetThreadLocalStoragePointer(nullptr, 2, nullptr); }, 0,
                            Stop::Halted, "FreeRTOS Assert", 0}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST(Host, AResumedRunKeepsTheBoardsClock) {
    rig::expect_finished(rig::run([] { vTaskDelay(5); }));
    rtos_host::RunOptions options;
    options.resume = true;
    // Static because the body is passed without captures and still has to hand the value back to
    // the test.
    static uint64_t started_ns;
    rtos_host::RunResult result = rig::run([] { started_ns = mcu::now_ns(); }, options);
    rig::expect_finished(result);
    // The first run ended after 5 ticks, so the resumed one starts at 5 ms. The last run does not
    // ask to resume and starts at 0 again.
    EXPECT_EQ(started_ns, 5'000'000u);
    rig::expect_finished(rig::run([] { started_ns = mcu::now_ns(); }));
    EXPECT_EQ(started_ns, 0u);
}

// ---- Misuse of the kernel --------------------------------------------------------------------

struct MisuseCase {
    const char* name;
    void (*body)();
};

class KernelMisuse : public testing::TestWithParam<MisuseCase> {};

TEST_P(KernelMisuse, FailsAKernelAssertion) {
    // Both how the run ended and the report are checked, because halt() also ends a run as Halted
    // without any assertion.
    rtos_host::RunResult result = rig::run(GetParam().body);
    EXPECT_EQ(result.stop, Stop::Halted);
    EXPECT_TRUE(contains(result.report, "FreeRTOS Assert")) << result.report;
}

INSTANTIATE_TEST_SUITE_P(
    Host, KernelMisuse,
    testing::Values(
        MisuseCase{"NotificationIndex3",
                   [] { xTaskNotifyIndexed(xTaskGetCurrentTaskHandle(), 3, 1, eSetBits); }},
        MisuseCase{"Priority32", [] { vTaskPrioritySet(nullptr, 32); }},
        MisuseCase{"QueueNull", [] { xQueueGenericSend(nullptr, nullptr, 0, pdFALSE); }},
        MisuseCase{"MutexGivenByAnother",
                   [] {
                       // The storage and handle are static so that the other task can reach them
                       // without captures, and so that they outlive this body.
                       static StaticSemaphore_t storage;
                       static SemaphoreHandle_t m;
                       m = xSemaphoreCreateMutexStatic(&storage);
                       xSemaphoreTake(m, 0);
                       // Priority 12 is above Main's 10, so the new task runs at once and gives a
                       // mutex that Main still holds.
                       spawn("Thief", 12, [] { xSemaphoreGive(m); });
                   }},
        MisuseCase{"BlockInsideACriticalSection",
                   [] {
                       // The critical section is left open on purpose: the delay has to fail while
                       // interrupts are masked.
                       taskENTER_CRITICAL();
                       vTaskDelay(5);
                   }},
        MisuseCase{"BlockWithInterruptsDisabled",
                   [] {
                       taskDISABLE_INTERRUPTS();
                       ulTaskNotifyTakeIndexed(0, pdTRUE, 5);
                   }},
        MisuseCase{"BlockInAnInterrupt", [] { rig::in_interrupt([] { vTaskDelay(1); }); }}),
    [](const testing::TestParamInfo<MisuseCase>& info) { return info.param.name; });

// ---- Deadlock and livelock ----------------------------------------------------------------------

TEST(Host, TasksWaitingOnEachOtherEndTheRunWithADeadlockReport) {
    rtos_host::RunResult result = rig::run([] {
        // Static storage keeps these objects alive while the other tasks wait on them, and lets
        // the nested lambdas name the handles without capturing them.
        static StaticSemaphore_t storage[3];
        static SemaphoreHandle_t left, right, never;
        left = xSemaphoreCreateMutexStatic(&storage[0]);
        right = xSemaphoreCreateMutexStatic(&storage[1]);
        never = xSemaphoreCreateBinaryStatic(&storage[2]);
        // The registered names are what the report prints in quotes. Without them the lines below
        // would name only the kind of object.
        vQueueAddToRegistry(left, "left");
        vQueueAddToRegistry(right, "right");
        vQueueAddToRegistry(never, "never");
        auto both = [](SemaphoreHandle_t first, SemaphoreHandle_t second) {
            xSemaphoreTake(first, portMAX_DELAY);
            // The pause lets the other task take its first mutex. Without it, A would get both
            // mutexes before B runs and nothing would deadlock.
            vTaskDelay(1);
            xSemaphoreTake(second, portMAX_DELAY);
        };
        spawn("A", 16, [both] { both(left, right); });
        spawn("B", 16, [both] { both(right, left); });
        spawn("Sleeper", 3, [] { vTaskDelay(portMAX_DELAY); });
        xSemaphoreTake(never, portMAX_DELAY);
    });
    EXPECT_EQ(result.stop, Stop::Deadlock);
    // Both tasks wake after one tick and block on each other's mutex, so the deadlock is found at
    // 1 ms with no further time passing.
    EXPECT_EQ(result.end_ns, 1'000'000u);
    const std::string& r = result.report;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // report begins with the headline.
    EXPECT_EQ(r.rfind("Deadlock: no task can run\n", 0), 0u) << r;
    // Both tasks have priority 16, so waiting raises neither of them and the line shows no
    // separate base priority.
    EXPECT_TRUE(contains(r, "  'A' (priority 16) waits on mutex 'right' held by 'B'\n")) << r;
    EXPECT_TRUE(contains(r, "  'B' (priority 16) waits on mutex 'left' held by 'A'\n")) << r;
    EXPECT_TRUE(contains(r, "  'Main' (priority 10) waits on semaphore 'never'\n")) << r;
    EXPECT_TRUE(contains(r, "  'Sleeper' (priority 3) sleeps forever\n")) << r;
}

// Main waits without a time-out and no other task can wake it, yet an event is still scheduled.
// The host has to advance time to that event instead of reporting a deadlock.
TEST(Host, APendingModelEventIsNoDeadlock) {
    rig::expect_finished(rig::run([] {
        TaskHandle_t self = xTaskGetCurrentTaskHandle();
        rig::set_irq_handler([self] {
            BaseType_t woken = pdFALSE;
            vTaskNotifyGiveIndexedFromISR(self, 0, &woken);
            portYIELD_FROM_ISR(woken);
        });
        // The event runs as model code, which must not call the kernel. It therefore only raises
        // the interrupt line, and the handler gives the notification from interrupt context.
        mcu::schedule_in(40'000'000, [] { mcu::irq_raise(rig::kIrq); });
        EXPECT_EQ(ulTaskNotifyTakeIndexed(0, pdTRUE, portMAX_DELAY), 1u);
        EXPECT_EQ(mcu::now_ns(), 40'000'000u);
    }));
}

TEST(Host, APollThatSeesNothingChangeIsALivelockNamingTaskAndRegister) {
    rtos_host::RunOptions options;
    // The threshold is virtual time: 2 ms of polling without a change is enough to end the run.
    options.livelock_ns = 2'000'000;
    rtos_host::RunResult result = rig::run(
        [] {
            for (;;) {
                (void)mcu::bus_read(0xE000ED00u, 4);  // CPUID never changes
            }
        },
        options);
    EXPECT_EQ(result.stop, Stop::Livelock);
    EXPECT_TRUE(contains(result.report, "task 'Main'")) << result.report;
    // The report prints the polled address as lower-case hexadecimal.
    EXPECT_TRUE(contains(result.report, "0xe000ed00")) << result.report;
}

// ---- Who may call the kernel
// ----------------------------------------------------------------------

TEST(Host, AKernelCallFromAForeignThreadEndsTheRunLoudly) {
    // The foreign thread writes this and the test reads it after the run. The join inside the body
    // puts the write before the read.
    static std::string seen_by_thread;
    rtos_host::RunResult result = rig::run([] {
        std::thread foreign([] {
            try {
                (void)xTaskGetTickCount();
            } catch (const std::logic_error& e) {
                // The exception has to be caught in this thread, because one that leaves a
                // std::thread function terminates the process.
                seen_by_thread = e.what();
            }
        });
        foreign.join();
        // The foreign call has already marked the run as over, so this kernel call unwinds Main
        // instead of sleeping.
        vTaskDelay(1);
        note("carried on");  // never: the run is over
    });
    EXPECT_EQ(result.stop, Stop::Error);
    EXPECT_TRUE(contains(result.report, "kernel call from a host thread")) << result.report;
    EXPECT_TRUE(contains(result.report, "task 'Main' holds the core")) << result.report;
    // The text thrown to the foreign thread is the same string that was stored as the run's
    // result.
    EXPECT_EQ(seen_by_thread, result.report);
    EXPECT_TRUE(rig::trace.empty());
}

TEST(Host, InterruptsRunAsInterruptContextAndCriticalSectionsHoldThemOff) {
    rig::expect_finished(rig::run([] {
        EXPECT_FALSE(xPortIsInsideInterrupt());
        EXPECT_TRUE(rtos_host::on_core());
        EXPECT_EQ(rtos_host::who(), "task 'Main'");
        static bool ran;
        // The static is initialised only once per process, so it is cleared here for repeated runs
        // of the test.
        ran = false;
        rig::set_irq_handler([] {
            EXPECT_TRUE(xPortIsInsideInterrupt());
            EXPECT_EQ(rtos_host::who(), "interrupt " + std::to_string(rig::kIrq));
            ran = true;
        });
        taskENTER_CRITICAL();
        mcu::irq_raise(rig::kIrq);
        (void)xTaskGetTickCount();  // a kernel call: no delivery while masked
        EXPECT_FALSE(ran);
        // Leaving the critical section delivers the pending interrupt at once, so the handler has
        // finished by the next line.
        taskEXIT_CRITICAL();
        EXPECT_TRUE(ran);
    }));
    // The test's own thread is never a context of the run, and no run is active any more.
    EXPECT_FALSE(rtos_host::on_core());
}

}  // namespace
