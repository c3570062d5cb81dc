/*
 * Checks timers and the tick by comparing what fired, and at which tick, with an expected
 * timeline. The timeline cases run inside with_rig, which creates a loop in the harness and
 * publishes it through a global that the callbacks use to record themselves. A case can hook extra
 * work into those callbacks, such as blocking the thread or changing other timers. run_until
 * drives the loop up to a given tick by means of a one-shot timer that stops it. The misuse cases
 * use crash_case instead and expect a failed check to halt the system.
 */
#include "core/event_loop_timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/event_loop.h"
#include "core/event_loop_tick.h"
#include "core/kernel.h"
#include "core/thread.h"
#include "harness/harness.h"

namespace {

// What fired, and when, in ticks since the rig was made.
struct Fired {
    std::string name;
    uint32_t at;
    // Name and tick must both match exactly, so the timelines allow no drift.
    bool operator==(const Fired&) const = default;
};

// Lets a failed comparison print entries in the form b@30.
std::ostream& operator<<(std::ostream& out, const Fired& fired) {
    return out << fired.name << "@" << fired.at;
}

struct Rig {
    QuorEventLoop* loop = nullptr;
    uint32_t start = 0;
    std::vector<Fired> fired;
    // Optional extra work of a named timer's callback.
    std::function<void(const std::string&)> on_fire;
};

// The callbacks get only their own context, so they find the current rig here. It is set only
// while with_rig is running a case.
Rig* rig = nullptr;

struct Named {
    std::string name;
    QuorEventLoopTimer* timer = nullptr;
};

void note(void* context) {
    const std::string& name = static_cast<Named*>(context)->name;
    // Recorded before the hook runs, so a hook that delays does not change the time of its own
    // entry.
    rig->fired.push_back({name, quor_get_tick() - rig->start});
    if (rig->on_fire) {
        rig->on_fire(name);
    }
}

void stop_loop(void* context) {
    quor_event_loop_stop(static_cast<QuorEventLoop*>(context));
}

Named* make(const char* name, QuorEventLoopTimerType type) {
    // On the heap because the timer keeps this address as its callback context until release.
    Named* named = new Named{name};
    named->timer = quor_event_loop_timer_alloc(rig->loop, note, type, named);
    return named;
}

void release(Named* named) {
    quor_event_loop_timer_free(named->timer);
    // Can go at once, although the loop has yet to apply the free: a timer with a free pending no
    // longer calls back, so the context is not read again.
    delete named;
}

// Runs the loop until `ms` ticks after the rig's start.
void run_until(uint32_t ms) {
    QuorEventLoopTimer* stopper =
        quor_event_loop_timer_alloc(rig->loop, stop_loop, QuorEventLoopTimerTypeOnce, rig->loop);
    // Turns a time on the rig's clock into an interval: at tick 5, run_until(50) starts the
    // stopper with 45. The target must not lie in the past, or the unsigned subtraction wraps to a
    // huge interval.
    quor_event_loop_timer_start(stopper, ms - (quor_get_tick() - rig->start));
    quor_event_loop_run(rig->loop);
    quor_event_loop_timer_free(stopper);
}

void with_rig(std::function<void(Rig&)> body) {
    harness::run([&] {
        Rig local;
        rig = &local;
        local.loop = quor_event_loop_alloc();
        quor_delay_tick(1);  // start on a tick boundary
        local.start = quor_get_tick();
        // The body has to free its timers itself, since the loop goes right after it.
        body(local);
        quor_event_loop_free(local.loop);
        rig = nullptr;
    });
}

using Timeline = std::vector<Fired>;

TEST(EventLoopTimer, ShorterFirstAndEqualIntervalsInStartOrder) {
    with_rig([](Rig& r) {
        Named* slow = make("slow", QuorEventLoopTimerTypeOnce);
        Named* fast = make("fast", QuorEventLoopTimerTypeOnce);
        Named* a = make("a", QuorEventLoopTimerTypeOnce);
        Named* b = make("b", QuorEventLoopTimerTypeOnce);
        quor_event_loop_timer_start(slow->timer, 100);
        quor_event_loop_timer_start(fast->timer, 50);
        // b starts before a although it was made after it, so their order at tick 30 shows that
        // starting counts, not allocation.
        quor_event_loop_timer_start(b->timer, 30);
        quor_event_loop_timer_start(a->timer, 30);
        run_until(150);
        EXPECT_EQ(r.fired, (Timeline{{"b", 30}, {"a", 30}, {"fast", 50}, {"slow", 100}}));
        EXPECT_FALSE(quor_event_loop_timer_is_running(slow->timer));
        for (Named* n : {slow, fast, a, b}) {
            release(n);
        }
    });
}

TEST(EventLoopTimer, PeriodicTimerKeepsItsPhaseExactly) {
    with_rig([](Rig& r) {
        Named* periodic = make("p", QuorEventLoopTimerTypePeriodic);
        quor_event_loop_timer_start(periodic->timer, 10);
        run_until(45);
        EXPECT_EQ(r.fired, (Timeline{{"p", 10}, {"p", 20}, {"p", 30}, {"p", 40}}));
        EXPECT_TRUE(quor_event_loop_timer_is_running(periodic->timer));
        EXPECT_EQ(quor_event_loop_timer_get_interval(periodic->timer), 10u);
        // The last expiry was at 40 and the next is due at 50, so 5 ticks are left at 45.
        EXPECT_EQ(quor_event_loop_timer_get_remaining_time(periodic->timer), 5u);
        release(periodic);
    });
}

TEST(EventLoopTimer, StalledLoopSkipsMissedPeriodsAndKeepsThePhase) {
    with_rig([](Rig& r) {
        Named* periodic = make("p", QuorEventLoopTimerTypePeriodic);
        Named* staller = make("stall", QuorEventLoopTimerTypeOnce);
        quor_event_loop_timer_start(periodic->timer, 10);
        quor_event_loop_timer_start(staller->timer, 1);
        r.on_fire = [](const std::string& name) {
            if (name == "stall") {
                quor_delay_tick(35);  // the loop's thread is blocked for 35 ticks
            }
        };
        run_until(55);
        // The stall lasts from 1 to 36, over the expiries at 10, 20 and 30. They merge into one
        // call at 36, and the next comes at 40 rather than 46 because the phase is kept.
        EXPECT_EQ(r.fired, (Timeline{{"stall", 1}, {"p", 36}, {"p", 40}, {"p", 50}}));
        release(periodic);
        release(staller);
    });
}

TEST(EventLoopTimer, RequestsMadeBeforeTheLoopRunsReplaceEachOther) {
    with_rig([](Rig& r) {
        Named* restarted = make("restarted", QuorEventLoopTimerTypeOnce);
        Named* stopped = make("stopped", QuorEventLoopTimerTypeOnce);
        // Stopping a timer that never ran is allowed; the start that follows replaces the request.
        quor_event_loop_timer_stop(restarted->timer);
        quor_event_loop_timer_start(restarted->timer, 20);
        quor_event_loop_timer_start(stopped->timer, 10);
        quor_event_loop_timer_stop(stopped->timer);
        // Nothing is applied until the loop runs.
        EXPECT_FALSE(quor_event_loop_timer_is_running(restarted->timer));
        // Long enough for the requests to be applied, but too short for either timer to expire.
        run_until(5);
        EXPECT_TRUE(quor_event_loop_timer_is_running(restarted->timer));
        EXPECT_FALSE(quor_event_loop_timer_is_running(stopped->timer));
        // The second run does not restart anything: the timer still expires at 20, counted from
        // the first run.
        run_until(50);
        EXPECT_EQ(r.fired, (Timeline{{"restarted", 20}}));
        release(restarted);
        release(stopped);
    });
}

TEST(EventLoopTimer, StartStopAndRestartFromCallbacks) {
    with_rig([](Rig& r) {
        static Named* one;
        static Named* periodic;
        one = make("one", QuorEventLoopTimerTypeOnce);
        periodic = make("p", QuorEventLoopTimerTypePeriodic);
        quor_event_loop_timer_start(one->timer, 15);
        quor_event_loop_timer_start(periodic->timer, 10);
        // At 15 the first call of one restarts it and stops p before its expiry at 20. At 30 the
        // second call starts p with interval 7, which gives 37 and 44; the next would be 51, after
        // the end of the run.
        r.on_fire = [count = 0](const std::string& name) mutable {
            if (name == "one" && ++count == 1) {
                // Same interval again, from now.
                quor_event_loop_timer_restart(one->timer);
                // Still running until the loop has applied the request.
                EXPECT_TRUE(quor_event_loop_timer_is_running(periodic->timer));
                // Only queued here, so p still reports that it is running on the next line.
                quor_event_loop_timer_stop(periodic->timer);
                EXPECT_TRUE(quor_event_loop_timer_is_running(periodic->timer));
            } else if (name == "one") {
                quor_event_loop_timer_start(periodic->timer, 7);
            }
        };
        run_until(50);
        EXPECT_EQ(r.fired, (Timeline{{"p", 10}, {"one", 15}, {"one", 30}, {"p", 37}, {"p", 44}}));
        EXPECT_EQ(quor_event_loop_timer_get_interval(periodic->timer), 7u);
        release(one);
        release(periodic);
    });
}

TEST(EventLoopTimer, TimerStoppedOrFreedByAnEarlierCallbackNeverFires) {
    with_rig([](Rig& r) {
        // Static, so the hook can reach them without a capture.
        static Named* victims[2];
        Named* killer = make("killer", QuorEventLoopTimerTypeOnce);
        victims[0] = make("stopped", QuorEventLoopTimerTypeOnce);
        victims[1] = make("freed", QuorEventLoopTimerTypeOnce);
        // All three expire on the same tick; the killer is first in line.
        quor_event_loop_timer_start(killer->timer, 10);
        quor_event_loop_timer_start(victims[0]->timer, 10);
        quor_event_loop_timer_start(victims[1]->timer, 10);
        r.on_fire = [](const std::string& name) {
            if (name == "killer") {
                // Both victims have already expired at this point and are next in the list, so
                // only the pending requests keep them from firing.
                quor_event_loop_timer_stop(victims[0]->timer);
                quor_event_loop_timer_free(victims[1]->timer);
            }
        };
        run_until(30);
        EXPECT_EQ(r.fired, (Timeline{{"killer", 10}}));
        EXPECT_FALSE(quor_event_loop_timer_is_running(victims[0]->timer));
        // Its timer was already freed by the hook. Calling release would make a second request on
        // it and fail the check, so only the context is deleted.
        delete victims[1];
        release(victims[0]);
        release(killer);
    });
}

int32_t set_custom_event_later(void* context) {
    // Wakes on the tick on which the victim expires.
    quor_delay_tick(10);
    quor_event_loop_set_custom_event(static_cast<QuorEventLoop*>(context), 1);
    return 0;
}

// Custom events are handled after the timer requests of the same round, so the
// stop is still queued when the expired timer comes up.
TEST(EventLoopTimer, TimerStoppedInTheRoundItExpiresNeverFires) {
    with_rig([](Rig& r) {
        // Static, so the captureless callback below can use it.
        static Named* victim;
        victim = make("victim", QuorEventLoopTimerTypeOnce);
        quor_event_loop_timer_start(victim->timer, 10);
        quor_event_loop_set_custom_event_callback(
            r.loop, [](uint32_t, void*) { quor_event_loop_timer_stop(victim->timer); }, nullptr);
        QuorThread* setter = quor_thread_alloc_ex("Setter", 4096, set_custom_event_later, r.loop);
        // The event has to be set by the time the loop deals with tick 10, or the victim would
        // fire before its stop is requested.
        quor_thread_set_priority(setter, QuorThreadPriorityHigh);
        quor_thread_start(setter);
        run_until(30);
        // The run goes on well past tick 10, so an empty list means the stop won, not that the
        // timer was still waiting.
        EXPECT_TRUE(r.fired.empty());
        EXPECT_FALSE(quor_event_loop_timer_is_running(victim->timer));
        release(victim);
    });
}

TEST(EventLoopTimer, RemainingTimeFollowsTheClock) {
    with_rig([](Rig& r) {
        Named* timer = make("t", QuorEventLoopTimerTypeOnce);
        quor_event_loop_timer_start(timer->timer, 100);
        run_until(30);
        EXPECT_EQ(quor_event_loop_timer_get_remaining_time(timer->timer), 70u);
        // Applied at the beginning of the next run, which takes the timer out of the list but
        // leaves its interval and start time.
        quor_event_loop_timer_stop(timer->timer);
        run_until(40);
        // Stopped: computed from the last start, as it is.
        EXPECT_EQ(quor_event_loop_timer_get_remaining_time(timer->timer), 60u);
        run_until(200);
        // 200 ticks have passed against an interval of 100: the result stays at 0 instead of
        // wrapping.
        EXPECT_EQ(quor_event_loop_timer_get_remaining_time(timer->timer), 0u);
        EXPECT_TRUE(r.fired.empty());
        release(timer);
    });
}

// ---- Tick -------------------------------------------------------------------------

void tick_note(void* context) {
    rig->fired.push_back({static_cast<const char*>(context), quor_get_tick() - rig->start});
    if (rig->on_fire) {
        rig->on_fire(static_cast<const char*>(context));
    }
}

TEST(EventLoopTick, CatchesUpAfterAStallRoundByRoundThenKeepsItsPhase) {
    with_rig([](Rig& r) {
        // A writable array, because a string literal does not convert to the void pointer of the
        // context.
        static char tag[] = "tick";
        quor_event_loop_tick_set(r.loop, 100, tick_note, tag);
        r.on_fire = [count = 0](const std::string&) mutable {
            if (++count == 1) {
                // Blocks from 100 to 450. The calls due at 200, 300 and 400 are then all made at
                // 450, one per round, where a periodic timer would have merged them into one. From
                // 500 on the tick is back in phase.
                quor_delay_tick(350);
            }
        };
        run_until(650);
        EXPECT_EQ(r.fired, (Timeline{{"tick", 100},
                                     {"tick", 450},
                                     {"tick", 450},
                                     {"tick", 450},
                                     {"tick", 500},
                                     {"tick", 600}}));
    });
}

TEST(EventLoopTick, ATimerDueOnTheSameTickGoesFirstAndANullCallbackSwitchesTheTickOff) {
    with_rig([](Rig& r) {
        static char tag[] = "tick";
        quor_event_loop_tick_set(r.loop, 20, tick_note, tag);
        Named* timer = make("timer", QuorEventLoopTimerTypeOnce);
        quor_event_loop_timer_start(timer->timer, 20);
        run_until(50);
        // Interval 0 is accepted here because the callback is null. The calls that were due at 60,
        // 80 and 100 no longer come.
        quor_event_loop_tick_set(r.loop, 0, nullptr, nullptr);
        run_until(100);
        EXPECT_EQ(r.fired, (Timeline{{"timer", 20}, {"tick", 20}, {"tick", 40}}));
        release(timer);
    });
}

// Contract violations stop the system.
void crash_case(void (*body)(QuorEventLoop*)) {
    harness::Options options;
    options.expect_stop = true;
    options.nvm_debug = true;  // halt, so the report stays the last word
    // The body is expected to halt the system, so nothing frees the loop after it.
    harness::Result result = harness::run([body] { body(quor_event_loop_alloc()); }, options);
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted) << result.report;
    // Tells a failed check from a halt for another reason.
    EXPECT_NE(result.log.find("quor_check failed"), std::string::npos) << result.log;
}

