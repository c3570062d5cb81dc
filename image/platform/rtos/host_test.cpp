// Run control of the host port: how runs end, the deadlock and livelock
// reports, kernel misuse, calls from foreign threads, interrupt context.
#include <cerrno>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <thread>

#include "harness/kernel_test_rig.h"
#include "platform/rtos/port.h"

namespace {

using rig::note;
using rig::spawn;
using rtos_host::Stop;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// ---- How a run ends ----------------------------------------------------------------------

struct EndCase {
    const char* name;
    // A plain function pointer, so each body is a lambda without captures; whatever it shares with
    // the test or with other tasks has to be static.
    void (*body)();
    // Model time at which the run is cut off. The cases that end by themselves pass 0, which sets
    // no limit: Finish runs on to 3 ms with it.
    uint64_t until_ns;
    Stop stop;
    const char* report;  // a part of it
    uint64_t end_ns;
};

class RunEnds : public testing::TestWithParam<EndCase> {};

// Runs the same body twice and holds both rounds to the same outcome. Model time has to start from
// zero again: Finish must end at 3'000'000 ns in the second round too, not at 6'000'000.
TEST_P(RunEnds, WithItsOutcomeReportAndTimeAndTheNextRunStartsAfresh) {
    const EndCase& c = GetParam();
    rtos_host::RunOptions options;
    options.until_ns = c.until_ns;
    for (int round = 0; round < 2; round++) {
        rtos_host::RunResult result = rig::run(c.body, options);
        EXPECT_EQ(result.stop, c.stop) << result.report;
        EXPECT_TRUE(contains(result.report, c.report)) << result.report;
        EXPECT_EQ(result.end_ns, c.end_ns);
    }
}

// A tick is 1 ms of model time and code between delays takes none, so end_ns follows from the
// delays: vTaskDelay(3) ends at 3'000'000 ns, a reset after four ticks at 4'000'000, and an
// assertion before any delay at 0.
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
                                    // Wakes fall at 7, 14 and so on up to 49 ms, and the next
                                    // would be at 56. The 50 ms limit lies inside a delay, so
                                    // end_ns must be the limit itself and not the time of a wake.
                                    vTaskDelay(7);
                                }
                            },
                            50'000'000, Stop::TimeLimit, "", 50'000'000},
                    EndCase{"KernelAssertion",
                            [] { vTaskSetThreadLocalStoragePointer(nullptr, 2, nullptr); }, 0,
                            Stop::Halted, "FreeRTOS Assert", 0}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// Three runs in a row: the first moves the clock to 5 ms, the second resumes and must read that
// time at its start, the third does not ask to resume and must read zero.
TEST(Host, AResumedRunKeepsTheBoardsClock) {
    rig::expect_finished(rig::run([] { vTaskDelay(5); }));
    rtos_host::RunOptions options;
    options.resume = true;
    // Static so that lambdas without captures can write it; it is read only after each run has
    // ended.
    static uint64_t started_ns;
    rtos_host::RunResult result = rig::run([] { started_ns = mcu::now_ns(); }, options);
    rig::expect_finished(result);
    EXPECT_EQ(started_ns, 5'000'000u);
    rig::expect_finished(rig::run([] { started_ns = mcu::now_ns(); }));
    EXPECT_EQ(started_ns, 0u);
}

// ---- A run ends where it stands -------------------------------------------------------------

// Host code on a task's stack whose destructor must never run: a run ends by
// leaving its tasks, not by unwinding them.
bool unwound = false;
struct MustNotUnwind {
    // Only raises a flag, which the test body reads once the run is over.
    ~MustNotUnwind() { unwound = true; }
};

// Like EndCase, but without report text or end time: these cases are about where the tasks stand
// when the run stops.
struct StandCase {
    const char* name;
    void (*body)();
    uint64_t until_ns;
    Stop stop;
};

class RunEndsWhere : public testing::TestWithParam<StandCase> {};

