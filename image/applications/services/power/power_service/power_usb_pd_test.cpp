// The USB PD sink inside the power service, against the board's USB-C
// source: the contract each source ends in and the charger's input limit
// that follows it, misbehaving sources, PPS keep-alive, hard resets and
// fallback, unplug and re-plug, and damaged messages.
#include "applications/services/power/power_service/power_usb_pd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applications/services/power/power_service/power.h"
#include "applications/services/power/power_service/power_i.h"
#include "applications/services/power/power_service/power_usb_pd_i.h"
#include "core/event_flag.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/record.h"
#include "harness/harness.h"
#include "mcu/gpdma_model.h"
#include "mcu/mcu.h"
#include "mcu/ucpd_model.h"
#include "sim/board.h"
#include "targets/hal/quor_hal_dma.h"

namespace {

std::string source_log() {
    std::string text;
    for (const std::string& line : sim::usbc_source().log()) {
        text += line + "\n";
    }
    return text;
}

harness::Options pd_options(const std::string& source, const std::string& fault = "") {
    harness::Options options;
    options.services = harness::services({"StorageSrv", "PowerSrv"});
    options.battery_mv = 3700;  // fast charge: the service starts USB PD
    options.usb_source = source;
    options.usb_fault = fault;
    options.log_level = QuorLogLevelDebug;
    return options;
}

// A source of its own, plugged in as the run starts.
harness::Options with_source(const board::UsbcSourceConfig& config, const std::string& fault = "") {
    harness::Options options = pd_options("", fault);
    options.services = [config, services = options.services] {
        sim::usbc_source().plug(config);
        services();
    };
    return options;
}

// The power service's USB PD snapshot, through its queue.
PowerPdInfo pd_info(Power* power) {
    PowerPdInfo info = {};
    PowerMessage msg = {};
    msg.type = PowerMessageTypePdGetInfo;
    msg.pd_info = &info;
    msg.lock = quor_event_flag_alloc();
    EXPECT_EQ(quor_message_queue_put(power->message_queue, &msg, QuorWaitForever), QuorStatusOk);
    quor_event_flag_wait(msg.lock, POWER_API_LOCK_EVENT, QuorFlagWaitAny, QuorWaitForever);
    quor_event_flag_free(msg.lock);
    return info;
}

void request_voltage(Power* power, int32_t mv) {
    PowerMessage msg = {};
    msg.type = PowerMessageTypePdRequest;
    msg.param_int = &mv;
    msg.lock = quor_event_flag_alloc();
    EXPECT_EQ(quor_message_queue_put(power->message_queue, &msg, QuorWaitForever), QuorStatusOk);
    quor_event_flag_wait(msg.lock, POWER_API_LOCK_EVENT, QuorFlagWaitAny, QuorWaitForever);
    quor_event_flag_free(msg.lock);
}

// The sink's Requests on the wire, their data objects in order.
std::vector<uint32_t> sink_requests() {
    std::vector<uint32_t> rdos;
    for (const mcu::PdFrame& f : mcu::ucpd1_model().wire()) {
        if (f.from_sink && f.payload.size() == 6 && (f.payload[0] & 0x1F) == 2 &&
            ((f.payload[1] >> 4) & 7) == 1) {
            rdos.push_back(uint32_t(f.payload[2]) | uint32_t(f.payload[3]) << 8 |
                           uint32_t(f.payload[4]) << 16 | uint32_t(f.payload[5]) << 24);
        }
    }
    return rdos;
}

// ---- The contract each source ends in ---------------------------------------

struct ContractCase {
    const char* name;
    const char* source;
    const char* fault;
    unsigned line;
    uint32_t mv;
    uint32_t ma;
    uint8_t pdo;  // 0: no explicit contract
    bool pps;
    uint32_t input_limit_ma;
    const char* sink_log;  // a line the sink must have logged ("": none)
    uint8_t rp_level = 3;
};

const ContractCase kContracts[] = {
    {"FiveVoltOnly", "5v", "", 1, 5000, 3000, 1, false, 3000, "Request fixed cap 1"},
    {"NineVolt", "pd-9v", "", 1, 9000, 2000, 2, false, 2000, "Request fixed cap 2"},
    {"NineVoltOnCc2", "pd-9v", "", 2, 9000, 2000, 2, false, 2000, ""},
    // 5 A objects are taken at 3 A: no cable here is rated for more.
    {"FiveAmpObjects", "5a", "", 1, 9000, 3000, 2, false, 3000, "Request fixed cap 2"},
    {"Pps", "pps", "", 1, 9000, 3000, 2, true, 3000, "Request PPS cap 2"},
    // Passive mode at the Rp current.
    {"NeverAnswers", "pd-9v", "never-answers", 1, 5000, 1500, 0, false, 1500, "", 2},
    {"RejectKeepsFiveVolt", "pd-9v", "reject", 1, 5000, 3000, 1, false, 3000, "Request rejected"},
    {"WaitKeepsFiveVolt", "pd-9v", "wait", 1, 5000, 3000, 1, false, 3000, "Request delayed"},
    {"SoftResetIsAccepted", "pd-9v", "soft-reset", 1, 9000, 2000, 2, false, 2000, ""},
    {"PingNeedsNoAnswer", "pd-9v", "ping", 1, 9000, 2000, 2, false, 2000, ""},
    {"SinkCapabilitiesOnRequest", "pd-9v", "get-sink-cap", 1, 9000, 2000, 2, false, 2000, ""},
    // The source misses the sink's GoodCRC and sends again: acknowledged and
    // dropped; the sink's first Request goes unanswered and is retried.
    {"LostGoodCrcs", "pd-9v", "drop-goodcrc", 1, 9000, 2000, 2, false, 2000, "Duplicate msg id"},
};

void PrintTo(const ContractCase& c, std::ostream* os) {
    *os << c.name;
}

class UsbPdContract : public ::testing::TestWithParam<ContractCase> {};

TEST_P(UsbPdContract, EndsInTheRightContractAndInputLimit) {
    const ContractCase& c = GetParam();
    harness::Options options = pd_options(c.source, c.fault);
    if (c.line == 2 || c.rp_level != 3) {
        board::UsbcSourceConfig config;
        board::usbc_source_preset(c.source, &config);
        board::usbc_fault_from_name(c.fault[0] ? c.fault : "none", &config.fault);
        config.line = c.line;
        config.rp_level = c.rp_level;
        options = with_source(config);
    }
    harness::Result r = harness::run(
        [&c] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            quor_delay_ms(4000);
            const board::UsbcSourceModel& source = sim::usbc_source();
            EXPECT_EQ(source.contract().pdo, c.pdo);
            EXPECT_EQ(source.contract().pps, c.pps);
            EXPECT_EQ(source.vbus_mv(), c.mv);
            EXPECT_EQ(sim::charger().vbus_mv(), c.mv);
            EXPECT_EQ(sim::charger().input_limit_ma(), c.input_limit_ma);
            if (c.pdo) {
                EXPECT_EQ(source.contract().ma, c.ma);
            }
            // The source never had to give up on the sink.
            EXPECT_EQ(source.hard_resets_sent(), 0u) << source_log();
            EXPECT_EQ(source.unexpected(), 0u) << source_log();

            const PowerPdInfo info = pd_info(power);
            EXPECT_EQ(info.voltage_set, c.mv);
            EXPECT_EQ(info.current_max, c.input_limit_ma);
            EXPECT_EQ(info.cc_line, c.line);
            EXPECT_EQ(info.cap_id, c.pdo);
            EXPECT_EQ(info.passive_mode_current, power_usb_pd_level_current(c.rp_level));
            PowerInfo power_info;
            power_get_info(power, &power_info);
            EXPECT_EQ(power_info.charge_ilim_usb, c.input_limit_ma);

            if (std::string(c.fault) == "soft-reset") {
                EXPECT_TRUE(source.soft_reset_accepted()) << source_log();
            }
            if (std::string(c.fault) == "get-sink-cap") {
                EXPECT_EQ(source.sink_caps(), (std::vector<uint32_t>{0x0401912Cu, 0x0402D12Cu}));
            }
        },
        options);
    if (*c.sink_log) {
        EXPECT_NE(r.log.find(c.sink_log), std::string::npos) << r.log;
    }
    EXPECT_EQ(r.log.find("Unsupported"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("No GoodCRC"), std::string::npos) << r.log;
    if (std::string(c.fault) == "drop-goodcrc") {
        EXPECT_NE(r.log.find("Retry 1 of msg"), std::string::npos) << r.log;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, UsbPdContract, ::testing::ValuesIn(kContracts),
                         [](const auto& info) { return std::string(info.param.name); });

// A battery object still takes its position: fixed 9 V at position 3 is
// stored second and requested as position 3 at its own current.
TEST(UsbPdCapabilities, SkippedObjectsKeepTheirPositions) {
    board::UsbcSourceConfig config;
    config.pdos = {board::usbc_fixed_pdo(5000, 3000), board::usbc_battery_pdo(5000, 9000, 15000),
                   board::usbc_fixed_pdo(9000, 1500)};
    harness::Options options = with_source(config);
    harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            quor_delay_ms(4000);
            const PowerPdInfo info = pd_info(power);
            ASSERT_EQ(info.cap_number, 2u);
            EXPECT_EQ(info.cap[1].pdo_id, 3u);
            EXPECT_EQ(info.cap[1].voltage_max, 9000u);
            EXPECT_EQ(info.cap[1].current_max, 1500u);
            EXPECT_EQ(info.cap_id, 3u);
            EXPECT_EQ(sim::usbc_source().contract().pdo, 3u);
            EXPECT_EQ(sim::usbc_source().contract().ma, 1500u);
            EXPECT_EQ(sim::charger().input_limit_ma(), 1500u);
        },
        options);
}

