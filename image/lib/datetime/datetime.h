// Calendar conversion between dates and seconds since 1970-01-01 00:00:00
// (no time zone). Dates before 1970 are outside the domain.
#pragma once

#include <stdbool.h>
#include <stdint.h>
#include <time.h>

#include "lib/utz/utz.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef utz_datetime_t DateTime;

typedef struct {
    DateTime dt;
    uint16_t millis;
} DateTimeMs;

extern const uint16_t datetime_days_per_year[2];      // non-leap, leap
extern const uint8_t datetime_days_per_month[2][12];  // non-leap, leap

bool datetime_is_leap_year(uint16_t year);
uint16_t datetime_get_days_per_year(uint16_t year);
// month 1-12.
uint8_t datetime_get_days_per_month(bool leap_year, uint8_t month);

time_t datetime_datetime_to_timestamp(const DateTime* datetime);
// timestamp >= 0; the weekday is filled in.
DateTime datetime_timestamp_to_datetime(time_t timestamp);

#ifdef __cplusplus
}
#endif