void nothing(void*) {}

TEST(EventLoopTimerMisuse, ZeroTickIntervalWithACallback) {
    // The counterpart of switching the tick off: the same zero interval is refused once there is a
    // callback.
    crash_case([](QuorEventLoop* loop) { quor_event_loop_tick_set(loop, 0, nothing, nullptr); });
}

TEST(EventLoopTimerMisuse, RequestAfterFree) {
    crash_case([](QuorEventLoop* loop) {
        QuorEventLoopTimer* timer =
            quor_event_loop_timer_alloc(loop, nothing, QuorEventLoopTimerTypeOnce, nullptr);
        // The loop never runs here, so the free stays pending and the timer's memory is still
        // there. The start then finds the free request and fails the check.
        quor_event_loop_timer_free(timer);
        quor_event_loop_timer_start(timer, 10);
    });
}

TEST(EventLoopTimerMisuse, TypeAboveOne) {
    crash_case([](QuorEventLoop* loop) {
        // 2 is the first value above the periodic type. The check compares as unsigned, so a
        // negative value would fail it too.
        quor_event_loop_timer_alloc(loop, nothing, static_cast<QuorEventLoopTimerType>(2), nullptr);
    });
}

TEST(EventLoopTimerMisuse, ZeroPeriod) {
    crash_case([](QuorEventLoop* loop) {
        QuorEventLoopTimer* timer =
            quor_event_loop_timer_alloc(loop, nothing, QuorEventLoopTimerTypePeriodic, nullptr);
        // Refused at the start, as the interval is not known at allocation. A one-shot timer may
        // have interval 0 and is then due at once.
        quor_event_loop_timer_start(timer, 0);
    });
}

}  // namespace