// Pull-ups on both lines, or on neither, are no attachment: no Hard Reset,
// the default USB current.
TEST(UsbPdAttach, BothLinesOrNeitherIsDetached) {
    harness::Options options = pd_options("");
    options.usb_vbus_mv = 5000;
    options.services = [services = options.services] {
        mcu::ucpd1_model().set_cc(3, 3);
        services();
    };
    harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            quor_delay_ms(3000);
            const PowerPdInfo info = pd_info(power);
            EXPECT_EQ(info.cc_line, 0u);
            EXPECT_EQ(info.voltage_set, 5000u);  // the sink ran and reported
            EXPECT_EQ(info.passive_mode_current, 500u);
            EXPECT_EQ(sim::charger().input_limit_ma(), 500u);
            harness::at(1, [] { mcu::ucpd1_model().set_cc(0, 0); });
            quor_delay_ms(1500);
            EXPECT_EQ(pd_info(power).cc_line, 0u);
            EXPECT_TRUE(mcu::ucpd1_model().wire().empty());
        },
        options);
}

// ---- PPS --------------------------------------------------------------------

// 5 V 3 A, 9 V 2 A and PPS 3.3-11 V 3 A: the first request is 5 V at 3 A,
// the service's 9 V request takes the fixed object at its 2 A, and 10 V is
// the PPS object, re-requested every 10 s before the source's time-out.
TEST(UsbPdPps, KeepAliveBeforeTheSourcesTimeOut) {
    board::UsbcSourceConfig config;
    config.pdos = {board::usbc_fixed_pdo(5000, 3000), board::usbc_fixed_pdo(9000, 2000),
                   board::usbc_pps_apdo(3300, 11000, 3000)};
    harness::Options options = with_source(config);
    harness::Result r = harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            quor_delay_ms(4000);
            EXPECT_EQ(sim::usbc_source().contract().mv, 9000u);
            EXPECT_EQ(sim::usbc_source().contract().pdo, 2u);
            std::vector<uint32_t> rdos = sink_requests();
            ASSERT_EQ(rdos.size(), 2u);
            // Position 1, operating and maximum current 300 x 10 mA.
            EXPECT_EQ(rdos[0], 1u << 28 | 1u << 25 | 1u << 24 | 300u << 10 | 300u);
            EXPECT_EQ(rdos[1], 2u << 28 | 1u << 25 | 1u << 24 | 200u << 10 | 200u);

            request_voltage(power, 10000);
            quor_delay_ms(35000);
            rdos = sink_requests();
            // Voltage 500 x 20 mV, current 60 x 50 mA, position 3; then again
            // every 10 s.
            const uint32_t pps = 3u << 28 | 1u << 25 | 1u << 24 | 500u << 9 | 60u;
            ASSERT_GE(rdos.size(), 6u);
            for (size_t i = 2; i < rdos.size(); i++) {
                EXPECT_EQ(rdos[i], pps) << i;
            }
            EXPECT_EQ(rdos.size(), 6u) << source_log();
            EXPECT_TRUE(sim::usbc_source().contract().pps);
            EXPECT_EQ(sim::usbc_source().contract().mv, 10000u);
            EXPECT_EQ(sim::usbc_source().hard_resets_sent(), 0u) << source_log();
            EXPECT_EQ(sim::charger().input_limit_ma(), 3000u);
        },
        options);
    // The PS_RDY of a keep-alive is not a new contract.
    EXPECT_EQ(harness::occurrences(r.log, "USB PD Mode: 10.000V 3.000A"), 1u) << r.log;
}

