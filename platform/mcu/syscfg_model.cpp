/*
 * Serves a single 32-bit register, FPUIMR, behind an APB3 clock gate, and reports other offsets or
 * access widths through bus_unimplemented().
 */
#include "platform/mcu/syscfg_model.h"

#include "platform/mcu/rcc_model.h"

namespace mcu {

SyscfgModel::SyscfgModel() {
    declare_clock_gate({RccModel::APB3ENR, RccModel::APB3RSTR, 1u << 1});
}

uint32_t SyscfgModel::read(uint32_t offset, unsigned size) {
    if (size != 4 || offset != FPUIMR) {
        bus_unimplemented("SYSCFG", kBase + offset, false);
    }
    return fpuimr_;
}

void SyscfgModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4 || offset != FPUIMR) {
        bus_unimplemented("SYSCFG", kBase + offset, true);
    }
    // Only six enable bits are kept: writing 0xFF reads back as 0x3F, whereas reset gives 0x1F.
    fpuimr_ = value & 0x3Fu;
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
