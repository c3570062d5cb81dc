/*
 * Two small register blocks keep masked copies of what the firmware writes, and the getters in the
 * header turn those bits into answers for other code. Nothing here is timed, and registers outside
 * the handled set end in bus_unimplemented().
 */
#include "mcu/system_models.h"

#include "mcu/rcc_model.h"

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
        // Keeps just the two bits debug_in_low_power() tests; both must be set for it to be true.
        cr_ = value & 0x6u;
        return;
    }
    bus_unimplemented("DBGMCU", kBase + offset, true);
}

SyscfgModel::SyscfgModel() {
    declare_clock_gate({RccModel::APB3ENR, RccModel::APB3RSTR, 1u << 1, "SYSCFG"});
}

uint32_t SyscfgModel::read(uint32_t offset, unsigned size) {
    if (offset == OTGHSPHYCR && size == 4) {
        return otghsphycr_;
    }
    if (offset == FPUIMR && size == 4) {
        return fpuimr_;
    }
    // Reached for an unknown offset and also for a known register accessed in less than 32 bits.
    bus_unimplemented("SYSCFG", kBase + offset, false);
}

void SyscfgModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (offset == OTGHSPHYCR && size == 4) {
        otghsphycr_ = value & 0x3Fu;
        return;
    }
    if (offset == FPUIMR && size == 4) {
        fpuimr_ = value & 0x3Fu;
        return;
    }
    bus_unimplemented("SYSCFG", kBase + offset, true);
}

SyscfgModel& syscfg_model() {
    static SyscfgModel* model = [] {
        auto* m = new SyscfgModel();
        bus_attach(SyscfgModel::kBase, SyscfgModel::kSize, m, "SYSCFG");
        return m;
    }();
    return *model;
}

}  // namespace mcu
