// Threads: lifecycle and reclaiming, scheduling order, thread flags,
// application ids, and the checks that stop the system.
#include "core/thread.h"

#include <gtest/gtest.h>

#include <string>

#include "core/check.h"
#include "core/kernel.h"
#include "core/memmgr_heap.h"
#include "core/thread_test.h"
#include "harness/harness.h"
#include "platform/rtos/rtos.h"

namespace {

using core_test::run_in_isr;

// ---- Lifecycle -------------------------------------------------------------

struct StateLog {
    // Eight entries hold exactly two runs of four state changes.
    QuorThreadState states[8];
    QuorThreadId where[8];
    int count = 0;
};

// Runs in the context of whichever task changes the state, so the current id taken here shows who
// that was. Changes past the eighth are dropped.
void record_state(QuorThread* thread, QuorThreadState state, void* context) {
    (void)thread;
    StateLog* log = static_cast<StateLog*>(context);
    if (log->count < 8) {
        log->states[log->count] = state;
        log->where[log->count] = quor_thread_get_current_id();
        log->count++;
    }
}

// The counter lives outside the thread and survives it, so each run returns one more than the
// last.
int32_t count_runs(void* context) {
    return ++*static_cast<int32_t*>(context);
}

// Follows one object through two full runs. The log must show each change in its own context: the
// starter makes Starting, the thread itself Running and Stopping, the background thread Stopped.
TEST(ThreadLifecycle, StatesRunInTheirOwnersContextAndTheThreadCanRunAgain) {
    harness::run([] {
        static StateLog log;
        static int32_t runs = 40;
        QuorThread* thread = quor_thread_alloc_ex("Short", 1024, count_runs, &runs);
        quor_thread_set_state_callback(thread, record_state);
        quor_thread_set_state_context(thread, &log);
        const QuorThreadId body = quor_thread_get_current_id();

        quor_thread_start(thread);
        EXPECT_TRUE(quor_thread_join(thread));
        EXPECT_EQ(quor_thread_get_state(thread), QuorThreadStateStopped);
        EXPECT_EQ(quor_thread_get_return_code(thread), 41);

        ASSERT_EQ(log.count, 4);
        const QuorThreadState expected[] = {QuorThreadStateStarting, QuorThreadStateRunning,
                                            QuorThreadStateStopping, QuorThreadStateStopped};
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(log.states[i], expected[i]) << "state change " << i;
        }
        // Starting is recorded inside quor_thread_start, so it carries the id of the test body.
        EXPECT_EQ(log.where[0], body);
        EXPECT_EQ(log.where[1], quor_thread_get_id(thread));
        EXPECT_EQ(log.where[2], quor_thread_get_id(thread));
        // Stopped comes from the background thread, never the finished one.
        EXPECT_STREQ(quor_thread_get_name(log.where[3]), "Init");

        // A stopped thread starts again; the return code is the last run's.
        quor_thread_start(thread);
        quor_thread_join(thread);
        // The counter goes from 41 to 42 and the log from 4 entries to 8, since callbacks,
        // contexts and stack survive a stop.
        EXPECT_EQ(quor_thread_get_return_code(thread), 42);
        EXPECT_EQ(log.count, 8);
        quor_thread_free(thread);
    });
}

int32_t report_identity(void* context) {
    QuorThreadId* seen = static_cast<QuorThreadId*>(context);
    seen[0] = quor_thread_get_current_id();
    seen[1] = quor_thread_get_current();
    return 0;
}

// The id equals the object's address because the kernel control block is its first member. Asking
// from inside, by task handle and by thread-local slot, must give that same address.
TEST(ThreadLifecycle, TheIdIsTheObjectAndTheTaskKnowsItsThread) {
    harness::run([] {
        static QuorThreadId seen[2];
        QuorThread* thread = quor_thread_alloc_ex("Who", 1024, report_identity, seen);
        EXPECT_EQ(quor_thread_get_id(thread), static_cast<QuorThreadId>(thread));
        quor_thread_start(thread);
        quor_thread_join(thread);
        EXPECT_EQ(seen[0], static_cast<QuorThreadId>(thread));
        EXPECT_EQ(seen[1], static_cast<QuorThreadId>(thread));
        EXPECT_STREQ(quor_thread_get_name(quor_thread_get_current_id()), "TestBody");
        quor_thread_free(thread);
    });
}

