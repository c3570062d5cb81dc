// State of charge from the crude table and from calibration files on the
// card, and every way a calibration file is refused.
#include "applications/services/power/power_service/power_bat_cal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/kernel.h"
#include "core/log.h"
#include "harness/harness.h"
#include "harness/storage_test_support.h"

namespace {

using storage_test::mkcard;

struct Lookup {
    uint16_t mv;
    int16_t ma;
    uint8_t percent;
};

// Covers exact levels, a tie, the charging deduction, both end buckets and voltages beyond the
// table. 3433 mV at 3200 mA is looked up as 3423 mV in bucket 20, nearest its lowest level.
TEST(PowerBatCal, CrudeTableLookups) {
    harness::run([] {
        const PowerBatCalibration* cal = power_get_crude_calibration();
        EXPECT_EQ(cal->percent_points, 21);
        EXPECT_EQ(cal->current_points, 21);
        EXPECT_TRUE(cal->is_in_flash);
        const Lookup cases[] = {
            {3755, 0, 50},       // bucket 10, level 10
            {3756, 0, 50},       // 1 mV off 50 %, 45 mV off 55 %
            {3778, 0, 50},       // exactly between 50 % and 55 %: the lower
            {3765, 50, 50},      // charging: 10 mV less
            {2643, -3000, 0},    // bucket 0
            {3893, -3000, 100},  // bucket 0's top
            {4213, 3000, 100},   // bucket 20
            {4213, 3200, 100},   // out of range, clamped to bucket 20
            {3433, 3200, 0},    {1000, 0, 0}, {5000, 0, 100},
        };
        for (const Lookup& c : cases) {
            EXPECT_EQ(power_get_battery_charge(cal, c.mv, c.ma), c.percent)
                << c.mv << " mV " << c.ma << " mA";
        }
    });
}

TEST(PowerBatCal, CrudeTableRisesWithLevelAndBucket) {
    harness::run([] {
        const PowerBatCalibration* cal = power_get_crude_calibration();
        // The lookup is monotonic in voltage for every bucket, and a higher
        // current needs a higher voltage for the same charge.
        for (int ma = -3000; ma <= 3000; ma += 300) {
            // Starts again for each current. The 300 mA stride moves exactly one bucket, so the
            // outer loop visits all 21.
            uint8_t last = 0;
            for (uint16_t mv = 2600; mv <= 4300; mv += 5) {
                uint8_t p = power_get_battery_charge(cal, mv, int16_t(ma));
                ASSERT_GE(p, last) << mv << " mV " << ma << " mA";
                last = p;
            }
            // The sweep ends at 4300 mV, above the highest top level of 4213 mV, so even with the
            // charging deduction each bucket must reach 100 %.
            EXPECT_EQ(last, 100);
            if (ma > -3000) {
                // At a fixed voltage, the bucket for a higher current may show the same charge or
                // less, not more.
                EXPECT_LE(power_get_battery_charge(cal, 3700, int16_t(ma)),
                          power_get_battery_charge(cal, 3700, int16_t(ma - 300)));
            }
        }
    });
}

TEST(PowerBatCal, TraceNamesBucketAndOutOfRange) {
    harness::Options options;
    // The lookup writes its line at trace level, so the default options might not show it.
    options.log_level = QuorLogLevelTrace;
    harness::Result r = harness::run(
        [] { power_get_battery_charge(power_get_crude_calibration(), 4213, 3200); }, options);
    // The line shows the voltage after the 10 mV deduction, 4213 - 10 = 4203. The 10 % tolerance
    // band around 100 % is printed unclamped, hence 110 %.
    EXPECT_NE(r.log.find("4203mV, 3200mA => 100% (90%..110%), Ibkt=20 (out of range)"),
              std::string::npos)
        << r.log;
}

// A calibration file: header fields, then the curves as given.
std::vector<uint8_t> cal_file(const char* sig, uint8_t version, uint16_t tol, uint16_t range,
                              uint16_t p, uint16_t c, const std::vector<uint8_t>& curves) {
    // Takes exactly seven characters, leaving out the literal's terminator, as the header has no
    // room for it.
    std::vector<uint8_t> f(sig, sig + 7);
    f.push_back(version);
    // The order must match the fields of PowerBatCalHeader, low byte first; together with the
    // signature and version this makes 16 bytes.
    for (uint16_t v : {tol, range, p, c}) {
        f.push_back(uint8_t(v));
        f.push_back(uint8_t(v >> 8));
    }
    f.insert(f.end(), curves.begin(), curves.end());
    return f;
}

// One curve of P levels: two uint16, P-4 signed steps, two uint16.
std::vector<uint8_t> curve(const std::vector<uint16_t>& mv) {
    std::vector<uint8_t> r;
    for (size_t i = 0; i < mv.size(); ++i) {
        if (i < 2 || i >= mv.size() - 2) {
            r.push_back(uint8_t(mv[i]));
            r.push_back(uint8_t(mv[i] >> 8));
        } else {
            // Encodes what the lookup decodes: seven levels become 4 * 2 + 3 = 11 bytes, which is
            // percent_points + 4.
            r.push_back(uint8_t(int8_t(int(mv[i]) - int(mv[i - 1]))));
        }
    }
    return r;
}

// Seven levels (0, 16, 33, 50, 66, 83, 100 %) in three buckets; the middle
// one has a falling step to show the signed differences.
std::vector<uint8_t> valid_curves() {
    std::vector<uint8_t> all;
    for (auto c : {curve({3000, 3300, 3400, 3500, 3600, 3700, 4000}),
                   curve({3100, 3400, 3500, 3450, 3700, 3800, 4100}),
                   curve({3200, 3500, 3600, 3700, 3800, 3900, 4200})}) {
        all.insert(all.end(), c.begin(), c.end());
    }
    return all;
}

// Gives each test a fresh card image. Call put() before run(), because the power service reads the
// calibration path when it starts.
class PowerBatCalFile : public testing::Test {
  protected:
    void SetUp() override {
        image_ = storage_test::temp_file("power_cal.img");
        // An image left behind by an aborted run would otherwise be in the way of the new one.
        std::remove(image_.c_str());
        mkcard("create " + image_ + " 1G");
    }
    void TearDown() override { std::remove(image_.c_str()); }
    // Writes the bytes to a temporary host file, copies that into the card image under the path
    // the service reads, then deletes the host file.
    void put(const std::vector<uint8_t>& bytes) {
        std::string host = storage_test::temp_file("factory.bat_cal");
        FILE* f = std::fopen(host.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        mkcard("put " + image_ + " " + host + " " + POWER_BAT_CAL_PATH);
        std::remove(host.c_str());
    }
    harness::Result run(std::function<void()> body) {
        harness::Options options;
        options.card_image = image_;
        // Loading goes through the storage record, so the storage service has to run as well. The
        // power service loads the same file on its own, which puts its lines in the same log.
        options.services = harness::services({"StorageSrv", "PowerSrv"});
        return harness::run(std::move(body), options);
    }
    std::string image_;
};

TEST_F(PowerBatCalFile, ValidFileIsLoadedAndLookedUp) {
    put(cal_file("zntlcal", 0, 5, 1000, 7, 3, valid_curves()));
    harness::Result r = run([] {
        PowerBatCalibration* cal = power_load_bat_calibration(POWER_BAT_CAL_PATH);
        ASSERT_NE(cal, nullptr);
        EXPECT_FALSE(cal->is_in_flash);
        EXPECT_EQ(cal->percent_points, 7);
        // The 250 mV step from 3450 to 3700 is held in a signed byte as -6, so level 4 reads back
        // as 3444 mV. The level nearest to 3700 is then level 5 at 3800 mV, and 5 * 100 / 6 = 83.
        EXPECT_EQ(power_get_battery_charge(cal, 3700, 0), 83);
        EXPECT_EQ(power_get_battery_charge(cal, 3450, 0), 50);  // after the falling step
        EXPECT_EQ(power_get_battery_charge(cal, 4100, 0), 100);
        // -1000 mA selects bucket 0, where 3500 mV is level 3: 3 * 100 / 6 = 50.
        EXPECT_EQ(power_get_battery_charge(cal, 3500, -1000), 50);
        // Charging takes off 10 mV, leaving 4200 mV, the top level of bucket 2.
        EXPECT_EQ(power_get_battery_charge(cal, 4210, 1000), 100);
        power_free_bat_calibration(cal);
    });
    // The steps are integer divisions: 2 * 1000 / 3 = 666 mA and 100 / 7 = 14 %.
    EXPECT_NE(r.log.find("Loaded cal: -1000mA<=I<=1000mA, Istep=666mA, %step=14%, tol=+/-5%"),
              std::string::npos)
        << r.log;
}

struct BadFile {
    // Also becomes the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::vector<uint8_t> bytes;
    const char* log;
};

// Found by GoogleTest through the argument's namespace; without it a failure would print the raw
// bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class PowerBatCalRefused : public PowerBatCalFile, public testing::WithParamInterface<BadFile> {};

TEST_P(PowerBatCalRefused, LogsWhyAndKeepsTheServiceRunning) {
    put(GetParam().bytes);
    harness::Result r = run([] {
        EXPECT_EQ(power_load_bat_calibration(POWER_BAT_CAL_PATH), nullptr);
        // The service tried the same file at start and goes on ticking.
        quor_delay_ms(3000);
    });
    std::string want = std::string(GetParam().log);
    EXPECT_NE(r.log.find(want), std::string::npos) << r.log;
    // Neither the call in the test nor the service's own attempt may have accepted the file.
    EXPECT_EQ(r.log.find("Loaded cal"), std::string::npos) << r.log;
}

// Drops bytes from the end. The count must not exceed the size, or the unsigned subtraction wraps.
std::vector<uint8_t> truncated(std::vector<uint8_t> v, size_t drop) {
    v.resize(v.size() - drop);
    return v;
}

// Each file gets past the checks that come before the one it is meant to fail. The short header
// keeps 13 of 16 bytes, the short curves 23 of 33. The cases with unusable point counts can leave
// the curves out, because the dimensions are refused before any curve is read.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, PowerBatCalRefused,
    testing::Values(
        BadFile{"BadSignature", cal_file("zntlcaX", 0, 5, 1000, 7, 3, valid_curves()),
                "Signature mismatch: /bkp/recovery/resources/power/factory.bat_cal"},
        BadFile{"WrongVersion", cal_file("zntlcal", 1, 5, 1000, 7, 3, valid_curves()),
                "Unsupported version: /bkp/recovery/resources/power/factory.bat_cal declares 1, "
                "we only support 0"},
        BadFile{"ShortHeader", truncated(cal_file("zntlcal", 0, 5, 1000, 7, 3, {}), 3),
                "Incomplete header: /bkp/recovery/resources/power/factory.bat_cal"},
        BadFile{"ShortCurves", truncated(cal_file("zntlcal", 0, 5, 1000, 7, 3, valid_curves()), 10),
                "Incomplete curves: /bkp/recovery/resources/power/factory.bat_cal"},
        BadFile{"TooFewPercentPoints", cal_file("zntlcal", 0, 5, 1000, 3, 3, {}),
                "Unusable dimensions: /bkp/recovery/resources/power/factory.bat_cal declares 3 "
                "points of 3 currents over 1000 mA"},
        BadFile{"ZeroCurrentPoints", cal_file("zntlcal", 0, 5, 1000, 7, 0, {}),
                "Unusable dimensions: /bkp/recovery/resources/power/factory.bat_cal declares 7 "
                "points of 0 currents over 1000 mA"},
        BadFile{"ZeroRange", cal_file("zntlcal", 0, 5, 0, 7, 3, valid_curves()),
                "Unusable dimensions: /bkp/recovery/resources/power/factory.bat_cal declares 7 "
                "points of 3 currents over 0 mA"},
        BadFile{"HugeDimensions", cal_file("zntlcal", 0, 5, 1000, 65535, 65535, valid_curves()),
                "Unusable dimensions: /bkp/recovery/resources/power/factory.bat_cal declares "
                "65535 points of 65535 currents over 1000 mA"},
        BadFile{
            "TrailingBytes",
            cal_file("zntlcal", 0, 5, 1000, 7, 2, valid_curves()),  // three curves, two declared
            "Size mismatch: /bkp/recovery/resources/power/factory.bat_cal has 49 bytes, its "
            "header implies 38"}),
    [](const testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

TEST_F(PowerBatCalFile, MissingFileIsLogged) {
    // No file was put on the card and the body only waits, so the expected line comes from the
    // service's own attempt to load one.
    harness::Result r = run([] { quor_delay_ms(1500); });
    EXPECT_NE(r.log.find("Failed to open file: /bkp/recovery/resources/power/factory.bat_cal"),
              std::string::npos)
        << r.log;
}

}  // namespace