// The first run is stopped in an awkward place, the second looks for anything left over from it.
// The cases leave different things behind: a blocked task, a masked core, an open host scope, an
// unfinished interrupt.
TEST_P(RunEndsWhere, ItStandsAndTheNextRunInTheProcessStartsClean) {
    unwound = false;
    rtos_host::RunOptions options;
    options.until_ns = GetParam().until_ns;
    rtos_host::RunResult first = rig::run(GetParam().body, options);
    EXPECT_EQ(first.stop, GetParam().stop) << first.report;
    EXPECT_FALSE(unwound);

    // A fresh core: thread mode, nothing masked, interrupts delivered, time
    // and the tick from zero.
    static bool delivered;
    // Reset by hand, because the static outlives each case and would still be true from the one
    // before.
    delivered = false;
    // Run without the case's options, so that a time limit such as InsideAKernelCall's cannot cut
    // the check short.
    rig::expect_finished(rig::run([] {
        EXPECT_FALSE(xPortIsInsideInterrupt());
        EXPECT_FALSE(xPortInterruptsMasked());
        EXPECT_EQ(mcu::processor::basepri(), 0u);
        EXPECT_FALSE(mcu::processor::in_host_scope());
        EXPECT_EQ(xTaskGetTickCount(), 0u);
        rig::in_interrupt([] { delivered = true; });
        // Checked straight after the call, with no delay between: on an unmasked core the
        // interrupt is taken before in_interrupt returns. A mask left by InsideACriticalSection
        // would show up here.
        EXPECT_TRUE(delivered);
        vTaskDelay(2);
        EXPECT_EQ(mcu::now_ns(), 2'000'000u);
    }));
    // Looked at again because the abandoned stacks of the first run could also be unwound late,
    // while the second one starts or ends.
    EXPECT_FALSE(unwound);
}

