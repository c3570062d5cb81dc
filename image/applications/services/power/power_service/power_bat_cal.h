// Battery calibration: discharge curves per current bucket, the built-in
// crude table, the calibration file and the state-of-charge lookup.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define POWER_BAT_CAL_PATH "/bkp/recovery/resources/power/factory.bat_cal"

typedef struct {
    const uint8_t* curves;  // current_points records of percent_points + 4 bytes
    uint16_t percent_points;
    uint16_t current_points;
    uint16_t current_range;  // mA
    uint16_t tolerance;      // percent
    bool is_in_flash;
} PowerBatCalibration;

typedef struct __attribute__((packed)) {
    char signature[7];
    uint8_t version;
    uint16_t tolerance;
    uint16_t current_range;
    uint16_t percent_points;
    uint16_t current_points;
} PowerBatCalHeader;

PowerBatCalibration* power_get_crude_calibration(void);
// A new calibration, or null (logged) when the file cannot be used.
PowerBatCalibration* power_load_bat_calibration(const char* path);
// Frees a loaded calibration; the built-in one is left alone.
void power_free_bat_calibration(PowerBatCalibration* cal);
uint8_t power_get_battery_charge(const PowerBatCalibration* cal, uint16_t voltage_mv,
                                 int16_t current_ma);

#ifdef __cplusplus
}
#endif
