// The power service against the board's charger and cell: start with and
// without a battery, the battery-level state machine, USB plug-in through
// the charger's interrupt, and a charger that stops answering.
#include "applications/services/power/power_service/power.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "applications/services/power/power_service/power_i.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/record.h"
#include "harness/harness.h"
#include "lib/storage/storage.h"
#include "mcu/mcu.h"
#include "sim/board.h"

namespace {

// Every event published, in order.
struct Recorder {
    std::vector<uint8_t> events;
    // Static, because the channel takes a plain function pointer; the recorder itself arrives as
    // the context. Only the type is copied, so the message is not needed after the call.
    static void callback(const void* message, void* context) {
        static_cast<Recorder*>(context)->events.push_back(
            static_cast<const PowerEvent*>(message)->type);
    }
    int count(uint8_t type) const { return int(std::count(events.begin(), events.end(), type)); }
};

// Storage runs beside the power service, which looks for its calibration file there.
harness::Options service_options() {
    harness::Options options;
    options.services = harness::services({"StorageSrv", "PowerSrv"});
    return options;
}

TEST(PowerService, StartsWithoutBatteryThenOneIsInserted) {
    harness::Options options = service_options();
    // Zero stands for an empty battery slot.
    options.battery_mv = 0;
    harness::Result r = harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            Recorder rec;
            // Subscribed before anything changes, so that the quiet period and the later insertion
            // are both recorded.
            quor_pubsub_subscribe(power_get_pubsub(power), Recorder::callback, &rec);
            EXPECT_FALSE(power_is_battery_ready(power));
            quor_delay_ms(3000);
            EXPECT_TRUE(rec.events.empty());  // no charge, no level events without a cell

            // The simulated hardware is changed from a scheduled callback; the delay that follows
            // gives the periodic update time to see the cell.
            harness::at(10, [] { sim::battery().insert(4000); });
            quor_delay_ms(2000);
            EXPECT_TRUE(power_is_battery_ready(power));
            // The count is exact: the cell is announced when it appears, not on each later update.
            EXPECT_EQ(rec.count(PowerEventBatteryPresent), 1);
            PowerInfo info;
            power_get_info(power, &info);
            // The first estimate is taken as it is: 3988 mV at -150 mA is the
            // 75 % level of the crude table's 0 mA bucket.
            EXPECT_EQ(info.charge, 75);
            // The discharge current pulls the terminal voltage down: 150 * 0.08 = 12 mV below the
            // 4000 mV inserted.
            EXPECT_NEAR(info.voltage_battery, 4000 - 150 * 0.08, 5);
            EXPECT_LT(info.current_battery, 0);
        },
        options);
    EXPECT_NE(r.log.find("Charger is ready"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("Battery is not present"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("Battery is ready"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("Running event loop"), std::string::npos) << r.log;
}

TEST(PowerService, NewBatteryIsEstimatedAfresh) {
    harness::Options options = service_options();
    options.battery_mv = 3500;
    harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            PowerInfo info;
            quor_delay_ms(2500);
            power_get_info(power, &info);
            // With the 12 mV sag the cell reads about 3488 mV, nearest the 20 % level at 3475 mV.
            EXPECT_LT(info.charge, 30);
            harness::at(10, [] { sim::battery().remove(); });
            // Waits until the service has noticed the empty slot. Without that pause the new cell
            // would look like a jump in voltage, not like a replacement.
            quor_delay_ms(2000);
            EXPECT_FALSE(power_is_battery_ready(power));
            // About 4088 mV under load, nearest the 95 % level at 4094 mV.
            harness::at(10, [] { sim::battery().insert(4100); });
            quor_delay_ms(2000);
            power_get_info(power, &info);
            // Smoothing from the old cell's charge would show about 30 %.
            EXPECT_GE(info.charge, 90);
        },
        options);
}

