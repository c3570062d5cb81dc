// The core's exceptions: which pending line runs first, what PRIMASK and
// BASEPRI hold off, and when a running handler is pre-empted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "platform/rtos/port_host/host.h"

namespace {

// System exceptions count as exception number minus 16, so the NMI, exception 2, is -14. Numbers
// below zero have no enable bit or priority byte in the NVIC.
constexpr int kNmi = -14;
constexpr uint32_t kCpuid = 0xE000ED00u;

struct Line {
    char name;
    int irqn;
    uint8_t priority;
    bool enabled;
    int raise_inside;  // a line its handler raises, or 0
};

struct PriorityCase {
    const char* name;
    std::vector<Line> lines;
    uint32_t primask;
    uint32_t basepri;
    std::vector<int> raise;  // raised in this order, in thread mode
    const char* masked;      // handler entries (+) and exits (-) under the masks
    const char* unmasked;    // once the masks are lifted
};

// boot is started with a null argument, so the test hands it the running case through this
// pointer. Handlers and boot share trace.
const PriorityCase* current_case;
std::string trace;

void configure(const Line& line) {
    if (line.irqn >= 0) {
        mcu::bus_write(0xE000E400u + line.irqn, line.priority, 1);
        uint32_t bit = 1u << (line.irqn % 32);
        mcu::bus_write((line.enabled ? 0xE000E100u : 0xE000E180u) + 4u * (line.irqn / 32), bit, 4);
    }
    // The line is captured by value, so the handler does not depend on the caller's reference.
    mcu::irq_set_handler(line.irqn, [line] {
        trace += std::string(1, line.name) + "+ ";
        if (line.raise_inside != 0) {
            mcu::irq_raise(line.raise_inside);
            (void)mcu::bus_read(kCpuid, 4);  // a point where the core can be taken
        }
        trace += std::string(1, line.name) + "- ";
    });
}

// Boot code without a kernel: thread mode on a fresh core.
void boot(void*) {
    const PriorityCase& c = *current_case;
    for (const Line& line : c.lines) {
        configure(line);
    }
    // The masks go up before anything is raised; set later, they could miss a line that had
    // already run.
    mcu::processor::set_primask(c.primask);
    mcu::processor::set_basepri(c.basepri);
    // The expected orders need a raise in thread mode to leave the line pending until the bus read
    // below. With A raised before the more urgent B, running A at once would break "B+ B- A+ A- ".
    for (int irqn : c.raise) {
        mcu::irq_raise(irqn);
    }
    (void)mcu::bus_read(kCpuid, 4);
    // What ran under the masks is set aside and trace emptied, so that the second comparison sees
    // just what lifting the masks released.
    std::string masked = trace;
    trace.clear();
    // No bus read follows, so the held lines are expected to have run by the time these two calls
    // return.
    mcu::processor::set_primask(0);
    mcu::processor::set_basepri(0);
    EXPECT_EQ(masked, c.masked);
    EXPECT_EQ(trace, c.unmasked);
    for (const Line& line : c.lines) {
        EXPECT_FALSE(mcu::irq_is_active(line.irqn)) << line.name;
        // A line that ran has lost its pending state; a disabled one must still have it.
        EXPECT_EQ(mcu::irq_is_pending(line.irqn), !line.enabled) << line.name;
        mcu::irq_set_handler(line.irqn, nullptr);
    }
}

class Priorities : public testing::TestWithParam<PriorityCase> {};

TEST_P(Priorities, DecideWhatRunsWhen) {
    current_case = &GetParam();
    trace.clear();
    rtos_host::RunResult result = rtos_host::run(boot, nullptr);
    // The checks at the end of boot count only if boot gets that far, so a run that stops early
    // has to fail here.
    EXPECT_EQ(result.stop, rtos_host::Stop::Finished) << result.report;
}

constexpr int A = 40, B = 41, C = 42;

INSTANTIATE_TEST_SUITE_P(
    Core, Priorities,
    testing::Values(
        PriorityCase{"TheMoreUrgentFirst",
                     {{'A', A, 0x80, true, 0}, {'B', B, 0x40, true, 0}},
                     0,
                     0,
                     {A, B},
                     "B+ B- A+ A- ",
                     ""},
        PriorityCase{"AmongEqualsTheLowerNumberFirst",
                     {{'A', A, 0x80, true, 0}, {'B', B, 0x80, true, 0}, {'C', C, 0x80, true, 0}},
                     0,
                     0,
                     {C, B, A},
                     "A+ A- B+ B- C+ C- ",
                     ""},
        PriorityCase{"OnlyTheUpperFourBitsCount",
                     {{'A', A, 0x8F, true, 0}, {'B', B, 0x80, true, 0}},
                     0,
                     0,
                     {B, A},
                     "A+ A- B+ B- ",
                     ""},
        PriorityCase{"ADisabledLineStaysPending",
                     {{'A', A, 0x80, false, 0}, {'B', B, 0xC0, true, 0}},
                     0,
                     0,
                     {A, B},
                     "B+ B- ",
                     ""},
        PriorityCase{"PrimaskHoldsEveryLineOff",
                     {{'A', A, 0x80, true, 0}, {'B', B, 0x00, true, 0}},
                     1,
                     0,
                     {A, B},
                     "",
                     "B+ B- A+ A- "},
        PriorityCase{"BasepriHoldsOffEqualAndLessUrgent",
                     {{'A', A, 0x80, true, 0}, {'B', B, 0x70, true, 0}, {'C', C, 0xA0, true, 0}},
                     0,
                     0x80,
                     {A, B, C},
                     "B+ B- ",
                     "A+ A- C+ C- "},
        PriorityCase{"TheNmiIgnoresPrimask",
                     {{'N', kNmi, 0, true, 0}, {'A', A, 0x00, true, 0}},
                     1,
                     0,
                     {A, kNmi},
                     "N+ N- ",
                     "A+ A- "},
        PriorityCase{"AMoreUrgentLinePreemptsARunningHandler",
                     {{'A', A, 0x80, true, B}, {'B', B, 0x40, true, 0}},
                     0,
                     0,
                     {A},
                     "A+ B+ B- A- ",
                     ""},
        PriorityCase{"AnEquallyUrgentLineWaitsForTheHandler",
                     {{'A', A, 0x80, true, B}, {'B', B, 0x80, true, 0}},
                     0,
                     0,
                     {A},
                     "A+ A- B+ B- ",
                     ""},
        PriorityCase{"ALessUrgentLineWaitsForTheHandler",
                     {{'A', A, 0x40, true, B}, {'B', B, 0x80, true, 0}},
                     0,
                     0,
                     {A},
                     "A+ A- B+ B- ",
                     ""}),
    [](const testing::TestParamInfo<PriorityCase>& info) { return info.param.name; });

}  // namespace