INSTANTIATE_TEST_SUITE_P(Host, RunEndsWhere,
                         testing::Values(
                             // Another task is inside a kernel call (blocked in a receive).
                             StandCase{"AnotherTaskInsideAKernelCall",
                                       [] {
                                           // Static because Reader is still blocked on the queue
                                           // when Main's body returns, and because Reader's lambda
                                           // captures nothing.
                                           static StaticQueue_t storage;
                                           static uint8_t items[4];
                                           static QueueHandle_t q;
                                           q = xQueueCreateStatic(1, 4, items, &storage);
                                           spawn("Reader", 12, [] {
                                               // The guard sits on Reader's stack, not Main's: Main
                                               // returns normally and would destroy its own guard,
                                               // while Reader is left inside the receive.
                                               MustNotUnwind guard;
                                               uint32_t v;
                                               xQueueReceive(q, &v, portMAX_DELAY);
                                           });
                                           // Reader outranks Main (12 against 10) and finds the
                                           // queue empty, so by the end of this delay it is
                                           // blocked in the receive.
                                           vTaskDelay(1);
                                       },
                                       0, Stop::Finished},
                             // The time limit passes while Main waits inside a kernel call.
                             StandCase{"InsideAKernelCall",
                                       [] {
                                           MustNotUnwind guard;
                                           static StaticSemaphore_t storage;
                                           SemaphoreHandle_t never =
                                               xSemaphoreCreateBinaryStatic(&storage);
                                           // Nobody gives the semaphore and its time-out is 10 s,
                                           // so the 5 ms limit is reached first, with Main still
                                           // inside the take.
                                           xSemaphoreTake(never, pdMS_TO_TICKS(10'000));
                                       },
                                       5'000'000, Stop::TimeLimit},
                             // The kernel itself ends the run: an assertion inside a kernel call.
                             StandCase{"AtAnAssertionInsideAKernelCall",
                                       [] {
                                           MustNotUnwind guard;
                                           vTaskPrioritySet(nullptr, 32);
                                       },
                                       0, Stop::Halted},
                             StandCase{"InsideACriticalSection",
                                       [] {
                                           MustNotUnwind guard;
                                           // Entered twice, so that the next run would notice a
                                           // leftover nesting count as well as a leftover mask.
                                           taskENTER_CRITICAL();
                                           taskENTER_CRITICAL();
                                           // Left open by the halt below; the next run checks that
                                           // in_host_scope() is false again.
                                           mcu::processor::HostScope host;
                                           rtos_host::halt("stopped inside");
                                       },
                                       0, Stop::Halted},
                             StandCase{"WhileAnInterruptIsHandled",
                                       [] {
                                           MustNotUnwind guard;
                                           rig::in_interrupt([] {
                                               // A second guard in the handler's own frame: neither
                                               // the interrupt's frames nor those of the
                                               // interrupted task may be unwound by the reset.
                                               MustNotUnwind inner;
                                               mcu::system_reset();
                                           });
                                       },
                                       0, Stop::Reset}),
                         [](const testing::TestParamInfo<StandCase>& info) {
                             return info.param.name;
                         });

// ---- What each task keeps of the host thread's state ----------------------------------------

TEST(Host, ErrnoHostScopesAndExceptionsInFlightBelongToTheirTask) {
    // Both tasks append to this list and it is compared after the run. Each task must see its own
    // errno, host scope and count of uncaught exceptions, whatever the other has set.
    static std::vector<std::string> seen;
    seen.clear();
    rig::expect_finished(rig::run([] {
        spawn("Other", 12, [] {
            seen.push_back("other errno " + std::to_string(errno));
            seen.push_back(std::string("other scope ") +
                           (mcu::processor::in_host_scope() ? "yes" : "no"));
            seen.push_back("other uncaught " + std::to_string(std::uncaught_exceptions()));
            // Must not leak into Main, which expects to find its own 5 after its delay.
            errno = 7;
        });
        // Its destructor blocks in the kernel while an exception is unwinding Main's stack, so the
        // task is switched out with errno set, a host scope open and one exception in flight.
        struct BlocksWhileUnwinding {
            ~BlocksWhileUnwinding() {
                errno = 5;
                mcu::processor::HostScope host;
                vTaskDelay(1);  // Other runs meanwhile
                seen.push_back("main errno " + std::to_string(errno));
                seen.push_back(std::string("main scope ") +
                               (mcu::processor::in_host_scope() ? "yes" : "no"));
                seen.push_back("main uncaught " + std::to_string(std::uncaught_exceptions()));
            }
        };
        errno = 0;
        try {
            // Must be declared before the throw: leaving the try block destroys it, and that is
            // what runs the destructor with an uncaught count of 1.
            BlocksWhileUnwinding b;
            throw std::runtime_error("in flight");
        } catch (const std::runtime_error&) {
        }
        // Once the handler has finished, the count is back at zero, and the scope opened in the
        // destructor closed with it.
        EXPECT_EQ(std::uncaught_exceptions(), 0);
        EXPECT_FALSE(mcu::processor::in_host_scope());
    }));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"other errno 0", "other scope no", "other uncaught 0",
                                        "main errno 5", "main scope yes", "main uncaught 1"}));
}

// Volatile, so the compiler cannot work out how deep the recursion goes. At 4 KiB a frame, 2^30
// levels would need about 4 TiB, so the stack ends long before the limit is met.
volatile int recursion_limit = 1 << 30;
struct Recurse {
    static int down(int n) {
        // Volatile and read again after the inner call, which keeps the array in every frame and
        // stops the call from being turned into a loop that uses no stack.
        volatile char frame[4096];
        frame[0] = static_cast<char>(n);
        return (n < recursion_limit ? down(n + 1) : 0) + frame[0];
    }
};

TEST(HostDeathTest, AHostStackOverflowEndsWithAReportNamingTheTask) {
    // The threadsafe style starts the test program anew for the child process instead of only
    // forking, so the child does not depend on threads the parent already has.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(rig::run([] {
                     spawn("Deep", 12, [] { Recurse::down(0); });
                     vTaskDelay(1);
                 }),
                 "stack.overflow");
}

// ---- Tickless idle ------------------------------------------------------------------------------

