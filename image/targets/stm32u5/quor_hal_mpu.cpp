/*
 * Programs the memory protection unit: the attribute table, a region at address zero, the backup
 * SRAM and a guard block for a stack. The setters choose permissions and an attribute index and
 * pass through program(), which switches the unit off, writes one region and switches it on again.
 * The attribute table is written first, because regions refer to it by index.
 */
#include "targets/hal/quor_hal_mpu.h"

#include "core/check.h"
#include "core/log.h"
#include "targets/hal/quor_hal_cpu.h"
#include "targets/hal/quor_hal_memory.h"
#include "targets/stm32u5/reg.h"
#include "targets/stm32u5/stm32u5_regs.h"

namespace {

// RBAR access permissions and execute-never.
constexpr uint32_t kApPrivReadOnly = 2u << 1;
constexpr uint32_t kApReadOnly = 3u << 1;
constexpr uint32_t kApReadWrite = 1u << 1;
constexpr uint32_t kXn = 1u << 0;

// Device nGnRnE for the guards; normal, inner and outer non-cacheable for
// the backup SRAM.
constexpr uint32_t kMair0 = (0x00u << 0) | (0x00u << 8) | (0x44u << 16);

void program(QuorHalMpuRegion region, uint32_t address, uint32_t size, uint32_t rbar_bits,
             QuorHalMpuAttributesIdx attr) {
    quor_assert(address % 32 == 0);
    quor_assert(size != 0 && size % 32 == 0);
    quor_hal_mpu_disable();
    // RBAR and RLAR act on the region selected here, so this write has to come before them.
    quor_reg_write32(QUOR_MPU_RNR, (uint32_t)region);
    quor_reg_write32(QUOR_MPU_RBAR, (address & ~31u) | rbar_bits);
    // The limit names the last 32-byte block inside the region: address 0 with size 0x100000 gives
    // 0xFFFE0.
    quor_reg_write32(QUOR_MPU_RLAR,
                     ((address + size - 1) & ~31u) | ((uint32_t)attr << 1) | QUOR_MPU_RLAR_EN);
    quor_hal_mpu_enable();
}

}  // namespace

extern "C" {

void quor_hal_mpu_init_early(void) {
    quor_reg_write32(QUOR_MPU_MAIR0, kMair0);
    quor_hal_mpu_protect_no_access(QuorHalMpuRegionNull, 0, 0x100000);
    quor_hal_mpu_configure_bkpsram(QuorHalMpuRegionBkpSram, QUOR_BKPSRAM_BASE, QUOR_BKPSRAM_SIZE);
    QUOR_LOG_I("MPU", "Initialization successful");
}

void quor_hal_mpu_enable(void) {
    quor_cpu_dsb();
    // Default map for privileged code in the background; faults inside
    // hard-fault and NMI handlers are not checked (HFNMIENA clear).
    quor_reg_write32(QUOR_MPU_CTRL, QUOR_MPU_CTRL_PRIVDEFENA | QUOR_MPU_CTRL_ENABLE);
    quor_cpu_dsb();
    quor_cpu_isb();
}

void quor_hal_mpu_disable(void) {
    quor_cpu_dmb();
    quor_reg_write32(QUOR_MPU_CTRL, 0);
    quor_cpu_dsb();
    quor_cpu_isb();
}

void quor_hal_mpu_protect_no_access(QuorHalMpuRegion region, uint32_t address, uint32_t size) {
    program(region, address, size, kApPrivReadOnly | kXn, QuorHalMpuAttributesIdxNull);
}

void quor_hal_mpu_protect_read_only(QuorHalMpuRegion region, uint32_t address, uint32_t size) {
    program(region, address, size, kApReadOnly, QuorHalMpuAttributesIdxStack);
}

void quor_hal_mpu_configure_bkpsram(QuorHalMpuRegion region, uint32_t address, uint32_t size) {
    program(region, address, size, kApReadWrite | kXn, QuorHalMpuAttributesIdxBkpSram);
}

void quor_hal_mpu_set_stack_protection(uint32_t* stack_pointer) {
    uint32_t address = quor_hal_memory_device_address(stack_pointer);
    // Rounding up keeps the guard from reaching below the given address: 0x20001004 becomes
    // 0x20001020. The 32 bytes are read-only, so a stack growing down into them faults on the
    // write.
    address = (address + 31u) & ~31u;
    quor_hal_mpu_protect_read_only(QuorHalMpuRegionStack, address, 32);
}
}
