/*
 * Turns a battery voltage and current into a charge percentage with a table of discharge curves,
 * one record per current bucket. The built-in table is computed at compile time from three rows.
 * Another can be read from a file through the storage record into heap memory. Both use the same
 * byte layout, so one lookup serves them: it picks the bucket from the current, then walks that
 * record for the level nearest to the voltage. The is_in_flash flag tells the free function which
 * of the two it was given.
 */
#include "applications/services/power/power_service/power_bat_cal.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "core/check.h"
#include "core/log.h"
#include "core/record.h"
#include "lib/storage/storage.h"

#define TAG "PowerSoc"

namespace {

// Seven characters without a terminator, so it is compared with memcmp over its size, not as a C
// string.
constexpr char kSignature[7] = {'z', 'n', 't', 'l', 'c', 'a', 'l'};
constexpr unsigned kCrudeLevels = 21, kCrudeBuckets = 21;
// Two levels at each end take two bytes and the rest one: 4 * 2 + 17 = 25 = 21 + 4.
constexpr unsigned kCrudeRecord = kCrudeLevels + 4;
// Bounds well past any real cell's table; they keep a hostile header from
// asking for more memory than the device has.
constexpr unsigned kMaxPercentPoints = 1001;
constexpr unsigned kMaxCurrentPoints = 101;

// Rows of the crude table at -3000 mA, 0 mA and +3000 mA; the buckets in
// between are interpolated level by level.
constexpr uint16_t kRowLow[kCrudeLevels] = {2643, 2738, 2849, 2956, 3034, 3094, 3141,
                                            3190, 3239, 3288, 3336, 3384, 3419, 3472,
                                            3512, 3560, 3609, 3649, 3678, 3705, 3893};
constexpr uint16_t kRowMid[kCrudeLevels] = {3026, 3251, 3338, 3412, 3475, 3530, 3573,
                                            3619, 3663, 3709, 3755, 3801, 3845, 3884,
                                            3924, 3974, 4020, 4056, 4076, 4094, 4173};
constexpr uint16_t kRowHigh[kCrudeLevels] = {3433, 3737, 3787, 3807, 3833, 3859, 3885,
                                             3904, 3925, 3950, 3980, 4008, 4032, 4053,
                                             4077, 4104, 4133, 4151, 4160, 4182, 4213};

struct CrudeCurves {
    uint8_t bytes[kCrudeRecord * kCrudeBuckets];
};

// Blends two rows in tenths, with + 5 to round to the nearest millivolt. Bucket 5, level 10 gives
// (3336 * 5 + 3755 * 5 + 5) / 10 = 3546. Bucket 10 has k = 10 and reproduces the middle row
// exactly.
constexpr uint16_t crude_voltage(unsigned bucket, unsigned level) {
    const uint16_t* lo = bucket <= 10 ? kRowLow : kRowMid;
    const uint16_t* hi = bucket <= 10 ? kRowMid : kRowHigh;
    unsigned k = bucket <= 10 ? bucket : bucket - 10;
    return uint16_t((lo[level] * (10 - k) + hi[level] * k + 5) / 10);
}

constexpr CrudeCurves build_crude() {
    CrudeCurves c{};
    for (unsigned b = 0; b < kCrudeBuckets; ++b) {
        uint8_t* r = c.bytes + b * kCrudeRecord;
        unsigned pos = 0;
        for (unsigned l = 0; l < kCrudeLevels; ++l) {
            uint16_t v = crude_voltage(b, l);
            if (l < 2 || l >= kCrudeLevels - 2) {
                r[pos++] = uint8_t(v & 0xFF);
                r[pos++] = uint8_t(v >> 8);
            } else {
                // The step is taken from the previous level as already rounded, so adding the
                // steps up again gives the exact values. It must fit a signed byte; the largest in
                // the rows is 111 mV, and the steeper ends are stored as absolute values.
                r[pos++] = uint8_t(int8_t(int(v) - int(crude_voltage(b, l - 1))));
            }
        }
    }
    return c;
}

constexpr CrudeCurves kCrude = build_crude();

PowerBatCalibration crude_calibration = {kCrude.bytes, kCrudeLevels, kCrudeBuckets, 3000, 10, true};

// Reads byte by byte because a two-byte level can start at an odd offset within the curves.
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

// Reads and checks the file; its curves in *curves (heap) on success.
bool load(Storage* storage, const char* path, PowerBatCalHeader* header, uint8_t** curves) {
    File* file = storage_file_alloc(storage);
    bool ok = false;
    *curves = nullptr;
    // Runs once; each refusal breaks out to the shared cleanup below.
    do {
        if (!storage_file_open(file, path, FSAM_READ, FSOM_OPEN_EXISTING)) {
            QUOR_LOG_E(TAG, "Failed to open file: %s", path);
            break;
        }
        if (storage_file_read(file, header, sizeof *header) != sizeof *header) {
            QUOR_LOG_E(TAG, "Incomplete header: %s", path);
            break;
        }
        if (memcmp(header->signature, kSignature, sizeof kSignature) != 0) {
            QUOR_LOG_E(TAG, "Signature mismatch: %s", path);
            break;
        }
        if (header->version != 0) {
            QUOR_LOG_E(TAG, "Unsupported version: %s declares %hhu, we only support %d", path,
                       header->version, 0);
            break;
        }
        const unsigned p = header->percent_points, c = header->current_points;
        // Four is the least number of points that gives two separate absolute levels at each end.
        // These limits also keep the size computed next to at most 1005 * 101 bytes.
        if (p < 4 || p > kMaxPercentPoints || c < 1 || c > kMaxCurrentPoints ||
            header->current_range < 1) {
            QUOR_LOG_E(TAG, "Unusable dimensions: %s declares %u points of %u currents over %u mA",
                       path, p, c, (unsigned)header->current_range);
            break;
        }
        const uint64_t curves_size = uint64_t(p + 4) * c;
        const uint64_t file_size = storage_file_size(file);
        // Refuses only a file that is too long, such as 49 bytes where 16 + 22 = 38 are implied. A
        // short one passes here and is caught when the curves are read.
        if (file_size > sizeof *header + curves_size) {
            QUOR_LOG_E(TAG, "Size mismatch: %s has %llu bytes, its header implies %llu", path,
                       (unsigned long long)file_size,
                       (unsigned long long)(sizeof *header + curves_size));
            break;
        }
        *curves = (uint8_t*)malloc(size_t(curves_size));
        size_t got = 0;
        while (got < curves_size) {
            size_t chunk =
                size_t(curves_size - got) > 0x8000u ? 0x8000u : size_t(curves_size - got);
            size_t n = storage_file_read(file, *curves + got, chunk);
            got += n;
            // A short read means the end of the file or an error; stopping here keeps the loop
            // from spinning on zero-byte reads.
            if (n < chunk) {
                break;
            }
        }
        if (got != curves_size) {
            QUOR_LOG_E(TAG, "Incomplete curves: %s", path);
            break;
        }
        ok = true;
    } while (false);
    storage_file_close(file);
    storage_file_free(file);
    // The caller gets either a complete table or a null pointer, so it has nothing to free after a
    // failure.
    if (!ok) {
        free(*curves);
        *curves = nullptr;
    }
    return ok;
}

}  // namespace

