/*
 * Keeps the registers of the simulated MPU and judges from them whether a data write may go ahead.
 * Software selects a region through RNR, then reaches its base and limit through RBAR and RLAR, so
 * RNR has to be set first. write_fault() checks an address against the stored regions and returns
 * the reason as text, with an empty string for no fault.
 */
#include "mcu/mpu_model.h"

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
            // Refused before the store (the call does not return), so rnr_ stays a valid index
            // into regions_ for RBAR and RLAR.
            if (value >= kRegions) {
                bus_unimplemented("MPU (region number out of range)", kBase + offset, true);
            }
            rnr_ = value;
            return;
        case RBAR:
            regions_[rnr_].rbar = value;
            return;
        case RLAR:
            regions_[rnr_].rlar = value & ~0x10u;  // bit 4 reserved; the limit starts at bit 5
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

std::string MpuModel::write_fault(uint32_t address) const {
    if (!enabled()) {
        return "";
    }
    // The scan goes on after a match, because an overlap faults whatever the access rights. Limits
    // are inclusive: RLAR 0x20000FE1 is enabled and ends at 0x20000FFF.
    int match = -1;
    for (unsigned n = 0; n < kRegions; n++) {
        const Region& r = regions_[n];
        if (r.enabled() && address >= r.base() && address <= r.limit()) {
            if (match >= 0) {
                return "MPU regions " + std::to_string(match) + " and " + std::to_string(n) +
                       " overlap";
            }
            match = static_cast<int>(n);
        }
    }
    if (match < 0) {
        // CTRL bit 2 is PRIVDEFENA: privileged code falls back on the default memory map.
        return (ctrl_ & 4u) ? "" : "outside every MPU region";
    }
    // AP[2:1]: 2 read-only for privileged code, 3 read-only for everyone.
    if (regions_[match].access() >= 2) {
        return "MPU region " + std::to_string(match) + " is read-only";
    }
    return "";
}

void MpuModel::reset() {
    ctrl_ = 0;
    rnr_ = 0;
    mair_[0] = mair_[1] = 0;
    for (auto& r : regions_) {
        r = Region{};
    }
}

MpuModel& mpu_model() {
    // Never deleted, since the bus needs the model to outlive its attachment.
    static MpuModel* model = [] {
        auto* m = new MpuModel();
        bus_attach(MpuModel::kBase, MpuModel::kSize, m, "MPU");
        return m;
    }();
    return *model;
}

}  // namespace mcu