// The sanitizer build serves the image from the host allocator; its leak
// checker covers this there.
#if !defined(QUOR_SANITIZE)
int32_t allocate_and_free(void*) {
    void* block = malloc(300);
    free(block);
    return 0;
}

// A round allocates the object, its 4096-byte stack, its name and its buffers, runs the thread and
// frees everything. After twenty rounds free heap must equal the baseline exactly, so even a small
// loss per round shows.
TEST(ThreadLifecycle, AJoinedAndFreedThreadGivesBackAllItsMemory) {
    harness::run([] {
        // The first round may set up what the kernel keeps for good.
        for (int round = 0; round < 2; round++) {
            QuorThread* thread = quor_thread_alloc_ex("Round", 4096, allocate_and_free, nullptr);
            quor_thread_start(thread);
            quor_thread_join(thread);
            quor_thread_free(thread);
        }
        const size_t before = xPortGetFreeHeapSize();
        for (int round = 0; round < 20; round++) {
            QuorThread* thread = quor_thread_alloc_ex("Round", 4096, allocate_and_free, nullptr);
            if (round == 0) {
                // The stack really comes from the heap.
                EXPECT_LE(xPortGetFreeHeapSize() + 4096, before);
            }
            quor_thread_start(thread);
            quor_thread_join(thread);
            quor_thread_free(thread);
        }
        EXPECT_EQ(xPortGetFreeHeapSize(), before);
    });
}
#endif

// ---- Scheduling ------------------------------------------------------------------

struct Trace {
    // Zero-filled, and add() stops at 31 characters, so the last byte stays zero and text is a
    // valid string at any time.
    char text[32] = {};
    int length = 0;
    void add(char c) {
        if (length < 31) {
            text[length++] = c;
        }
    }
};

// Shared by the thread bodies and interrupt handlers below; each test that uses it resets it
// first.
Trace trace;

int32_t mark(void* context) {
    trace.add(*static_cast<const char*>(context));
    return 0;
}

// Reads the schedule off the trace sH12L3. High (17) pre-empts the body at Normal (16) inside
// quor_thread_start, so H comes before 1. Low (15) is merely ready when 2 is added and gets the
// processor only when the body blocks, so L falls between 2 and 3.
TEST(ThreadScheduling, AHigherPriorityThreadRunsInsideStartALowerOneWhenTheStarterBlocks) {
    harness::run([] {
        trace = Trace{};
        static const char high_mark = 'H', low_mark = 'L';
        QuorThread* high = quor_thread_alloc_ex("High", 1024, mark, (void*)&high_mark);
        quor_thread_set_priority(high, QuorThreadPriorityHigh);
        QuorThread* low = quor_thread_alloc_ex("Low", 1024, mark, (void*)&low_mark);
        quor_thread_set_priority(low, QuorThreadPriorityLow);

        trace.add('s');
        quor_thread_start(high);
        trace.add('1');
        quor_thread_start(low);
        trace.add('2');
        quor_delay_tick(1);
        trace.add('3');
        EXPECT_STREQ(trace.text, "sH12L3");

        quor_thread_join(high);
        quor_thread_join(low);
        quor_thread_free(high);
        quor_thread_free(low);
    });
}

int32_t mark_and_yield(void* context) {
    for (int i = 0; i < 3; i++) {
        trace.add(*static_cast<const char*>(context));
        quor_thread_yield();
    }
    return 0;
}

// Neither thread runs until the body blocks in the first join. From then on each yield passes the
// processor to the other, which gives ABABAB; a yield that did nothing would give AAABBB.
TEST(ThreadScheduling, EqualPrioritiesTakeTurnsOnYield) {
    harness::run([] {
        trace = Trace{};
        static const char a = 'A', b = 'B';
        QuorThread* first = quor_thread_alloc_ex("A", 1024, mark_and_yield, (void*)&a);
        QuorThread* second = quor_thread_alloc_ex("B", 1024, mark_and_yield, (void*)&b);
        quor_thread_start(first);
        quor_thread_start(second);
        EXPECT_EQ(trace.length, 0) << "equal priority must not pre-empt the starter";
        quor_thread_join(first);
        quor_thread_join(second);
        EXPECT_STREQ(trace.text, "ABABAB");
        quor_thread_free(first);
        quor_thread_free(second);
    });
}

