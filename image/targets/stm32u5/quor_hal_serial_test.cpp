#include "targets/hal/quor_hal_serial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kernel.h"
#include "core/log.h"
#include "harness/harness.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "mcu/usart_model.h"
#include "targets/stm32u5/reg.h"

namespace {

constexpr uint32_t kUsart2 = 0x40004400u;
constexpr uint32_t kUsart6 = 0x40006400u;
constexpr uint32_t kCr1Over8 = 1u << 15;

mcu::UsartModel& line() {
    return mcu::usart_model(1);
}

// What the receive callback saw, read the way the updater reads it. The
// callback runs in interrupt context, which may not allocate: room first.
struct Rx {
    Rx() {
        bytes.reserve(64);
        events.reserve(64);
    }
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> events;
};

void on_rx(QuorHalSerialHandle* handle, QuorHalSerialRxEvent event, void* context) {
    Rx* rx = static_cast<Rx*>(context);
    rx->events.push_back(event);
    while (quor_hal_serial_rx_available(handle)) {
        rx->bytes.push_back(quor_hal_serial_rx(handle));
    }
}

// Bytes the peer sends back-to-back at its own rate, starting now.
void peer_sends(const std::vector<uint8_t>& bytes, uint32_t baud, bool noise = false) {
    mcu::processor::HostScope host;
    uint64_t frame = 10ull * 1'000'000'000ull / baud;
    for (size_t i = 0; i < bytes.size(); i++) {
        uint8_t b = bytes[i];
        mcu::schedule_in(frame * (i + 1),
                         [b, baud, noise] { line().line_receive(b, baud, noise); });
    }
}

QuorHalSerialHandle* open_usart2(uint32_t baud) {
    QuorHalSerialHandle* h = quor_hal_serial_control_acquire(QuorHalSerialIdUsart2);
    EXPECT_NE(h, nullptr);
    quor_hal_serial_init(h, baud);
    return h;
}

void close_port(QuorHalSerialHandle* h) {
    quor_hal_serial_async_rx_stop(h);
    quor_hal_serial_set_rx_callback(h, nullptr, nullptr);
    quor_hal_serial_control_release(h);
}

TEST(Serial, BaudRateRegisters) {
    struct Case {
        uint32_t baud;
        uint32_t presc;
        bool over8;
        uint32_t brr;
    };
    const Case cases[] = {
        {115200, 0, false, 1389},
        {921600, 0, false, 174},
        {9600, 0, false, 16667},
        // By 8 the divider's lowest bit is lost: 12.3 MBd.
        {10, 11, false, 62500},
        {12000000, 0, true, 0x15},
    };
    harness::run([&] {
        QuorHalSerialHandle* h = open_usart2(115200);
        for (const Case& c : cases) {
            quor_hal_serial_set_baud_rate(h, c.baud);
            EXPECT_EQ(quor_reg_read32(kUsart2 + 0x2C), c.presc) << c.baud;
            EXPECT_EQ((quor_reg_read32(kUsart2) & kCr1Over8) != 0, c.over8) << c.baud;
            EXPECT_EQ(quor_reg_read32(kUsart2 + 0x0C), c.brr) << c.baud;
            uint32_t back = quor_hal_serial_get_baud_rate(h);
            EXPECT_NEAR(back, c.baud, c.baud * 0.03) << c.baud;
        }
        close_port(h);
    });
}

TEST(Serial, UnsupportedBaudRatesStopTheSystem) {
    for (uint32_t baud : {9u, 20000001u}) {
        harness::Options options;
        options.expect_stop = true;
        harness::Result r = harness::run(
            [&] {
                QuorHalSerialHandle* h = open_usart2(115200);
                EXPECT_FALSE(quor_hal_serial_is_baud_rate_supported(h, baud));
                quor_hal_serial_set_baud_rate(h, baud);
            },
            options);
        EXPECT_NE(r.stop, rtos_host::Stop::Finished) << baud;
        EXPECT_NE(r.log.find("quor_check failed"), std::string::npos) << r.log;
    }
}

TEST(Serial, OnePortOneOwner) {
    harness::run([] {
        QuorHalSerialHandle* h = quor_hal_serial_control_acquire(QuorHalSerialIdUsart2);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->id, QuorHalSerialIdUsart2);
        EXPECT_TRUE(quor_hal_serial_control_is_busy(QuorHalSerialIdUsart2));
        EXPECT_EQ(quor_hal_serial_control_acquire(QuorHalSerialIdUsart2), nullptr);
        EXPECT_NE(quor_hal_serial_control_acquire(QuorHalSerialIdUsart1), nullptr);
        quor_hal_serial_control_release(h);
        EXPECT_FALSE(quor_hal_serial_control_is_busy(QuorHalSerialIdUsart2));
        EXPECT_EQ(quor_hal_serial_control_acquire(QuorHalSerialIdUsart2), h);
    });
}

TEST(Serial, OwningTheLogPortStopsTheLogUntilRelease) {
    harness::Result r = harness::run([] {
        QUOR_LOG_I("Test", "before");
        QuorHalSerialHandle* h = quor_hal_serial_control_acquire(QuorHalSerialIdUsart6);
        ASSERT_NE(h, nullptr);
        QUOR_LOG_I("Test", "while owned");
        quor_hal_serial_control_release(h);
        QUOR_LOG_I("Test", "after");
        // The log runs at 230400 baud again.
        EXPECT_EQ(quor_reg_read32(kUsart6 + 0x0C), 694u);
        EXPECT_EQ(quor_reg_read32(kUsart6 + 0x2C), 0u);
    });
    EXPECT_NE(r.log.find("before"), std::string::npos);
    EXPECT_EQ(r.log.find("while owned"), std::string::npos);
    EXPECT_NE(r.log.find("after"), std::string::npos);
}

