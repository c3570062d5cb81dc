// The charger model as the driver sees it over I2C1: defaults and clamps,
// flags, masks and the interrupt pulse, and a whole charge cycle.
#include "devices/bq25798_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/kernel.h"
#include "harness/harness.h"
#include "lib/drivers/bq25798/bq25798.h"
#include "mcu/mcu.h"
#include "sim/board.h"
#include "targets/stm32u5/quor_hal_gpio.h"

namespace {

QuorHalI2cBusHandle* const h = &quor_hal_i2c_handle_1;

// A failed transfer is recorded as a test failure and the test carries on with v as it stands.
uint8_t read8(uint8_t reg) {
    uint8_t v = 0;
    EXPECT_TRUE(bq25798_read_reg_8(h, reg, &v));
    return v;
}

// High byte first, as the registers are laid out: 0x01, 0xA4 gives 420.
uint16_t read16(uint8_t reg) {
    uint8_t v[2] = {};
    EXPECT_TRUE(bq25798_read_mem(h, reg, v, 2));
    return uint16_t(v[0] << 8 | v[1]);
}

// Values are raw register counts of 10 mV or 10 mA. Each limit is written out of range and read
// back in a later transfer, since the model clamps when a transfer stops.
TEST(Bq25798Model, ClampsAndRegisterReset) {
    harness::run([] {
        quor_hal_i2c_acquire(h);
        EXPECT_EQ(read16(0x01), 420);
        EXPECT_TRUE(bq25798_write_reg_16(h, 0x06, 5));  // below 100 mA
        EXPECT_EQ(read16(0x06), 10);
        EXPECT_TRUE(bq25798_write_reg_16(h, 0x06, 400));  // above 3.3 A
        EXPECT_EQ(read16(0x06), 330);
        // 0x1FF is 511, the largest value the field holds, and still above the limit of 500.
        EXPECT_TRUE(bq25798_write_reg_16(h, 0x03, 0x1FF));
        EXPECT_EQ(read16(0x03), 500);
        EXPECT_TRUE(bq25798_write_reg_16(h, 0x01, 100));
        EXPECT_EQ(read16(0x01), 300);
        // The mask defaults to 0, so it needs another value for the reset to have something to
        // restore.
        EXPECT_TRUE(bq25798_write_reg_8(h, 0x28, 0xFE));
        EXPECT_TRUE(bq25798_reset(h));
        EXPECT_EQ(read16(0x01), 420);
        EXPECT_EQ(read16(0x06), 300);
        EXPECT_EQ(read8(0x28), 0x00);
        EXPECT_EQ(read8(0x09) & 0x40, 0);  // the reset bit clears itself
        EXPECT_EQ(read8(0x48), 0x19);
        quor_hal_i2c_release(h);
    });
}

// Plugs in VBUS, then raises a masked fault, and expects one pulse in total while the status still
// tells of both. The 3900 mV cell is well above pre-charge, so plugging in also starts a charge.
TEST(Bq25798Model, FlagsClearOnReadAndMasksGateThePulse) {
    harness::Options options;
    options.battery_mv = 3900;
    harness::run(
        [] {
            quor_hal_i2c_acquire(h);
            bq25798_set_cfg(h);
            uint32_t flags;
            // Reading clears the flags, so what setup left behind cannot be taken for a later
            // event.
            ASSERT_TRUE(bq25798_get_charger_irq_flags(h, &flags));
            quor_hal_i2c_release(h);

            // The line idles high and goes low for 256 us; both edges seen
            // through the pin's EXTI line.
            // Fixed storage: interrupts may not allocate.
            struct Edge {
                uint64_t ns;
                bool level;
            };
            // Static also because the callback is a plain function without captures and has no
            // other way to reach these.
            static Edge edge[8];
            static size_t edges = 0;
            static const GpioPin irq = {QUOR_GPIOC, 1u << 6};
            quor_hal_gpio_init(&irq, GpioModeInterruptRiseFall, GpioPullNo, GpioSpeedLow);
            quor_hal_gpio_add_int_callback(
                &irq,
                [](void*) {
                    if (edges < 8) {
                        edge[edges++] = {mcu::now_ns(), quor_hal_gpio_read(&irq)};
                    }
                },
                nullptr);
            // Scheduled 1 ms ahead, so it happens while the task sleeps. Input and charge status
            // change in two flag registers at once, but the second finds the line already low and
            // adds no pulse.
            mcu::schedule_in(1'000'000, [] { sim::charger().set_vbus(5000); });
            quor_delay_ms(5);
            // A masked flag gives no pulse (the fault masks are the
            // driver's to leave alone; set here by hand).
            quor_hal_i2c_acquire(h);
            // Mask 0x2C covers flag register 0x26, where raise_fault() puts faults of byte 0.
            EXPECT_TRUE(bq25798_write_reg_8(h, 0x2C, 0xFF));
            quor_hal_i2c_release(h);
            mcu::schedule_in(1'000'000, [] { sim::charger().raise_fault(0, 5); });
            quor_delay_ms(5);
            // Two edges are the one pulse from VBUS. This is checked before the next bus access,
            // because that access catches the charger up, and the charge stopped by the fault can
            // then raise a pulse of its own.
            ASSERT_EQ(edges, 2u);
            EXPECT_FALSE(edge[0].level);
            EXPECT_TRUE(edge[1].level);
            EXPECT_NEAR(double(edge[1].ns - edge[0].ns), 256'000.0, 1'000.0);

            quor_hal_i2c_acquire(h);
            ASSERT_TRUE(bq25798_get_charger_irq_flags(h, &flags));
            EXPECT_TRUE(flags & Bq25798ChargerFlagVbusPresent);
            EXPECT_TRUE(flags & Bq25798ChargerFlagChargeStatus);
            // The second read finds nothing, since the first one cleared the flags.
            ASSERT_TRUE(bq25798_get_charger_irq_flags(h, &flags));
            EXPECT_EQ(flags, 0u);
            Bq25798ChargerFault fault;
            ASSERT_TRUE(bq25798_get_charger_fault(h, &fault));
            // The fault status is kept apart from its flag and outlives the reads above.
            EXPECT_TRUE(fault.vbat_ovp);
            Bq25798ChargerStatus status;
            ASSERT_TRUE(bq25798_get_charger_status(h, &status));
            // A fault stops charging.
            EXPECT_EQ(status.chg_stat, Bq25798ChargerStatusChargeStatNot);
            quor_hal_i2c_release(h);
        },
        options);
}

// Charges a deeply discharged cell until termination and checks the order of the phases and the
// current at the start of each.
TEST(Bq25798Model, ChargeCycleRunsThroughItsPhases) {
    harness::Options options;
    options.battery_mv = 2000;
    options.until_ms = 20'000'000;
    harness::run(
        [] {
            quor_hal_i2c_acquire(h);
            bq25798_set_cfg(h);
            bq25798_set_input_current_limit(h, 3000);
            bq25798_set_charge_current_limit(h, 2000);
            quor_hal_i2c_release(h);
            // VBUS arrives only after the limits are set, so the whole charge runs under them.
            mcu::schedule_in(1000, [] { sim::charger().set_vbus(5000); });
            std::vector<uint8_t> phases;
            std::vector<int16_t> currents;
            Bq25798ChargerStatus status;
            Bq25798AdcValues adc;
            // Polls every 10 s for at most six hours, 2160 times. A phase that came and went
            // between two polls would not be recorded.
            for (int s = 0; s < 6 * 3600 && (phases.empty() || phases.back() != 7); s += 10) {
                quor_delay_ms(10'000);
                quor_hal_i2c_acquire(h);
                ASSERT_TRUE(bq25798_get_charger_status(h, &status));
                ASSERT_TRUE(bq25798_get_adc_values(h, &adc));
                quor_hal_i2c_release(h);
                // Both lists grow together on a change, so currents[i] is the first reading seen
                // in phases[i].
                if (phases.empty() || phases.back() != status.chg_stat) {
                    phases.push_back(status.chg_stat);
                    currents.push_back(adc.bat_i);
                }
            }
            // Trickle, pre-charge, fast, taper, termination, each seen once and in this order.
            EXPECT_EQ(phases, (std::vector<uint8_t>{1, 2, 3, 4, 7}))
                << ::testing::PrintToString(currents);
            EXPECT_EQ(currents[0], 100);  // trickle
            EXPECT_EQ(currents[1], 120);  // pre-charge default
            // Fast charge is held below 2 A by what 3 A at 5 V can give.
            EXPECT_GT(currents[2], 1500);
            EXPECT_LE(currents[2], 2000);
            EXPECT_EQ(currents[4], 0);
            // 0.95 is the curve point at 4094 mV, so the cell must rest above that.
            EXPECT_GT(sim::battery().soc(), 0.95f);
            // adc still holds the last poll, the one that saw termination.
            EXPECT_GE(adc.bat_v, 4150);
        },
        options);
}

}  // namespace
