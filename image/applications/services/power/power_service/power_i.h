// The power service's object and its messages.
#pragma once

#include "applications/services/power/power_service/power.h"
#include "applications/services/power/power_service/power_bat_cal.h"
#include "applications/services/power/power_service/power_usb_pd.h"
#include "core/event_flag.h"
#include "core/event_loop.h"
#include "core/message_queue.h"
#include "core/semaphore.h"
#include "core/thread.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef QuorEventFlag* PowerApiLock;
#define POWER_API_LOCK_EVENT 0x1u

typedef enum {
    PowerMessageTypeOff = 0,
    PowerMessageTypeReboot = 1,
    PowerMessageTypeGetInfo = 2,
    PowerMessageTypeIsUsbConnected = 3,
    PowerMessageTypeIsBatteryReady = 4,
    PowerMessageTypeChargeEnable = 5,
    PowerMessageTypeSetChargeLimit = 6,
    PowerMessageTypeSetChargeCurrent = 7,
    PowerMessageTypePdGetInfo = 8,
    PowerMessageTypePdRequest = 9,
    PowerMessageTypeLoadBatCal = 10,
    PowerMessageTypeUsbPdUpdate = 11,
} PowerMessageType;

// One request to the service. The union's members share storage, so a message carries a single
// argument and the type has to tell which one is valid. The pointer members refer to memory
// outside the message, which must stay valid until the request has been handled.
typedef struct {
    PowerMessageType type;
    PowerApiLock lock;
    union {
        PowerRebootMode reboot_mode;
        PowerInfo* power_info;
        PowerPdInfo* pd_info;
        bool* param_bool;
        int32_t* param_int;
        char* param_str_owned;
        struct {
            uint32_t voltage;
            uint32_t current;
        } pd_mode;
    };
} PowerMessage;

typedef struct {
    int32_t charge_limit;
} PowerSettings;

// Completes the type that power.h only declares, so users of the public header hold a pointer and
// cannot reach the fields.
struct Power {
    QuorEventLoop* event_loop;
    QuorMessageQueue* message_queue;
    QuorSemaphore* gpio_semaphore;
    PowerUsbPd* usb_pd;
    QuorPubSub* event_pubsub;
    // The service's thread: its own posts must not wait on its own queue.
    QuorThreadId thread;

    struct {
        bool charger_alive;
        bool battery_ready;
        bool usb_connected;
        bool pd_initialized;
        // The last periodic read failed; cleared (and logged) when one works.
        bool charger_failing;
    } state;

    PowerInfo info;
    PowerPdInfo pd_info;

    uint32_t input_current_limit;
    uint32_t charger_current_limit;
    bool charger_enabled;
    PowerBatteryState battery_state;
    // Can refer to the static built-in table or to a heap copy; power_free_bat_calibration()
    // accepts both and releases only the latter.
    PowerBatCalibration* bat_cal;
    bool tried_to_load_storage_cal;
    bool settings_first_loaded;
    float charge_last;
    PowerSettings settings;
};

#define POWER_MESSAGE_QUEUE_SIZE 4u
#define POWER_TICK_MS 1000u

Power* power_alloc(void);
void power_run(Power* power);
void power_update_info(Power* power);
// Moves battery_state and publishes the stop event of the old state before the start event of the
// new one. The levels for entering and leaving a state differ, so a charge hovering at a limit
// does not flip it: Low is entered at 11 and left for Normal at 19, Critical is entered at 1 and
// left at 9. Charging forces Normal at any level.
void power_process_battery_state(Power* power, uint8_t charge, bool is_charging);
// A value outside the enum gives "Unknown".
const char* power_battery_state_name(PowerBatteryState state);

#ifdef __cplusplus
}
#endif
