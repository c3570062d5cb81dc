#include "lib/datetime/datetime.h"

#include "core/check.h"

static_assert(sizeof(time_t) == 8, "timestamps are 64-bit on every build");

namespace {

constexpr int64_t seconds_per_day = 86400;

}  // namespace

extern "C" {

const uint16_t datetime_days_per_year[2] = {365, 366};

const uint8_t datetime_days_per_month[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

bool datetime_is_leap_year(uint16_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

uint16_t datetime_get_days_per_year(uint16_t year) {
    return datetime_days_per_year[datetime_is_leap_year(year) ? 1 : 0];
}

uint8_t datetime_get_days_per_month(bool leap_year, uint8_t month) {
    quor_check(month >= 1 && month <= 12);
    return datetime_days_per_month[leap_year ? 1 : 0][month - 1];
}

time_t datetime_datetime_to_timestamp(const DateTime* datetime) {
    quor_check(datetime);
    int64_t days = 0;
    for (uint16_t year = 1970; year < datetime->year; year++) {
        days += datetime_get_days_per_year(year);
    }
    bool leap = datetime_is_leap_year(datetime->year);
    // Months beyond December add nothing rather than reading past the table.
    for (uint8_t month = 1; month < datetime->month && month <= 12; month++) {
        days += datetime_get_days_per_month(leap, month);
    }
    days += (int64_t)datetime->dayofmonth - 1;
    return (time_t)(days * seconds_per_day + (int64_t)datetime->hour * 3600 +
                    (int64_t)datetime->minute * 60 + (int64_t)datetime->second);
}

DateTime datetime_timestamp_to_datetime(time_t timestamp) {
    int64_t days = (int64_t)timestamp / seconds_per_day;
    int64_t seconds = (int64_t)timestamp % seconds_per_day;

    uint16_t year = 1970;
    // Far beyond the domain, the year stops at its largest value.
    while (year < UINT16_MAX && days >= datetime_get_days_per_year(year)) {
        days -= datetime_get_days_per_year(year);
        year++;
    }
    bool leap = datetime_is_leap_year(year);
    uint8_t month = 1;
    while (month < 12 && days >= datetime_get_days_per_month(leap, month)) {
        days -= datetime_get_days_per_month(leap, month);
        month++;
    }

    DateTime datetime = {};
    datetime.date = utz_date_init(year, month, (uint8_t)(days + 1));
    datetime.hour = (uint8_t)(seconds / 3600);
    datetime.minute = (uint8_t)((seconds % 3600) / 60);
    datetime.second = (uint8_t)(seconds % 60);
    return datetime;
}

}  // extern "C"
