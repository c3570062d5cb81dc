#include "platform/mcu/system_models.h"

namespace mcu {

uint32_t PwrModel::read(uint32_t offset, unsigned size) {
    if (offset >= PUCRA && offset < PUCRA + 8 * kPullPorts && size == 4) {
        return pull_[(offset - PUCRA) / 4];
    }
    switch (offset) {
        case DBPR:
            return dbpr_;
        case BDCR1:
            return bdcr1_;
    }
    bus_unimplemented("PWR", kBase + offset, false);
}

void PwrModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (offset >= PUCRA && offset < PUCRA + 8 * kPullPorts && size == 4) {
        pull_[(offset - PUCRA) / 4] = value & 0xFFFFu;
        return;
    }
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

}  // namespace mcu