// ---- Hard resets ----------------------------------------------------------------

TEST(UsbPdHardReset, ResetsToTheDefaultAndRecovers) {
    board::UsbcSourceConfig config;
    board::usbc_source_preset("pd-9v", &config);
    config.rp_level = 2;  // 1.5 A: the default contract differs from 9 V 2 A
    harness::Options options = with_source(config);
    harness::Result r = harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            quor_delay_ms(4000);
            ASSERT_EQ(sim::usbc_source().contract().mv, 9000u);
            EXPECT_EQ(sim::charger().input_limit_ma(), 2000u);
            harness::at(1, [] { sim::usbc_source().send_hard_reset(); });
            quor_delay_ms(20);
            // Before the source even drops VBUS: back to the Type-C current.
            EXPECT_EQ(sim::charger().input_limit_ma(), 1500u);
            PowerPdInfo info = pd_info(power);
            EXPECT_EQ(info.voltage_set, 5000u);
            EXPECT_EQ(info.cap_number, 0u);
            EXPECT_EQ(info.cap_id, 0u);
            quor_delay_ms(3000);
            EXPECT_EQ(sim::usbc_source().contract().mv, 9000u) << source_log();
            EXPECT_EQ(sim::charger().input_limit_ma(), 2000u);
            // Message ids started again from 0 on both sides.
            EXPECT_EQ(sim::usbc_source().unexpected(), 0u) << source_log();
        },
        options);
    EXPECT_EQ(harness::occurrences(r.log, "HRST"), 1u) << r.log;
    EXPECT_EQ(r.log.find("Fallback to passive mode"), std::string::npos) << r.log;
}