TEST(Serial, BytesTakeTenBitTimesEachWay) {
    harness::run([] {
        QuorHalSerialHandle* h = open_usart2(115200);
        std::vector<std::pair<uint8_t, uint64_t>> heard;
        heard.reserve(16);
        {
            mcu::processor::HostScope host;
            line().set_peer([&heard](uint8_t b, uint32_t baud) {
                EXPECT_NEAR(baud, 115200, 200);
                heard.push_back({b, mcu::now_ns()});
            });
        }
        Rx rx;
        quor_hal_serial_set_rx_callback(h, on_rx, &rx);
        quor_hal_serial_async_rx_start(h, false);
        const uint8_t out[] = "0123456789";
        uint64_t start = mcu::now_ns();
        EXPECT_EQ(quor_hal_serial_tx(h, out, 10, QuorWaitForever), 10u);
        // The call returns with the last bytes still in the FIFO.
        EXPECT_LT(mcu::now_ns() - start, 10 * 86'800u);
        peer_sends({'a', 'b', 'c'}, 115200);
        quor_delay_ms(2);
        ASSERT_EQ(heard.size(), 10u);
        EXPECT_EQ(heard[9].first, '9');
        EXPECT_NEAR(double(heard[9].second - start), 10 * 86'806.0, 2'000.0);
        EXPECT_EQ(rx.bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));
        {
            mcu::processor::HostScope host;
            line().set_peer(nullptr);
        }
        close_port(h);
    });
}

TEST(Serial, TransmitWithZeroTimeoutWritesNothing) {
    harness::run([] {
        QuorHalSerialHandle* h = open_usart2(115200);
        const uint8_t out[4] = {1, 2, 3, 4};
        EXPECT_EQ(quor_hal_serial_tx(h, out, sizeof out, 0), 0u);
        close_port(h);
    });
}

TEST(Serial, LineErrorsReachTheOwnerAsEventBits) {
    harness::run([] {
        QuorHalSerialHandle* h = open_usart2(115200);
        Rx rx;
        quor_hal_serial_set_rx_callback(h, on_rx, &rx);
        quor_hal_serial_async_rx_start(h, true);
        peer_sends({'n'}, 115200, true);
        quor_delay_ms(1);
        ASSERT_EQ(rx.events.size(), 1u);
        EXPECT_EQ(rx.events[0], QuorHalSerialRxEventData | QuorHalSerialRxEventNoiseError);
        EXPECT_EQ(rx.bytes, std::vector<uint8_t>{'n'});

        rx.bytes.clear();
        rx.events.clear();
        peer_sends({'x'}, 230400);  // twice our rate: no valid stop bit
        quor_delay_ms(1);
        ASSERT_EQ(rx.events.size(), 1u);
        EXPECT_EQ(rx.events[0], QuorHalSerialRxEventData | QuorHalSerialRxEventFrameError);
        EXPECT_NE(rx.bytes, std::vector<uint8_t>{'x'});

        // Nobody reads for a while: the FIFO holds 8, the rest overruns.
        rx.bytes.clear();
        rx.events.clear();
        quor_hal_serial_async_rx_stop(h);
        peer_sends(std::vector<uint8_t>(12, 'o'), 115200);
        quor_delay_ms(3);
        quor_hal_serial_async_rx_start(h, true);
        quor_delay_ms(1);
        ASSERT_FALSE(rx.events.empty());
        EXPECT_TRUE(rx.events[0] & QuorHalSerialRxEventOverrunError);
        EXPECT_EQ(rx.bytes.size(), 8u);

        // Without error reporting the bits stay quiet.
        rx.bytes.clear();
        rx.events.clear();
        quor_hal_serial_async_rx_stop(h);
        quor_hal_serial_async_rx_start(h, false);
        peer_sends({'y'}, 230400);
        quor_delay_ms(1);
        ASSERT_EQ(rx.events.size(), 1u);
        EXPECT_EQ(rx.events[0], QuorHalSerialRxEventData);
        close_port(h);
    });
}

TEST(Serial, AutoBaudMeasuresThePeersRateOnA0x55Frame) {
    struct Case {
        uint8_t byte;
        uint32_t peer;
        bool ok;
        uint32_t rate;  // 0: the rate stays as set
    };
    const Case cases[] = {
        {0x55, 460800, true, 460800},
        {0x55, 921600, true, 921600},
        {0x41, 460800, false, 0},
        {0x55, 2400, false, 0},  // too slow for the divider
    };
    harness::run([&] {
        for (const Case& c : cases) {
            QuorHalSerialHandle* h = open_usart2(115200);
            peer_sends({c.byte}, c.peer);
            EXPECT_EQ(
                quor_hal_serial_set_auto_baud_rate(h, QuorHalSerialAutoBaudRateMode0x55Frame, 100),
                c.ok)
                << c.peer;
            uint32_t expect = c.rate ? c.rate : 115200;
            EXPECT_NEAR(quor_hal_serial_get_baud_rate(h), expect, expect / 100.0) << c.peer;
            close_port(h);
        }
        // Nothing arrives: the time-out answers true and the rate stays.
        QuorHalSerialHandle* h = open_usart2(115200);
        uint32_t start = quor_get_tick();
        EXPECT_TRUE(
            quor_hal_serial_set_auto_baud_rate(h, QuorHalSerialAutoBaudRateMode0x55Frame, 13000));
        EXPECT_NEAR(quor_get_tick() - start, 13000, 5);
        EXPECT_NEAR(quor_hal_serial_get_baud_rate(h), 115200, 1200);
        close_port(h);
    });
}

}  // namespace
