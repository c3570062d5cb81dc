/*
 * Keeps a cell's charge as one number and derives its voltages from a 21-point curve. insert()
 * turns a resting voltage into charge, flow() moves that charge by current over time, and
 * terminal_mv() adds the drop across the internal resistance. Lookup and inverse interpolate
 * between the same points, so they agree up to rounding.
 */
#include "devices/battery_model.h"

#include <algorithm>

namespace board {

namespace {

// Resting voltage at 0 %, 5 %, ..., 100 %.
constexpr uint16_t kOcv[21] = {3026, 3251, 3338, 3412, 3475, 3530, 3573, 3619, 3663, 3709, 3755,
                               3801, 3845, 3884, 3924, 3974, 4020, 4056, 4076, 4094, 4190};

// Below empty the voltage falls steeply: a deeply discharged cell that the
// charger brings back with trickle and pre-charge current.
constexpr float kDeepSoc = -0.02f;
constexpr uint16_t kDeepMv = 1800;

}  // namespace

void BatteryModel::insert(uint32_t ocv_mv) {
    present_ = true;
    soc_ = soc_for_ocv(ocv_mv);
}

void BatteryModel::remove() {
    present_ = false;
}

void BatteryModel::set_soc(float soc) {
    soc_ = std::clamp(soc, kDeepSoc, 1.0f);
}

float BatteryModel::soc_for_ocv(uint32_t ocv_mv) {
    if (ocv_mv <= kDeepMv) {
        return kDeepSoc;
    }
    if (ocv_mv <= kOcv[0]) {
        // 2413 mV lies halfway between 1800 and 3026, which gives -0.01.
        return kDeepSoc * float(kOcv[0] - ocv_mv) / float(kOcv[0] - kDeepMv);
    }
    for (unsigned i = 1; i < 21; ++i) {
        if (ocv_mv <= kOcv[i]) {
            // 3900 mV falls between 3884 and 3924: f is 0.4 and the result is (13 + 0.4) / 20 =
            // 0.67.
            float f = float(ocv_mv - kOcv[i - 1]) / float(kOcv[i] - kOcv[i - 1]);
            return (float(i - 1) + f) / 20.0f;
        }
    }
    return 1.0f;
}

uint32_t BatteryModel::ocv_mv() const {
    if (soc_ < 0) {
        return uint32_t(float(kOcv[0]) - soc_ / kDeepSoc * float(kOcv[0] - kDeepMv) + 0.5f);
    }
    float x = soc_ * 20.0f;
    // A full cell gives x = 20; capping i at 19 makes f 1 and keeps i + 1 inside the table.
    unsigned i = std::min(19u, unsigned(x));
    float f = x - float(i);
    return uint32_t(float(kOcv[i]) + f * float(kOcv[i + 1] - kOcv[i]) + 0.5f);
}

uint32_t BatteryModel::terminal_mv(int32_t current_ma) const {
    if (!present_) {
        return 0;
    }
    float v = float(ocv_mv()) + float(current_ma) * config_.resistance_ohm;
    return v < 0 ? 0 : uint32_t(v + 0.5f);
}

void BatteryModel::flow(int32_t current_ma, uint64_t dt_ns) {
    if (!present_) {
        return;
    }
    double hours = double(dt_ns) / 3.6e12;
    set_soc(soc_ + float(double(current_ma) * hours / double(config_.capacity_mah)));
}

}  // namespace board