struct IdleCase {
    const char* name;
    uint64_t event_ns;  // a model event raising the test interrupt; 0: none
    uint64_t until_ns;
    // Model seconds per second of wall time; 0 runs without pacing.
    double pace;
    Stop stop;
    uint64_t end_ns;
    // Expected notes in order. rig::note adds "@" and the tick count, so a note "timer" made at
    // tick 7 reads "timer@7".
    std::vector<std::string> trace;
};

// What a run of the idle scenario shows: the trace, how it ended, the tick.
struct IdleRun {
    rtos_host::RunResult result;
    std::vector<std::string> trace;
    TickType_t ticks;
    // Ticks the core jumped over instead of taking them one by one; above zero when skipping,
    // exactly zero when stepping.
    uint64_t skipped;
};

// Points at the case being run, so that the run's body can reach it without captures. run_idle
// sets it before each run.
const IdleCase* idle_case;

void idle_timer(TimerHandle_t) {
    rig::note("timer");
}

// Plays one scenario, either letting the core skip quiet ticks or forcing it to take each one. The
// body is the same both ways; only the tick handler differs, so any difference in the result comes
// from skipping.
IdleRun run_idle(const IdleCase& c, bool step_every_tick) {
    idle_case = &c;
    if (step_every_tick) {
        // A tick handler of its own: the core must take every tick.
        mcu::irq_set_handler(-1, [] { rtos_port_tick_from_isr(); });
    }
    rtos_host::RunOptions options;
    options.until_ns = c.until_ns;
    options.pace = c.pace;
    IdleRun out;
    out.result = rig::run(
        [] {
            static StaticTimer_t storage;
            // An auto-reload timer with a period of 7 ticks gives the idle stretches regular
            // wake-ups that a skip must not jump past.
            TimerHandle_t t = xTimerCreateStatic("T7", 7, pdTRUE, nullptr, idle_timer, &storage);
            xTimerStart(t, 0);
            // Fetched here and captured, because the handler needs the handle of the waiting task.
            TaskHandle_t self = xTaskGetCurrentTaskHandle();
            rig::set_irq_handler([self] {
                rig::note("irq at " + std::to_string(mcu::now_ns()));
                BaseType_t woken = pdFALSE;
                vTaskNotifyGiveIndexedFromISR(self, 0, &woken);
                // Asks for a switch on leaving the interrupt, so that Main runs at once at the
                // time of the event and not at the next tick.
                portYIELD_FROM_ISR(woken);
            });
            if (idle_case->event_ns != 0) {
                mcu::schedule_at(idle_case->event_ns, [] { mcu::irq_raise(rig::kIrq); });
            }
            // Returns 1 if the interrupt gave the notification, or 0 when 30 ticks pass without
            // it. That number goes into the "woke" note.
            uint32_t got = ulTaskNotifyTakeIndexed(0, pdTRUE, 30);
            rig::note("woke " + std::to_string(got) + " at " + std::to_string(mcu::now_ns()));
            // Counted from the tick of the wake: after the time-out at 30 it ends at 50, after an
            // event in tick 12 it ends at 32.
            vTaskDelay(20);
            rig::note("slept at " + std::to_string(mcu::now_ns()));
            xTimerStop(t, portMAX_DELAY);
        },
        options);
    // Copied out straight after the run, since rig::trace is shared and the second run_idle must
    // not disturb what the first one returned.
    out.trace = rig::trace;
    out.ticks = xTaskGetTickCount();
    out.skipped = mcu::processor::skipped_ticks();
    // Takes the stepping handler away again. Left in place, it would keep later runs from skipping
    // ticks.
    mcu::irq_set_handler(-1, nullptr);
    return out;
}

class TicklessIdle : public testing::TestWithParam<IdleCase> {};

