#include "lib/utz/utz.h"

#include <stddef.h>

static_assert(offsetof(utz_datetime_t, hour) == offsetof(utz_datetime_t, time),
              "the field view must overlay the two parts");
static_assert(offsetof(utz_datetime_t, dayofweek) ==
              offsetof(utz_datetime_t, date) + offsetof(utz_date_t, dayofweek));

extern "C" {

utz_dayofweek_t utz_dayofweek(uint16_t y, uint8_t m, uint8_t d) {
    static const uint8_t t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // y / 400 in full (not a constant 5), so dates before March 2000 are
    // right too. A month out of range is not looked up outside the table.
    unsigned year = m <= 2 ? (unsigned)y - 1 : y;
    unsigned month = m >= 1 && m <= 12 ? m : 1;
    unsigned w = (year + year / 4 - year / 100 + year / 400 + t[month - 1] + d) % 7;
    return w == 0 ? UTZ_SUNDAY : (utz_dayofweek_t)w;
}

utz_date_t utz_date_init(uint16_t year, uint8_t month, uint8_t day) {
    utz_date_t date;
    date.year = year;
    date.month = month;
    date.dayofmonth = day;
    date.dayofweek = (uint8_t)utz_dayofweek(year, month, day);
    return date;
}

}  // extern "C"
