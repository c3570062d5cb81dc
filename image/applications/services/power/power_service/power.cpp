// The power service: start-up of the charger, the once-a-second update, the
// battery-level state machine, the charger interrupt and the requests.
#include "applications/services/power/power_service/power.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "applications/services/power/power_service/power_i.h"
#include "core/check.h"
#include "core/event_loop_tick.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/record.h"
#include "lib/drivers/bq25798/bq25798.h"
#include "lib/toolbox/dsp.h"
#include "targets/hal/quor_hal.h"
#include "targets/hal/quor_hal_cortex.h"
#include "targets/hal/quor_hal_exti.h"
#include "targets/hal/quor_hal_i2c.h"
#include "targets/hal/quor_hal_power.h"

// Runs the charger and battery bookkeeping on one thread, inside a single event loop. A periodic
// tick, the charger's interrupt semaphore, the request queue and the USB PD queue all feed that
// loop, so the handlers change the shared Power state one at a time and need no lock for it.
// Public calls pack a PowerMessage and post it, and those that need an answer sleep on an event
// flag until message_callback has handled it. Each tick reads the charger over I2C, refreshes the
// info snapshot and publishes events for what changed. Every access to the charger must happen
// between acquiring and releasing the I2C bus.
#define TAG "Power"

namespace {

// Null means no observer. power_update_info tests it before each call.
PowerChargeObserver charge_observer = nullptr;

}  // namespace

