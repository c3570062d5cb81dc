#include "targets/hal/quor_hal_nvm.h"

#include <stddef.h>

#include "core/log.h"
#include "lib/version/version.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/hal/quor_hal_cortex.h"
#include "targets/hal/quor_hal_memory.h"
#include "targets/stm32u5/reg.h"
#include "targets/stm32u5/stm32u5_regs.h"

#define TAG "QuorHalNvm"

// The record is reached over the register accessor, word by word, so that the
// host's backup-SRAM model sees every access as the chip's memory would.
namespace {

constexpr uint32_t kBase = QUOR_BKPSRAM_BASE;
constexpr uint32_t kMagic = kBase + offsetof(NvmData, header.magic);
constexpr uint32_t kVersion = kBase + offsetof(NvmData, header.version);
constexpr uint32_t kFlags = kBase + offsetof(NvmData, flags);
constexpr uint32_t kBootMode = kBase + offsetof(NvmData, boot_mode);
constexpr uint32_t kFaultData = kBase + offsetof(NvmData, fault_data);
constexpr uint32_t kVersionPtr = kBase + offsetof(NvmData, version);
static_assert(sizeof(NvmData) == 28, "the record layout is shared with the boot chain");

bool nvm_was_reset = false;

// A newer boot chain may have moved the fields after the header: such a
// record is read but never written.
bool layout_known() {
    return quor_reg_read32(kVersion) <= QUOR_HAL_NVM_VERSION;
}

const NvmMigration nvm_migrations[] = {
    {quor_hal_nvm_migrate_to_v2, nullptr},
};

}  // namespace

extern "C" {

void quor_hal_nvm_init_early(void) {
    quor_hal_bus_enable(QuorHalBusPWR);
    quor_reg_set(QUOR_PWR_BDCR1, QUOR_PWR_BDCR1_BREN);
    while ((quor_reg_read32(QUOR_PWR_BDCR1) & QUOR_PWR_BDCR1_BREN) == 0) {
    }
    quor_reg_set(QUOR_PWR_DBPR, QUOR_PWR_DBPR_DBP);
    while ((quor_reg_read32(QUOR_PWR_DBPR) & QUOR_PWR_DBPR_DBP) == 0) {
    }

    if (quor_hal_nvm_is_valid()) {
        uint32_t version = quor_reg_read32(kVersion);
        if (version <= 1) {
            quor_hal_nvm_migrate(version);
        }
    } else {
        quor_hal_nvm_reset();
    }
    if (layout_known()) {
        quor_reg_write32(kVersionPtr, quor_hal_memory_device_address(version_get()));
    }

    if (quor_hal_nvm_is_flag_set(QuorHalNvmFlagDebug)) {
        quor_hal_debug_enable();
        quor_log_set_level(QuorLogLevelDebug);
    } else {
        quor_hal_debug_disable();
        quor_log_set_level(QuorLogLevelDefault);
    }
}

void quor_hal_nvm_init(void) {
    if (nvm_was_reset) {
        QUOR_LOG_W(TAG, "Data was reset");
    }
    QUOR_LOG_I(TAG, "Init OK");
}

bool quor_hal_nvm_is_valid(void) {
    return quor_reg_read32(kMagic) == QUOR_HAL_NVM_MAGIC && quor_reg_read32(kVersion) != 0;
}

void quor_hal_nvm_reset(void) {
    for (uint32_t offset = 0; offset < sizeof(NvmData); offset += 4) {
        quor_reg_write32(kBase + offset, 0);
    }
    quor_reg_write32(kMagic, QUOR_HAL_NVM_MAGIC);
    quor_reg_write32(kVersion, QUOR_HAL_NVM_VERSION);
    quor_reg_write32(kFlags, 0);
    quor_reg_write8(kBootMode, QuorHalNvmBootModeNormal);
    nvm_was_reset = true;
}

void quor_hal_nvm_migrate(uint32_t source_version) {
    // Version 0 never gets here: it makes the record invalid.
    for (uint32_t v = source_version < 1 ? 1 : source_version; v <= 1; v++) {
        const NvmMigration* step = &nvm_migrations[v - 1];
        if (step->migrate_callback) {
            // The record's device address; callbacks reach it through the
            // register accessor, never by dereferencing it on the host.
            step->migrate_callback((volatile NvmData*)(uintptr_t)kBase, step->context);
        }
    }
    quor_reg_write32(kVersion, QUOR_HAL_NVM_VERSION);
}

void quor_hal_nvm_migrate_to_v2(volatile NvmData* data, const void* context) {
    (void)data;
    (void)context;
    quor_reg_write32(kVersionPtr, quor_hal_memory_device_address(version_get()));
}

bool quor_hal_nvm_is_flag_set(QuorHalNvmFlag flag) {
    return (quor_reg_read32(kFlags) >> (uint32_t)flag) & 1u;
}

QuorHalNvmBootMode quor_hal_nvm_get_boot_mode(void) {
    return (QuorHalNvmBootMode)quor_reg_read8(kBootMode);
}

void quor_hal_nvm_set_fault_data(uint32_t value) {
    if (layout_known()) {
        quor_reg_write32(kFaultData, value);
    }
}
}
