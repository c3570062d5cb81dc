#include "core/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kernel.h"
#include "harness/harness.h"
#include "platform/rtos/rtos.h"

namespace {

struct Shot {
    uint32_t at;
    std::string task;
    bool operator==(const Shot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shot& shot) {
    return out << shot.task << "@" << shot.at;
}

struct Rig {
    uint32_t start = 0;
    std::vector<Shot> shots;
};

void note(void* context) {
    static_cast<Rig*>(context)->shots.push_back(
        {quor_get_tick() - static_cast<Rig*>(context)->start, pcTaskGetName(nullptr)});
}

void with_rig(std::function<void(Rig&)> body) {
    harness::run([&] {
        Rig local;
        quor_delay_tick(1);
        local.start = quor_get_tick();
        body(local);
    });
}

using Shots = std::vector<Shot>;

TEST(Timer, OneShotFiresOnceInTheTimerServiceTask) {
    with_rig([](Rig& r) {
        QuorTimer* timer = quor_timer_alloc(note, QuorTimerTypeOnce, &r);
        EXPECT_EQ(quor_timer_start(timer, 25), QuorStatusOk);
        quor_delay_tick(100);
        EXPECT_EQ(r.shots, (Shots{{25, "TimersSrv"}}));
    });
}

TEST(Timer, PeriodicTimerFiresEveryPeriodUntilStopped) {
    with_rig([](Rig& r) {
        QuorTimer* timer = quor_timer_alloc(note, QuorTimerTypePeriodic, &r);
        EXPECT_EQ(quor_timer_start(timer, 10), QuorStatusOk);
        quor_delay_tick(35);
        EXPECT_EQ(quor_timer_stop(timer), QuorStatusOk);
        quor_delay_tick(50);
        EXPECT_EQ(r.shots, (Shots{{10, "TimersSrv"}, {20, "TimersSrv"}, {30, "TimersSrv"}}));
    });
}

TEST(Timer, StartingARunningTimerRestartsItFromNowWithTheNewPeriod) {
    with_rig([](Rig& r) {
        QuorTimer* timer = quor_timer_alloc(note, QuorTimerTypeOnce, &r);
        EXPECT_EQ(quor_timer_start(timer, 30), QuorStatusOk);
        quor_delay_tick(20);
        EXPECT_EQ(quor_timer_start(timer, 15), QuorStatusOk);
        quor_delay_tick(50);
        EXPECT_EQ(r.shots, (Shots{{35, "TimersSrv"}}));
        // A one-shot timer that has fired can be started again.
        EXPECT_EQ(quor_timer_start(timer, 5), QuorStatusOk);
        quor_delay_tick(10);
        EXPECT_EQ(r.shots, (Shots{{35, "TimersSrv"}, {75, "TimersSrv"}}));
    });
}

TEST(Timer, StartingWithTheForeverPeriodStopsTheSystem) {
    harness::Options options;
    options.expect_stop = true;
    options.nvm_debug = true;  // halt, so the report stays the last word
    harness::Result result = harness::run(
        [] {
            QuorTimer* timer = quor_timer_alloc(note, QuorTimerTypeOnce, nullptr);
            quor_timer_start(timer, QuorWaitForever);
        },
        options);
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted) << result.report;
    EXPECT_NE(result.log.find("quor_check failed"), std::string::npos) << result.log;
}

}  // namespace