TEST(PowerService, UsbPlugInIsPublishedOnceAndStartsCharging) {
    harness::Options options = service_options();
    options.log_level = QuorLogLevelDebug;
    harness::Result r = harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            Recorder rec;
            quor_pubsub_subscribe(power_get_pubsub(power), Recorder::callback, &rec);
            // Lets the start settle, so that the pulses and events counted below belong to the
            // plug-in.
            quor_delay_ms(1500);
            EXPECT_FALSE(power_is_usb_connected(power));
            // Start-up may have raised interrupts of its own, so the check compares against this
            // count, not against zero.
            unsigned pulses = sim::charger().int_pulses();
            harness::at(300, [] { sim::charger().set_vbus(5000); });
            quor_delay_ms(3000);
            // One plug-in gives one interrupt pulse, though the wait spans several periodic
            // updates.
            EXPECT_EQ(sim::charger().int_pulses(), pulses + 1);
            EXPECT_TRUE(power_is_usb_connected(power));
            EXPECT_EQ(rec.count(PowerEventUsbConnectionStateUpdate), 1);
            // Charging is reported when it changes, so the repeated updates during the wait add no
            // further events.
            EXPECT_EQ(rec.count(PowerEventChargingStateUpdate), 1);
            // Read from the simulated charger itself; the same limit is checked below in what the
            // service reports.
            EXPECT_EQ(sim::charger().input_limit_ma(), 500u);
            PowerInfo info;
            power_get_info(power, &info);
            EXPECT_TRUE(info.is_charging);
            EXPECT_GT(info.current_battery, 0);
            EXPECT_EQ(info.charge_ilim_usb, 500u);
            EXPECT_EQ(info.charge_ilim_battery, 1500u);

            harness::at(300, [] { sim::charger().set_vbus(0); });
            quor_delay_ms(3000);
            EXPECT_FALSE(power_is_usb_connected(power));
            // The recorder is not cleared, so the unplug brings each count from one to two.
            EXPECT_EQ(rec.count(PowerEventUsbConnectionStateUpdate), 2);
            EXPECT_EQ(rec.count(PowerEventChargingStateUpdate), 2);
        },
        options);
    // Logged at debug level, which is why the options raise the log level.
    EXPECT_NE(r.log.find("Charger Interrupt flags: 00009009"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("\tVbus present"), std::string::npos) << r.log;
}

// The thermistor's flag is logged as the charger names it (bit 24 is
// TS_HOT: the battery too hot to charge, not a shutdown).
TEST(PowerService, TheThermistorFlagIsLoggedAsTheChargerNamesIt) {
    harness::Options options = service_options();
    options.log_level = QuorLogLevelDebug;
    harness::Result r = harness::run(
        [] {
            quor_record_open(RECORD_POWER);  // the service runs
            quor_record_close(RECORD_POWER);
            quor_delay_ms(1500);
            // Only VBUS interrupts; the thermistor's flag comes with it.
            harness::at(100, [] {
                // Set ahead of VBUS in the same callback, so the thermistor's status is already in
                // place when the plug-in interrupt makes the service read the flags.
                sim::charger().set_ts_status(1u << 0);
                sim::charger().set_vbus(5000);
            });
            quor_delay_ms(1000);
        },
        options);
    EXPECT_NE(r.log.find("\tThermal hot"), std::string::npos) << r.log;
    // Guards against the flag being logged under the wrong name, which the check above alone would
    // not notice.
    EXPECT_EQ(r.log.find("Thermal shutdown"), std::string::npos) << r.log;
}

TEST(PowerService, ChargerThatStopsAnsweringKeepsTheDeviceRunning) {
    harness::Result r = harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            quor_delay_ms(2500);
            PowerInfo before;
            power_get_info(power, &before);
            // Makes sure real readings exist; otherwise the equality checks below could pass by
            // comparing zero with zero.
            ASSERT_GT(before.voltage_battery, 3000);
            harness::at(10, [] { sim::charger().set_nack_address(true); });
            quor_delay_ms(5000);
            PowerInfo during;
            power_get_info(power, &during);
            // Exact equality is intended for the float: a failed read has to leave the old value
            // untouched, not smooth it again.
            EXPECT_EQ(during.voltage_battery, before.voltage_battery);
            EXPECT_EQ(during.charge, before.charge);
            // Back, on the bus with its data bytes refused: still failing.
            harness::at(10, [] {
                // Swaps one kind of failure for another with no working read in between, so the
                // service should see one continuous outage.
                sim::charger().set_nack_address(false);
                sim::charger().set_nack_data(true);
            });
            quor_delay_ms(3000);
            harness::at(10, [] {
                sim::charger().set_nack_data(false);
                // The cell is drained in the same step that heals the bus. A lower voltage
                // afterwards proves that the readings are fresh and not the kept ones.
                sim::battery().set_soc(0.2f);
            });
            quor_delay_ms(3000);
            PowerInfo after;
            power_get_info(power, &after);
            EXPECT_LT(after.voltage_battery, before.voltage_battery - 10);
        },
        service_options());
    // About eight seconds of one-second updates fail, yet the failure is logged once, when it
    // begins.
    EXPECT_EQ(harness::occurrences(r.log, "Charger read failed, keeping the last readings"), 1u)
        << r.log;
    // Also once: the switch from address to data errors must not count as a recovery.
    EXPECT_EQ(harness::occurrences(r.log, "Charger answers again"), 1u) << r.log;
}