// A source with only battery and variable objects gets no request; its own
// time-out hard-resets, and the third hard reset leaves the sink passive.
TEST(UsbPdHardReset, ThirdOneFallsBackToPassiveMode) {
    board::UsbcSourceConfig config;
    config.pdos = {board::usbc_battery_pdo(5000, 9000, 15000),
                   board::usbc_variable_pdo(5000, 9000, 2000)};
    config.rp_level = 2;
    harness::Options options = with_source(config);
    harness::Result r = harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            quor_delay_ms(8000);
            EXPECT_EQ(sink_requests().size(), 0u);
            EXPECT_EQ(sim::usbc_source().hard_resets_sent(), 3u) << source_log();
            PowerPdInfo info = pd_info(power);
            EXPECT_EQ(info.cap_number, 0u);
            EXPECT_EQ(info.cc_line, 1u);
            EXPECT_EQ(info.voltage_set, 5000u);
            EXPECT_EQ(sim::charger().input_limit_ma(), 1500u);
            // The receiver is off: nothing is acknowledged any more.
            const size_t frames = mcu::ucpd1_model().wire().size();
            quor_delay_ms(2000);
            for (size_t i = frames; i < mcu::ucpd1_model().wire().size(); i++) {
                EXPECT_FALSE(mcu::ucpd1_model().wire()[i].from_sink);
            }
            EXPECT_EQ(sim::usbc_source().hard_resets_sent(), 3u);
        },
        options);
    EXPECT_EQ(harness::occurrences(r.log, "[UsbPD] \x1b[0mHRST"), 3u) << r.log;
    EXPECT_EQ(harness::occurrences(r.log, "Fallback to passive mode"), 1u) << r.log;
}

