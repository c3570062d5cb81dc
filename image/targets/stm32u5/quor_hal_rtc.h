// The calendar in the real-time clock, which runs from the LSE in the
// battery-backed domain and so keeps the date across resets.
#pragma once

#include <time.h>

#include "lib/datetime/datetime.h"

#ifdef __cplusplus
extern "C" {
#endif

// Backup register 0 holds this once this layer has set the calendar.
#define QUOR_HAL_RTC_CALENDAR_MARKER 0x10F1u

// Early phase: the RTC on LSE, with its clocks.
void quor_hal_rtc_init_early(void);
void quor_hal_rtc_deinit_early(void);
// Steps of the early phase. The switch pulses the backup-domain reset,
// which clears the calendar and the backup registers.
void quor_hal_rtc_start_clock_and_switch(void);
void quor_hal_rtc_clock_enable(void);

// Main phase: 24-hour format, prescalers 127 and 255, and the first date
// when the backup domain has lost the calendar.
void quor_hal_rtc_init(void);

// Thread context only.
DateTimeMs quor_hal_rtc_get_datetime(void);
void quor_hal_rtc_set_datetime(const DateTimeMs* datetime);
// Seconds since 1970-01-01 00:00:00; milliseconds dropped.
time_t quor_hal_rtc_get_timestamp(void);

#ifdef __cplusplus
}
#endif
