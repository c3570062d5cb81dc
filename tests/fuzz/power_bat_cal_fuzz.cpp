// Fuzz target: a battery calibration file from the card. A file that loads
// must give dimensions the lookup can use, and every lookup over it, at any
// voltage and current, must stay inside its curves and answer 0 to 100 %.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "applications/services/power/power_service/power_bat_cal.h"
#include "core/record.h"
#include "tests/fuzz/fuzz_storage.h"

namespace {

constexpr size_t kMaxInput = 1 << 18;

void finding(const char* what) {
    fprintf(stderr, "finding: %s\n", what);
    abort();
}

}  // namespace

extern "C" {

// The loader opens the storage record; the memory volume stands in for it.
void* quor_record_open(const char*) {
    return &fuzz_storage::files();
}
void quor_record_close(const char*) {}

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    fuzz_storage::reset();
    fuzz_storage::put(POWER_BAT_CAL_PATH, std::string((const char*)data, size));
    PowerBatCalibration* cal = power_load_bat_calibration(POWER_BAT_CAL_PATH);
    if (!cal) {
        return 0;
    }
    if (cal->percent_points < 4 || cal->current_points < 1 || cal->current_range < 1 ||
        cal->is_in_flash) {
        finding("unusable calibration accepted");
    }
    const int range = cal->current_range;
    for (int mv : {0, 1, 2500, 3000, 3400, 3700, 4000, 4200, 4500, 65535}) {
        for (int ma : {-32768, -range, -range / 2, -1, 0, 1, 2, range / 2, range, 32767}) {
            if (power_get_battery_charge(cal, uint16_t(mv), int16_t(ma)) > 100) {
                finding("charge above 100 %");
            }
        }
    }
    power_free_bat_calibration(cal);
    return 0;
}
}
