/*
 * Answers the debug unit's identity read with a constant and stores two low-power debug bits of
 * CR; other accesses, including writes to IDCODE, end in bus_unimplemented.
 */
#include "platform/mcu/system_models.h"

namespace mcu {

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