// The thread at Low (15) is ready but waits below the body at Normal (16). Dropping the body to
// Lowest (14) makes the kernel switch within the call, so T lands between a and b.
TEST(ThreadScheduling, LoweringTheCurrentPriorityLetsAReadyThreadRunAtOnce) {
    harness::run([] {
        trace = Trace{};
        static const char t = 'T';
        QuorThread* thread = quor_thread_alloc_ex("Ready", 1024, mark, (void*)&t);
        quor_thread_set_priority(thread, QuorThreadPriorityLow);
        quor_thread_start(thread);
        trace.add('a');
        quor_thread_set_current_priority(QuorThreadPriorityLowest);
        trace.add('b');
        EXPECT_STREQ(trace.text, "aTb");
        quor_thread_set_current_priority(QuorThreadPriorityNormal);
        quor_thread_join(thread);
        quor_thread_free(thread);
    });
}

// ---- Thread flags -------------------------------------------------------------------

TEST(ThreadFlags, SetReturnsTheFlagsAfterSettingAndRejectsBit31) {
    harness::run([] {
        const QuorThreadId self = quor_thread_get_current_id();
        EXPECT_EQ(quor_thread_flags_set(self, 0x1), 0x1u);
        EXPECT_EQ(quor_thread_flags_set(self, 0x4), 0x5u);
        // Refused as a whole: the valid bit 0x2 in the same argument is not set either, which the
        // wait below confirms.
        EXPECT_EQ(quor_thread_flags_set(self, 0x80000002u), QuorFlagErrorParameter);
        EXPECT_EQ(quor_thread_flags_set(nullptr, 0x2), QuorFlagErrorParameter);
        // Neither rejected call changed anything.
        EXPECT_EQ(quor_thread_flags_wait(0x2, QuorFlagWaitAny, 0), QuorFlagErrorResource);
        // The failed wait for 0x2 used up the pending notification but cleared neither of these
        // bits. This call therefore has to find them by reading the value before it asks the
        // kernel.
        EXPECT_EQ(quor_thread_flags_wait(0x5, QuorFlagWaitAll, 0), 0x5u);
        EXPECT_EQ(quor_thread_flags_wait(0x80000000u, QuorFlagWaitAny, 0), QuorFlagErrorParameter);
    });
}

// Separates the two failures: a zero timeout reports Resource without letting a tick pass, while a
// real one reports Timeout after exactly the ticks asked for.
TEST(ThreadFlags, NothingPendingFailsAtOnceWithoutTimeoutAndAfterItWithOne) {
    harness::run([] {
        uint32_t start = quor_get_tick();
        EXPECT_EQ(quor_thread_flags_wait(0x1, QuorFlagWaitAny, 0), QuorFlagErrorResource);
        EXPECT_EQ(quor_get_tick(), start);
        EXPECT_EQ(quor_thread_flags_wait(0x1, QuorFlagWaitAny, 10), QuorFlagErrorTimeout);
        EXPECT_EQ(quor_get_tick() - start, 10u);
    });
}

// Starts with 0x5 pending and waits for 0x1 three times. The first wait keeps everything, the
// second returns 0x5 but clears 0x1, the third finds only 0x4 and fails, which must leave 0x4 in
// place.
TEST(ThreadFlags, OnlyWantedBitsAreClearedAndNoClearKeepsThem) {
    harness::run([] {
        const QuorThreadId self = quor_thread_get_current_id();
        quor_thread_flags_set(self, 0x5);
        EXPECT_EQ(quor_thread_flags_wait(0x1, QuorFlagWaitAny | QuorFlagNoClear, 0), 0x5u);
        EXPECT_EQ(quor_thread_flags_wait(0x1, QuorFlagWaitAny, 0), 0x5u);
        EXPECT_EQ(quor_thread_flags_wait(0x1, QuorFlagWaitAny, 0), QuorFlagErrorResource);
        // Bit 2 was not wanted above, so it is still pending.
        EXPECT_EQ(quor_thread_flags_wait(0x4, QuorFlagWaitAny, 0), 0x4u);
    });
}

struct FlagPlan {
    QuorThreadId target;
    uint32_t first;
    uint32_t second;
};

// The first bits arrive 5 ticks after the thread begins and the second 10 ticks after; both are
// set even if the waiter has already gone on.
int32_t set_twice(void* context) {
    FlagPlan* plan = static_cast<FlagPlan*>(context);
    quor_delay_tick(5);
    quor_thread_flags_set(plan->target, plan->first);
    quor_delay_tick(5);
    quor_thread_flags_set(plan->target, plan->second);
    return 0;
}