// ---- Unplug and re-plug -----------------------------------------------------------

struct ReplugCase {
    const char* name;
    uint64_t away_ms;
};

void PrintTo(const ReplugCase& c, std::ostream* os) {
    *os << c.name;
}

class UsbPdReplug : public ::testing::TestWithParam<ReplugCase> {};

TEST_P(UsbPdReplug, EndsInTheContractAgain) {
    const uint64_t away = GetParam().away_ms;
    harness::run(
        [away] {
            quor_delay_ms(4000);
            ASSERT_EQ(sim::usbc_source().contract().mv, 9000u);
            harness::at(1, [] { sim::usbc_source().unplug(); });
            harness::at(1 + away, [] {
                board::UsbcSourceConfig config;
                board::usbc_source_preset("pd-9v", &config);
                sim::usbc_source().plug(config);
            });
            if (away > 1000) {
                quor_delay_ms(900);
                // Seen as detached: the default USB current, nothing more.
                EXPECT_EQ(sim::charger().vbus_mv(), 0u);
                EXPECT_EQ(sim::charger().input_limit_ma(), 500u);
            }
            quor_delay_ms(away + 4000);
            EXPECT_EQ(sim::usbc_source().contract().mv, 9000u) << source_log();
            EXPECT_EQ(sim::charger().vbus_mv(), 9000u);
            EXPECT_EQ(sim::charger().input_limit_ma(), 2000u);
        },
        pd_options("pd-9v"));
}

