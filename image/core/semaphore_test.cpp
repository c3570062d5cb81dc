// Semaphores: counts and limits, time-outs, interrupt rules and the event
// loop's view of them.
#include "core/semaphore.h"

#include <gtest/gtest.h>

#include <string>

#include "core/event_loop.h"
#include "core/kernel.h"
#include "core/thread.h"
#include "core/thread_test.h"
#include "harness/harness.h"

namespace {

using core_test::CrashCase;
using core_test::run_in_isr;

struct CountCase {
    uint32_t max_count;
    uint32_t initial_count;
};

class SemaphoreCounts : public ::testing::TestWithParam<CountCase> {};

// Takes without waiting until empty, then gives until full: each step keeps
// count + space == max, and one step past each end is refused.
TEST_P(SemaphoreCounts, TakeDownToZeroAndGiveUpToTheMaximum) {
    static CountCase c;
    c = GetParam();
    harness::run([] {
        QuorSemaphore* semaphore = quor_semaphore_alloc(c.max_count, c.initial_count);
        EXPECT_EQ(quor_semaphore_get_count(semaphore), c.initial_count);
        for (uint32_t taken = 0; taken < c.initial_count; taken++) {
            ASSERT_EQ(quor_semaphore_acquire(semaphore, 0), QuorStatusOk);
            EXPECT_EQ(quor_semaphore_get_count(semaphore) + quor_semaphore_get_space(semaphore),
                      c.max_count);
        }
        EXPECT_EQ(quor_semaphore_get_count(semaphore), 0u);
        EXPECT_EQ(quor_semaphore_acquire(semaphore, 0), QuorStatusErrorResource);
        for (uint32_t given = 0; given < c.max_count; given++) {
            ASSERT_EQ(quor_semaphore_release(semaphore), QuorStatusOk);
            EXPECT_EQ(quor_semaphore_get_space(semaphore), c.max_count - given - 1);
        }
        EXPECT_EQ(quor_semaphore_release(semaphore), QuorStatusErrorResource);
        EXPECT_EQ(quor_semaphore_get_count(semaphore), c.max_count);
        quor_semaphore_free(semaphore);
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, SemaphoreCounts,
                         ::testing::Values(CountCase{1, 0}, CountCase{1, 1}, CountCase{3, 0},
                                           CountCase{3, 2}, CountCase{5, 5}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                             return "Max" + std::to_string(info.param.max_count) + "Initial" +
                                    std::to_string(info.param.initial_count);
                         });

TEST(Semaphore, EmptyFailsAtOnceOrAfterTheTimeout) {
    harness::run([] {
        QuorSemaphore* semaphore = quor_semaphore_alloc(2, 0);
        const uint32_t start = quor_get_tick();
        EXPECT_EQ(quor_semaphore_acquire(semaphore, 0), QuorStatusErrorResource);
        EXPECT_EQ(quor_get_tick(), start);
        EXPECT_EQ(quor_semaphore_acquire(semaphore, 10), QuorStatusErrorTimeout);
        EXPECT_EQ(quor_get_tick() - start, 10u);
        quor_semaphore_free(semaphore);
    });
}

struct Waiter {
    QuorSemaphore* semaphore;
    char order[8];
    int length;
};

Waiter waiter;

int32_t acquire_and_mark(void*) {
    const QuorStatus status = quor_semaphore_acquire(waiter.semaphore, QuorWaitForever);
    waiter.order[waiter.length++] = 'W';
    return status;
}

TEST(Semaphore, AnInterruptReleaseWakesAHigherPriorityWaiterOnItsExit) {
    harness::run([] {
        waiter.semaphore = quor_semaphore_alloc(1, 0);
        QuorThread* thread = quor_thread_alloc_ex("Waiter", 1024, acquire_and_mark, nullptr);
        quor_thread_set_priority(thread, QuorThreadPriorityHigh);
        quor_thread_start(thread);
        run_in_isr([] {
            EXPECT_EQ(quor_semaphore_release(waiter.semaphore), QuorStatusOk);
            EXPECT_EQ(quor_semaphore_release(waiter.semaphore), QuorStatusErrorResource);
            waiter.order[waiter.length++] = 'I';
        });
        waiter.order[waiter.length++] = 'b';
        EXPECT_EQ(std::string(waiter.order, waiter.length), "IWb");
        quor_thread_join(thread);
        EXPECT_EQ(quor_thread_get_return_code(thread), QuorStatusOk);
        quor_thread_free(thread);
    });
}

TEST(Semaphore, InAnInterruptAcquireNeverWaits) {
    harness::run([] {
        static QuorSemaphore* semaphore;
        semaphore = quor_semaphore_alloc(4, 2);
        run_in_isr([] {
            EXPECT_EQ(quor_semaphore_acquire(semaphore, 1), QuorStatusErrorParameter);
            EXPECT_EQ(quor_semaphore_get_count(semaphore), 2u);
            EXPECT_EQ(quor_semaphore_acquire(semaphore, 0), QuorStatusOk);
            EXPECT_EQ(quor_semaphore_acquire(semaphore, 0), QuorStatusOk);
            EXPECT_EQ(quor_semaphore_acquire(semaphore, 0), QuorStatusErrorResource);
            EXPECT_EQ(quor_semaphore_get_space(semaphore), 4u);
        });
        EXPECT_EQ(quor_semaphore_get_count(semaphore), 0u);
        quor_semaphore_free(semaphore);
    });
}

// ---- Event loop ------------------------------------------------------------------------

struct LoopView {
    QuorEventLoop* loop;
    QuorSemaphore* semaphore;
    uint32_t called_at;
};

LoopView view;

void on_ready(QuorEventLoopObject* object, void*) {
    EXPECT_EQ(object, view.semaphore);
    EXPECT_EQ(quor_semaphore_acquire(view.semaphore, 0), QuorStatusOk);
    view.called_at = quor_get_tick();
    quor_event_loop_stop(view.loop);
}

int32_t release_later(void*) {
    quor_delay_tick(20);
    quor_semaphore_release(view.semaphore);
    return 0;
}

TEST(Semaphore, AReleaseWakesTheEventLoopThatWaitsOnIt) {
    harness::run([] {
        view.loop = quor_event_loop_alloc();
        view.semaphore = quor_semaphore_alloc(1, 0);
        quor_event_loop_subscribe_semaphore(view.loop, view.semaphore, QuorEventLoopEventIn,
                                            on_ready, nullptr);
        QuorThread* thread = quor_thread_alloc_ex("Giver", 1024, release_later, nullptr);
        const uint32_t start = quor_get_tick();
        quor_thread_start(thread);
        quor_event_loop_run(view.loop);
        EXPECT_EQ(view.called_at - start, 20u);
        quor_event_loop_unsubscribe(view.loop, view.semaphore);
        quor_thread_join(thread);
        quor_thread_free(thread);
        quor_event_loop_free(view.loop);
        quor_semaphore_free(view.semaphore);
    });
}

class SemaphoreCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(SemaphoreCrash, StopsTheSystem) {
    core_test::expect_crash(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SemaphoreCrash,
    ::testing::Values(CrashCase{"InitialAboveMaximum", [] { quor_semaphore_alloc(1, 2); }},
                      CrashCase{"MaximumZero", [] { quor_semaphore_alloc(0, 0); }},
                      CrashCase{"AllocInAnInterrupt",
                                [] { run_in_isr([] { quor_semaphore_alloc(1, 0); }); }},
                      CrashCase{"AcquireNull", [] { quor_semaphore_acquire(nullptr, 0); }},
                      CrashCase{"FreeWhileSubscribed",
                                [] {
                                    QuorEventLoop* loop = quor_event_loop_alloc();
                                    QuorSemaphore* semaphore = quor_semaphore_alloc(1, 0);
                                    quor_event_loop_subscribe_semaphore(
                                        loop, semaphore, QuorEventLoopEventIn, on_ready, nullptr);
                                    quor_semaphore_free(semaphore);
                                }}),
    core_test::crash_case_name);

}  // namespace
