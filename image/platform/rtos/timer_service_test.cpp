// Software timers and pended calls on the host port, in virtual ticks.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/kernel_test_rig.h"
#include "platform/rtos/rtos.h"

namespace {

// Runs the body through the test rig and fails the calling test unless the run ends as finished.
void run(std::function<void()> body) {
    rig::expect_finished(rig::run(std::move(body)));
}

// Keeps the calling task running until `tick`: cycle-counter reads move
// virtual time while it stays ready, so lower tasks are held off meanwhile.
void busy_until(TickType_t tick) {
    // Polls the tick count without blocking, so it returns at once when `tick` has already been
    // reached.
    rig::spin_until([tick] { return xTaskGetTickCount() >= tick; });
}

// ---- Timer expiries ----------------------------------------------------------------

struct Fire {
    TickType_t tick;
    std::string label;  // the timer's ID, a C string
    // Read inside the callback. The service task has by then moved an auto-reload timer to its
    // next expiry, while a one-shot still holds the expiry just passed: period 10 fired at 13
    // gives 23 or 13.
    TickType_t next_expiry;
    bool operator==(const Fire&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Fire& f) {
        return os << "{" << f.tick << " " << f.label << " next " << f.next_expiry << "}";
    }
};

// Filled by callbacks in the service task and shared by the tests here, so each test that records
// into it clears it first.
std::vector<Fire> fires;

// Runs in the service task as the timer callback. The timer ID must be a valid C string, because
// it is copied into the label.
void record_fire(TimerHandle_t timer) {
    fires.push_back({xTaskGetTickCount(), static_cast<const char*>(pvTimerGetTimerID(timer)),
                     xTimerGetExpiryTime(timer)});
}

// Drops labels and next expiries, for tests with a single timer where only the moments of firing
// matter.
std::vector<TickType_t> fire_ticks() {
    std::vector<TickType_t> ticks;
    for (const Fire& fire : fires) {
        ticks.push_back(fire.tick);
    }
    return ticks;
}

// Started at tick 3, the timers with period 10 expire at 13 and the one with period 20 at 23. At
// 23, B and C have rejoined the list after E entered it, yet they still run first because they
// were started earlier.
TEST(Timers, ExpiriesRunInTimeOrderThenInStartOrder) {
    fires.clear();
    run([] {
        // The timers live inside these buffers, which have to stay valid for as long as the
        // service task may touch them.
        static StaticTimer_t storage[5];
        TimerHandle_t b = xTimerCreateStatic("b", 10, pdTRUE, (void*)"B", record_fire, &storage[0]);
        TimerHandle_t c = xTimerCreateStatic("c", 10, pdTRUE, (void*)"C", record_fire, &storage[1]);
        TimerHandle_t a =
            xTimerCreateStatic("a", 25, pdFALSE, (void*)"A", record_fire, &storage[2]);
        TimerHandle_t d =
            xTimerCreateStatic("d", 10, pdFALSE, (void*)"D", record_fire, &storage[3]);
        TimerHandle_t e =
            xTimerCreateStatic("e", 20, pdFALSE, (void*)"E", record_fire, &storage[4]);
        vTaskDelay(3);
        // The order of this list is the start order that settles ties, hence B, C, D at tick 13.
        for (TimerHandle_t t : {b, c, a, d, e}) {
            EXPECT_EQ(xTimerStart(t, 0), pdPASS);
        }
        vTaskDelay(45);
        EXPECT_EQ(xTaskGetTickCount(), 48u);
        // B last fired at 43, so its next expiry is 43 + 10 = 53.
        EXPECT_EQ(xTimerGetExpiryTime(b), 53u);
        EXPECT_TRUE(xTimerIsTimerActive(c));
        EXPECT_FALSE(xTimerIsTimerActive(a));
        EXPECT_FALSE(xTimerIsTimerActive(d));
        xTimerStop(b, 0);
        xTimerStop(c, 0);
        // The stops are only queued until this task blocks. The service task then takes them at
        // tick 48, before the expiries at 53, so nothing more is recorded.
        vTaskDelay(30);
        EXPECT_FALSE(xTimerIsTimerActive(b));
    });
    std::vector<Fire> expected = {
        {13, "B", 23}, {13, "C", 23}, {13, "D", 13}, {23, "B", 33}, {23, "C", 33}, {23, "E", 23},
        {28, "A", 28}, {33, "B", 43}, {33, "C", 43}, {43, "B", 53}, {43, "C", 53},
    };
    EXPECT_EQ(fires, expected);
}

// The service task runs at priority 2: a busy task below it does not delay
// an expiry, one above it does, and an auto-reload timer then catches up on
// every missed period while keeping its phase.
struct HeldOffCase {
    const char* name;
    UBaseType_t busy_priority;
    // The complete expected record, including the next expiry seen in each callback.
    std::vector<Fire> fires;
};

void PrintTo(const HeldOffCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerServicePriority : public testing::TestWithParam<HeldOffCase> {};

// With the busy task above the service task, the expiries of 10, 20 and 30 all run at tick 37,
// reporting next expiries 20, 30 and 40. The expiry at 40 is on time again, which shows that the
// phase was kept.
TEST_P(TimerServicePriority, BusyTaskDelaysExpiriesOnlyFromAbove) {
    fires.clear();
    run([] {
        static StaticTimer_t storage;
        TimerHandle_t t = xTimerCreateStatic("t", 10, pdTRUE, (void*)"T", record_fire, &storage);
        // The expected ticks are absolute, so they hold only if the timer is started at tick 0.
        EXPECT_EQ(xTaskGetTickCount(), 0u);
        xTimerStart(t, 0);
        rig::spawn("Busy", GetParam().busy_priority, [] {
            vTaskDelay(5);
            busy_until(37);
        });
        // Ends at tick 55, between the expiry at 50 and the one at 60, so the stop cuts the record
        // after five entries.
        vTaskDelay(55);
        xTimerStop(t, 0);
    });
    EXPECT_EQ(fires, GetParam().fires);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, TimerServicePriority,
    testing::Values(
        HeldOffCase{"BusyBelow",
                    1,
                    {{10, "T", 20}, {20, "T", 30}, {30, "T", 40}, {40, "T", 50}, {50, "T", 60}}},
        HeldOffCase{"BusyAbove",
                    5,
                    {{37, "T", 20}, {37, "T", 30}, {37, "T", 40}, {40, "T", 50}, {50, "T", 60}}}),
    [](const testing::TestParamInfo<HeldOffCase>& info) { return info.param.name; });

// A command counts from the tick it was issued at, even when the service
// task only gets to it later.
TEST(Timers, CommandsCountFromTheirCallNotFromTheirProcessing) {
    // The period change is issued at tick 4 but applied no earlier than 6. The expiry is still 4 +
    // 8 = 12, not 14, and the next one is 20.
    fires.clear();
    run([] {
        static StaticTimer_t storage[2];
        TimerHandle_t once =
            xTimerCreateStatic("once", 10, pdFALSE, (void*)"O", record_fire, &storage[0]);
        TimerHandle_t periodic =
            xTimerCreateStatic("per", 50, pdTRUE, (void*)"P", record_fire, &storage[1]);
        xTimerStart(once, 0);
        xTimerStart(periodic, 0);
        busy_until(4);
        xTimerChangePeriod(periodic, 8, 0);
        busy_until(6);
        // The active flag is set by the service task when it applies the start, and this task has
        // not blocked since issuing it.
        EXPECT_FALSE(xTimerIsTimerActive(once));  // not processed yet
        vTaskDelay(20 - 6);
        // The service loop runs expired timers before it reads commands, so the expiry at 20 is
        // still recorded, with 28 as its next, and then the stop removes the timer.
        xTimerStop(periodic, 0);  // after the expiry due at this same tick
        vTaskDelay(1);
    });
    std::vector<Fire> expected = {{10, "O", 10}, {12, "P", 20}, {20, "P", 28}};
    EXPECT_EQ(fires, expected);
}

enum class Op { Start, Reset, Stop, ChangePeriod };

struct CommandCase {
    const char* name;
    BaseType_t auto_reload;
    bool started;  // at tick 0, period 10
    TickType_t at;
    Op op;
    TickType_t period;              // for ChangePeriod
    // Counted from the tick of the command: a reset at 8 with period 10 fires at 18, and a change
    // to period 3 at tick 4 fires at 7, 10 and so on up to 25.
    std::vector<TickType_t> fires;  // until tick 25
    bool from_isr = false;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerCommands : public testing::TestWithParam<CommandCase> {};

TEST_P(TimerCommands, TakeEffectFromTheirTick) {
    fires.clear();
    run([] {
        const CommandCase& c = GetParam();
        static StaticTimer_t storage;
        TimerHandle_t t =
            xTimerCreateStatic("t", 10, c.auto_reload, (void*)"T", record_fire, &storage);
        if (c.started) {
            xTimerStart(t, 0);
        }
        // Blocking here lets the service task apply the start and run any expiries due before the
        // command is issued.
        vTaskDelay(c.at);
        // The command lambda captures nothing, so the handle reaches it through this static. It is
        // assigned separately because a static initializer would run only for the first case.
        static TimerHandle_t timer;
        timer = t;
        auto command = [] {
            const CommandCase& c = GetParam();
            BaseType_t woken = pdFALSE;
            // A null pointer selects the task-level call in the switch below, a non-null one the
            // FromISR variant.
            BaseType_t* w = c.from_isr ? &woken : nullptr;
            BaseType_t done = pdFAIL;
            switch (c.op) {
                case Op::Start:
                    done = w ? xTimerStartFromISR(timer, w) : xTimerStart(timer, 0);
                    break;
                case Op::Reset:
                    done = w ? xTimerResetFromISR(timer, w) : xTimerReset(timer, 0);
                    break;
                case Op::Stop:
                    done = w ? xTimerStopFromISR(timer, w) : xTimerStop(timer, 0);
                    break;
                case Op::ChangePeriod:
                    done = w ? xTimerChangePeriodFromISR(timer, c.period, w)
                             : xTimerChangePeriod(timer, c.period, 0);
                    break;
            }
            EXPECT_EQ(done, pdPASS);
        };
        if (c.from_isr) {
            rig::in_interrupt(command);
        } else {
            command();
        }
        // Brings every case to tick 25. An expiry due at 25 still counts, since the service task
        // handles it before the stop queued next.
        vTaskDelay(25 - c.at);
        xTimerStop(t, 0);
        vTaskDelay(1);
        // The period is changed by the service task, so it is read only after the delays have let
        // that task run.
        if (c.op == Op::ChangePeriod) {
            EXPECT_EQ(xTimerGetPeriod(t), c.period);
        }
    });
    EXPECT_EQ(fire_ticks(), GetParam().fires);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, TimerCommands,
    testing::Values(
        CommandCase{"ChangePeriodWhileRunning",
                    pdTRUE,
                    true,
                    4,
                    Op::ChangePeriod,
                    3,
                    {7, 10, 13, 16, 19, 22, 25}},
        CommandCase{"ChangePeriodStartsDormantTimer", pdFALSE, false, 5, Op::ChangePeriod, 6, {11}},
        CommandCase{"ResetPostponesOneShot", pdFALSE, true, 8, Op::Reset, 0, {18}},
        CommandCase{"StopEndsAutoReload", pdTRUE, true, 15, Op::Stop, 0, {10}},
        CommandCase{"StartAgainAfterOneShotFired", pdFALSE, true, 12, Op::Start, 0, {10, 22}},
        CommandCase{"StartOfRunningTimerRestartsIt", pdTRUE, true, 5, Op::Start, 0, {15, 25}},
        CommandCase{"StartFromIsr", pdFALSE, false, 3, Op::Start, 0, {13}, true},
        CommandCase{"ResetFromIsr", pdFALSE, true, 8, Op::Reset, 0, {18}, true},
        CommandCase{"StopFromIsr", pdTRUE, true, 15, Op::Stop, 0, {10}, true},
        CommandCase{"ChangePeriodFromIsr",
                    pdTRUE,
                    true,
                    4,
                    Op::ChangePeriod,
                    3,
                    {7, 10, 13, 16, 19, 22, 25},
                    true}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// ---- Pended calls and the command queue ---------------------------------------------

struct Call {
    uint32_t value;
    // Copied at the time of the call, to prove which task ran the function.
    std::string task;
    UBaseType_t priority;
    bool operator==(const Call&) const = default;
};

std::vector<Call> calls;

// Passing null to the task queries asks about the calling task, which is the one executing the
// pended call.
void record_call(void* parameter, uint32_t value) {
    EXPECT_EQ(parameter, &calls);
    calls.push_back({value, pcTaskGetName(nullptr), uxTaskPriorityGet(nullptr)});
}

std::vector<uint32_t> call_values() {
    std::vector<uint32_t> values;
    for (const Call& call : calls) {
        values.push_back(call.value);
    }
    return values;
}

// The literal values 17 and 18 continue the sequence from the filling loop, so the test relies on
// a queue length of 16.
TEST(TimerService, PendedCallsRunInTheServiceTaskInOrder) {
    calls.clear();
    run([] {
        TaskHandle_t service = xTimerGetTimerDaemonTaskHandle();
        EXPECT_STREQ(pcTaskGetName(service), "TimersSrv");
        EXPECT_EQ(uxTaskPriorityGet(service), configTIMER_TASK_PRIORITY);

        for (uint32_t i = 1; i <= configTIMER_QUEUE_LENGTH; i++) {
            EXPECT_EQ(xTimerPendFunctionCall(record_call, &calls, i, 0), pdPASS);
        }
        // Full, and the service task cannot run while this task does.
        EXPECT_EQ(xTimerPendFunctionCall(record_call, &calls, 99, 0), pdFAIL);
        // The interrupt variant has no wait time and reports a full queue as a failure. Neither 99
        // nor 98 may appear in the recorded calls.
        rig::in_interrupt([] {
            BaseType_t woken = pdFALSE;
            EXPECT_EQ(xTimerPendFunctionCallFromISR(record_call, &calls, 98, &woken), pdFAIL);
        });
        EXPECT_TRUE(calls.empty());

        // A waiting send goes through once the service task drains the queue.
        TickType_t before = xTaskGetTickCount();
        // Blocking on the full queue lets the service task run and free a slot, so the send
        // completes within the same tick, well before its limit of 5.
        EXPECT_EQ(xTimerPendFunctionCall(record_call, &calls, 17, 5), pdPASS);
        EXPECT_EQ(xTaskGetTickCount(), before);
        // Gives the service task time to run the calls still queued, 17 included.
        vTaskDelay(1);
        EXPECT_EQ(calls.size(), 17u);
        rig::in_interrupt([] {
            BaseType_t woken = pdFALSE;
            EXPECT_EQ(xTimerPendFunctionCallFromISR(record_call, &calls, 18, &woken), pdPASS);
            portYIELD_FROM_ISR(woken);
        });
        vTaskDelay(1);
    });
    std::vector<uint32_t> expected;
    for (uint32_t i = 1; i <= 18; i++) {
        expected.push_back(i);
    }
    EXPECT_EQ(call_values(), expected);
    for (const Call& call : calls) {
        EXPECT_EQ(call.task, "TimersSrv");
        EXPECT_EQ(call.priority, configTIMER_TASK_PRIORITY);
    }
}

// Commands issued before the scheduler starts wait in the queue for the
// service task; they cannot block.
TEST(TimerService, TimerStartedBeforeTheSchedulerRunsFromTickZero) {
    // The start is stamped with tick 0, so a period of 4 expires at tick 4 although the service
    // task does not exist yet when it is issued.
    fires.clear();
    static StaticTimer_t storage;
    static StaticTask_t tcb;
    static StackType_t stack[256];
    // Calls the host port directly because the body has to act before it starts the scheduler
    // itself.
    rtos_host::RunResult result = rtos_host::run(
        [](void*) {
            TimerHandle_t t =
                xTimerCreateStatic("early", 4, pdFALSE, (void*)"E", record_fire, &storage);
            // An unlimited wait is accepted here because the send treats it as zero until the
            // scheduler has started, and the queue has room.
            EXPECT_EQ(xTimerStart(t, portMAX_DELAY), pdPASS);
            xTaskCreateStatic(
                [](void*) {
                    // Ten ticks leave room for the expiry at 4 before the run is ended.
                    vTaskDelay(10);
                    rtos_host::finish();
                },
                "Test", 256, nullptr, 10, stack, &tcb);
            vTaskStartScheduler();
        },
        nullptr);
    EXPECT_EQ(result.stop, rtos_host::Stop::Finished) << result.report;
    EXPECT_EQ(fire_ticks(), std::vector<TickType_t>{4});
}

}  // namespace
