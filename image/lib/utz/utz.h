// Calendar types shared by the clock and the date helpers, and the weekday.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    UTZ_MONDAY = 1,
    UTZ_TUESDAY = 2,
    UTZ_WEDNESDAY = 3,
    UTZ_THURSDAY = 4,
    UTZ_FRIDAY = 5,
    UTZ_SATURDAY = 6,
    UTZ_SUNDAY = 7,
} utz_dayofweek_t;

typedef struct {
    uint16_t year;
    uint8_t month;       // 1-12
    uint8_t dayofmonth;  // 1-31
    uint8_t dayofweek;   // utz_dayofweek_t
} utz_date_t;

typedef struct {
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
} utz_time_t;

// A date followed by a time, as two parts or field by field.
typedef union {
    struct {
        utz_date_t date;
        utz_time_t time;
    };
    struct {
        uint16_t year;
        uint8_t month;
        uint8_t dayofmonth;
        uint8_t dayofweek;
        uint8_t reserved_;  // utz_date_t's padding
        uint8_t hour;
        uint8_t minute;
        uint8_t second;
    };
} utz_datetime_t;

// Gregorian weekday.
utz_dayofweek_t utz_dayofweek(uint16_t y, uint8_t m, uint8_t d);

utz_date_t utz_date_init(uint16_t year, uint8_t month, uint8_t day);

#ifdef __cplusplus
}
#endif