namespace {

QuorHalI2cBusHandle* const kBus = &quor_hal_i2c_handle_1;
constexpr uint32_t kChargeVoltageLimitMv = 4200;

// The index is the bit number in the interrupt flag word, so the order must match the charger's
// bits. Flags of 0x00000003 log the first two names. A null entry marks a bit that on_interrupt
// passes over without logging.
const char* const kFlagNames[32] = {
    "\tVbus present",
    "\tAC1 present",
    "\tAC2 present",
    "\tPower good",
    "\tPoor source",
    "\tWatchdog",
    "\tVindpm Votg",
    "\tIindpm Iotg",
    "\tBC1.2 done",
    "\tVbat present",
    "\tThermal regulation",
    nullptr,
    "\tVbus status",
    nullptr,
    "\tICO status",
    "\tCharge status",
    "\tTop off timer",
    "\tPre charge timer",
    "\tTrickle charge timer",
    "\tFast charge timer",
    "\tVsys min regulation",
    "\tADC done",
    "\tDP DM done",
    nullptr,
    "\tThermal hot",  // TS_HOT, as the charger names bit 24
    "\tThermal warm",
    "\tThermal cool",
    "\tThermal cold",
    "\tVbat OTG low",
    nullptr,
    nullptr,
    nullptr,
};

// The event lives on this stack frame, so a subscriber may read it only during the callback and
// must copy what it wants to keep.
void publish(Power* power, PowerEventType type) {
    PowerEvent event = {type};
    quor_pubsub_publish(power->event_pubsub, &event);
}

// Termination is not in the list: a full battery on external power counts as not charging and is
// reported through is_full_charged instead.
bool is_charging_state(uint8_t chg_stat) {
    switch (chg_stat) {
        case Bq25798ChargerStatusChargeStatTrickle:
        case Bq25798ChargerStatusChargeStatPre:
        case Bq25798ChargerStatusChargeStatFast:
        case Bq25798ChargerStatusChargeStatTaper:
        case Bq25798ChargerStatusChargeStatTopOff:
            return true;
        default:
            return false;
    }
}

// Identification, reset and the fixed configuration; the limits follow.
bool charger_start(Power* power) {
    // The caller must already hold the I2C bus, as both power_run and power_update_info do. The
    // current limit comes from the Power state, so a value requested while the charger was absent
    // is applied once it answers.
    bool alive = bq25798_init(kBus);
    if (alive) {
        QUOR_LOG_I(TAG, "Charger is ready");
        // The reset has to come before the configuration and the limits, or it would discard them.
        bq25798_reset(kBus);
        bq25798_set_cfg(kBus);
        bq25798_set_charge_current_limit(kBus, power->charger_current_limit);
        bq25798_set_charge_voltage_limit(kBus, kChargeVoltageLimitMv);
    }
    return alive;
}

// A USB connection change is published by whichever path sees it first.
void set_usb_connected(Power* power, bool connected) {
    if (connected != power->state.usb_connected) {
        power->state.usb_connected = connected;
        publish(power, PowerEventUsbConnectionStateUpdate);
    }
}

// Moves the battery state machine and tells subscribers about it as a Stop/Start pair. Asking for
// the current state publishes nothing, which lets power_process_battery_state call this on every
// update.
void battery_state_transition(Power* power, PowerBatteryState to) {
    PowerBatteryState from = power->battery_state;
    if (from == to) {
        return;
    }
    QUOR_LOG_D(TAG, "Battery state transition: %s -> %s", power_battery_state_name(from),
               power_battery_state_name(to));
    // Both tables are indexed by PowerBatteryState, so their order must stay Normal, Low, Critical
    // like the enum. Going from Normal to Low publishes PowerEventBatteryNormalStop and then
    // PowerEventBatteryLowStart.
    static const PowerEventType kStop[] = {PowerEventBatteryNormalStop, PowerEventBatteryLowStop,
                                           PowerEventBatteryCriticalStop};
    static const PowerEventType kStart[] = {PowerEventBatteryNormalStart, PowerEventBatteryLowStart,
                                            PowerEventBatteryCriticalStart};
    // Stop goes out while battery_state still holds the old value, and Start only after the new
    // one is stored, so the field agrees with each event as it is published.
    publish(power, kStop[from]);
    power->battery_state = to;
    publish(power, kStart[to]);
}

// Acquires the bus itself, so it must be called with the bus released. The wanted value is stored
// even when the write fails; the next successful power_update_info replaces it with what the
// charger reports.
void set_charger_enable(Power* power, bool enable) {
    QUOR_LOG_D(TAG, "Charger enable: %s", enable ? "true" : "false");
    power->charger_enabled = enable;
    quor_hal_i2c_acquire(kBus);
    if (!bq25798_charge_enable(kBus, enable)) {
        QUOR_LOG_E(TAG, "Charger enable not applied");
    }
    quor_hal_i2c_release(kBus);
}

// Keeps the charge under the limit with a 10-point gap, so that charging doesn't switch on and off
// around one value. With a limit of 80, charging is disabled at 80 or more and enabled again at 70
// or less; from 71 to 79 the charger is left as it is.
void limit_battery_charge(Power* power) {
    const int32_t limit = power->settings.charge_limit;
    // 100 means no limit. Below 11 the restart point, limit - 10, would be zero or negative, so
    // such limits are ignored; 11 is the smallest that works and restarts at 1.
    if (limit == 100 || limit < 11) {
        return;
    }
    if (power->info.charge >= limit) {
        QUOR_LOG_I(TAG, "Charge limit exceeded");
        set_charger_enable(power, false);
    } else if (power->info.charge <= limit - 10) {
        QUOR_LOG_I(TAG, "Discharge limit exceeded");
        set_charger_enable(power, true);
    }
}

void handle_shutdown(Power* power) {
    // Subscribers are told first, because nothing can be published once the charger has cut the
    // power.
    publish(power, PowerEventShutdown);
    quor_hal_i2c_acquire(kBus);
    bq25798_power_switch(kBus, Bq25798PowerOff);
    quor_hal_i2c_release(kBus);
}

void handle_reboot(Power* power, PowerRebootMode mode) {
    // Resetting only the 917 in normal mode leaves this service running, so no shutdown is
    // announced for it.
    if (mode != PowerRebootNormal917) {
        publish(power, PowerEventShutdown);
    }
    switch (mode) {
        case PowerRebootHardware:
            quor_hal_i2c_acquire(kBus);
            bq25798_power_switch(kBus, Bq25798PowerReset);
            quor_hal_i2c_release(kBus);
            // Gives the charger time to cycle the power. Still running after 100 ms means the
            // reset did not happen, and the crash also keeps control from entering the next case.
            quor_delay_ms(100);
            quor_crash("Should never happen");
        case PowerRebootNormal:
            quor_hal_power_reset_917(false);
            quor_hal_power_reset();
        case PowerRebootNormalU5:
            quor_hal_power_reset();
        case PowerRebootDfuU5:
            // Into the chip's built-in DFU boot loader, with the early
            // hardware undone as it expects to find it.
            quor_hal_deinit_early();
            quor_hal_cortex_jump(QuorHalCortexJumpDFU);
        case PowerRebootNormal917:
            quor_hal_power_reset_917(false);
            break;
        case PowerRebootDfu917:
            quor_hal_power_reset_917(true);
            break;
        default:
            quor_crash("Unknown reboot mode");
    }
}

// Takes ownership of path and frees it whether or not the load succeeds. If the load fails, the
// calibration in use stays. The old one is released only once its replacement exists, so bat_cal
// never points at freed data.
void handle_load_bat_cal(Power* power, char* path) {
    PowerBatCalibration* cal = power_load_bat_calibration(path);
    free(path);
    if (cal) {
        power_free_bat_calibration(power->bat_cal);
        power->bat_cal = cal;
    }
}

// Millivolts or milliamps as "%lu.%03lu" arguments (the logger has no floats).
#define MILLI(x) (unsigned long)((x) / 1000u), (unsigned long)((x) % 1000u)

void handle_pd_update(Power* power, uint32_t voltage, uint32_t current) {
    // MILLI expands to two arguments, the whole part and the three-digit remainder: 5000 mV and
    // 1500 mA print as 5.000V 1.500A. Because it evaluates its argument twice, pass it nothing
    // with side effects.
    QUOR_LOG_I(TAG, "USB PD Mode: %lu.%03luV %lu.%03luA", MILLI(voltage), MILLI(current));
    PowerUsbPdCapability caps;
    power_usb_pd_get_capabilities(power->usb_pd, &caps);
    QUOR_LOG_I(TAG, "PD Capabilities: %u (default %lu.%03luA)", (unsigned)caps.cap_number,
               MILLI(caps.passive_mode_current));
    for (size_t i = 0; i < caps.cap_number; i++) {
        const PowerUsbPdCap* c = &caps.cap[i];
        if (c->is_fixed) {
            QUOR_LOG_I(TAG, "[%u] fixed %lu.%03luV %lu.%03luA", c->pdo_id, MILLI(c->voltage_max),
                       MILLI(c->current_max));
        } else {
            QUOR_LOG_I(TAG, "[%u] PPS %lu.%03lu-%lu.%03luV %lu.%03luA", c->pdo_id,
                       MILLI(c->voltage_min), MILLI(c->voltage_max), MILLI(c->current_max));
        }
        power->pd_info.cap[i].voltage_min = c->voltage_min;
        power->pd_info.cap[i].voltage_max = c->voltage_max;
        power->pd_info.cap[i].current_max = c->current_max;
        power->pd_info.cap[i].pdo_id = c->pdo_id;
        power->pd_info.cap[i].is_fixed = c->is_fixed;
    }
    power->pd_info.voltage_set = voltage;
    power->pd_info.current_max = current;
    power->pd_info.cc_line = caps.cc_line;
    power->pd_info.cap_id = caps.cap_id_current;
    power->pd_info.passive_mode_current = caps.passive_mode_current;
    power->pd_info.cap_number = (uint8_t)caps.cap_number;
    // While the contract sits at 5 V and the source offers more than one capability, ask for 9 V.
    // Once an update reports 9000 the condition is false, so a granted request is not repeated.
    if (voltage == 5000 && caps.cap_number > 1 && power->state.pd_initialized) {
        power_usb_pd_request_power(power->usb_pd, 9000, 0);
    }
    // The charger's register takes at most 3.3 A.
    power->input_current_limit = current > 3300 ? 3300 : current;
    quor_hal_i2c_acquire(kBus);
    bq25798_set_input_current_limit(kBus, power->input_current_limit);
    quor_hal_i2c_release(kBus);
}

// Runs on the service thread for each queued request. Pointers in the message refer to the waiting
// caller's variables, so results are written straight into them, and a request without its pointer
// stops the system.
void message_callback(QuorEventLoopObject* object, void* context) {
    Power* power = (Power*)context;
    PowerMessage msg;
    // The loop calls this only when the queue has an item, so a zero timeout is enough and an
    // empty queue is treated as a broken invariant.
    quor_check(quor_message_queue_get(power->message_queue, &msg, 0) == QuorStatusOk);
    switch (msg.type) {
        case PowerMessageTypeOff:
            handle_shutdown(power);
            break;
        case PowerMessageTypeReboot:
            handle_reboot(power, msg.reboot_mode);
            break;
        case PowerMessageTypeGetInfo:
            quor_check(msg.power_info);
            *msg.power_info = power->info;
            break;
        case PowerMessageTypeIsUsbConnected:
            quor_check(msg.param_bool);
            *msg.param_bool = power->state.usb_connected;
            break;
        case PowerMessageTypeIsBatteryReady:
            quor_check(msg.param_bool);
            *msg.param_bool = power->state.battery_ready;
            break;
        case PowerMessageTypeChargeEnable:
            quor_check(msg.param_bool);
            set_charger_enable(power, *msg.param_bool);
            break;
        case PowerMessageTypeSetChargeLimit:
            break;
        case PowerMessageTypeSetChargeCurrent:
            quor_check(msg.param_int);
            // Kept in the state as well as written to the charger, because charger_start reads it
            // when a charger that was absent comes up later.
            power->charger_current_limit = (uint32_t)*msg.param_int;
            quor_hal_i2c_acquire(kBus);
            bq25798_set_charge_current_limit(kBus, power->charger_current_limit);
            quor_hal_i2c_release(kBus);
            break;
        case PowerMessageTypePdGetInfo:
            quor_check(msg.pd_info);
            *msg.pd_info = power->pd_info;
            break;
        case PowerMessageTypePdRequest:
            quor_check(msg.param_int);
            // Without a battery or before USB PD has been started the request is dropped, yet a
            // waiting caller is still woken below.
            if (power->state.battery_ready && power->state.pd_initialized) {
                power_usb_pd_request_power(power->usb_pd, (uint32_t)*msg.param_int, 0);
            }
            break;
        case PowerMessageTypeLoadBatCal:
            handle_load_bat_cal(power, msg.param_str_owned);
            break;
        case PowerMessageTypeUsbPdUpdate:
            handle_pd_update(power, msg.pd_mode.voltage, msg.pd_mode.current);
            break;
        default:
            quor_crash("Unknown power message");
    }
    // This must come last: once the flag is set, the caller may return, which ends the life of its
    // result variables and frees the flag. Messages posted without waiting leave lock null.
    if (msg.lock) {
        quor_event_flag_set(msg.lock, POWER_API_LOCK_EVENT);
    }
}

void tick_callback(void* context) {
    power_update_info((Power*)context);
}

// Second half of the charger interrupt, run by the event loop, where I2C transfers and logging are
// possible. gpio_isr only hands over the semaphore token.
void on_interrupt(QuorEventLoopObject* object, void* context) {
    Power* power = (Power*)context;
    quor_check(object == (QuorEventLoopObject*)power->gpio_semaphore);
    quor_check(quor_semaphore_acquire(power->gpio_semaphore, 0) == QuorStatusOk);

    quor_hal_i2c_acquire(kBus);
    uint32_t flags = 0;
    Bq25798ChargerStatus status;
    // Zeroed so that no field is read uninitialised if the flag read fails and the status read is
    // skipped.
    memset(&status, 0, sizeof status);
    bool ok = bq25798_get_charger_irq_flags(kBus, &flags);
    if (ok) {
        QUOR_LOG_D(TAG, "Charger Interrupt flags: %08lX", (unsigned long)flags);
        for (unsigned bit = 0; bit < 32; ++bit) {
            if ((flags & (1ul << bit)) && kFlagNames[bit]) {
                QUOR_LOG_D(TAG, "%s", kFlagNames[bit]);
            }
        }
        ok = bq25798_get_charger_status(kBus, &status);
    }
    if (!ok) {
        // Only a VBUS change is acted on here, for a quick reaction to plugging and unplugging.
        // The other flags are just logged; power_update_info picks up their effects on its next
        // tick.
        QUOR_LOG_E(TAG, "Charger interrupt: read failed");
    } else if (flags & Bq25798ChargerFlagVbusPresent) {
        if (status.vbus_present) {
            // On a new connection the last known limit is written again: 500 mA from power_alloc
            // until handle_pd_update stores another.
            bq25798_set_input_current_limit(kBus, power->input_current_limit);
        }
        set_usb_connected(power, status.vbus_present);
    }
    // Done after a failed read too, since power_update_info depends on the ADC values.
    bq25798_adc_enable(kBus, true);
    quor_hal_i2c_release(kBus);
}

// Runs in interrupt context, so it does no bus work. A release while the token is already pending
// adds nothing, and one pass of on_interrupt then covers both edges.
void gpio_isr(void* context) {
    Power* power = (Power*)context;
    quor_semaphore_release(power->gpio_semaphore);
}

void post(Power* power, PowerMessage* msg) {
    quor_check(quor_message_queue_put(power->message_queue, msg, QuorWaitForever) == QuorStatusOk);
}

// Sends a request and sleeps until message_callback has handled it, which keeps the caller's stack
// variables valid while the service writes to them. It must not be called on the service thread:
// that thread drains the queue, so it would wait for itself forever.
void post_and_wait(Power* power, PowerMessage* msg) {
    // A flag per call keeps callers on different threads from waking each other.
    msg->lock = quor_event_flag_alloc();
    post(power, msg);
    quor_event_flag_wait(msg->lock, POWER_API_LOCK_EVENT, QuorFlagWaitAny, QuorWaitForever);
    quor_event_flag_free(msg->lock);
}

}  // namespace