extern "C" {

PowerBatCalibration* power_get_crude_calibration(void) {
    return &crude_calibration;
}

PowerBatCalibration* power_load_bat_calibration(const char* path) {
    quor_check(path);
    Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
    PowerBatCalHeader header;
    uint8_t* curves = nullptr;
    bool ok = load(storage, path, &header, &curves);
    // Closed before the result is looked at, so both outcomes balance the open.
    quor_record_close(RECORD_STORAGE);
    if (!ok) {
        return nullptr;
    }
    const int range = header.current_range;
    QUOR_LOG_I(TAG, "Loaded cal: -%hdmA<=I<=%hdmA, Istep=%hdmA, %%step=%hd%%, tol=+/-%hd%%",
               (short)range, (short)range, (short)(2 * range / header.current_points),
               (short)(100 / header.percent_points), (short)header.tolerance);
    PowerBatCalibration* cal = (PowerBatCalibration*)calloc(1, sizeof(PowerBatCalibration));
    // The heap curves now belong to the calibration and are released together with it.
    cal->curves = curves;
    cal->percent_points = header.percent_points;
    cal->current_points = header.current_points;
    cal->current_range = header.current_range;
    cal->tolerance = header.tolerance;
    cal->is_in_flash = false;
    return cal;
}

void power_free_bat_calibration(PowerBatCalibration* cal) {
    if (cal && !cal->is_in_flash) {
        free((void*)cal->curves);
        free(cal);
    }
}

// Returns 0 to 100. The walk below relies on p >= 4, and the bucket formula divides by the current
// range, hence the checks.
uint8_t power_get_battery_charge(const PowerBatCalibration* cal, uint16_t voltage_mv,
                                 int16_t current_ma) {
    quor_check(cal);
    const unsigned p = cal->percent_points, c = cal->current_points;
    quor_check(p >= 4);
    quor_check(c >= 1 && cal->current_range >= 1);
    // While charging, 10 mV is taken off first: 3765 mV at 50 mA is looked up as 3755 mV and gives
    // 50 %.
    const long v = current_ma > 1 ? long(voltage_mv) - 10 : long(voltage_mv);

    const long h = long(floorf(float(c) * 0.5f));
    // Zero current lands on the middle bucket. With 21 buckets h is 10, so -3000 mA gives 0 and
    // +3000 mA gives 20. Halves round away from zero: -150 mA gives 9.5, hence bucket 10.
    long b = lroundf(float(h) + float(h) * float(current_ma) / float(cal->current_range));
    // Noted before clamping, for the trace line. 3200 mA gives 20.67, rounded to 21, and is looked
    // up in bucket 20.
    const bool out_of_range = b < 0 || b >= long(c);
    if (b < 0) {
        b = 0;
    } else if (b >= long(c)) {
        b = long(c) - 1;
    }

    const uint8_t* r = cal->curves + size_t(b) * (p + 4);
    long best_level = 0, best_diff = 0, level_mv = 0;
    size_t pos = 0;
    for (unsigned l = 0; l < p; ++l) {
        if (l < 2 || l >= p - 2) {
            level_mv = le16(r + pos);
            pos += 2;
        } else {
            // Adds to the level before it, so the record has to be walked from the start. The step
            // is signed and a curve may fall.
            level_mv += int8_t(r[pos++]);
        }
        long diff = labs(level_mv - v);
        // The strict comparison keeps the lower level on a tie: 3778 mV is 23 mV from both 3755
        // and 3801 and gives 50 %. All levels are visited, since a curve that falls could come
        // close again later.
        if (l == 0 || diff < best_diff) {
            best_diff = diff;
            best_level = long(l);
        }
    }
    // Integer form: the last level is exactly 100 % for every table size.
    const long percent = best_level * 100 / long(p - 1);
    QUOR_LOG_T(TAG, "%ldmV, %ldmA => %ld%% (%ld%%..%ld%%), Ibkt=%ld%s, \xce\x94mV=%ld", v,
               long(current_ma), percent, long(float(percent) * (1.0f - cal->tolerance / 100.0f)),
               long(float(percent) * (1.0f + cal->tolerance / 100.0f)), b,
               out_of_range ? " (out of range)" : "", best_diff);
    return uint8_t(percent);
}
}