TEST(PowerService, ChargerAbsentAtStartIsConfiguredWhenItAnswers) {
    harness::Options options = service_options();
    options.charger_absent = true;
    harness::Result r = harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            // With no charger to ask, the battery counts as not ready, and the call still returns.
            EXPECT_FALSE(power_is_battery_ready(power));
            quor_delay_ms(2000);
            // The charger turns up while the service is running, so the settings checked below can
            // only come from a later retry.
            harness::at(10, [] { sim::charger().set_absent(false); });
            quor_delay_ms(2000);
            EXPECT_TRUE(power_is_battery_ready(power));
            EXPECT_EQ(sim::charger().reg(0x28), 0xFE);   // only VBUS unmasked
            // The register counts in steps of 10 mA, and the voltage register below in steps of 10
            // mV.
            EXPECT_EQ(sim::charger().reg16(0x03), 150);  // 1500 mA
            EXPECT_EQ(sim::charger().reg16(0x01), 420);  // 4200 mV
            EXPECT_EQ(sim::charger().input_limit_ma(), 500u);
        },
        options);
    // The absent charger is probed for two seconds, but the failed identification appears in the
    // log once.
    EXPECT_EQ(harness::occurrences(r.log, "ret: 0 pn: 0 rev: 0"), 1u) << r.log;
    EXPECT_NE(r.log.find("Charger is absent"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("Charger is ready"), std::string::npos) << r.log;
}

// A reboot into the microcontroller's DFU boot loader: the shutdown event,
// then the early hardware undone and the jump, which on the host ends the
// run as the device leaving the image.
TEST(PowerService, DfuRebootJumpsIntoTheBootLoader) {
    harness::Options options = service_options();
    // The run is meant to end inside the body, so the harness must not treat the stop as a
    // failure.
    options.expect_stop = true;
    static Recorder rec;  // the body never returns
    harness::Result r = harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            quor_pubsub_subscribe(power_get_pubsub(power), Recorder::callback, &rec);
            power_reboot(power, PowerRebootDfuU5);
            quor_delay_ms(1000);
            // Reached only if the reboot left the image running.
            ADD_FAILURE() << "still running after the jump";
        },
        options);
    EXPECT_EQ(r.stop, rtos_host::Stop::Halted) << r.report;
    EXPECT_NE(r.report.find("left the image: jump to 0x0BF90000"), std::string::npos) << r.report;
    // The vector table now points at the address that was jumped to, so the boot loader's own
    // handlers would serve its exceptions.
    EXPECT_EQ(mcu::bus_read(0xE000ED08u, 4), 0x0BF90000u);  // VTOR
    // A tick that kept running would interrupt the boot loader on the image's behalf.
    EXPECT_EQ(mcu::bus_read(0xE000E010u, 4) & 1u, 0u);      // tick stopped
    // The event has to be out before the jump, as no code of the image runs after it.
    EXPECT_EQ(rec.count(PowerEventShutdown), 1);
}

TEST(PowerService, CoProcessorRebootLeavesStorageServing) {
    harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            Recorder rec;
            quor_pubsub_subscribe(power_get_pubsub(power), Recorder::callback, &rec);
            power_reboot(power, PowerRebootNormal917);
            // Checked without a delay after the call, so this relies on power_reboot() having done
            // its work by the time it returns. A plain restart of the co-processor must not tell
            // the other services to shut down.
            EXPECT_EQ(rec.count(PowerEventShutdown), 0);
            // Storage is asked directly, since a service that had shut down could not answer the
            // call below.
            Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
            // Answered (no card here): the service still serves.
            EXPECT_EQ(storage_common_stat(storage, "/ext/x", nullptr), FSE_NOT_READY);
            // Into the boot loader, the device is about to be updated: shutdown.
            power_reboot(power, PowerRebootDfu917);
            // The count went from zero to one, so this event belongs to the second reboot.
            EXPECT_EQ(rec.count(PowerEventShutdown), 1);
        },
        service_options());
}

// The state machine alone: a service object with only its channel.
struct Step {
    // One call of the state machine with the outcome expected. The steps depend on their order, as
    // each starts from the state the one before it left behind.
    uint8_t charge;
    bool charging;
    PowerBatteryState state;
    std::vector<uint8_t> events;  // published by this step
};

