/*
 * Keeps the memory protection unit's registers as plain state, with RNR choosing which region RBAR
 * and RLAR reach, so a caller selects the region first and then reads or writes it. Nothing here
 * enforces protection. An offset without a case ends in bus_unimplemented, which does not return.
 */
#include "platform/mcu/mpu_model.h"

namespace mcu {

uint32_t MpuModel::read(uint32_t offset, unsigned size) {
    switch (offset) {
        case TYPE:
            return kRegions << 8;
        case CTRL:
            return ctrl_;
        case RNR:
            return rnr_;
        case RBAR:
            return regions_[rnr_].rbar;
        case RLAR:
            return regions_[rnr_].rlar;
        case MAIR0:
            return mair_[0];
        case MAIR1:
            return mair_[1];
    }
    bus_unimplemented("MPU", kBase + offset, false);
}

void MpuModel::write(uint32_t offset, uint32_t value, unsigned size) {
    switch (offset) {
        case CTRL:
            ctrl_ = value & 7u;
            return;
        case RNR:
            // Rejecting the number here keeps rnr_ below kRegions, which is what lets the RBAR and
            // RLAR cases index regions_ unchecked.
            if (value >= kRegions) {
                bus_unimplemented("MPU (region number out of range)", kBase + offset, true);
            }
            rnr_ = value;
            return;
        case RBAR:
            regions_[rnr_].rbar = value;
            return;
        case RLAR:
            regions_[rnr_].rlar = value & ~0x30u;
            return;
        case MAIR0:
            mair_[0] = value;
            return;
        case MAIR1:
            mair_[1] = value;
            return;
    }
    bus_unimplemented("MPU", kBase + offset, true);
}

void MpuModel::reset() {
    ctrl_ = 0;
    rnr_ = 0;
    mair_[0] = mair_[1] = 0;
    for (auto& r : regions_) {
        r = Region{};
    }
}

}  // namespace mcu