// One wait for 0x3 and what it must give: the returned flags or error, how many ticks it took, and
// what is still pending afterwards.
struct WaitCase {
    const char* name;
    uint32_t options;
    uint32_t timeout;
    uint32_t result;
    uint32_t ticks;
    uint32_t left;  // pending once the setter is done; 0: none
};

class ThreadFlagsWait : public ::testing::TestWithParam<WaitCase> {};

// Another thread sets 0x1 after 5 ticks and 0x2 after 10; the body waits for 0x3.
TEST_P(ThreadFlagsWait, CollectsNotificationsUntilTheConditionHolds) {
    // The body is a lambda without captures, so the parameter reaches it through a static. It is
    // assigned separately because a static's initializer would run only for the first case.
    static WaitCase c;
    c = GetParam();
    harness::run([] {
        static FlagPlan plan;
        plan = {quor_thread_get_current_id(), 0x1, 0x2};
        QuorThread* setter = quor_thread_alloc_ex("Setter", 1024, set_twice, &plan);
        quor_thread_start(setter);
        // At equal priority the setter begins only when the body blocks in the wait, so both count
        // from the same tick.
        const uint32_t start = quor_get_tick();
        EXPECT_EQ(quor_thread_flags_wait(0x3, c.options, c.timeout), c.result);
        EXPECT_EQ(quor_get_tick() - start, c.ticks);
        // Joining first guarantees that both flags have been set before the remainder is read.
        quor_thread_join(setter);
        EXPECT_EQ(quor_thread_flags_wait(0x3, QuorFlagWaitAny, 0),
                  c.left ? c.left : QuorFlagErrorResource);
        quor_thread_free(setter);
    });
}

