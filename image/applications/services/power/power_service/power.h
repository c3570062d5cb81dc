// The power service "PowerSrv": the charger, the battery model and the
// battery-level events, published as the record "power".
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "core/pubsub.h"

#ifdef __cplusplus
extern "C" {
#endif

#define RECORD_POWER "power"

typedef struct Power Power;

typedef enum {
    PowerEventBatteryNormalStart = 0,
    PowerEventBatteryNormalStop = 1,
    PowerEventBatteryLowStart = 2,
    PowerEventBatteryLowStop = 3,
    PowerEventBatteryCriticalStart = 4,
    PowerEventBatteryCriticalStop = 5,
    PowerEventBatteryNotPresent = 6,
    PowerEventBatteryPresent = 7,
    PowerEventChargingStateUpdate = 8,
    PowerEventChargeAmountUpdate = 9,
    PowerEventUsbConnectionStateUpdate = 10,
    PowerEventShutdown = 11,
} PowerEventTypeValue;
typedef uint8_t PowerEventType;

typedef struct {
    PowerEventType type;
} PowerEvent;

typedef enum {
    PowerBatteryStateNormal = 0,
    PowerBatteryStateLow = 1,
    PowerBatteryStateCritical = 2,
} PowerBatteryState;

typedef enum {
    PowerRebootHardware = 0,
    PowerRebootNormal = 1,
    PowerRebootNormalU5 = 2,
    PowerRebootNormal917 = 3,
    PowerRebootDfuU5 = 4,
    PowerRebootDfu917 = 5,
} PowerRebootMode;

typedef struct {
    bool is_charging;
    bool is_full_charged;
    bool charge_enabled;
    uint8_t charge;           // percent
    int32_t current_battery;  // mA, positive while charging
    uint32_t current_usb;     // mA
    float voltage_battery;    // mV, smoothed
    float voltage_usb;        // mV
    float temperature_charger;
    float temperature_battery;  // thermistor, percent
    uint32_t charge_ilim_usb;
    uint32_t charge_ilim_battery;
    uint32_t charge_level_limit;
    struct {
        uint8_t charger_status[5];
        uint8_t charger_fault[2];
    } debug;
} PowerInfo;

typedef struct {
    uint32_t voltage_min;
    uint32_t voltage_max;
    uint32_t current_max;
    uint8_t pdo_id;
    bool is_fixed;
} PowerPdCap;

typedef struct {
    uint8_t cap_number;
    uint8_t cc_line;
    uint8_t cap_id;
    uint32_t voltage_set;
    uint32_t current_max;
    uint32_t passive_mode_current;
    PowerPdCap cap[7];
} PowerPdInfo;

int32_t power_srv_app(void* context);

QuorPubSub* power_get_pubsub(Power* power);
bool power_is_battery_ready(Power* power);
bool power_is_usb_connected(Power* power);
void power_get_info(Power* power, PowerInfo* info);
void power_load_bat_cal(Power* power, const char* path);
void power_off(Power* power);
void power_reboot(Power* power, PowerRebootMode mode);
void power_on_usb_pd_update(Power* power, uint32_t voltage_mv, uint32_t current_ma);

// Follows the state of charge the service shows (its smoothed estimate, in
// percent) at each periodic update, for whoever watches the device (the
// simulator's summary); it runs in the service's thread. NULL: none.
// Nothing in the image sets one.
typedef void (*PowerChargeObserver)(uint8_t charge);
void power_set_charge_observer(PowerChargeObserver observer);

#ifdef __cplusplus
}
#endif
