#include "lib/utz/utz.h"

#include <gtest/gtest.h>

namespace {

TEST(Utz, KnownWeekdays) {
    struct Case {
        uint16_t y;
        uint8_t m;
        uint8_t d;
        utz_dayofweek_t expected;
    };
    const Case cases[] = {
        {2026, 1, 1, UTZ_THURSDAY},   {2000, 3, 1, UTZ_WEDNESDAY}, {2000, 2, 29, UTZ_TUESDAY},
        {2000, 1, 1, UTZ_SATURDAY},   {1970, 1, 1, UTZ_THURSDAY},  {2024, 12, 29, UTZ_SUNDAY},
        {2099, 12, 31, UTZ_THURSDAY}, {2100, 3, 1, UTZ_MONDAY},    {2400, 2, 29, UTZ_TUESDAY},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, utz_dayofweek(c.y, c.m, c.d))
            << c.y << "-" << (int)c.m << "-" << (int)c.d;
    }
}

TEST(Utz, DateInitFillsTheWeekday) {
    utz_date_t date = utz_date_init(2026, 1, 1);
    EXPECT_EQ(2026, date.year);
    EXPECT_EQ(1, date.month);
    EXPECT_EQ(1, date.dayofmonth);
    EXPECT_EQ(UTZ_THURSDAY, date.dayofweek);
}

TEST(Utz, PartsAndFieldsAreTheSameStorage) {
    utz_datetime_t dt = {};
    dt.date = utz_date_init(2030, 7, 14);
    dt.time = utz_time_t{23, 59, 58};
    EXPECT_EQ(2030, dt.year);
    EXPECT_EQ(7, dt.month);
    EXPECT_EQ(14, dt.dayofmonth);
    EXPECT_EQ(UTZ_SUNDAY, dt.dayofweek);
    EXPECT_EQ(23, dt.hour);
    EXPECT_EQ(59, dt.minute);
    EXPECT_EQ(58, dt.second);
}

}  // namespace
