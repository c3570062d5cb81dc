// I2C1 master transfers against the I2C1 model: the bytes on the wire, the
// chunking, and every way a transfer fails.
#include "targets/hal/quor_hal_i2c.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/thread_test.h"
#include "harness/harness.h"
#include "mcu/i2c_model.h"
#include "targets/stm32u5/reg.h"

namespace {

// Trace entries are 16 bits wide so that bus conditions sit above the data range: 0x200 is a STOP,
// 0x100 plus the address byte is a START, and 0x00 to 0xFF are data. start(0xD6) gives 0x1D6.
constexpr uint16_t kStop = 0x200;
uint16_t start(uint8_t addr8) {
    return uint16_t(0x100u | addr8);
}

// A slave at 0x50 that keeps what it is sent and answers a counter.
class Sink : public mcu::I2cDevice {
  public:
    std::vector<uint8_t> got;
    // Wraps after 255, so byte i of one long read is uint8_t(i).
    uint8_t next = 0;
    // Negative means no limit. The count is compared with got.size(), so clearing got also
    // restarts it.
    int nack_after = -1;  // data bytes acknowledged before a NACK
    uint64_t stretch = 0;
    bool start(bool) override { return true; }
    bool write(uint8_t b) override {
        // A refused byte is not stored: got holds acknowledged bytes only.
        if (nack_after >= 0 && int(got.size()) >= nack_after) {
            return false;
        }
        got.push_back(b);
        return true;
    }
    uint8_t read() override { return next++; }
    uint64_t stretch_ns() override { return stretch; }
};

// Puts a Sink on the shared model for the length of a test body. The model is given a pointer to
// the member, so the destructor must detach it before the Sink goes away. The model takes the
// 7-bit address 0x50, while the driver calls use the shifted form, 0x50 << 1 = 0xA0.
struct Rig {
    Sink sink;
    Rig() {
        mcu::i2c1_model().attach(0x50, &sink);
        mcu::i2c1_model().clear_trace();
    }
    ~Rig() { mcu::i2c1_model().detach(0x50); }
    const std::vector<uint16_t>& trace() { return mcu::i2c1_model().trace(); }
};

QuorHalI2cBusHandle* const h = &quor_hal_i2c_handle_1;

TEST(QuorHalI2c, RegisterReadIsAWriteThenAReadEachEndedByStop) {
    harness::run([] {
        mcu::i2c1_model().clear_trace();
        quor_hal_i2c_acquire(h);
        uint8_t part = 0;
        ASSERT_TRUE(quor_hal_i2c_read_reg_8(h, 0xD6, 0x48, &part, 50));
        quor_hal_i2c_release(h);
        // Only bits 3 to 5 of the register are pinned. The wanted trace below takes the whole byte
        // from part, so the other bits may have any value.
        EXPECT_EQ((part >> 3) & 7, 3);  // the board's charger
        std::vector<uint16_t> want = {start(0xD6), 0x48, kStop, start(0xD7), part, kStop};
        EXPECT_EQ(mcu::i2c1_model().trace(), want);
    });
}

TEST(QuorHalI2c, WritesAndReadsMoveEveryByteInOrder) {
    harness::run([] {
        Rig rig;
        quor_hal_i2c_acquire(h);
        // The 16-bit value goes out high byte first: 0x01A4 becomes 0x01, 0xA4 after the register
        // byte.
        EXPECT_TRUE(quor_hal_i2c_write_reg_16(h, 0xA0, 0x06, 0x01A4, 50));
        EXPECT_EQ(rig.sink.got, (std::vector<uint8_t>{0x06, 0x01, 0xA4}));

        // More than 255 bytes: a reloaded chunk of 255, then the rest, one START.
        std::vector<uint8_t> big(256);
        // 7 is odd, so the 256 products modulo 256 are all different, and a lost, repeated or
        // swapped byte shows up in the comparison.
        for (size_t i = 0; i < big.size(); ++i) {
            big[i] = uint8_t(i * 7);
        }
        rig.sink.got.clear();
        mcu::i2c1_model().clear_trace();
        EXPECT_TRUE(quor_hal_i2c_tx(h, 0xA0, big.data(), big.size(), 50));
        EXPECT_EQ(rig.sink.got, big);
        const auto& t = rig.trace();
        EXPECT_EQ(t.front(), start(0xA0));
        EXPECT_EQ(t.back(), kStop);
        EXPECT_EQ(std::count(t.begin(), t.end(), kStop), 1);
        // One START, 256 data bytes and one STOP; a second START between the chunks would make it
        // 259.
        EXPECT_EQ(t.size(), 258u);

        // 300 bytes also need more than one chunk, and they take the counter past its wrap:
        // in[299] is 299 - 256 = 43.
        std::vector<uint8_t> in(300);
        EXPECT_TRUE(quor_hal_i2c_rx_ext(h, 0xA0, false, in.data(), in.size(), QuorHalI2cBeginStart,
                                        QuorHalI2cEndStop, 50));
        for (size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(in[i], uint8_t(i)) << i;
        }
        quor_hal_i2c_release(h);
    });
}

TEST(QuorHalI2c, TransferTakesTheTimeOfItsBitsOnTheBus) {
    harness::run([] {
        Rig rig;
        quor_hal_i2c_acquire(h);
        // Taken after the acquire, so that only the transfer itself is timed.
        uint64_t t0 = mcu::now_ns();
        std::vector<uint8_t> data(100);
        EXPECT_TRUE(quor_hal_i2c_tx(h, 0xA0, data.data(), data.size(), 50));
        uint64_t took = mcu::now_ns() - t0;
        quor_hal_i2c_release(h);
        // 0x10F02A89 at 160 MHz: 181 prescaled clocks of 12.5 ns each per bit.
        uint64_t bit = mcu::i2c1_model().scl_period_ns();
        // 181 * 12.5 is 2262.5, cut to whole nanoseconds.
        EXPECT_EQ(bit, 2262u);
        // 101 bytes are the address plus 100 data bytes, each of 8 bits and an acknowledge. That
        // makes 909 * 2262 = 2,056,158 ns at least; the upper bound leaves as much again for the
        // driver's overhead.
        EXPECT_GE(took, 101 * 9 * bit);
        EXPECT_LT(took, 101 * 9 * bit * 2);
    });
}

// A driver that skips TIMINGR gets no bus: the chip has no timing to clock
// it with, and the model stops the run instead of clocking at 12 ns.
TEST(QuorHalI2c, AStartWithoutBusTimingIsRefused) {
    // Still false at the end only if the run stopped before the transfer call returned.
    bool returned = false;
    harness::Options options;
    options.expect_stop = true;
    harness::Result r = harness::run(
        [&] {
            Rig rig;
            quor_hal_i2c_acquire(h);
            const uint32_t i2c1 = mcu::I2cModel::kBase;
            // TIMINGR is written with the peripheral disabled, then PE is set again so that the
            // transfer reaches the model with zero timing.
            quor_reg_write32(i2c1 + 0x00u, quor_reg_read32(i2c1) & ~1u);  // PE off
            quor_reg_write32(i2c1 + 0x10u, 0);                            // TIMINGR
            quor_reg_write32(i2c1 + 0x00u, quor_reg_read32(i2c1) | 1u);
            uint8_t byte = 0;
            quor_hal_i2c_tx(h, 0xA0, &byte, 1, 50);
            returned = true;
        },
        options);
    EXPECT_FALSE(returned);
    EXPECT_EQ(r.stop, rtos_host::Stop::Error) << r.report;
    EXPECT_NE(r.report.find("TIMINGR 0"), std::string::npos) << r.report;
}

TEST(QuorHalI2c, NackedAddressFailsAtOnce) {
    harness::run([] {
        quor_hal_i2c_acquire(h);
        uint64_t t0 = mcu::now_ns();
        uint8_t b = 0;
        EXPECT_FALSE(quor_hal_i2c_read_reg_8(h, 0x42, 0x00, &b, 50));
        // 1 ms is far below the 50 ms timeout, so the failure has to come from the NACK and not
        // from waiting.
        EXPECT_LT(mcu::now_ns() - t0, 1'000'000u);
        // The bus is usable straight after.
        EXPECT_TRUE(quor_hal_i2c_read_reg_8(h, 0xD6, 0x48, &b, 50));
        quor_hal_i2c_release(h);
    });
}

TEST(QuorHalI2c, NackedDataFailsAndItsStaleByteIsNotSentNext) {
    harness::run([] {
        Rig rig;
        // The slave takes 0x06 and refuses 0x12. A byte left over from this transfer would appear
        // in got ahead of 0x09 in the next one.
        rig.sink.nack_after = 1;  // the register byte only
        quor_hal_i2c_acquire(h);
        EXPECT_FALSE(quor_hal_i2c_write_reg_16(h, 0xA0, 0x06, 0x1234, 50));
        rig.sink.nack_after = -1;
        rig.sink.got.clear();
        EXPECT_TRUE(quor_hal_i2c_write_reg_8(h, 0xA0, 0x09, 0x40, 50));
        quor_hal_i2c_release(h);
        EXPECT_EQ(rig.sink.got, (std::vector<uint8_t>{0x09, 0x40}));
    });
}

TEST(QuorHalI2c, LastByteNackedFails) {
    harness::run([] {
        Rig rig;
        // 0x06 and 0x12 are acknowledged and 0x34 is refused, so the NACK arrives when the driver
        // has no further byte to send and must still be noticed.
        rig.sink.nack_after = 2;
        quor_hal_i2c_acquire(h);
        EXPECT_FALSE(quor_hal_i2c_write_reg_16(h, 0xA0, 0x06, 0x1234, 50));
        quor_hal_i2c_release(h);
    });
}

TEST(QuorHalI2c, BusErrorAndLostArbitrationFailAndTheBusRecovers) {
    harness::run([] {
        Rig rig;
        quor_hal_i2c_acquire(h);
        // Each injection is made just before the write it is meant to break.
        mcu::i2c1_model().inject_bus_error();
        EXPECT_FALSE(quor_hal_i2c_write_reg_8(h, 0xA0, 0x01, 0x02, 50));
        mcu::i2c1_model().inject_arbitration_lost();
        uint64_t t0 = mcu::now_ns();
        EXPECT_FALSE(quor_hal_i2c_write_reg_8(h, 0xA0, 0x01, 0x02, 50));
        EXPECT_LT(mcu::now_ns() - t0, 1'000'000u);
        // Neither failed write got a data byte through to the slave.
        EXPECT_TRUE(rig.sink.got.empty());
        EXPECT_TRUE(quor_hal_i2c_write_reg_8(h, 0xA0, 0x03, 0x04, 50));
        EXPECT_EQ(rig.sink.got, (std::vector<uint8_t>{0x03, 0x04}));
        quor_hal_i2c_release(h);
    });
}

TEST(QuorHalI2c, StretchingPastTheDeadlineFailsAndANewOwnerStartsClean) {
    harness::run([] {
        Rig rig;
        rig.sink.stretch = mcu::I2cDevice::kForever;
        quor_hal_i2c_acquire(h);
        uint64_t t0 = mcu::now_ns();
        EXPECT_FALSE(quor_hal_i2c_write_reg_8(h, 0xA0, 0x01, 0x02, 20));
        uint64_t took = mcu::now_ns() - t0;
        // The wait must last the full 20 ms timeout and end within 1 ms after it.
        EXPECT_GE(took, 20'000'000u);
        EXPECT_LT(took, 21'000'000u);
        quor_hal_i2c_release(h);
        // Releasing turns the peripheral off, which resets it.
        rig.sink.stretch = 0;
        rig.sink.got.clear();
        quor_hal_i2c_acquire(h);
        EXPECT_TRUE(quor_hal_i2c_write_reg_8(h, 0xA0, 0x03, 0x04, 20));
        quor_hal_i2c_release(h);
        EXPECT_EQ(rig.sink.got, (std::vector<uint8_t>{0x03, 0x04}));
    });
}

// Here a zero timeout is an ordinary failure returned to the caller, whereas quor_hal_i2c_tx with
// zero stops the system, as the ZeroTimeoutWrite case below expects.
TEST(QuorHalI2c, ZeroTimeoutFailsAtOnceOnAnIdleBus) {
    harness::run([] {
        quor_hal_i2c_acquire(h);
        uint8_t b;
        EXPECT_FALSE(quor_hal_i2c_trx(h, 0xD6, &b, 1, &b, 1, 0));
        quor_hal_i2c_release(h);
    });
}

// Each case is a name and a body that must end in a crash. The bodies need no captures because h
// is at namespace scope.
class QuorHalI2cMisuse : public testing::TestWithParam<core_test::CrashCase> {};

TEST_P(QuorHalI2cMisuse, StopsTheSystem) {
    core_test::expect_crash(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuorHalI2cMisuse,
    testing::Values(core_test::CrashCase{"ReleaseWithoutOwning", [] { quor_hal_i2c_release(h); }},
                    core_test::CrashCase{"TransferWithoutOwning",
                                         [] {
                                             uint8_t b = 0;
                                             quor_hal_i2c_tx(h, 0xD6, &b, 1, 50);
                                         }},
                    core_test::CrashCase{"ZeroTimeoutWrite",
                                         [] {
                                             uint8_t b = 0;
                                             // The bus is owned here, so the crash comes from the
                                             // timeout and not from missing ownership.
                                             quor_hal_i2c_acquire(h);
                                             quor_hal_i2c_tx(h, 0xD6, &b, 1, 0);
                                         }}),
    core_test::crash_case_name);

}  // namespace
