#include "platform/mcu/system_models.h"

namespace mcu {

uint32_t PwrModel::read(uint32_t offset, unsigned size) {
    switch (offset) {
        case DBPR:
            return dbpr_;
        case BDCR1:
            return bdcr1_;
    }
    bus_unimplemented("PWR", kBase + offset, false);
}

void PwrModel::write(uint32_t offset, uint32_t value, unsigned size) {
    switch (offset) {
        case DBPR:
            dbpr_ = value & 1u;
            return;
        case BDCR1:
            bdcr1_ = value & 0x1Fu;
            return;
    }
    bus_unimplemented("PWR", kBase + offset, true);
}

void PwrModel::reset() {
    // The backup domain keeps its configuration across a system reset; only
    // the write protection returns.
    dbpr_ = 0;
}

uint32_t DbgmcuModel::read(uint32_t offset, unsigned size) {
    switch (offset) {
        case IDCODE:
            return 0x10006482u;  // STM32U5 family, revision X
        case CR:
            return cr_;
    }
    bus_unimplemented("DBGMCU", kBase + offset, false);
}

void DbgmcuModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (offset == CR) {
        cr_ = value & 0x6u;
        return;
    }
    bus_unimplemented("DBGMCU", kBase + offset, true);
}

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
