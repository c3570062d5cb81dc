// Event flags: set and clear results, waiting for any or all bits with and
// without clearing, time-outs, and setting from interrupts.
#include "core/event_flag.h"

#include <gtest/gtest.h>

#include <string>

#include "core/kernel.h"
#include "core/thread.h"
#include "core/thread_test.h"
#include "harness/harness.h"

namespace {

using core_test::CrashCase;
using core_test::run_in_isr;

// The bits go from 0x5 to 0x7 to 0x4. Clearing 0 changes nothing and returns the current bits,
// which the tests below use as a read.
TEST(EventFlag, SetReturnsTheBitsAfterAndClearTheBitsBefore) {
    harness::run([] {
        QuorEventFlag* flag = quor_event_flag_alloc();
        EXPECT_EQ(quor_event_flag_set(flag, 0x5), 0x5u);
        EXPECT_EQ(quor_event_flag_set(flag, 0x2), 0x7u);
        EXPECT_EQ(quor_event_flag_clear(flag, 0x3), 0x7u);
        EXPECT_EQ(quor_event_flag_clear(flag, 0), 0x4u);
        // The widest value accepted: all 24 bits.
        EXPECT_EQ(quor_event_flag_set(flag, 0xFFFFFF), 0xFFFFFFu);
        quor_event_flag_free(flag);
    });
}

// One wait on bits set beforehand, with the value it must return and the bits it must leave.
struct WaitCase {
    const char* name;
    uint32_t preset;
    uint32_t flags;
    uint32_t options;
    uint32_t result;
    uint32_t left;  // bits still set afterwards
};

class EventFlagWaitNow : public ::testing::TestWithParam<WaitCase> {};

// Time-out 0: the outcome depends only on the bits already set.
TEST_P(EventFlagWaitNow, ResultAndBitsLeftBehind) {
    // Static so that the lambda needs no capture.
    static WaitCase c;
    c = GetParam();
    harness::run([] {
        QuorEventFlag* flag = quor_event_flag_alloc();
        quor_event_flag_set(flag, c.preset);
        EXPECT_EQ(quor_event_flag_wait(flag, c.flags, c.options, 0), c.result);
        EXPECT_EQ(quor_event_flag_clear(flag, 0), c.left);
        quor_event_flag_free(flag);
    });
}

// The result holds the bits before the wait clears its own: 0x5 with any of 0x3 wanted returns 0x5
// and leaves 0x4. An unmet wait clears nothing, so 0x1 is still there after asking for all of 0x3.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventFlagWaitNow,
    ::testing::Values(WaitCase{"AnyClearsOnlyTheWantedBits", 0x5, 0x3, QuorFlagWaitAny, 0x5, 0x4},
                      WaitCase{"AnyNoClear", 0x5, 0x3, QuorFlagWaitAny | QuorFlagNoClear, 0x5, 0x5},
                      WaitCase{"AllPresent", 0x7, 0x3, QuorFlagWaitAll, 0x7, 0x4},
                      WaitCase{"AllMissingOneLeavesTheOther", 0x1, 0x3, QuorFlagWaitAll,
                               QuorFlagErrorResource, 0x1},
                      WaitCase{"AnyNonePresent", 0x4, 0x3, QuorFlagWaitAny, QuorFlagErrorResource,
                               0x4}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

struct Setter {
    QuorEventFlag* flag;
};

// Filled in before the thread starts, so the thread finds a valid object.
Setter setter;

// Leaves five ticks between the bits, so that a wait for both can be told from a wait for either.
int32_t set_in_two_steps(void*) {
    quor_delay_tick(5);
    quor_event_flag_set(setter.flag, 0x1);
    quor_delay_tick(5);
    quor_event_flag_set(setter.flag, 0x2);
    return 0;
}

TEST(EventFlag, WaitAllBlocksUntilEveryBitIsSetAndTimesOutOtherwise) {
    harness::run([] {
        setter.flag = quor_event_flag_alloc();
        QuorThread* thread = quor_thread_alloc_ex("Setter", 1024, set_in_two_steps, nullptr);
        quor_thread_start(thread);
        uint32_t start = quor_get_tick();
        EXPECT_EQ(quor_event_flag_wait(setter.flag, 0x3, QuorFlagWaitAll, 100), 0x3u);
        // Ten ticks are both delays together; a wait ended by the first bit alone would show five.
        EXPECT_EQ(quor_get_tick() - start, 10u);
        // The successful wait cleared both bits on its way out.
        EXPECT_EQ(quor_event_flag_clear(setter.flag, 0), 0u);
        // With the setter finished, nothing can set a bit during the second wait, which has to run
        // its full ten ticks.
        quor_thread_join(thread);

        start = quor_get_tick();
        EXPECT_EQ(quor_event_flag_wait(setter.flag, 0x3, QuorFlagWaitAny, 10),
                  QuorFlagErrorTimeout);
        EXPECT_EQ(quor_get_tick() - start, 10u);
        quor_thread_free(thread);
        quor_event_flag_free(setter.flag);
    });
}

// The flag is static because the interrupt body has no captures. The bits are read before and
// after the sleep to show when the queued changes take effect.
TEST(EventFlag, FromAnInterruptSetAndClearAreDeferredToTheTimerTask) {
    harness::run([] {
        static QuorEventFlag* flag;
        flag = quor_event_flag_alloc();
        quor_event_flag_set(flag, 0x10);
        run_in_isr([] {
            // A set from an interrupt returns just the requested flags, without the 0x10 that is
            // already there.
            EXPECT_EQ(quor_event_flag_set(flag, 0x3), 0x3u);
            // Still 0x10 alone: the set queued one line earlier has not been applied yet.
            EXPECT_EQ(quor_event_flag_clear(flag, 0x10), 0x10u);
        });
        // The timer task (priority 2) applies both, in order, once this thread sleeps.
        EXPECT_EQ(quor_event_flag_clear(flag, 0), 0x10u);
        quor_delay_tick(1);
        // The set makes 0x13, then the clear of 0x10 leaves 0x3. In the opposite order the result
        // would be the same, so it is the values that are shown here.
        EXPECT_EQ(quor_event_flag_clear(flag, 0), 0x3u);
        quor_event_flag_free(flag);
    });
}

class EventFlagCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(EventFlagCrash, StopsTheSystem) {
    core_test::expect_crash(GetParam());
}

// 0x1000000 is bit 24, the first one above the accepted 0xFFFFFF. The waits use time-out 0, so a
// missing check would let them return instead of blocking the test.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventFlagCrash,
    ::testing::Values(
        CrashCase{"SetBit24", [] { quor_event_flag_set(quor_event_flag_alloc(), 0x1000000); }},
        CrashCase{"ClearBit24", [] { quor_event_flag_clear(quor_event_flag_alloc(), 0x1000000); }},
        CrashCase{"WaitBit24",
                  [] { quor_event_flag_wait(quor_event_flag_alloc(), 0x1000000, 0, 0); }},
        CrashCase{"WaitInAnInterrupt",
                  [] {
                      static QuorEventFlag* flag;
                      // Allocated in the thread, because allocating in the interrupt would crash
                      // by itself and hide the check under test.
                      flag = quor_event_flag_alloc();
                      run_in_isr([] { quor_event_flag_wait(flag, 0x1, 0, 0); });
                  }},
        CrashCase{"SetNull", [] { quor_event_flag_set(nullptr, 0x1); }}),
    core_test::crash_case_name);

}  // namespace