// Checks the skipping run against the case's fixed values, then the stepping run against the
// skipping one. The skip counts prove that the two really took different ways to the same outcome.
TEST_P(TicklessIdle, SkipsQuietTicksWithTheSameOutcomeAsSteppingThem) {
    const IdleCase& c = GetParam();
    // Only the skipping run is timed: it is the one that could race ahead of the wall clock by
    // jumping over ticks.
    auto wall_start = std::chrono::steady_clock::now();
    IdleRun skipping = run_idle(c, false);
    double wall_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    IdleRun stepping = run_idle(c, true);

    EXPECT_EQ(skipping.result.stop, c.stop) << skipping.result.report;
    EXPECT_EQ(skipping.result.end_ns, c.end_ns);
    EXPECT_EQ(skipping.trace, c.trace);
    EXPECT_GT(skipping.skipped, 0u);

    EXPECT_EQ(stepping.skipped, 0u);
    EXPECT_EQ(stepping.result.stop, skipping.result.stop);
    EXPECT_EQ(stepping.result.end_ns, skipping.result.end_ns);
    EXPECT_EQ(stepping.trace, skipping.trace);
    EXPECT_EQ(stepping.ticks, skipping.ticks);
    // Also keeps the division away from a pace of 0. For RealTimePace the bound is (50'000'000 -
    // 200'000) / 1e9 / 1.0 = 0.0498 s. It is a lower bound only, so a slow host does not fail the
    // test.
    if (c.pace > 0) {
        // Paced: never ahead of the wall clock (the pacing allows 0.2 ms).
        EXPECT_GE(wall_s, (c.end_ns - 200'000) / 1e9 / c.pace);
    }
}

// In AnEventExactlyAtATick the event comes before the tick of the same instant: the interrupt
// notes 12000000@11, and Main, running after the tick, notes @12. In TheTimeLimitInsideASkip the
// next timer is due at tick 28, so the jump has to stop at 25.5 ms, between two ticks.
INSTANTIATE_TEST_SUITE_P(
    Host, TicklessIdle,
    testing::Values(
        IdleCase{"NoEventTheWaitTimesOut",
                 0,
                 0,
                 0,
                 Stop::Finished,
                 50'000'000,
                 {"timer@7", "timer@14", "timer@21", "timer@28", "woke 0 at 30000000@30",
                  "timer@35", "timer@42", "timer@49", "slept at 50000000@50"}},
        IdleCase{"AnEventBeforeTheWakeTick",
                 12'345'678,
                 0,
                 0,
                 Stop::Finished,
                 32'000'000,
                 {"timer@7", "irq at 12345678@12", "woke 1 at 12345678@12", "timer@14", "timer@21",
                  "timer@28", "slept at 32000000@32"}},
        IdleCase{"AnEventExactlyAtATick",
                 12'000'000,
                 0,
                 0,
                 Stop::Finished,
                 32'000'000,
                 {"timer@7", "irq at 12000000@11", "woke 1 at 12000000@12", "timer@14", "timer@21",
                  "timer@28", "slept at 32000000@32"}},
        IdleCase{"TheTimeLimitInsideASkip",
                 0,
                 25'500'000,
                 0,
                 Stop::TimeLimit,
                 25'500'000,
                 {"timer@7", "timer@14", "timer@21"}},
        IdleCase{"RealTimePace",
                 0,
                 0,
                 1.0,
                 Stop::Finished,
                 50'000'000,
                 {"timer@7", "timer@14", "timer@21", "timer@28", "woke 0 at 30000000@30",
                  "timer@35", "timer@42", "timer@49", "slept at 50000000@50"}}),
    [](const testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

// An image's own SysTick handler may do more than the kernel's tick: it sees
// every tick unless it is declared to do only that.
uint64_t image_ticks;
// Does extra work besides the kernel's tick, so a skipped tick would be lost to image_ticks.
void counting_tick() {
    image_ticks++;
    rtos_port_tick_from_isr();
}
void plain_tick() {
    rtos_port_tick_from_isr();
}

// Runs the same 250 ticks with each handler in the vector table. Skipping is allowed only when the
// installed handler is the one declared to do nothing but the kernel's tick.
TEST(Host, AnImageTickHandlerSeesEveryTickUnlessItIsTheKernelsTickAlone) {
    static mcu::Vector table[16];
    for (bool declared : {false, true}) {
        // Entry 15 is SysTick in a Cortex-M vector table; the 16 entries cover the initial stack
        // pointer and the system exceptions.
        table[15] = declared ? plain_tick : counting_tick;
        mcu::register_vector_table(0x20000000u, table, 16);
        // Declared in both rounds, but it names plain_tick, so in the first round it does not
        // match the installed counting_tick and every tick must still be taken.
        mcu::declare_kernel_tick_vector(plain_tick);
        image_ticks = 0;
        rig::expect_finished(rig::run([] {
            // Points the core at the table registered above, from inside the run, before the first
            // tick is due.
            mcu::bus_write(0xE000ED08u, 0x20000000u, 4);  // VTOR
            vTaskDelay(250);
            EXPECT_EQ(xTaskGetTickCount(), 250u);
        }));
        // A loose bound, as some of the 250 ticks may be taken normally; the other branch demands
        // exact counts, because there not one tick may be lost.
        if (declared) {
            EXPECT_GT(mcu::processor::skipped_ticks(), 200u);
        } else {
            EXPECT_EQ(image_ticks, 250u);
            EXPECT_EQ(mcu::processor::skipped_ticks(), 0u);
        }
    }
    // Withdraws the declaration, which would otherwise stay in force for the tests that follow.
    mcu::declare_kernel_tick_vector(nullptr);
}

// ---- Misuse of the kernel --------------------------------------------------------------------

struct MisuseCase {
    const char* name;
    void (*body)();
};

class KernelMisuse : public testing::TestWithParam<MisuseCase> {};

// The outcome must be Halted with the assertion in the report. A body that merely returned would
// end the run as Finished and fail here.
TEST_P(KernelMisuse, FailsAKernelAssertion) {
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
                       static StaticSemaphore_t storage;
                       static SemaphoreHandle_t m;
                       m = xSemaphoreCreateMutexStatic(&storage);
                       xSemaphoreTake(m, 0);
                       // Main holds the mutex and does not give it back. Thief outranks Main, so
                       // it gets to its give before Main's body can end the run.
                       spawn("Thief", 12, [] { xSemaphoreGive(m); });
                   }},
        MisuseCase{"BlockInsideACriticalSection",
                   [] {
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
    // A takes left and B takes right, both sleep one tick, then each wants what the other holds.
    // With Main on a semaphore nobody gives and Sleeper delayed without end, nothing can run from
    // tick 1 on, hence the end at 1'000'000 ns.
    rtos_host::RunResult result = rig::run([] {
        static StaticSemaphore_t storage[3];
        static SemaphoreHandle_t left, right, never;
        left = xSemaphoreCreateMutexStatic(&storage[0]);
        right = xSemaphoreCreateMutexStatic(&storage[1]);
        never = xSemaphoreCreateBinaryStatic(&storage[2]);
        // The registered names are what the report prints for the mutexes and the semaphore.
        vQueueAddToRegistry(left, "left");
        vQueueAddToRegistry(right, "right");
        vQueueAddToRegistry(never, "never");
        auto both = [](SemaphoreHandle_t first, SemaphoreHandle_t second) {
            xSemaphoreTake(first, portMAX_DELAY);
            // Lets the other task take its first mutex. Without this pause A could take both
            // before B held any, and no cycle would form.
            vTaskDelay(1);
            xSemaphoreTake(second, portMAX_DELAY);
        };
        spawn("A", 16, [both] { both(left, right); });
        spawn("B", 16, [both] { both(right, left); });
        spawn("Sleeper", 3, [] { vTaskDelay(portMAX_DELAY); });
        xSemaphoreTake(never, portMAX_DELAY);
    });
    EXPECT_EQ(result.stop, Stop::Deadlock);
    EXPECT_EQ(result.end_ns, 1'000'000u);
    const std::string& r = result.report;
    // rfind from position 0 matches only at the start, so the headline has to open the report. The
    // task lines after it may come in any order.
    EXPECT_EQ(r.rfind("Deadlock: no task can run\n", 0), 0u) << r;
    EXPECT_TRUE(contains(r, "  'A' (priority 16) waits on mutex 'right' held by 'B'\n")) << r;
    EXPECT_TRUE(contains(r, "  'B' (priority 16) waits on mutex 'left' held by 'A'\n")) << r;
    EXPECT_TRUE(contains(r, "  'Main' (priority 10) waits on semaphore 'never'\n")) << r;
    EXPECT_TRUE(contains(r, "  'Sleeper' (priority 3) sleeps forever\n")) << r;
}

// For 40 ms the only task of the test waits without a time-out, just as in a deadlock, but a
// scheduled model event can still wake it. The run must move on to that event instead of
// reporting.
TEST(Host, APendingModelEventIsNoDeadlock) {
    rig::expect_finished(rig::run([] {
        TaskHandle_t self = xTaskGetCurrentTaskHandle();
        rig::set_irq_handler([self] {
            BaseType_t woken = pdFALSE;
            vTaskNotifyGiveIndexedFromISR(self, 0, &woken);
            portYIELD_FROM_ISR(woken);
        });
        mcu::schedule_in(40'000'000, [] { mcu::irq_raise(rig::kIrq); });
        EXPECT_EQ(ulTaskNotifyTakeIndexed(0, pdTRUE, portMAX_DELAY), 1u);
        EXPECT_EQ(mcu::now_ns(), 40'000'000u);
    }));
}

TEST(Host, APollThatSeesNothingChangeIsALivelockNamingTaskAndRegister) {
    rtos_host::RunOptions options;
    // No time limit is set, so the livelock check is what ends this run.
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
    EXPECT_TRUE(contains(result.report, "0xe000ed00")) << result.report;
}

// ---- Who may call the kernel
// ----------------------------------------------------------------------

TEST(Host, AKernelCallFromAForeignThreadEndsTheRunLoudly) {
    // Written by the foreign thread and read after the run; the join inside the body orders the
    // two.
    static std::string seen_by_thread;
    rtos_host::RunResult result = rig::run([] {
        std::thread foreign([] {
            // The exception has to be caught in this thread: one that left a std::thread's
            // function would terminate the whole process.
            try {
                (void)xTaskGetTickCount();
            } catch (const std::logic_error& e) {
                seen_by_thread = e.what();
            }
        });
        foreign.join();
        // The error was raised on another thread, while Main was waiting in join. Main's next
        // kernel call is where the run actually leaves it.
        vTaskDelay(1);
        note("carried on");  // never: the run is over
    });
    EXPECT_EQ(result.stop, Stop::Error);
    EXPECT_TRUE(contains(result.report, "kernel call from a host thread")) << result.report;
    EXPECT_TRUE(contains(result.report, "task 'Main' holds the core")) << result.report;
    // The thread that made the mistake and the owner of the run are told the same thing, word for
    // word.
    EXPECT_EQ(seen_by_thread, result.report);
    EXPECT_TRUE(rig::trace.empty());
}

TEST(Host, InterruptsRunAsInterruptContextAndCriticalSectionsHoldThemOff) {
    rig::expect_finished(rig::run([] {
        EXPECT_FALSE(xPortIsInsideInterrupt());
        EXPECT_TRUE(rtos_host::on_core());
        EXPECT_EQ(rtos_host::who(), "task 'Main'");
        static bool ran;
        ran = false;
        rig::set_irq_handler([] {
            EXPECT_TRUE(xPortIsInsideInterrupt());
            EXPECT_EQ(rtos_host::who(), "interrupt " + std::to_string(rig::kIrq));
            ran = true;
        });
        // The interrupt raised inside stays pending through a kernel call and is taken as soon as
        // the section is left, so ran changes between the two checks without a delay.
        taskENTER_CRITICAL();
        mcu::irq_raise(rig::kIrq);
        (void)xTaskGetTickCount();  // a kernel call: no delivery while masked
        EXPECT_FALSE(ran);
        taskEXIT_CRITICAL();
        EXPECT_TRUE(ran);
    }));
    // After the run the test's own thread is ordinary host code again, unlike the task that saw
    // true above.
    EXPECT_FALSE(rtos_host::on_core());
}

}  // namespace
