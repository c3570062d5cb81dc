// Mutexes: owners, time-outs, recursion, priority inheritance and the
// interrupt rules.
#include "core/mutex.h"

#include <gtest/gtest.h>

#include "core/kernel.h"
#include "core/thread.h"
#include "core/thread_test.h"
#include "harness/harness.h"
#include "platform/rtos/rtos.h"

namespace {

using core_test::CrashCase;
using core_test::run_in_isr;

struct Holder {
    QuorMutex* mutex;
    uint32_t hold_ticks;
};

int32_t hold_for_a_while(void* context) {
    Holder* holder = static_cast<Holder*>(context);
    EXPECT_EQ(quor_mutex_acquire(holder->mutex, QuorWaitForever), QuorStatusOk);
    quor_delay_tick(holder->hold_ticks);
    EXPECT_EQ(quor_mutex_release(holder->mutex), QuorStatusOk);
    return 0;
}

// Starts a higher-priority thread that takes the mutex and holds it.
QuorThread* start_holder(Holder* holder) {
    QuorThread* thread = quor_thread_alloc_ex("Holder", 1024, hold_for_a_while, holder);
    quor_thread_set_priority(thread, QuorThreadPriorityHigh);
    quor_thread_start(thread);
    return thread;
}

TEST(Mutex, HeldByAnotherThreadFailsAtOnceOrAfterTheTimeout) {
    harness::run([] {
        static Holder holder;
        holder = {quor_mutex_alloc(QuorMutexTypeNormal), 100};
        QuorThread* thread = start_holder(&holder);
        EXPECT_EQ(quor_mutex_get_owner(holder.mutex), quor_thread_get_id(thread));

        uint32_t start = quor_get_tick();
        EXPECT_EQ(quor_mutex_acquire(holder.mutex, 0), QuorStatusErrorResource);
        EXPECT_EQ(quor_get_tick(), start);
        EXPECT_EQ(quor_mutex_acquire(holder.mutex, 10), QuorStatusErrorTimeout);
        EXPECT_EQ(quor_get_tick() - start, 10u);

        // Waiting long enough gets it as soon as the holder lets go.
        EXPECT_EQ(quor_mutex_acquire(holder.mutex, 200), QuorStatusOk);
        EXPECT_EQ(quor_get_tick() - start, 100u);
        EXPECT_EQ(quor_mutex_get_owner(holder.mutex), quor_thread_get_current_id());
        EXPECT_EQ(quor_mutex_release(holder.mutex), QuorStatusOk);
        EXPECT_EQ(quor_mutex_get_owner(holder.mutex), nullptr);

        quor_thread_join(thread);
        quor_thread_free(thread);
        quor_mutex_free(holder.mutex);
    });
}

TEST(Mutex, ANormalMutexTakenTwiceBlocksItsHolderForTheWholeTimeout) {
    harness::run([] {
        QuorMutex* mutex = quor_mutex_alloc(QuorMutexTypeNormal);
        ASSERT_EQ(quor_mutex_acquire(mutex, 0), QuorStatusOk);
        const uint32_t start = quor_get_tick();
        EXPECT_EQ(quor_mutex_acquire(mutex, 25), QuorStatusErrorTimeout);
        EXPECT_EQ(quor_get_tick() - start, 25u);
        EXPECT_EQ(quor_mutex_release(mutex), QuorStatusOk);
        quor_mutex_free(mutex);
    });
}

int32_t try_take(void* context) {
    QuorMutex* mutex = static_cast<QuorMutex*>(context);
    const QuorStatus status = quor_mutex_acquire(mutex, 0);
    if (status == QuorStatusOk) {
        quor_mutex_release(mutex);
    }
    return status;
}

TEST(Mutex, RecursiveIsReleasedAsOftenAsTakenBeforeOthersGetIt) {
    harness::run([] {
        QuorMutex* mutex = quor_mutex_alloc(QuorMutexTypeRecursive);
        for (int i = 0; i < 3; i++) {
            ASSERT_EQ(quor_mutex_acquire(mutex, 0), QuorStatusOk) << "take " << i;
        }
        QuorThread* other = quor_thread_alloc_ex("Other", 1024, try_take, mutex);
        for (int i = 0; i < 3; i++) {
            quor_thread_start(other);
            quor_thread_join(other);
            EXPECT_EQ(quor_thread_get_return_code(other), QuorStatusErrorResource)
                << "another thread took it with " << 3 - i << " takes outstanding";
            EXPECT_EQ(quor_mutex_get_owner(mutex), quor_thread_get_current_id());
            EXPECT_EQ(quor_mutex_release(mutex), QuorStatusOk);
        }
        EXPECT_EQ(quor_mutex_get_owner(mutex), nullptr);
        EXPECT_EQ(quor_mutex_release(mutex), QuorStatusErrorResource);
        quor_thread_start(other);
        quor_thread_join(other);
        EXPECT_EQ(quor_thread_get_return_code(other), QuorStatusOk);
        quor_thread_free(other);
        quor_mutex_free(mutex);
    });
}

int32_t take_forever(void* context) {
    QuorMutex* mutex = static_cast<QuorMutex*>(context);
    quor_mutex_acquire(mutex, QuorWaitForever);
    quor_mutex_release(mutex);
    return 0;
}

TEST(Mutex, TheHolderRunsAtTheHighestWaitersPriorityUntilItReleases) {
    harness::run([] {
        QuorMutex* mutex = quor_mutex_alloc(QuorMutexTypeNormal);
        ASSERT_EQ(quor_mutex_acquire(mutex, 0), QuorStatusOk);
        QuorThread* waiter = quor_thread_alloc_ex("Waiter", 1024, take_forever, mutex);
        quor_thread_set_priority(waiter, QuorThreadPriorityHighest);
        quor_thread_start(waiter);  // runs at once and blocks on the mutex
        EXPECT_EQ(uxTaskPriorityGet(xTaskGetCurrentTaskHandle()),
                  (UBaseType_t)QuorThreadPriorityHighest);
        EXPECT_EQ(quor_mutex_release(mutex), QuorStatusOk);
        EXPECT_EQ(uxTaskPriorityGet(xTaskGetCurrentTaskHandle()),
                  (UBaseType_t)QuorThreadPriorityNormal);
        quor_thread_join(waiter);
        quor_thread_free(waiter);
        quor_mutex_free(mutex);
    });
}

TEST(Mutex, InterruptsMayOnlyAskForTheOwner) {
    harness::run([] {
        static QuorMutex* mutex;
        mutex = quor_mutex_alloc(QuorMutexTypeNormal);
        ASSERT_EQ(quor_mutex_acquire(mutex, 0), QuorStatusOk);
        static QuorThreadId self;
        self = quor_thread_get_current_id();
        run_in_isr([] {
            EXPECT_EQ(quor_mutex_acquire(mutex, 0), QuorStatusErrorISR);
            EXPECT_EQ(quor_mutex_release(mutex), QuorStatusErrorISR);
            EXPECT_EQ(quor_mutex_get_owner(mutex), self);
        });
        EXPECT_EQ(quor_mutex_get_owner(mutex), self);
        EXPECT_EQ(quor_mutex_release(mutex), QuorStatusOk);
        quor_mutex_free(mutex);
    });
}

class MutexCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(MutexCrash, StopsTheSystem) {
    core_test::expect_crash(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MutexCrash,
    ::testing::Values(
        CrashCase{"UnknownType", [] { quor_mutex_alloc((QuorMutexType)2); }, "Fatal Error"},
        CrashCase{"AllocInAnInterrupt",
                  [] { run_in_isr([] { quor_mutex_alloc(QuorMutexTypeNormal); }); },
                  "quor_check failed"},
        CrashCase{"FreeNull", [] { quor_mutex_free(nullptr); }, "quor_check failed"},
        CrashCase{"AcquireNull", [] { quor_mutex_acquire(nullptr, 0); }, "quor_check failed"}),
    core_test::crash_case_name);

}  // namespace