extern "C" {

const char* power_battery_state_name(PowerBatteryState state) {
    switch (state) {
        case PowerBatteryStateNormal:
            return "Normal";
        case PowerBatteryStateLow:
            return "Low";
        case PowerBatteryStateCritical:
            return "Critical";
        default:
            return "Unknown";
    }
}

// Picks the next battery state from the charge in percent, with higher thresholds for leaving a
// state than for entering it, so a reading that wavers doesn't produce a stream of events. Normal
// drops to Low at 11 and comes back only at 19; Critical begins at 1 and eases to Low at 9.
// Between those points the state stays: at 15, Normal remains Normal and Low remains Low.
void power_process_battery_state(Power* power, uint8_t charge, bool is_charging) {
    PowerBatteryState to = power->battery_state;
    // Charging overrides the level: even at 1 percent the state becomes Normal, and the thresholds
    // apply again once charging ends.
    if (is_charging) {
        to = PowerBatteryStateNormal;
    } else if (power->battery_state == PowerBatteryStateNormal) {
        if (charge <= 1) {
            to = PowerBatteryStateCritical;
        } else if (charge <= 11) {
            to = PowerBatteryStateLow;
        }
    } else if (power->battery_state == PowerBatteryStateLow) {
        if (charge >= 19) {
            to = PowerBatteryStateNormal;
        } else if (charge <= 1) {
            to = PowerBatteryStateCritical;
        }
    } else {
        if (charge >= 19) {
            to = PowerBatteryStateNormal;
        } else if (charge >= 9) {
            to = PowerBatteryStateLow;
        }
    }
    battery_state_transition(power, to);
}

// One pass of the periodic update: read everything from the charger in one bus session, then turn
// the differences from the previous pass into events. A failed read ends the pass before any
// reading, filter or battery state is touched.
void power_update_info(Power* power) {
    Bq25798ChargerStatus status;
    Bq25798ChargerFault fault;
    Bq25798AdcValues adc;
    bool enabled = false;
    memset(&status, 0, sizeof status);
    memset(&fault, 0, sizeof fault);
    memset(&adc, 0, sizeof adc);

    quor_hal_i2c_acquire(kBus);
    // The reads are chained, so the first failure skips the rest and ok stands for a complete set
    // of readings.
    bool ok = bq25798_get_charger_status(kBus, &status) &&
              bq25798_get_charger_fault(kBus, &fault) && bq25798_get_adc_values(kBus, &adc) &&
              bq25798_read_charge_enabled(kBus, &enabled);
    if (ok && !power->state.charger_alive) {
        // Absent at start: configured once it answers.
        power->state.charger_alive = charger_start(power);
    }
    // The bus is released before the readings are evaluated because limit_battery_charge may reach
    // set_charger_enable, which acquires it again.
    quor_hal_i2c_release(kBus);
    // One bus error must not stop an install: the last snapshot stays.
    if (!ok) {
        // charger_failing limits the log to one line per outage instead of one per tick.
        if (!power->state.charger_failing) {
            QUOR_LOG_E(TAG, "Charger read failed, keeping the last readings");
            power->state.charger_failing = true;
        }
        return;
    }
    if (power->state.charger_failing) {
        QUOR_LOG_I(TAG, "Charger answers again");
        power->state.charger_failing = false;
    }
    memcpy(power->info.debug.charger_status, status.data, sizeof status.data);
    memcpy(power->info.debug.charger_fault, fault.data, sizeof fault.data);
    power->charger_enabled = enabled;

    const bool battery = status.vbat_present_stat;
    // Only a change of presence publishes an event. Zeroing the voltage makes the filter below
    // start from the new cell's first reading instead of blending in the old cell's.
    if (!power->state.battery_ready && battery) {
        power->state.battery_ready = true;
        // A new cell: its charge is estimated afresh.
        power->charge_last = -1.0f;
        power->info.voltage_battery = 0;
        publish(power, PowerEventBatteryPresent);
        QUOR_LOG_I(TAG, "Battery is ready");
    } else if (power->state.battery_ready && !battery) {
        power->state.battery_ready = false;
        publish(power, PowerEventBatteryNotPresent);
        QUOR_LOG_I(TAG, "Battery is not present");
    }

    set_usb_connected(power, status.vbus_present);

    // Below 2500 the stored value is taken as no usable history, so the raw reading is used
    // directly; without this the filter would climb slowly from zero.
    if (power->info.voltage_battery < 2500.0f) {
        power->info.voltage_battery = adc.bat_v;
    } else {
        power->info.voltage_battery = dsp_low_pass(adc.bat_v, power->info.voltage_battery, 0.9f);
    }

    const bool charging = is_charging_state(status.chg_stat);
    if (charging != power->info.is_charging) {
        power->info.is_charging = charging;
        publish(power, PowerEventChargingStateUpdate);
    }

    // Without a cell the readings say nothing about a charge.
    if (power->state.battery_ready) {
        float estimate = power_get_battery_charge(power->bat_cal, adc.bat_v, adc.bat_i);
        // A negative charge_last means there is no estimate yet, so the first one is taken whole.
        // After that the value moves 5 percent of the way per update: from 50 with an estimate of
        // 70 it goes to 51, then to 51.95. It may only fall or hold while the battery current is
        // below 1 and only rise while it is 1 or more, so noise can't move the shown charge the
        // wrong way.
        if (power->charge_last < 0) {
            power->charge_last = estimate;
        } else if ((adc.bat_i < 1 && estimate <= power->charge_last) ||
                   (adc.bat_i >= 1 && estimate > power->charge_last)) {
            power->charge_last = 0.95f * power->charge_last + 0.05f * estimate;
        }
        uint8_t charge = (uint8_t)roundf(power->charge_last);
        // Called on every update with a battery present, even when the rounded charge hasn't
        // changed.
        if (charge_observer) {
            charge_observer(charge);
        }
        // Compares whole percents, so smaller movements stay silent. The charge limit is checked
        // only on such a change as well.
        if (charge != power->info.charge) {
            power->info.charge = charge;
            publish(power, PowerEventChargeAmountUpdate);
            limit_battery_charge(power);
        }
    }

    power->info.is_full_charged = status.chg_stat == Bq25798ChargerStatusChargeStatTermination;
    power->info.current_battery = adc.bat_i;
    power->info.current_usb = adc.usb_i;
    power->info.voltage_usb = adc.usb_v;
    power->info.temperature_charger = adc.temp_charger;
    power->info.temperature_battery = adc.temp_bat_pct;
    power->info.is_charging = charging;
    power->info.charge_ilim_usb = power->input_current_limit;
    power->info.charge_ilim_battery = power->charger_current_limit;
    power->info.charge_enabled = power->charger_enabled;
    power->info.charge_level_limit = (uint32_t)power->settings.charge_limit;

    // USB PD is started once, and only after charging has got past the trickle and pre-charge
    // phases. Termination is included so that a battery already full on external power starts it
    // too.
    const bool main_phase = status.chg_stat == Bq25798ChargerStatusChargeStatFast ||
                            status.chg_stat == Bq25798ChargerStatusChargeStatTaper ||
                            status.chg_stat == Bq25798ChargerStatusChargeStatTopOff ||
                            status.chg_stat == Bq25798ChargerStatusChargeStatTermination;
    if (main_phase && !power->state.pd_initialized) {
        QUOR_LOG_I(TAG, "Initializing USB PD");
        // Set before the start call, so an update handled in place during that call already sees
        // it.
        power->state.pd_initialized = true;
        power_usb_pd_start(power->usb_pd);
    }

    // Without a battery the state machine is left alone and keeps its last state until a cell is
    // back.
    if (power->state.battery_ready) {
        power_process_battery_state(power, power->info.charge, charging);
    }
}

// Builds the state, queues and subscriptions without touching the charger; that waits for
// power_run. calloc leaves the remaining flags, readings and the thread id at zero.
Power* power_alloc(void) {
    Power* power = (Power*)calloc(1, sizeof(Power));
    power->input_current_limit = 500;
    power->charger_current_limit = 1500;
    power->charger_enabled = true;
    power->battery_state = PowerBatteryStateNormal;
    // A built-in calibration is in place from the start, so power_get_battery_charge has one to
    // work with even if the file queued below can't be loaded.
    power->bat_cal = power_get_crude_calibration();
    power->charge_last = -1.0f;
    power->settings.charge_limit = 100;

    power->event_loop = quor_event_loop_alloc();
    power->message_queue = quor_message_queue_alloc(POWER_MESSAGE_QUEUE_SIZE, sizeof(PowerMessage));
    quor_event_loop_subscribe_message_queue(power->event_loop, power->message_queue,
                                            QuorEventLoopEventIn, message_callback, power);
    QuorMessageQueue* pd_queue = nullptr;
    power->usb_pd = power_usb_pd_alloc(&pd_queue);
    // The USB PD handler shares this loop, which is why power_on_usb_pd_update can be called on
    // the service's own thread.
    quor_event_loop_subscribe_message_queue(power->event_loop, pd_queue, QuorEventLoopEventIn,
                                            power_usb_pd_msg_handler, power->usb_pd);
    quor_event_loop_tick_set(power->event_loop, POWER_TICK_MS, tick_callback, power);
    // Room for one token and none at the start, so on_interrupt runs only after a real edge.
    power->gpio_semaphore = quor_semaphore_alloc(1, 0);
    power->event_pubsub = quor_pubsub_alloc();
    // Only queues the load; message_callback performs it once power_run has entered the loop.
    power_load_bat_cal(power, POWER_BAT_CAL_PATH);
    return power;
}

void power_run(Power* power) {
    // Recorded before the loop can run any handler, because power_on_usb_pd_update compares
    // against it to avoid blocking its own queue.
    power->thread = quor_thread_get_current_id();
    QUOR_LOG_I(TAG, "Configuring interrupt source");
    quor_event_loop_subscribe_semaphore(power->event_loop, power->gpio_semaphore,
                                        QuorEventLoopEventIn, on_interrupt, power);
    // Enabled after the semaphore is allocated and subscribed. An edge that arrives before the
    // loop runs is kept as a pending token and handled then.
    quor_hal_exti_listen_falling(QuorHalExtiLineChargerIrq, gpio_isr, power);

    QUOR_LOG_I(TAG, "Initializing charger");
    quor_hal_i2c_acquire(kBus);
    power->state.charger_alive = charger_start(power);
    if (!power->state.charger_alive) {
        QUOR_LOG_E(TAG, "Charger is absent");
        // Marks the outage as already logged, so the ticks don't report it again, and lets
        // power_update_info announce when the charger answers.
        power->state.charger_failing = true;
    }
    Bq25798ChargerStatus status;
    // If the status read fails, the zeroed structure gives no USB and no battery, and later
    // updates correct that.
    memset(&status, 0, sizeof status);
    bq25798_get_charger_status(kBus, &status);
    power->state.usb_connected = status.vbus_present;
    power->state.battery_ready = status.vbat_present_stat;
    power->state.pd_initialized = false;
    power->info.voltage_battery = 0;
    quor_hal_i2c_release(kBus);
    // Published in both cases, since power_update_info reports only later changes from this
    // starting state.
    if (power->state.battery_ready) {
        QUOR_LOG_I(TAG, "Battery is present");
        publish(power, PowerEventBatteryPresent);
    } else {
        QUOR_LOG_I(TAG, "Battery is not present");
        publish(power, PowerEventBatteryNotPresent);
    }

    // The record is created once the initial state is filled in, so clients that obtain the
    // service through it don't see a half-prepared one.
    quor_record_create(RECORD_POWER, power);
    QUOR_LOG_I(TAG, "Running event loop");
    quor_event_loop_run(power->event_loop);
}

int32_t power_srv_app(void* context) {
    Power* power = power_alloc();
    power_run(power);
    return 0;
}

QuorPubSub* power_get_pubsub(Power* power) {
    quor_check(power);
    return power->event_pubsub;
}

// Blocks until the service thread answers, as do the other getters, so none of them may be called
// from the service's own handlers.
bool power_is_battery_ready(Power* power) {
    quor_check(power);
    bool ready = false;
    PowerMessage msg = {};
    msg.type = PowerMessageTypeIsBatteryReady;
    msg.param_bool = &ready;
    post_and_wait(power, &msg);
    return ready;
}

bool power_is_usb_connected(Power* power) {
    quor_check(power);
    bool connected = false;
    PowerMessage msg = {};
    msg.type = PowerMessageTypeIsUsbConnected;
    msg.param_bool = &connected;
    post_and_wait(power, &msg);
    return connected;
}

// The whole structure is copied on the service thread between updates, so its fields belong to the
// same pass. After a charger failure it holds the last good readings.
void power_get_info(Power* power, PowerInfo* info) {
    quor_check(power);
    quor_check(info);
    PowerMessage msg = {};
    msg.type = PowerMessageTypeGetInfo;
    msg.power_info = info;
    post_and_wait(power, &msg);
}

// Returns without waiting for the load, so the caller's path may be gone by the time it is used.
// The message therefore carries a heap copy, terminator included, which handle_load_bat_cal frees.
void power_load_bat_cal(Power* power, const char* path) {
    quor_check(power);
    quor_check(path);
    PowerMessage msg = {};
    msg.type = PowerMessageTypeLoadBatCal;
    size_t size = strlen(path) + 1;
    msg.param_str_owned = (char*)malloc(size);
    memcpy(msg.param_str_owned, path, size);
    post(power, &msg);
}

void power_off(Power* power) {
    quor_check(power);
    PowerMessage msg = {};
    msg.type = PowerMessageTypeOff;
    post_and_wait(power, &msg);
}

void power_reboot(Power* power, PowerRebootMode mode) {
    quor_check(power);
    PowerMessage msg = {};
    msg.type = PowerMessageTypeReboot;
    msg.reboot_mode = mode;
    post_and_wait(power, &msg);
}

// There is one observer for the whole program: a new one replaces the old, and null turns the
// calls off. It runs on the service thread inside power_update_info, so it should return quickly
// and must not use the waiting calls of this API.
void power_set_charge_observer(PowerChargeObserver observer) {
    charge_observer = observer;
}

void power_on_usb_pd_update(Power* power, uint32_t voltage_mv, uint32_t current_ma) {
    quor_check(power);
    PowerMessage msg = {};
    msg.type = PowerMessageTypeUsbPdUpdate;
    msg.pd_mode.voltage = voltage_mv;
    msg.pd_mode.current = current_ma;
    // The sink calls this on the service's own thread, which is the one that
    // drains the queue: a full queue is handled in place, not waited on.
    if (quor_thread_get_current_id() == power->thread) {
        if (quor_message_queue_put(power->message_queue, &msg, 0) != QuorStatusOk) {
            handle_pd_update(power, voltage_mv, current_ma);
        }
        return;
    }
    // Other threads may wait for room in the queue, because the service thread keeps draining it,
    // but they don't wait for the update to be handled.
    post(power, &msg);
}
}
