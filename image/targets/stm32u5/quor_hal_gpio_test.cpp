// External interrupt lines: routing, edges, masking and one callback per
// pin number.
#include "targets/stm32u5/quor_hal_gpio.h"

#include <gtest/gtest.h>

#include "core/critical.h"
#include "core/thread_test.h"
#include "harness/harness.h"
#include "mcu/gpio_model.h"
#include "mcu/mcu.h"

namespace {

const GpioPin pc6 = {QUOR_GPIOC, 1u << 6};
const GpioPin pa6 = {QUOR_GPIOA, 1u << 6};
int calls = 0;
void* seen = nullptr;

void count(void* context) {
    calls++;
    seen = context;
}

// A device edge on PC6, then a point where interrupts are taken.
void drive_pc6(bool level) {
    mcu::gpio_model().drive_input(2, 6, level);
    (void)quor_reg_read32(0xE0001004u);
}

TEST(QuorHalGpio, FallingEdgeCallsTheLinesCallbackOnce) {
    harness::run([] {
        calls = 0;
        drive_pc6(true);
        quor_hal_gpio_init(&pc6, GpioModeInterruptFall, GpioPullNo, GpioSpeedLow);
        int context = 0;
        quor_hal_gpio_add_int_callback(&pc6, count, &context);
        drive_pc6(false);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen, &context);
        drive_pc6(true);  // no rising trigger
        EXPECT_EQ(calls, 1);

        // Disabled with an edge pending: the edge is dropped.
        {
            QUOR_CRITICAL_ENTER();
            drive_pc6(false);
            quor_hal_gpio_disable_int_callback(&pc6);
            QUOR_CRITICAL_EXIT();
        }
        drive_pc6(true);
        quor_hal_gpio_enable_int_callback(&pc6);
        (void)quor_reg_read32(0xE0001004u);
        EXPECT_EQ(calls, 1);
        drive_pc6(false);
        EXPECT_EQ(calls, 2);

        // Another port's pin 6 leaves the line alone; this pin's analog mode
        // disarms it.
        quor_hal_gpio_init_simple(&pa6, GpioModeAnalog);
        drive_pc6(true);
        drive_pc6(false);
        EXPECT_EQ(calls, 3);
        quor_hal_gpio_init_simple(&pc6, GpioModeAnalog);
        EXPECT_EQ(quor_reg_read32(0x46022004u) & (1u << 6), 0u);
        EXPECT_EQ(quor_reg_read32(0x46022080u) & (1u << 6), 0u);
    });
}

// Each start begins with every line's slot empty, as RAM is after a reset:
// a second run in one process fills the same slot again.
TEST(QuorHalGpio, EveryStartBeginsWithTheSlotsEmpty) {
    for (int run = 0; run < 2; run++) {
        harness::Result r = harness::run([] {
            calls = 0;
            drive_pc6(true);
            quor_hal_gpio_init(&pc6, GpioModeInterruptFall, GpioPullNo, GpioSpeedLow);
            quor_hal_gpio_add_int_callback(&pc6, count, nullptr);
            drive_pc6(false);
            EXPECT_EQ(calls, 1);
        });
        EXPECT_EQ(r.stop, rtos_host::Stop::Finished) << "run " << run << ": " << r.report;
    }
}

TEST(QuorHalGpio, BothEdgesCallOncePerEdge) {
    harness::run([] {
        calls = 0;
        drive_pc6(false);
        quor_hal_gpio_init(&pc6, GpioModeInterruptRiseFall, GpioPullNo, GpioSpeedLow);
        quor_hal_gpio_add_int_callback(&pc6, count, nullptr);
        drive_pc6(true);
        drive_pc6(false);
        EXPECT_EQ(calls, 2);
    });
}

// The flag is cleared before the callback: an edge that comes while the
// callback runs is delivered afterwards.
void edge_inside(void*) {
    if (calls++ == 0) {
        mcu::gpio_model().drive_input(2, 6, true);
        mcu::gpio_model().drive_input(2, 6, false);
    }
}

TEST(QuorHalGpio, AnEdgeDuringTheCallbackIsNotLost) {
    harness::run([] {
        calls = 0;
        drive_pc6(true);
        quor_hal_gpio_init(&pc6, GpioModeInterruptFall, GpioPullNo, GpioSpeedLow);
        quor_hal_gpio_add_int_callback(&pc6, edge_inside, nullptr);
        drive_pc6(false);
        EXPECT_EQ(calls, 2);
    });
}

TEST(QuorHalGpio, LineInterruptsRunAtTheNormalLevel) {
    harness::run([] {
        for (int irqn = 11; irqn <= 26; ++irqn) {
            EXPECT_TRUE(mcu::irq_is_enabled(irqn)) << irqn;
            EXPECT_EQ(mcu::irq_priority(irqn), 10u << 4) << irqn;
        }
    });
}

