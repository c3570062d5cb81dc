// The charger driver's register encodings against a plain register file on
// the charger's address, and its behaviour when reads fail.
#include "lib/drivers/bq25798/bq25798.h"

#include <gtest/gtest.h>

#include <set>

#include "core/thread_test.h"
#include "harness/harness.h"
#include "mcu/i2c_model.h"
#include "sim/board.h"

namespace {

// 256 registers with an auto-incrementing pointer; reads that start at a
// register in `fail_reads` are not acknowledged.
class RegisterFile : public mcu::I2cDevice {
  public:
    uint8_t regs[256] = {};
    // Compared with the pointer once, when a read starts. A burst that begins earlier and runs
    // across a listed register still succeeds, so list the first register of the burst.
    std::set<uint8_t> fail_reads;
    int writes = 0;
    bool start(bool read) override {
        // Only the first byte after a write start is the register pointer. A read start leaves
        // ptr_ alone, which lets a pointer write followed by a read work as one access.
        first_ = !read;
        return !(read && fail_reads.count(ptr_));
    }
    bool write(uint8_t b) override {
        if (first_) {
            first_ = false;
            ptr_ = b;
        } else {
            // The 8-bit pointer wraps from 255 to 0, so it cannot leave the array.
            regs[ptr_++] = b;
            writes++;
        }
        return true;
    }
    uint8_t read() override { return regs[ptr_++]; }

