// The harness turns every way a run can end into something a test can see.
#include "harness/harness.h"

#include <gtest/gtest.h>

#include "core/check.h"
#include "core/kernel.h"
#include "core/mutex.h"
#include "core/thread.h"
#include "platform/rtos/rtos.h"

namespace {

// `ran` catches a run that ends without reaching the body, where the checks inside it would pass
// unnoticed.
TEST(Harness, BodyRunsAsATaskInVirtualTime) {
    bool ran = false;
    harness::Result result = harness::run([&] {
        EXPECT_STREQ(quor_thread_get_name(quor_thread_get_current_id()), "TestBody");
        uint64_t start = harness::now_ms();
        // One tick more than asked: the current tick is already under way.
        quor_delay_ms(5000);
        EXPECT_EQ(harness::now_ms() - start, 5001u);
        ran = true;
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(result.stop, rtos_host::Stop::Finished);
}

// The two mutexes of one task in the order it takes them. Two Pairs holding the same mutexes in
// swapped order form the lock cycle.
struct Pair {
    QuorMutex* first;
    QuorMutex* second;
};

int32_t take_in_order(void* context) {
    Pair* pair = static_cast<Pair*>(context);
    quor_mutex_acquire(pair->first, QuorWaitForever);
    // Gives the other task time to take its own first mutex. Without the delay one task could take
    // both and return, and no cycle would form.
    quor_delay_ms(10);
    quor_mutex_acquire(pair->second, QuorWaitForever);
    return 0;
}

TEST(Harness, TwoTasksWaitingOnEachOtherEndInADeadlockReport) {
    harness::Options options;
    options.expect_stop = true;
    harness::Result result = harness::run(
        [] {
            // Static, so the pointer handed to "Left" does not depend on the body's stack frame.
            static Pair ab, ba;
            ab.first = ba.second = quor_mutex_alloc(QuorMutexTypeNormal);
            ab.second = ba.first = quor_mutex_alloc(QuorMutexTypeNormal);
            quor_thread_start(quor_thread_alloc_ex("Left", 2048, take_in_order, &ab));
            // The body is the second party of the deadlock, which is why the report must name
            // TestBody as well as Left.
            take_in_order(&ba);
        },
        options);
    EXPECT_EQ(result.stop, rtos_host::Stop::Deadlock);
    EXPECT_NE(result.report.find("Left"), std::string::npos) << result.report;
    EXPECT_NE(result.report.find("TestBody"), std::string::npos) << result.report;
}

// One boot per test: the crash path keeps its state for a debugger.
harness::Result crash_with_debug_flag(bool debug) {
    harness::Options options;
    options.expect_stop = true;
    options.nvm_debug = debug;
    harness::Result result = harness::run([] { quor_crash("harness check"); }, options);
    // The second tag is the name of the crashing task, here the default Options::task_name.
    EXPECT_NE(result.log.find("[CRASH][TestBody] harness check"), std::string::npos) << result.log;
    return result;
}

TEST(Harness, ACrashWithTheDebugFlagHaltsTheDevice) {
    harness::Result result = crash_with_debug_flag(true);
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted);
    EXPECT_NE(result.log.find("System halted. Connect debugger for more info"), std::string::npos)
        << result.log;
}

TEST(Harness, ACrashWithoutTheDebugFlagResetsTheDevice) {
    harness::Result result = crash_with_debug_flag(false);
    EXPECT_EQ(result.stop, rtos_host::Stop::Reset);
    EXPECT_NE(result.log.find("Rebooting system."), std::string::npos) << result.log;
}

TEST(Harness, TheTimeLimitEndsARunThatNeverFinishes) {
    harness::Options options;
    options.expect_stop = true;
    options.until_ms = 2000;
    harness::Result result = harness::run(
        [] {
            // Each delay schedules another wake-up, so the run is not a deadlock and the time
            // limit has to end it.
            for (;;) {
                quor_delay_ms(100);
            }
        },
        options);
    EXPECT_EQ(result.stop, rtos_host::Stop::TimeLimit);
    // The run stops at the limit itself: 2000 ms are 2,000,000,000 ns.
    EXPECT_EQ(result.end_ns, 2'000'000'000ull);
}

}  // namespace
