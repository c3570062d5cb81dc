// External interrupt lines: routing, edges, masking and one callback per
// pin number.
#include "targets/stm32u5/quor_hal_gpio.h"

#include <gtest/gtest.h>

#include "core/critical.h"
#include "core/thread_test.h"
#include "platform/mcu/gpio_model.h"
#include "platform/mcu/mcu.h"
#include "tests/harness/harness.h"

namespace {

const GpioPin pc6 = {QUOR_GPIOC, 1u << 6};
const GpioPin pa6 = {QUOR_GPIOA, 1u << 6};
// Globals because the callback is a plain function pointer; the tests that count calls reset the
// counter first.
int calls = 0;
void* seen = nullptr;

void count(void* context) {
    calls++;
    seen = context;
}

// A device edge on PC6, then a point where interrupts are taken.
void drive_pc6(bool level) {
    // Port index 2 is port C.
    mcu::gpio_model().drive_input(2, 6, level);
    (void)quor_reg_read32(0xE0001004u);
}

TEST(QuorHalGpio, FallingEdgeCallsTheLinesCallbackOnce) {
    harness::run([] {
        calls = 0;
        // The input starts high, before the trigger is armed, so the first low level is a real
        // falling edge.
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
            // The critical section holds the interrupt back, so the edge stays pending until the
            // disable clears it. Without that clearing, the callback would run at a later enable
            // and the count would be 2.
            QUOR_CRITICAL_ENTER();
            drive_pc6(false);
            quor_hal_gpio_disable_int_callback(&pc6);
            QUOR_CRITICAL_EXIT();
        }
        drive_pc6(true);
        quor_hal_gpio_enable_int_callback(&pc6);
        (void)quor_reg_read32(0xE0001004u);
        EXPECT_EQ(calls, 1);
        // The callback was never added again, so this also shows that disabling keeps the slot.
        drive_pc6(false);
        EXPECT_EQ(calls, 2);

        // Another port's pin 6 leaves the line alone; this pin's analog mode
        // disarms it.
        quor_hal_gpio_init_simple(&pa6, GpioModeAnalog);
        // The line is still routed to port index 2 while PA6 has index 0, so the analog setup
        // skipped the disarming and the falling edge raises the count from 2 to 3.
        drive_pc6(true);
        drive_pc6(false);
        EXPECT_EQ(calls, 3);
        quor_hal_gpio_init_simple(&pc6, GpioModeAnalog);
        EXPECT_EQ(quor_reg_read32(0x46022004u) & (1u << 6), 0u);
        EXPECT_EQ(quor_reg_read32(0x46022080u) & (1u << 6), 0u);
    });
}

TEST(QuorHalGpio, BothEdgesCallOncePerEdge) {
    harness::run([] {
        calls = 0;
        // Starting low makes the first driven level a rising edge.
        drive_pc6(false);
        quor_hal_gpio_init(&pc6, GpioModeInterruptRiseFall, GpioPullNo, GpioSpeedLow);
        quor_hal_gpio_add_int_callback(&pc6, count, nullptr);
        drive_pc6(true);
        drive_pc6(false);
        EXPECT_EQ(calls, 2);
    });
}

TEST(QuorHalGpio, SecondCallbackForAPinNumberStopsTheSystem) {
    core_test::expect_crash({"SecondCallback", [] {
                                 quor_hal_gpio_add_int_callback(&pc6, count, nullptr);
                                 quor_hal_gpio_add_int_callback(&pa6, count, nullptr);
                             }});
}

}  // namespace
