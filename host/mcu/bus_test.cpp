// The register bus: windows, nesting, and the loud errors for what no model
// claims or implements.
#include <gtest/gtest.h>

#include <string>

#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "platform/rtos/port_host/host.h"

namespace {

// Answers its name and the offset it was asked for.
class Echo : public mcu::Peripheral {
  public:
    explicit Echo(uint32_t tag) : tag_(tag) {}
    // The tag sits in the high bits and the offset in the low ones, so one word tells which window
    // answered and where: Inner at offset 0xC reads 0xB000000C.
    uint32_t read(uint32_t offset, unsigned) override { return tag_ | offset; }
    void write(uint32_t offset, uint32_t value, unsigned) override {
        last_offset = offset;
        last_value = value;
    }
    // No window here has an offset of ~0u, so this value still standing means the model was never
    // written.
    uint32_t last_offset = ~0u;
    uint32_t last_value = 0;

  private:
    uint32_t tag_;
};

TEST(Bus, AWindowInsideAnotherTakesPrecedenceForItsAddressesOnly) {
    Echo outer(0xA0000000u);
    Echo inner(0xB0000000u);
    mcu::bus_attach(0x50000000u, 0x100u, &outer, "Outer");
    mcu::bus_attach(0x50000040u, 0x10u, &inner, "Inner");
    // Inner covers 0x50000040 to 0x5000004F. The reads take Outer's first word, the words on
    // either side of Inner, and Inner's own first and last, with each offset counted from the base
    // of the window that answers.
    EXPECT_EQ(mcu::bus_read(0x50000000u, 4), 0xA0000000u);
    EXPECT_EQ(mcu::bus_read(0x5000003Cu, 4), 0xA000003Cu);
    EXPECT_EQ(mcu::bus_read(0x50000040u, 4), 0xB0000000u);
    EXPECT_EQ(mcu::bus_read(0x5000004Cu, 4), 0xB000000Cu);
    EXPECT_EQ(mcu::bus_read(0x50000050u, 4), 0xA0000050u);
    mcu::bus_write(0x50000044u, 7, 4);
    EXPECT_EQ(inner.last_offset, 4u);
    EXPECT_EQ(inner.last_value, 7u);
    EXPECT_EQ(outer.last_offset, ~0u);
    // With Inner gone, Outer answers the same address with its own offset, 0x40. Both models are
    // locals, so they are detached before the test returns.
    mcu::bus_detach(&inner);
    EXPECT_EQ(mcu::bus_read(0x50000040u, 4), 0xA0000040u);
    mcu::bus_detach(&outer);
}

void attach_overlapping() {
    static Echo first(0);
    static Echo second(0);
    // First ends at 0x500000FF and Second would run from 0x50000080 to 0x5000017F, so Second is
    // half inside First and neither contains the other.
    mcu::bus_attach(0x50000000u, 0x100u, &first, "First");
    mcu::bus_attach(0x50000080u, 0x100u, &second, "Second");
}

TEST(BusDeathTest, WindowsThatOverlapWithoutNestingAreRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(attach_overlapping(), "window Second at 0x50000080 overlaps First at 0x50000000");
}

TEST(BusDeathTest, AnUnclaimedAddressOutsideARunAbortsNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No run is active here, so the error ends the process; inside a run, the same message comes
    // back in the result, as LoudBusErrors checks.
    EXPECT_DEATH((void)mcu::bus_read(0x5FFF0000u, 4), "read of 0x5fff0000: no model claims");
}

// Two registers that read the same constant; reads of the one at offset 0
// are declared a wait on time (a counter that is stopped, say).
class Counter : public mcu::Peripheral {
  public:
    uint32_t read(uint32_t, unsigned) override { return 0; }
    void write(uint32_t, uint32_t, unsigned) override {}
    bool read_waits(uint32_t offset) const override { return offset == 0; }
};

// The lambda given to the run captures nothing, so the address under test reaches it through this
// global.
uint32_t polled_address;

TEST(Bus, ReadsOfAWaitingRegisterMoveTimeWhereAConstantOneIsALivelock) {
    static Counter counter;
    mcu::bus_attach(0x50001000u, 0x10u, &counter, "Counter");
    rtos_host::RunOptions options;
    options.livelock_ns = 1'000'000'000ull;
    // Both registers read 0 forever and differ only in read_waits: true for offset 0, false for
    // offset 4. So the first loop must reach two seconds of virtual time, and the second must be
    // stopped by the one-second limit.
    for (uint32_t address : {0x50001000u, 0x50001004u}) {
        polled_address = address;
        rtos_host::RunResult result = rtos_host::run(
            [](void*) {
                // Twice the livelock limit of busy reading.
                while (mcu::now_ns() < 2'000'000'000ull) {
                    (void)mcu::bus_read(polled_address, 4);
                }
                rtos_host::finish();
            },
            nullptr, options);
        if (address == 0x50001000u) {
            EXPECT_EQ(result.stop, rtos_host::Stop::Finished) << result.report;
        } else {
            EXPECT_EQ(result.stop, rtos_host::Stop::Livelock);
            EXPECT_NE(result.report.find("polls register 0x50001004"), std::string::npos)
                << result.report;
        }
    }
    mcu::bus_detach(&counter);
}

struct LoudCase {
    // This becomes the test's name suffix, so it must be unique and hold only characters
    // googletest accepts in a name.
    const char* name;
    uint32_t address;
    bool write;
    const char* report;  // a part of it
};

const LoudCase* loud_case;

class LoudBusErrors : public testing::TestWithParam<LoudCase> {};

TEST_P(LoudBusErrors, EndTheRunWithAReportNamingTheAddressAndWho) {
    loud_case = &GetParam();
    // Static so that the lambda can reach it without a capture; it is set back to false for each
    // case because the cases may share one process.
    static bool carried_on;
    carried_on = false;
    rtos_host::RunResult result = rtos_host::run(
        [](void*) {
            if (loud_case->write) {
                mcu::bus_write(loud_case->address, 1, 4);
            } else {
                (void)mcu::bus_read(loud_case->address, 4);
            }
            // Reached only if the bus access returns, which would mean the error had not ended the
            // run.
            carried_on = true;
        },
        nullptr);
    EXPECT_EQ(result.stop, rtos_host::Stop::Error);
    EXPECT_NE(result.report.find(GetParam().report), std::string::npos) << result.report;
    EXPECT_NE(result.report.find("boot code"), std::string::npos) << result.report;
    EXPECT_FALSE(carried_on);
}

// The first two addresses lie in no window. The other two lie in a model's window at an offset it
// does not handle: 0xE0001008 is offset 8 of the DWT, which takes writes at 0 and 4 only.
INSTANTIATE_TEST_SUITE_P(
    Core, LoudBusErrors,
    testing::Values(LoudCase{"UnclaimedRead", 0x5FFF0000u, false,
                             "read of 0x5fff0000: no model claims"},
                    LoudCase{"UnclaimedWrite", 0x0F000000u, true,
                             "write of 0x00000001 to 0x0f000000: no model claims"},
                    LoudCase{"RegisterTheModelLacks", 0xE000ED30u, false,
                             "read of 0xe000ed30: register not implemented by model SCB"},
                    LoudCase{"WriteTheModelLacks", 0xE0001008u, true,
                             "write to 0xe0001008: register not implemented by model DWT"}),
    [](const testing::TestParamInfo<LoudCase>& info) { return info.param.name; });

}  // namespace