// With 0x1 at tick 5 and 0x2 at tick 10, waiting for any returns 0x1 and leaves 0x2, or leaves 0x3
// when clearing is off. Waiting for all collects 0x1, sleeps again and returns 0x3 at tick 10.
// With only 7 ticks it fails after 0x1, which is put back, and the later 0x2 makes the remainder
// 0x3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThreadFlagsWait,
    ::testing::Values(
        WaitCase{"AnyReturnsOnTheFirstBit", QuorFlagWaitAny, 100, 0x1, 5, 0x2},
        WaitCase{"AnyNoClearKeepsIt", QuorFlagWaitAny | QuorFlagNoClear, 100, 0x1, 5, 0x3},
        WaitCase{"AllWaitsForBoth", QuorFlagWaitAll, 100, 0x3, 10, 0},
        WaitCase{"AllForeverWaitsForBoth", QuorFlagWaitAll, QuorWaitForever, 0x3, 10, 0},
        // The bit that did come is not lost with the failed wait.
        WaitCase{"AllRunsOutInBetween", QuorFlagWaitAll, 7, QuorFlagErrorTimeout, 7, 0x3}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

int32_t wait_for_bit3(void* context) {
    *static_cast<uint32_t*>(context) =
        quor_thread_flags_wait(0x8, QuorFlagWaitAny, QuorWaitForever);
    trace.add('W');
    return 0;
}

// The waiter outranks the body and is already blocked when the interrupt comes. Setting its flag
// makes it ready, but it can run only after the handler ends: I, then W, then b once the body
// resumes.
TEST(ThreadFlags, AnInterruptWakesAHigherPriorityWaiterOnItsExit) {
    harness::run([] {
        trace = Trace{};
        static uint32_t result = 0;
        QuorThread* waiter = quor_thread_alloc_ex("Waiter", 1024, wait_for_bit3, &result);
        quor_thread_set_priority(waiter, QuorThreadPriorityHigh);
        quor_thread_start(waiter);
        run_in_isr([waiter] {
            // Returns 0x8 because the waiter cannot run and clear the flag while the handler is
            // still active.
            EXPECT_EQ(quor_thread_flags_set(quor_thread_get_id(waiter), 0x8), 0x8u);
            // Waiting could block, which a handler must not do, so even a zero timeout is refused.
            EXPECT_EQ(quor_thread_flags_wait(0x8, QuorFlagWaitAny, 0), QuorFlagErrorISR);
            trace.add('I');
        });
        trace.add('b');
        EXPECT_STREQ(trace.text, "IWb");
        EXPECT_EQ(result, 0x8u);
        quor_thread_join(waiter);
        quor_thread_free(waiter);
    });
}

// ---- Application ids ------------------------------------------------------------------

int32_t copy_appid(void* context) {
    *static_cast<const char**>(context) = quor_thread_get_appid(quor_thread_get_current_id());
    return 0;
}

struct TimerTaskView {
    QuorThread* current;
    QuorThread* created;
    const char* child_appid;
    bool done;
};

TEST(ThreadAppid, InheritedFromTheCreatorDriverBeforeTheSchedulerSystemElsewhere) {
    harness::run([] {
        // The harness created the body before starting the scheduler.
        EXPECT_STREQ(quor_thread_get_appid(quor_thread_get_current_id()), "driver");
        EXPECT_STREQ(quor_thread_get_appid(nullptr), "system");
        EXPECT_STREQ(quor_thread_get_appid(xTimerGetTimerDaemonTaskHandle()), "system");
        // The current id inside the handler belongs to the interrupted body, whose application id
        // is "driver"; the interrupt test has to win over it.
        run_in_isr(
            [] { EXPECT_STREQ(quor_thread_get_appid(quor_thread_get_current_id()), "system"); });

        static const char* child_appid = nullptr;
        QuorThread* app = quor_thread_alloc_ex("App", 2048, copy_appid, &child_appid);
        quor_thread_set_appid(app, "updater");
        quor_thread_start(app);
        quor_thread_join(app);
        // The pointer refers to the thread's own copy of the id, so it is compared before
        // quor_thread_free releases it.
        EXPECT_STREQ(child_appid, "updater");
        quor_thread_free(app);

        QuorThread* child = quor_thread_alloc_ex("Child", 2048, copy_appid, &child_appid);
        quor_thread_start(child);
        quor_thread_join(child);
        // Only the creator counts: the "updater" thread before it has no effect, and the body's
        // "driver" is passed on.
        EXPECT_STREQ(child_appid, "driver");
        quor_thread_free(child);
    });
}

// Runs on the timer service task, which is not a thread object, so the new thread has no parent to
// inherit from.
void start_from_timer_task(void* context, uint32_t) {
    TimerTaskView* view = static_cast<TimerTaskView*>(context);
    view->current = quor_thread_get_current();
    QuorThread* thread = quor_thread_alloc_ex("FromTimer", 1024, copy_appid, &view->child_appid);
    quor_thread_set_priority(thread, QuorThreadPriorityHigh);
    quor_thread_start(thread);  // runs at once: higher than the timer task
    view->created = thread;
    // Set last, since the body uses the other fields as soon as it sees it.
    view->done = true;
}

// Creating from a kernel task differs from asking about one: the new thread gets "unknown", while
// the timer task itself reads "system".
TEST(ThreadAppid, AThreadCreatedByATaskThatIsNoThreadIsUnknown) {
    harness::run([] {
        static TimerTaskView view = {};
        ASSERT_EQ(xTimerPendFunctionCall(start_from_timer_task, &view, 0, 10), pdPASS);
        while (!view.done) {
            quor_delay_tick(1);
        }
        EXPECT_STREQ(view.child_appid, "unknown");
        quor_thread_join(view.created);
        quor_thread_free(view.created);
    });
}

void see_current(void* context, uint32_t) {
    TimerTaskView* view = static_cast<TimerTaskView*>(context);
    view->current = quor_thread_get_current();
    view->child_appid = quor_thread_get_appid(quor_thread_get_current_id());
    view->done = true;
}

TEST(ThreadAppid, TheTimerServiceTaskIsNoThread) {
    harness::run([] {
        static TimerTaskView view = {};
        // A deliberately non-null start value: the null expected below can then only come from the
        // callback.
        view.current = reinterpret_cast<QuorThread*>(1);
        ASSERT_EQ(xTimerPendFunctionCall(see_current, &view, 0, 10), pdPASS);
        while (!view.done) {
            quor_delay_tick(1);
        }
        EXPECT_EQ(view.current, nullptr);
        EXPECT_STREQ(view.child_appid, "system");
    });
}

// ---- Configuration limits --------------------------------------------------------------

bool signal_handler(uint32_t, void*, void*) {
    return true;
}

// Changing the signal callback is allowed here because the thread does it to itself while Running.
// The outcome is handed back as the return code, 1 for success.
int32_t install_own_signal_callback(void* context) {
    QuorThread* self = quor_thread_get_current();
    quor_thread_set_signal_callback(self, signal_handler, context);
    return quor_thread_get_signal_callback(self) == signal_handler ? 1 : 0;
}

// The accepted extremes sit right beside the values that the crash cases refuse: 0x3FFFC beside
// 0x40000, and priority 31 beside 32. The thread then runs with the last values set, which include
// a null name.
TEST(ThreadConfig, LimitsAreAcceptedAtTheirEdges) {
    harness::run([] {
        QuorThread* thread = quor_thread_alloc();
        EXPECT_EQ(quor_thread_get_state(thread), QuorThreadStateStopped);
        EXPECT_EQ(quor_thread_get_signal_callback(thread), nullptr);
        quor_thread_set_stack_size(thread, 0x3FFFC);
        quor_thread_set_stack_size(thread, 2048);
        quor_thread_set_priority(thread, QuorThreadPriorityIsr);
        quor_thread_set_priority(thread, QuorThreadPriorityNormal);
        quor_thread_set_name(thread, "Named");
        quor_thread_set_name(thread, nullptr);
        quor_thread_set_callback(thread, install_own_signal_callback);
        quor_thread_start(thread);
        quor_thread_join(thread);
        EXPECT_EQ(quor_thread_get_return_code(thread), 1);
        quor_thread_free(thread);
    });
}

// ---- Checks that stop the system ---------------------------------------------------------

int32_t return_at_once(void*) {
    return 0;
}

// Nobody sets the flag, so the thread does not get to Stopped during a case.
int32_t wait_forever(void*) {
    quor_thread_flags_wait(0x1, QuorFlagWaitAny, QuorWaitForever);
    return 0;
}

// A body that must stop the system, and the report expected: the thread named in place, or an
// interrupt when place is null, followed by message.
struct CrashCase {
    const char* name;
    void (*body)();
    const char* place;  // null: an interrupt handler
    const char* message;
    uint32_t priority = QuorThreadPriorityNormal;
};

class ThreadCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(ThreadCrash, StopsTheSystemWithItsReport) {
    static CrashCase c;
    c = GetParam();
    harness::Result result = core_test::run_crash([] { c.body(); }, true, "TestBody", c.priority);
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted) << result.report;
    EXPECT_TRUE(harness::is_crash_report(result.report, c.message));
    if (c.place) {
        EXPECT_NE(result.log.find(core_test::crash_head(c.place, c.message)), std::string::npos)
            << result.log;
    } else {
        // The text between the prefix and the closing bracket is left open, so the prefix is found
        // first and the message is searched for after it.
        const size_t at = result.log.find("[CRASH][ISR ");
        ASSERT_NE(at, std::string::npos) << result.log;
        EXPECT_NE(result.log.find(std::string("] ") + c.message, at), std::string::npos)
            << result.log;
    }
}