TEST(QuorHalGpio, ConfigurationProgramsThePortRegisters) {
    harness::run([] {
        const GpioPin pc8 = {QUOR_GPIOC, 1u << 8};
        quor_hal_gpio_init_ex(&pc8, GpioModeAltFunctionPushPull, GpioPullUp, GpioSpeedVeryHigh,
                              GpioAltFn12SDMMC1);
        mcu::GpioModel::PinState p = mcu::gpio_model().pin(2, 8);
        EXPECT_EQ(p.mode, mcu::GpioModel::Alternate);
        EXPECT_EQ(p.alt_fn, 12);
        EXPECT_EQ(p.pull, 1);
        EXPECT_EQ(p.speed, 3);
        EXPECT_FALSE(p.open_drain);
        // The standby pulls follow (port C: PUCRC, PDCRC).
        constexpr uint32_t kPucrc = 0x46020800u + 0x60u, kPdcrc = kPucrc + 4u;
        EXPECT_EQ(quor_reg_read32(kPucrc) & (1u << 8), 1u << 8);
        quor_hal_gpio_init(&pc8, GpioModeInput, GpioPullDown, GpioSpeedLow);
        EXPECT_EQ(quor_reg_read32(kPucrc) & (1u << 8), 0u);
        EXPECT_EQ(quor_reg_read32(kPdcrc) & (1u << 8), 1u << 8);
        quor_hal_gpio_init(&pc8, GpioModeInput, GpioPullNo, GpioSpeedLow);
        EXPECT_EQ(quor_reg_read32(kPdcrc) & (1u << 8), 0u);

        const GpioPin pb3 = {QUOR_GPIOB, 1u << 3};
        quor_hal_gpio_init_ex(&pb3, GpioModeAltFunctionOpenDrain, GpioPullNo, GpioSpeedLow,
                              GpioAltFn7USART1);
        p = mcu::gpio_model().pin(1, 3);
        EXPECT_EQ(p.alt_fn, 7);
        EXPECT_TRUE(p.open_drain);

        quor_hal_gpio_init(&pb3, GpioModeOutputOpenDrain, GpioPullDown, (GpioSpeed)7);
        p = mcu::gpio_model().pin(1, 3);
        EXPECT_EQ(p.mode, mcu::GpioModel::Output);
        EXPECT_TRUE(p.open_drain);
        EXPECT_EQ(p.pull, 2);
        EXPECT_EQ(p.speed, 0);  // an unknown speed leaves it as it was
        quor_hal_gpio_write(&pb3, true);
        EXPECT_TRUE(quor_hal_gpio_read(&pb3));
        quor_hal_gpio_write(&pb3, false);
        EXPECT_FALSE(quor_hal_gpio_read(&pb3));
        EXPECT_EQ(quor_hal_gpio_get_pin_num(&pc8), 8);
        const GpioPin none = {QUOR_GPIOC, 0};
        EXPECT_EQ(quor_hal_gpio_get_pin_num(&none), 16);
    });
}

const GpioPin two_bits = {QUOR_GPIOC, 0x0003};
const GpioPin port_k = {QUOR_GPIO_BASE + 10u * QUOR_GPIO_PORT_STRIDE, 1u << 2};

class QuorHalGpioMisuse : public testing::TestWithParam<core_test::CrashCase> {};

TEST_P(QuorHalGpioMisuse, StopsTheSystem) {
    core_test::expect_crash(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuorHalGpioMisuse,
    testing::Values(
        core_test::CrashCase{"SecondCallbackForAPinNumber",
                             [] {
                                 quor_hal_gpio_add_int_callback(&pc6, count, nullptr);
                                 quor_hal_gpio_add_int_callback(&pa6, count, nullptr);
                             }},
        core_test::CrashCase{"AlternateModeWithoutFunction",
                             [] { quor_hal_gpio_init_simple(&pa6, GpioModeAltFunctionPushPull); }},
        core_test::CrashCase{"NullCallback",
                             [] { quor_hal_gpio_add_int_callback(&pa6, nullptr, nullptr); }},
        core_test::CrashCase{"TwoBitsInTheMask",
                             [] { quor_hal_gpio_init_simple(&two_bits, GpioModeInput); },
                             "Invalid argument"},
        core_test::CrashCase{"PortOutsideAToJ", [] { quor_hal_gpio_enable_int_callback(&port_k); },
                             "Invalid argument"},
        core_test::CrashCase{
            "UnknownPull",
            [] { quor_hal_gpio_init(&pa6, GpioModeInput, (GpioPull)3, GpioSpeedLow); },
            "Incorrect GpioPull"}),
    core_test::crash_case_name);

}  // namespace
