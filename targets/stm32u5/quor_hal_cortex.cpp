#include "targets/hal/quor_hal_cortex.h"

#include "targets/hal/quor_hal_clock.h"
#include "targets/hal/quor_hal_cpu.h"
#include "targets/stm32u5/reg.h"
#include "targets/stm32u5/stm32u5_regs.h"

extern "C" {

void quor_hal_cortex_init_early(void) {
    // The debug monitor handler returns at once; enabling it keeps a debugger's
    // monitor-mode requests from escalating.
    quor_reg_set(QUOR_SCS_DEMCR, QUOR_SCS_DEMCR_TRCENA | QUOR_SCS_DEMCR_MON_EN);
    quor_reg_write32(QUOR_DWT_CYCCNT, 0);
    quor_reg_set(QUOR_DWT_CTRL, QUOR_DWT_CTRL_CYCCNTENA);
}

void quor_hal_cortex_system_reset(void) {
    quor_cpu_dsb();
    // The priority grouping shares this register, so it is read and written back. Without the key
    // in the upper half the write would be ignored.
    uint32_t prigroup = quor_reg_read32(QUOR_SCB_AIRCR) & QUOR_SCB_AIRCR_PRIGROUP_MASK;
    quor_reg_write32(QUOR_SCB_AIRCR,
                     QUOR_SCB_AIRCR_VECTKEY | prigroup | QUOR_SCB_AIRCR_SYSRESETREQ);
    quor_cpu_dsb();
    // The reset takes effect some cycles after the request; the loop keeps the caller from running
    // on.
    for (;;) {
        quor_cpu_nop();
    }
}

// The 32-bit count wraps after about 26.8 s at 160 MHz, so differences should be taken in unsigned
// arithmetic.
uint32_t quor_hal_cpu_get_cycle_count(void) {
    return quor_reg_read32(QUOR_DWT_CYCCNT);
}

uint32_t quor_hal_cpu_get_cycles_per_us(void) {
    // Gives 160 after the main clock set-up and 4 before it.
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
