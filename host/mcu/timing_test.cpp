// SysTick and the DWT cycle counter against virtual time: counts, flags,
// clock sources, clock changes and wrap-around; the order of model events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "platform/rtos/port_host/host.h"

namespace {

constexpr uint32_t kSystCsr = 0xE000E010u;
constexpr uint32_t kSystRvr = 0xE000E014u;
constexpr uint32_t kSystCvr = 0xE000E018u;
constexpr uint32_t kDemcr = 0xE000EDFCu;
constexpr uint32_t kDwtCtrl = 0xE0001000u;
constexpr uint32_t kCyccnt = 0xE0001004u;
constexpr uint32_t kCountFlag = 1u << 16;

// Runs body as the boot code of a run without a kernel, from time 0.
void on_core(void (*body)()) {
    // The body travels as a void pointer, so it has to be a plain function or a lambda without
    // captures. That is why the tests pass their data through file-level or static variables.
    rtos_host::RunResult result = rtos_host::run([](void* b) { reinterpret_cast<void (*)()>(b)(); },
                                                 reinterpret_cast<void*>(body));
    EXPECT_EQ(result.stop, rtos_host::Stop::Finished) << result.report;
}

// Steps must be in time order, since virtual time only moves forward. A flag read at one step is
// gone at the next unless another underflow came between.
struct SysTickStep {
    uint64_t at_ns;
    uint32_t cvr;
    bool count_flag;  // as CSR reads it then (the read clears it)
};

struct SysTickCase {
    const char* name;
    uint32_t csr;  // enable | interrupt | clock source
    uint32_t rvr;
    std::vector<SysTickStep> steps;
};

// Carries the parameter into the lambda below, which cannot capture it.
const SysTickCase* systick_case;

class SysTick : public testing::TestWithParam<SysTickCase> {};

// At 160 MHz, 3,125 ns are 500 cycles, so a reload of 999 reads 999 - 499 = 500. At 6,250 ns the
// count reaches 0 and sets the flag; 10 ns later one whole cycle has passed and the counter is
// back at 999. At 20,000 ns, 3,200 cycles make three periods and 200 cycles, which reads 800.
TEST_P(SysTick, CountsDownFromTheReloadValueAtItsClock) {
    systick_case = &GetParam();
    on_core([] {
        const SysTickCase& c = *systick_case;
        // The reload value goes in before the enable bit, because the write to CSR starts the
        // first period from it.
        mcu::bus_write(kSystRvr, c.rvr, 4);
        mcu::bus_write(kSystCvr, 0, 4);
        mcu::bus_write(kSystCsr, c.csr, 4);
        for (const SysTickStep& step : c.steps) {
            mcu::processor::advance_to(step.at_ns);
            EXPECT_EQ(mcu::bus_read(kSystCvr, 4), step.cvr) << "at " << step.at_ns;
            EXPECT_EQ((mcu::bus_read(kSystCsr, 4) & kCountFlag) != 0, step.count_flag)
                << "at " << step.at_ns;
        }
    });
}

// 160 MHz core clock: 1000 cycles are 6250 ns, at HCLK/8 50 us.
INSTANTIATE_TEST_SUITE_P(
    Core, SysTick,
    testing::Values(SysTickCase{"CoreClock",
                                5,
                                999,
                                {{0, 0, false},
                                 {3'125, 500, false},
                                 {6'250, 0, true},
                                 {6'260, 999, false},
                                 {18'750, 0, true},
                                 {20'000, 800, false}}},
                    SysTickCase{"HclkByEight", 1, 999, {{25'000, 500, false}, {50'000, 0, true}}},
                    SysTickCase{"Stopped", 0, 999, {{10'000, 0, false}, {20'000, 0, false}}}),
    [](const testing::TestParamInfo<SysTickCase>& info) { return info.param.name; });

// With a period of 6,250 ns the underflows fall at 6,250, 12,500 and 18,750 ns. Interrupts are
// taken only at whole microseconds here, so the handler sees 7,000, 13,000 and 19,000.
TEST(SysTick, RaisesItsExceptionAtEveryUnderflowWithTickInt) {
    on_core([] {
        // Static because the handler is a lambda without captures; cleared so that a repeated run
        // in the same process starts empty.
        static std::vector<uint64_t> taken;
        taken.clear();
        mcu::irq_set_handler(-1, [] { taken.push_back(mcu::now_ns()); });
        mcu::bus_write(kSystRvr, 999, 4);
        mcu::bus_write(kSystCvr, 0, 4);
        // Core clock, interrupt and enable together.
        mcu::bus_write(kSystCsr, 7, 4);
        for (uint64_t t = 1'000; t <= 20'000; t += 1'000) {
            mcu::processor::advance_to(t);
            mcu::processor::take_interrupts();
        }
        mcu::irq_set_handler(-1, nullptr);
        // Taken at the first delivery point after each underflow.
        EXPECT_EQ(taken, (std::vector<uint64_t>{7'000, 13'000, 19'000}));
    });
}

struct CycleStep {
    uint64_t at_ns;
    uint32_t clock_hz;  // set at this step before reading; 0: unchanged
    uint32_t cyccnt;
};

struct CycleCase {
    const char* name;
    uint32_t start;  // written to CYCCNT at time 0
    bool enabled;
    std::vector<CycleStep> steps;
};

const CycleCase* cycle_case;

class CycleCounter : public testing::TestWithParam<CycleCase> {};

TEST_P(CycleCounter, FollowsVirtualTimeAtTheCoreClock) {
    cycle_case = &GetParam();
    on_core([] {
        const CycleCase& c = *cycle_case;
        mcu::set_core_clock_hz(160'000'000);
        // Trace must be switched on in DEMCR before the DWT counter can be used.
        mcu::bus_write(kDemcr, 1u << 24, 4);
        mcu::bus_write(kDwtCtrl, c.enabled ? 1u : 0u, 4);
        mcu::bus_write(kCyccnt, c.start, 4);
        for (const CycleStep& step : c.steps) {
            mcu::processor::advance_to(step.at_ns);
            // The clock changes after time has moved, so the cycles up to this step belong to the
            // old rate. The second case reads 160,000 after 1 ms, then gains 80,000 in the next
            // one at 80 MHz.
            if (step.clock_hz != 0) {
                mcu::set_core_clock_hz(step.clock_hz);
            }
            EXPECT_EQ(mcu::bus_read(kCyccnt, 4), step.cyccnt) << "at " << step.at_ns;
        }
        // One case leaves the clock at 80 MHz, so the starting rate is put back.
        mcu::set_core_clock_hz(160'000'000);
    });
}

// In the wrap case 2,000 ns are 320 cycles, or 0x140; added to 0xFFFFFF00 that passes 2^32 and
// leaves 0x40.
INSTANTIATE_TEST_SUITE_P(
    Core, CycleCounter,
    testing::Values(CycleCase{"CountsAtTheCoreClock",
                              0,
                              true,
                              {{1'000'000, 0, 160'000}, {2'000'000, 0, 320'000}}},
                    // From 1 ms on at 80 MHz: one more millisecond adds half as much.
                    CycleCase{"PicksUpAClockChangeFromWhenItIsSeen",
                              0,
                              true,
                              {{1'000'000, 80'000'000, 160'000}, {2'000'000, 0, 240'000}}},
                    CycleCase{"WrapsAt32Bits", 0xFFFFFF00u, true, {{2'000, 0, 0x40u}}},
                    CycleCase{"StandsStillWhenDisabled", 1234, false, {{5'000'000, 0, 1234}}}),
    [](const testing::TestParamInfo<CycleCase>& info) { return info.param.name; });

TEST(CycleCounter, AWaitOnItEndsAtTheTimeItWaitsFor) {
    on_core([] {
        mcu::bus_write(kDemcr, 1u << 24, 4);
        mcu::bus_write(kDwtCtrl, 1u, 4);
        uint32_t start = mcu::bus_read(kCyccnt, 4);
        uint64_t reads = 0;
        // The unsigned difference stays right even if the counter wraps during the wait. The
        // target of 160,000 cycles is 1 ms at 160 MHz, and the loop has nothing but its own reads
        // to move time on.
        while (mcu::bus_read(kCyccnt, 4) - start < 160'000u) {
            reads++;
        }
        // Each read moves time at most 1 us, and the loop ends in its first
        // microsecond past 1 ms.
        EXPECT_GE(mcu::now_ns(), 1'000'000u);
        EXPECT_LE(mcu::now_ns(), 1'002'000u);
        // At no more than 1 us per read the wait takes about a thousand reads, so 100 is a loose
        // lower bound that catches time jumping ahead.
        EXPECT_GT(reads, 100u);
    });
}

// ---- The event queue -----------------------------------------------------------------

std::vector<std::string> event_log;

// Four events share one time, in the order owned, a, b, c. Arming owned again puts it behind c,
// and cancelling b leaves a gap without disturbing its neighbours.
TEST(Events, SameTimeEventsRunInTheOrderTheyWereArmed) {
    on_core([] {
        event_log.clear();
        const uint64_t t0 = mcu::now_ns();
        mcu::ModelEvent owned([] { event_log.push_back("owned"); });
        owned.arm_at(t0 + 100);
        mcu::schedule_at(t0 + 100, [] { event_log.push_back("a"); });
        mcu::EventId b = mcu::schedule_at(t0 + 100, [] { event_log.push_back("b"); });
        mcu::schedule_at(t0 + 50, [] { event_log.push_back("early"); });
        mcu::schedule_at(t0 + 100, [] { event_log.push_back("c"); });
        // Re-arming moves the owned event behind those already due then.
        owned.arm_at(t0 + 100);
        mcu::cancel(b);
        // One nanosecond short of the shared time, so just the early event may have run.
        mcu::processor::advance_to(t0 + 99);
        EXPECT_EQ(event_log, (std::vector<std::string>{"early"}));
        mcu::processor::advance_to(t0 + 100);
        EXPECT_EQ(event_log, (std::vector<std::string>{"early", "a", "c", "owned"}));
        EXPECT_FALSE(owned.armed());
    });
}

TEST(Events, AStaleIdCancelsNothingOnceItsSlotIsReused) {
    on_core([] {
        event_log.clear();
        const uint64_t t0 = mcu::now_ns();
        mcu::EventId first = mcu::schedule_at(t0 + 10, [] { event_log.push_back("first"); });
        mcu::processor::advance_to(t0 + 10);
        // The next event takes the slot the first one left.
        mcu::schedule_at(t0 + 20, [] { event_log.push_back("second"); });
        // The id is stale because its event has run. Cancelling it must not hit the second event,
        // and id 0, which stands for no event, must be ignored.
        mcu::cancel(first);
        mcu::cancel(0);
        mcu::processor::advance_to(t0 + 20);
        EXPECT_EQ(event_log, (std::vector<std::string>{"first", "second"}));
    });
}

TEST(Events, ACallbackReArmsItsOwnEventAndOthersKeepTheirPlaces) {
    on_core([] {
        event_log.clear();
        const uint64_t t0 = mcu::now_ns();
        // Many events at once: the queue's order holds across its levels.
        std::vector<uint64_t> order;
        static std::vector<uint64_t>* seen;
        seen = &order;
        for (uint64_t i = 0; i < 200; i++) {
            // 7919 and 200 have no common factor, so the 200 offsets are all different but
            // scrambled: 0, 119, 38 and so on. The queue has to sort them.
            uint64_t at = t0 + 1000 + (i * 7919) % 200;
            mcu::schedule_at(at, [at] { seen->push_back(at); });
        }
        static mcu::ModelEvent* tick;
        static int ticks;
        ticks = 0;
        mcu::ModelEvent periodic([] {
            // The first run is at 300 ns and four re-arms of 300 follow, so the fifth and last is
            // at 1,500, in the middle of the other events.
            if (++ticks < 5) {
                tick->arm_in(300);
            }
        });
        tick = &periodic;
        periodic.arm_at(t0 + 300);
        mcu::EventId dropped = mcu::schedule_at(t0 + 1100, [] { event_log.push_back("x"); });
        mcu::cancel(dropped);
        mcu::processor::advance_to(t0 + 2000);
        EXPECT_EQ(ticks, 5);
        EXPECT_EQ(periodic.at(), t0 + 1500);
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
        EXPECT_EQ(order.size(), 200u);
        EXPECT_TRUE(event_log.empty());
    });
}

}  // namespace
