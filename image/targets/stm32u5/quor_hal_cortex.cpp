/*
 * Handles the core's own facilities: debug and cycle counter, flash prefetch and instruction
 * cache, system reset, and the departure into another image. The early set-up starts the cycle
 * counter that the count getter reads, while the cycles-per-microsecond figure comes from
 * SystemCoreClock. A jump silences interrupts and the tick, empties and turns off the cache,
 * points the vector table at the target and hands over to quor_hal_cortex_switch.
 */
#include "targets/hal/quor_hal_cortex.h"

#include "core/check.h"
#include "targets/hal/quor_hal_clock.h"
#include "targets/hal/quor_hal_cpu.h"
#include "targets/stm32u5/reg.h"
#include "targets/stm32u5/stm32u5_regs.h"

namespace {
constexpr unsigned kInterruptLines = 160;
}  // namespace

extern "C" {

void quor_hal_cortex_init_early(void) {
    // The debug monitor handler returns at once; enabling it keeps a debugger's
    // monitor-mode requests from escalating.
    quor_reg_set(QUOR_SCS_DEMCR, QUOR_SCS_DEMCR_TRCENA | QUOR_SCS_DEMCR_MON_EN);
    quor_reg_write32(QUOR_DWT_CYCCNT, 0);
    quor_reg_set(QUOR_DWT_CTRL, QUOR_DWT_CTRL_CYCCNTENA);
    quor_reg_set(QUOR_FLASH_ACR, QUOR_FLASH_ACR_PRFTEN);
    // One way: the way selection may change only while the cache is off.
    quor_reg_clear(QUOR_ICACHE_CR, QUOR_ICACHE_CR_WAYSEL);
    quor_reg_set(QUOR_ICACHE_CR, QUOR_ICACHE_CR_EN);
}

void quor_hal_cortex_system_reset(void) {
    quor_cpu_dsb();
    // The priority grouping shares this register with the reset request and is written back
    // unchanged; the hardware ignores a write without the key.
    uint32_t prigroup = quor_reg_read32(QUOR_SCB_AIRCR) & QUOR_SCB_AIRCR_PRIGROUP_MASK;
    quor_reg_write32(QUOR_SCB_AIRCR,
                     QUOR_SCB_AIRCR_VECTKEY | prigroup | QUOR_SCB_AIRCR_SYSRESETREQ);
    quor_cpu_dsb();
    // The reset takes effect a little after the request, so execution must not run on into the
    // caller.
    for (;;) {
        quor_cpu_nop();
    }
}

uint32_t quor_hal_cortex_resolve_jump_address(QuorHalCortexJumpType jump_type) {
    switch (jump_type) {
        case QuorHalCortexJumpDFU:
            return 0x0BF90000u;
        case QuorHalCortexJumpSRAM:
            return 0x20000000u;
        case QuorHalCortexJumpFlash:
            return 0x08000000u;
    }
    quor_crash("Invalid parameter");
}

void quor_hal_cortex_jump(QuorHalCortexJumpType jump_type) {
    quor_cpu_disable_irq();
    quor_reg_write32(QUOR_SYST_CSR, 0);
    // 160 lines at 32 per register give five words, at offsets 0 to 16. Both registers clear where
    // a one is written; disabling comes first, then whatever is still pending is dropped.
    for (unsigned word = 0; word < kInterruptLines / 32; word++) {
        quor_reg_write32(QUOR_NVIC_ICER0 + 4 * word, 0xFFFFFFFFu);
        quor_reg_write32(QUOR_NVIC_ICPR0 + 4 * word, 0xFFFFFFFFu);
    }
    // The boot loader may run without a battery: the port's dead-battery
    // pull-downs let a source see a sink again.
    quor_reg_clear(QUOR_PWR_UCPDR, QUOR_PWR_UCPDR_DBDIS);
    // Invalidated and waited for before being turned off, so the next image cannot meet stale
    // lines if it enables the cache.
    quor_reg_set(QUOR_ICACHE_CR, QUOR_ICACHE_CR_CACHEINV);
    while (quor_reg_read32(QUOR_ICACHE_SR) & QUOR_ICACHE_SR_BUSYF) {
    }
    quor_reg_clear(QUOR_ICACHE_CR, QUOR_ICACHE_CR_EN);
    uint32_t address = quor_hal_cortex_resolve_jump_address(jump_type);
    quor_reg_write32(QUOR_SCB_VTOR, address);
    quor_hal_cortex_switch((void*)(uintptr_t)address);
    // Reached only if the switch returns.
    quor_crash("Jump failed");
}

uint32_t quor_hal_cpu_get_cycle_count(void) {
    return quor_reg_read32(QUOR_DWT_CYCCNT);
}

uint32_t quor_hal_cpu_get_cycles_per_us(void) {
    // Integer division: 4 before the main clock set-up, 160 after it.
    return SystemCoreClock / 1000000u;
}

void quor_hal_debug_enable(void) {
    quor_reg_set(QUOR_DBGMCU_CR, QUOR_DBGMCU_CR_DBG_STOP | QUOR_DBGMCU_CR_DBG_STANDBY);
}

void quor_hal_debug_disable(void) {
    quor_reg_clear(QUOR_DBGMCU_CR, QUOR_DBGMCU_CR_DBG_STOP | QUOR_DBGMCU_CR_DBG_STANDBY);
}

bool quor_hal_debug_is_attached(void) {
    return (quor_reg_read32(QUOR_SCS_DHCSR) & QUOR_SCS_DHCSR_C_DEBUGEN) != 0;
}
}