TEST(PowerService, BatteryLevelStateMachine) {
    harness::run([] {
        // Kept for the process: a channel has no free.
        static Power* power = (Power*)calloc(1, sizeof(Power));
        // The function under test needs just this channel and the battery state, so no service
        // thread or charger takes part.
        power->event_pubsub = quor_pubsub_alloc();
        power->battery_state = PowerBatteryStateNormal;
        Recorder rec;
        quor_pubsub_subscribe(power->event_pubsub, Recorder::callback, &rec);
        const std::vector<uint8_t> none;
        // The vectors are compared whole, so they fix the order as well: the old state stops
        // before the new one starts.
        const std::vector<uint8_t> to_low = {PowerEventBatteryNormalStop,
                                             PowerEventBatteryLowStart};
        const std::vector<uint8_t> low_to_critical = {PowerEventBatteryLowStop,
                                                      PowerEventBatteryCriticalStart};
        const std::vector<uint8_t> critical_to_low = {PowerEventBatteryCriticalStop,
                                                      PowerEventBatteryLowStart};
        const std::vector<uint8_t> low_to_normal = {PowerEventBatteryLowStop,
                                                    PowerEventBatteryNormalStart};
        const std::vector<uint8_t> critical_to_normal = {PowerEventBatteryCriticalStop,
                                                         PowerEventBatteryNormalStart};
        const std::vector<uint8_t> normal_to_critical = {PowerEventBatteryNormalStop,
                                                         PowerEventBatteryCriticalStart};
        // Walks both sides of each limit: 12 stays Normal and 11 is Low, 2 stays Low and 1 is
        // Critical, 8 stays Critical and 9 is Low, 18 stays Low and 19 is Normal. Jumps from
        // Normal to Critical and back skip Low without publishing its events. The last two steps
        // charge, which gives Normal even at 0 %.
        const Step steps[] = {
            {13, false, PowerBatteryStateNormal, none},
            {12, false, PowerBatteryStateNormal, none},
            {11, false, PowerBatteryStateLow, to_low},
            {2, false, PowerBatteryStateLow, none},
            {18, false, PowerBatteryStateLow, none},
            {1, false, PowerBatteryStateCritical, low_to_critical},
            {8, false, PowerBatteryStateCritical, none},
            {9, false, PowerBatteryStateLow, critical_to_low},
            {19, false, PowerBatteryStateNormal, low_to_normal},
            {1, false, PowerBatteryStateCritical, normal_to_critical},
            {18, false, PowerBatteryStateLow, critical_to_low},
            {1, false, PowerBatteryStateCritical, low_to_critical},
            {19, false, PowerBatteryStateNormal, critical_to_normal},
            {5, false, PowerBatteryStateLow, to_low},
            {5, true, PowerBatteryStateNormal, low_to_normal},
            {0, true, PowerBatteryStateNormal, none},
        };
        for (const Step& s : steps) {
            // Cleared before each step, so a step that changes nothing must show an empty list.
            rec.events.clear();
            power_process_battery_state(power, s.charge, s.charging);
            EXPECT_EQ(power->battery_state, s.state) << int(s.charge) << " " << s.charging;
            EXPECT_EQ(rec.events, s.events) << int(s.charge) << " " << s.charging;
        }
        // 7 is outside the enum; the name function has to return text for it too.
        EXPECT_STREQ(power_battery_state_name((PowerBatteryState)7), "Unknown");
    });
}

TEST(PowerService, DischargeThroughLowAndCriticalPublishesEachEventOnce) {
    harness::Options options = service_options();
    options.battery_mv = 3500;
    // Two hours of simulated time, enough for the discharge loop below, which waits up to an hour
    // by itself.
    options.until_ms = 7'200'000;
    harness::run(
        [] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            Recorder rec;
            quor_pubsub_subscribe(power_get_pubsub(power), Recorder::callback, &rec);
            // A heavy load, so that the cell runs empty within the loop's limit.
            sim::charger().set_system_load_ma(1000);
            quor_delay_ms(2500);
            PowerInfo info;
            power_get_info(power, &info);
            // The run has to start in Normal, well above the level where Low begins, or the first
            // transition would be missed.
            EXPECT_GT(info.charge, 20);
            // Bounded, so a charge that stops falling fails the check after the loop and does not
            // hang the test.
            for (int i = 0; i < 3600; ++i) {
                quor_delay_ms(1000);
                power_get_info(power, &info);
                if (info.charge == 0) {
                    break;
                }
            }
            EXPECT_EQ(info.charge, 0);
            // Each limit is crossed slowly, over many updates near it. A count of one shows that
            // the gap between entering and leaving a state absorbs small changes in the estimate.
            EXPECT_EQ(rec.count(PowerEventBatteryLowStart), 1);
            EXPECT_EQ(rec.count(PowerEventBatteryCriticalStart), 1);
            EXPECT_EQ(rec.count(PowerEventBatteryNormalStop), 1);
            EXPECT_EQ(rec.count(PowerEventBatteryLowStop), 1);
            // Plugging in brings it back to Normal at once.
            harness::at(10, [] { sim::charger().set_vbus(5000); });
            quor_delay_ms(2500);
            // Leaves Critical straight for Normal although the cell is still nearly empty, because
            // charging overrides the level.
            EXPECT_EQ(rec.count(PowerEventBatteryCriticalStop), 1);
            EXPECT_EQ(rec.count(PowerEventBatteryNormalStart), 1);
        },
        options);
}

}  // namespace