  private:
    uint8_t ptr_ = 0;
    bool first_ = false;
};

// Puts a blank register file in the charger's place and holds the bus, as the driver expects of
// its caller. The destructor restores the simulated charger before chip is destroyed, also when an
// ASSERT leaves the test early, so the bus model keeps no dangling pointer.
struct Rig {
    RegisterFile chip;
    Rig() {
        mcu::i2c1_model().attach(0x6B, &chip);
        quor_hal_i2c_acquire(&quor_hal_i2c_handle_1);
    }
    ~Rig() {
        quor_hal_i2c_release(&quor_hal_i2c_handle_1);
        mcu::i2c1_model().attach(0x6B, &sim::charger());
    }
    // Joins two registers high byte first: 0x01 and 0x4A give 0x014A = 330.
    uint16_t reg16(uint8_t a) const { return uint16_t(chip.regs[a] << 8 | chip.regs[a + 1]); }
};

QuorHalI2cBusHandle* const h = &quor_hal_i2c_handle_1;

// In the log, ret tells whether the read worked, not whether the part was accepted: PN 1 logs ret
// 1 although init returns false. A failed read logs zeros, not leftovers from the call before.
TEST(Bq25798, IdentificationLogsWhatWasRead) {
    harness::Result r = harness::run([] {
        Rig rig;
        rig.chip.regs[0x48] = 0x19;
        EXPECT_TRUE(bq25798_init(h));
        rig.chip.regs[0x48] = 0x0A;  // PN 1
        EXPECT_FALSE(bq25798_init(h));
        rig.chip.fail_reads = {0x48};
        EXPECT_FALSE(bq25798_init(h));
    });
    EXPECT_NE(r.log.find("ret: 1 pn: 3 rev: 1"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("ret: 1 pn: 1 rev: 2"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("ret: 0 pn: 0 rev: 0"), std::string::npos) << r.log;
}

TEST(Bq25798, LimitsAreWrittenInTheirUnits) {
    harness::run([] {
        Rig rig;
        // The limits are stored in tens of mA or mV. 1505 sits beside 1500 to pin down that the
        // remainder is dropped, not rounded up.
        struct {
            bool (*set)(QuorHalI2cBusHandle*, uint32_t);
            uint32_t value;
            uint8_t reg;
            uint16_t want;
        } cases[] = {
            {bq25798_set_input_current_limit, 3300, 0x06, 330},
            {bq25798_set_input_current_limit, 500, 0x06, 50},
            {bq25798_set_charge_voltage_limit, 4200, 0x01, 420},
            {bq25798_set_charge_current_limit, 1500, 0x03, 150},
            {bq25798_set_charge_current_limit, 1505, 0x03, 150},
            {bq25798_set_charge_current_limit, 5000, 0x03, 500},
        };
        for (const auto& c : cases) {
            EXPECT_TRUE(c.set(h, c.value));
            EXPECT_EQ(rig.reg16(c.reg), c.want) << c.value;
        }
    });
}

TEST(Bq25798, PowerSwitchKeepsTheOtherBits) {
    harness::run([] {
        Rig rig;
        // From 0, Reset gives 3 << 1 for SDRV_CTRL plus 1 for SDRV_DLY, which is 0x07.
        bq25798_power_switch(h, Bq25798PowerReset);
        EXPECT_EQ(rig.chip.regs[0x11], 0x07);
        rig.chip.regs[0x11] = 0x00;
        bq25798_power_switch(h, Bq25798PowerOff);
        EXPECT_EQ(rig.chip.regs[0x11], 0x05);
        // The upper bits start set to show that they survive: 0xF0 | 1 << 1 | 1 = 0xF3.
        rig.chip.regs[0x11] = 0xF0;
        bq25798_power_switch(h, Bq25798PowerShutdown);
        EXPECT_EQ(rig.chip.regs[0x11], 0xF3);
    });
}

TEST(Bq25798, FailedReadOfAReadModifyWriteWritesNothing) {
    harness::run([] {
        Rig rig;
        rig.chip.regs[0x0F] = 0x82;  // EN_AUTO_IBATDIS, EN_TERM, charging off
        rig.chip.regs[0x11] = 0x40;
        // These are the registers updated by read-modify-write. If a failed read were taken as
        // zero, the write that followed would clear bits such as EN_TERM in 0x0F.
        rig.chip.fail_reads = {0x0F, 0x11, 0x10, 0x12, 0x14};
        EXPECT_FALSE(bq25798_charge_enable(h, true));
        bq25798_power_switch(h, Bq25798PowerOff);
        // The result is true even though 0x10, 0x12 and 0x14 could not be read and stay unwritten,
        // so it does not tell a caller that they were updated.
        EXPECT_TRUE(bq25798_set_cfg(h));
        EXPECT_EQ(rig.chip.regs[0x0F], 0x82);
        EXPECT_EQ(rig.chip.regs[0x11], 0x00);  // set_cfg writes it whole
        EXPECT_EQ(rig.chip.regs[0x10], 0x00);
        EXPECT_EQ(rig.chip.regs[0x12], 0x00);
        EXPECT_EQ(rig.chip.regs[0x14], 0x00);
        bool enabled = true;
        EXPECT_FALSE(bq25798_read_charge_enabled(h, &enabled));
        // Without an out parameter, a failed read and charging switched off look alike here.
        EXPECT_FALSE(bq25798_is_charge_enabled(h));

        // Register 0x0F still holds 0x82, so enabling now adds just EN_CHG, bit 5: 0x82 | 0x20 =
        // 0xA2.
        rig.chip.fail_reads.clear();
        EXPECT_TRUE(bq25798_charge_enable(h, true));
        EXPECT_EQ(rig.chip.regs[0x0F], 0xA2);
        EXPECT_TRUE(bq25798_is_charge_enabled(h));
    });
}

TEST(Bq25798, FixedConfiguration) {
    harness::run([] {
        Rig rig;
        // The starting values are nonzero so that the checks can tell kept fields from rewritten
        // ones.
        rig.chip.regs[0x10] = 0xB5;  // VAC_OVP 3, VBUS_BACKUP 2, WATCHDOG 5
        rig.chip.regs[0x12] = 0x01;
        rig.chip.regs[0x14] = 0x16;  // EN_IINDPM, EN_EXTILIM, IBAT_REG 2
        EXPECT_TRUE(bq25798_set_cfg(h));
        // WATCHDOG goes from 5 to 0 and WD_RST is set, while VAC_OVP 3 and VBUS_BACKUP 2 stay:
        // 0x80 + 0x30 + 0x08.
        EXPECT_EQ(rig.chip.regs[0x10], 0xB8);
        const uint8_t masks[] = {0xFE, 0xFF, 0xFF, 0xFF};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(rig.chip.regs[0x28 + i], masks[i]);
        }
        EXPECT_EQ(rig.chip.regs[0x2C], 0x00);
        EXPECT_EQ(rig.chip.regs[0x2E], 0x80);
        EXPECT_EQ(rig.chip.regs[0x11], 0x00);
        EXPECT_EQ(rig.chip.regs[0x12], 0x11);
        // EN_EXTILIM is cleared, EN_IBAT and SFET_PRESENT are set, and EN_IINDPM and IBAT_REG 2
        // are kept: 0x80 + 0x20 + 0x10 + 0x04.
        EXPECT_EQ(rig.chip.regs[0x14], 0xB4);
        EXPECT_EQ(rig.chip.regs[0x17], 0x72);
        // TS_WARM 3 and BHOT 1, with TS_COOL, BCOLD and TS_IGNORE 0: 3 << 4 | 1 << 2, thus
        // TsWarm_55 and BHot_60.
        EXPECT_EQ(rig.chip.regs[0x18], 0x34);
        EXPECT_EQ(rig.reg16(0x06), 50);
        EXPECT_TRUE(bq25798_reset(h));
        EXPECT_EQ(rig.chip.regs[0x09], 0x40);
    });
}

TEST(Bq25798, MeasurementsAndPartialReads) {
    harness::run([] {
        Rig rig;
        const uint8_t first[] = {0x01, 0xF4, 0xFF, 0x38, 0x13, 0x88};  // 500 mA, -200 mA, 5 V
        // High byte first again: 4000 mV, 4100 mV, 1024 counts and -10 half degrees. This block
        // starts at 0x3B, apart from the first one, which ends at 0x36.
        const uint8_t second[] = {0x0F, 0xA0, 0x10, 0x04, 0x04, 0x00, 0xFF, 0xF6};
        memcpy(&rig.chip.regs[0x31], first, sizeof first);
        memcpy(&rig.chip.regs[0x3B], second, sizeof second);
        Bq25798AdcValues v = {};
        ASSERT_TRUE(bq25798_get_adc_values(h, &v));
        EXPECT_EQ(v.usb_i, 500);
        EXPECT_EQ(v.bat_i, -200);
        EXPECT_EQ(v.usb_v, 5000);
        EXPECT_EQ(v.bat_v, 4000);
        EXPECT_EQ(v.sys_v, 4100);
        EXPECT_NEAR(v.temp_bat_pct, 100.0f, 1e-3);  // 1024 counts of 0.0976563 %
        EXPECT_FLOAT_EQ(v.temp_charger, -5.0f);

        // Each field gets its own value, so the checks show which ones a failed call has touched.
        Bq25798AdcValues kept = {1, 2, 3, 4, 5, 6.0f, 7.0f};
        rig.chip.fail_reads = {0x31};
        EXPECT_FALSE(bq25798_get_adc_values(h, &kept));
        EXPECT_EQ(kept.usb_i, 4);
        EXPECT_EQ(kept.bat_v, 1);
        // Now the first block arrives and the second is refused, so the current and voltage from
        // the first are new while bat_v and sys_v keep 1 and 5.
        rig.chip.fail_reads = {0x3B};
        EXPECT_FALSE(bq25798_get_adc_values(h, &kept));
        EXPECT_EQ(kept.usb_i, 500);
        EXPECT_EQ(kept.bat_i, -200);
        EXPECT_EQ(kept.usb_v, 5000);
        EXPECT_EQ(kept.bat_v, 1);
        EXPECT_EQ(kept.sys_v, 5);

        // One bit in each byte, so a swapped byte order would show: bits 0, 8 + 7 = 15, 16 + 5 =
        // 21 and 24 + 4 = 28.
        const uint8_t flags[] = {0x01, 0x80, 0x20, 0x10};
        memcpy(&rig.chip.regs[0x22], flags, sizeof flags);
        uint32_t word = 0;
        ASSERT_TRUE(bq25798_get_charger_irq_flags(h, &word));
        EXPECT_EQ(word, Bq25798ChargerFlagVbusPresent | Bq25798ChargerFlagChargeStatus |
                            Bq25798ChargerFlagAdcDone | Bq25798ChargerFlagVbatOtgLow);
        rig.chip.regs[0x1C] = 0x6B;  // Fast charge, VBUS_STAT 5, BC1.2 done
        Bq25798ChargerStatus s = {};
        ASSERT_TRUE(bq25798_get_charger_status(h, &s));
        EXPECT_EQ(s.chg_stat, Bq25798ChargerStatusChargeStatFast);
        EXPECT_EQ(s.vbus_stat, Bq25798ChargerStatusVbusStatUnknown);
        EXPECT_EQ(s.bc1_2_done_stat, 1);
    });
}

// 3301 / 10 is 330, the same register value as for the permitted 3300, so the limit has to be
// checked in mA before the division.
TEST(Bq25798, LimitAboveItsMaximumStopsTheSystem) {
    core_test::expect_crash({"InputLimit", [] {
                                 quor_hal_i2c_acquire(h);
                                 bq25798_set_input_current_limit(h, 3301);
                             }});
}

}  // namespace