INSTANTIATE_TEST_SUITE_P(Away, UsbPdReplug,
                         ::testing::Values(ReplugCase{"For50ms", 50}, ReplugCase{"For200ms", 200},
                                           ReplugCase{"For450ms", 450},
                                           ReplugCase{"ForTwoSeconds", 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Damaged messages -----------------------------------------------------------

// A message whose length does not match its object count, or whose CRC is
// wrong, is not acknowledged and changes nothing; a sound one is.
TEST(UsbPdReceive, DamagedMessagesAreNotAcknowledged) {
    harness::Result r = harness::run(
        [] {
            quor_delay_ms(4000);
            ASSERT_EQ(sim::usbc_source().contract().mv, 9000u);
            mcu::UcpdModel& ucpd = mcu::ucpd1_model();
            // Source_Capabilities claiming two objects, carrying one (5 V 1 A),
            // then a sound one with a wrong CRC; ids the source has not used.
            const uint16_t caps2 = 1 | 1 << 5 | 2 << 6 | 1 << 8 | 5 << 9 | 2 << 12;
            const std::vector<uint8_t> short_caps = {
                uint8_t(caps2), uint8_t(caps2 >> 8), 0x64, 0x90, 0x01, 0x00};
            const uint16_t caps1 = 1 | 1 << 5 | 2 << 6 | 1 << 8 | 6 << 9 | 1 << 12;
            const std::vector<uint8_t> bad_crc = {
                uint8_t(caps1), uint8_t(caps1 >> 8), 0x64, 0x90, 0x01, 0x00};
            const uint16_t ping = 5 | 1 << 5 | 2 << 6 | 1 << 8 | 7 << 9;
            const std::vector<uint8_t> sound = {uint8_t(ping), uint8_t(ping >> 8)};
            const struct {
                const std::vector<uint8_t>* payload;
                bool bad;
                bool acked;
            } kFrames[] = {
                {&short_caps, false, false}, {&bad_crc, true, false}, {&sound, false, true}};
            for (const auto& f : kFrames) {
                const size_t before = ucpd.wire().size();
                harness::at(1, [&f] {
                    mcu::ucpd1_model().send_to_sink(mcu::PdOrderedSet::Sop, *f.payload, f.bad);
                });
                quor_delay_ms(10);
                bool goodcrc = false;
                for (size_t i = before; i < ucpd.wire().size(); i++) {
                    const mcu::PdFrame& w = ucpd.wire()[i];
                    goodcrc |= w.from_sink && w.payload.size() == 2 && (w.payload[0] & 0x1F) == 1 &&
                               ((w.payload[1] >> 1) & 7) == ((f.payload->at(1) >> 1) & 7);
                }
                EXPECT_EQ(goodcrc, f.acked);
            }
            quor_delay_ms(100);
            EXPECT_EQ(sim::usbc_source().contract().mv, 9000u);
            EXPECT_EQ(sim::charger().input_limit_ma(), 2000u);
        },
        pd_options("pd-9v"));
    EXPECT_EQ(harness::occurrences(r.log, "Rx error"), 2u) << r.log;
}

// ---- Bytes by DMA ----------------------------------------------------------------

// The bytes of every message move through the two GPDMA channels the sink
// holds, on UCPD1's requests; no interrupt per byte.
TEST(UsbPdDma, MessagesMoveThroughTwoChannelsOnThePeripheralsRequests) {
    harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            quor_delay_ms(4000);
            EXPECT_EQ(sim::usbc_source().contract().pdo, 2u) << source_log();
            const PowerUsbPd* pd = power->usb_pd;
            ASSERT_NE(pd->rx_dma_ch, pd->tx_dma_ch);
            for (uint32_t channel : {pd->rx_dma_ch, pd->tx_dma_ch}) {
                EXPECT_TRUE(quor_hal_gpdma_channel[channel].allocated) << channel;
            }
            const uint32_t ctr2 = 0x40020000u + 0x50u + 0x80u * pd->rx_dma_ch + 0x44u;
            EXPECT_EQ(mcu::bus_read(ctr2, 4) & 0x7Fu, 91u);  // UCPD1 receive
            const uint32_t tx_ctr2 = 0x40020000u + 0x50u + 0x80u * pd->tx_dma_ch + 0x44u;
            EXPECT_EQ(mcu::bus_read(tx_ctr2, 4) & 0x7Fu, 90u);  // UCPD1 transmit
            // The last message sent (a header at least) went through its channel.
            EXPECT_GE(mcu::gpdma_model().bytes_moved(pd->tx_dma_ch), 2u);
            // Neither TXIS nor RXNE interrupts.
            EXPECT_EQ(mcu::bus_read(mcu::UcpdModel::kBase + mcu::UcpdModel::IMR, 4) & 0x101u, 0u);
        },
        pd_options("pd-9v"));
}

// ---- Pure functions ----------------------------------------------------------------

TEST(UsbPdLevels, CurrentOfEachCcLevel) {
    EXPECT_EQ(power_usb_pd_level_current(PdCClineLevelNC), 500u);
    EXPECT_EQ(power_usb_pd_level_current(PdCClineLevelUsb500ma), 500u);
    EXPECT_EQ(power_usb_pd_level_current(PdCClineLevel1500ma), 1500u);
    EXPECT_EQ(power_usb_pd_level_current(PdCClineLevel3000ma), 3000u);
    EXPECT_EQ(power_usb_pd_level_current(7), 500u);
}

}  // namespace