void stack_size(size_t size) {
    QuorThread* thread = quor_thread_alloc();
    quor_thread_set_stack_size(thread, size);
}

// Not started here. Until a case starts it, it is Stopped, so join and free would go through if it
// were not for their service checks.
QuorThread* service_that_returns() {
    return quor_thread_alloc_service("Svc", 1024, return_at_once, nullptr);
}

// A thread resumed after it handed itself to the background thread: the body
// runs above that thread so that it cannot delete it first.
int32_t finish_high(void*) {
    return 0;
}

// The thread at priority 31 runs to its end inside quor_thread_start, queues itself and suspends.
// Its state is then Stopping and its task not yet deleted, so the resume makes it continue past
// vTaskSuspend into the crash, which is reported under its own name.
void resume_a_stopping_thread() {
    QuorThread* thread = quor_thread_alloc_ex("Zombie", 1024, finish_high, nullptr);
    quor_thread_set_priority(thread, QuorThreadPriorityIsr);
    quor_thread_start(thread);
    EXPECT_EQ(quor_thread_get_state(thread), QuorThreadStateStopping);
    vTaskResume(reinterpret_cast<TaskHandle_t>(quor_thread_get_id(thread)));
}

// Sizes fail for three different reasons: 0, one word above the limit at 0x40000, and 1022, which
// is not a multiple of 4. Cases reported under TestBody fail in the caller; ServiceReturns and
// ResumedAfterStopping fail in the thread itself and carry its name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThreadCrash,
    ::testing::Values(
        CrashCase{"StackSizeZero", [] { stack_size(0); }, "TestBody", "quor_check failed"},
        CrashCase{"StackSizeTooLarge", [] { stack_size(0x40000); }, "TestBody",
                  "quor_check failed"},
        CrashCase{"StackSizeNotWords", [] { stack_size(1022); }, "TestBody", "quor_check failed"},
        CrashCase{"Priority32",
                  [] { quor_thread_set_priority(quor_thread_alloc(), (QuorThreadPriority)32); },
                  "TestBody", "quor_check failed"},
        CrashCase{"CurrentPriority32",
                  [] { quor_thread_set_current_priority((QuorThreadPriority)32); }, "TestBody",
                  "quor_check failed"},
        CrashCase{"JoinItself", [] { quor_thread_join(quor_thread_get_current()); }, "TestBody",
                  "quor_check failed"},
        CrashCase{"JoinAService", [] { quor_thread_join(service_that_returns()); }, "TestBody",
                  "quor_check failed"},
        CrashCase{"FreeAService", [] { quor_thread_free(service_that_returns()); }, "TestBody",
                  "quor_check failed"},
        CrashCase{"StackSizeOfAService",
                  [] { quor_thread_set_stack_size(service_that_returns(), 2048); }, "TestBody",
                  "quor_check failed"},
        CrashCase{"StartWithoutBody",
                  [] {
                      QuorThread* thread = quor_thread_alloc();
                      quor_thread_set_stack_size(thread, 1024);
                      quor_thread_start(thread);
                  },
                  "TestBody", "quor_check failed"},
        CrashCase{"StartWithoutStack",
                  [] {
                      // The opposite gap to the case above: a callback is set, but the stack size
                      // is still 0.
                      QuorThread* thread = quor_thread_alloc();
                      quor_thread_set_callback(thread, return_at_once);
                      quor_thread_start(thread);
                  },
                  "TestBody", "quor_check failed"},
        CrashCase{"ConfigureWhileRunning",
                  [] {
                      QuorThread* thread =
                          quor_thread_alloc_ex("Busy", 1024, wait_forever, nullptr);
                      // At equal priority the new thread may still be Starting when the name is
                      // changed; any state but Stopped is refused.
                      quor_thread_start(thread);
                      quor_thread_set_name(thread, "Other");
                  },
                  "TestBody", "quor_check failed"},
        CrashCase{"SignalCallbackOfAnotherRunningThread",
                  [] {
                      QuorThread* thread =
                          quor_thread_alloc_ex("Busy", 1024, wait_forever, nullptr);
                      quor_thread_start(thread);
                      // Refused since the target is neither Stopped nor the calling thread;
                      // compare install_own_signal_callback.
                      quor_thread_set_signal_callback(thread, signal_handler, nullptr);
                  },
                  "TestBody", "quor_check failed"},
        CrashCase{"FreeARunningThread",
                  [] {
                      QuorThread* thread =
                          quor_thread_alloc_ex("Busy", 1024, wait_forever, nullptr);
                      quor_thread_start(thread);
                      quor_thread_free(thread);
                  },
                  "TestBody", "quor_check failed"},
        CrashCase{"ReturnCodeWhileRunning",
                  [] {
                      QuorThread* thread =
                          quor_thread_alloc_ex("Busy", 1024, wait_forever, nullptr);
                      quor_thread_start(thread);
                      // No run has finished yet, so there is no return code to give.
                      quor_thread_get_return_code(thread);
                  },
                  "TestBody", "quor_check failed"},
        CrashCase{"YieldFromAnInterrupt",
                  [] { core_test::run_in_isr([] { quor_thread_yield(); }); }, nullptr,
                  "quor_check failed"},
        CrashCase{"ServiceReturns",
                  [] {
                      quor_thread_start(service_that_returns());
                      // Blocks the body so that the service gets to run and return; the crash
                      // comes before the delay ends.
                      quor_delay_tick(10);
                  },
                  "Svc", "Service threads MUST NOT return"},
        CrashCase{"ResumedAfterStopping", resume_a_stopping_thread, "Zombie",
                  "You are doing it wrong", QuorThreadPriorityHighest + 1}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

}  // namespace
