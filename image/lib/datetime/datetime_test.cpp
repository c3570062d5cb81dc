#include "lib/datetime/datetime.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>

namespace {

TEST(Datetime, LeapYearsAndTables) {
    EXPECT_TRUE(datetime_is_leap_year(2000));
    EXPECT_TRUE(datetime_is_leap_year(2024));
    EXPECT_FALSE(datetime_is_leap_year(1900));
    EXPECT_FALSE(datetime_is_leap_year(2100));
    EXPECT_FALSE(datetime_is_leap_year(2026));
    EXPECT_EQ(366, datetime_get_days_per_year(2000));
    EXPECT_EQ(365, datetime_get_days_per_year(2100));
    EXPECT_EQ(29, datetime_get_days_per_month(true, 2));
    EXPECT_EQ(28, datetime_get_days_per_month(false, 2));
    EXPECT_EQ(31, datetime_get_days_per_month(false, 12));
    EXPECT_EQ(30, datetime_get_days_per_month(true, 11));
}

TEST(Datetime, KnownPoints) {
    DateTime epoch = datetime_timestamp_to_datetime(0);
    EXPECT_EQ(1970, epoch.year);
    EXPECT_EQ(1, epoch.month);
    EXPECT_EQ(1, epoch.dayofmonth);
    EXPECT_EQ(0, epoch.hour);
    EXPECT_EQ(0, epoch.minute);
    EXPECT_EQ(0, epoch.second);

    DateTime march = {};
    march.date = utz_date_init(2000, 3, 1);
    EXPECT_EQ(951868800, datetime_datetime_to_timestamp(&march));
    DateTime back = datetime_timestamp_to_datetime(951868800);
    EXPECT_EQ(2000, back.year);
    EXPECT_EQ(3, back.month);
    EXPECT_EQ(1, back.dayofmonth);
    EXPECT_EQ(UTZ_WEDNESDAY, back.dayofweek);
}

// Every day of 1970-2099 at a random time of day, against the C library.
TEST(Datetime, AgreesWithTimegmAndGmtime) {
    std::mt19937 rng(1970);
    const time_t end = 4102444800;  // 2100-01-01
    for (time_t day = 0; day < end; day += 86400) {
        time_t t = day + (time_t)(rng() % 86400);
        struct tm expected;
        ASSERT_NE(nullptr, gmtime_r(&t, &expected));

        DateTime dt = datetime_timestamp_to_datetime(t);
        ASSERT_EQ(expected.tm_year + 1900, dt.year) << t;
        ASSERT_EQ(expected.tm_mon + 1, dt.month) << t;
        ASSERT_EQ(expected.tm_mday, dt.dayofmonth) << t;
        ASSERT_EQ(expected.tm_hour, dt.hour) << t;
        ASSERT_EQ(expected.tm_min, dt.minute) << t;
        ASSERT_EQ(expected.tm_sec, dt.second) << t;
        ASSERT_EQ(expected.tm_wday == 0 ? 7 : expected.tm_wday, dt.dayofweek) << t;

        DateTime input = {};
        input.year = (uint16_t)(expected.tm_year + 1900);
        input.month = (uint8_t)(expected.tm_mon + 1);
        input.dayofmonth = (uint8_t)expected.tm_mday;
        input.hour = (uint8_t)expected.tm_hour;
        input.minute = (uint8_t)expected.tm_min;
        input.second = (uint8_t)expected.tm_sec;
        ASSERT_EQ(timegm(&expected), datetime_datetime_to_timestamp(&input)) << t;
    }
}

}  // namespace
