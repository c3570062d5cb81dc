// Time-outs on the cycle counter, run on the simulated core whose counter
// advances with every poll.
#include "lib/toolbox/timers.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "targets/hal/quor_hal_cortex.h"

namespace {

struct Polls {
    int calls = 0;
    int true_from = -1;  // the condition holds from this call on; -1: never
};

bool condition(void* context) {
    Polls* p = static_cast<Polls*>(context);
    p->calls++;
    return p->true_from >= 0 && p->calls >= p->true_from;
}

TEST(PreciseTimer, ExpiryAndWaiting) {
    bool zero_expired = false, fresh_expired = true, met = false, met_later = false;
    bool timed_out = true, expired_after_wait = false;
    Polls at_once, later, never;
    uint32_t value = 0, cycles_waited = 0;
    harness::run([&] {
        zero_expired = precise_timer_is_expired(precise_timer_create(0));

        PreciseTimer long_timer = precise_timer_create(1'000'000);
        value = long_timer.data[TimerDataIdxValue];
        fresh_expired = precise_timer_is_expired(long_timer);
        at_once.true_from = 1;
        met = precise_timer_wait_for(long_timer, condition, &at_once);
        later.true_from = 5;
        met_later = precise_timer_wait_for(long_timer, condition, &later);

        PreciseTimer short_timer = precise_timer_create(200);
        const uint32_t start = quor_hal_cpu_get_cycle_count();
        timed_out = !precise_timer_wait_for(short_timer, condition, &never);
        cycles_waited = quor_hal_cpu_get_cycle_count() - start;
        expired_after_wait = precise_timer_is_expired(short_timer);
    });
    EXPECT_TRUE(zero_expired);
    EXPECT_EQ(1'000'000u * 160u, value);
    EXPECT_FALSE(fresh_expired);
    EXPECT_TRUE(met);
    EXPECT_EQ(1, at_once.calls);
    EXPECT_TRUE(met_later);
    EXPECT_EQ(5, later.calls);
    EXPECT_TRUE(timed_out);
    EXPECT_GT(never.calls, 1);
    EXPECT_GE(cycles_waited, 200u * 160u);
    EXPECT_TRUE(expired_after_wait);
}

// A condition met only in the poll that also finds the timer expired counts
// as a time-out.
TEST(PreciseTimer, ConditionMetAtExpiryIsATimeout) {
    bool result = true;
    harness::run([&] {
        PreciseTimer t = precise_timer_create(0);
        Polls p;
        p.true_from = 1;
        result = precise_timer_wait_for(t, condition, &p);
    });
    EXPECT_FALSE(result);
}

}  // namespace
