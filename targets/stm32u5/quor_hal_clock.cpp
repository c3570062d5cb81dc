#include "targets/hal/quor_hal_clock.h"

#include "core/log.h"
#include "targets/hal/quor_hal_rcc.h"
#include "targets/stm32u5/reg.h"
#include "targets/stm32u5/stm32u5_regs.h"

// Core frequency in Hz.
uint32_t SystemCoreClock = 4000000u;

namespace {

void systick_program(bool interrupt) {
    quor_reg_write32(QUOR_SYST_CSR, 0);
    quor_reg_write32(QUOR_SYST_RVR, SystemCoreClock / 1000u - 1u);
    quor_reg_write32(QUOR_SYST_CVR, 0);
    uint32_t csr = QUOR_SYST_CSR_CLKSOURCE | QUOR_SYST_CSR_ENABLE;
    if (interrupt) {
        csr |= QUOR_SYST_CSR_TICKINT;
    }
    quor_reg_write32(QUOR_SYST_CSR, csr);
}

}  // namespace

extern "C" {

void quor_hal_clock_init_early(void) {
    // Assigned again here because a second start-up in the same process would find 160 MHz left
    // from the first.
    SystemCoreClock = 4000000u;
    // Until the main set-up the tick counts without interrupting; millisecond
    // timing before then polls its count flag.
    systick_program(false);
}

void quor_hal_clock_init(void) {
    quor_reg_clear(QUOR_SYST_CSR, QUOR_SYST_CSR_TICKINT);
    // HSE and PLL1 (160 MHz on P and R). Flash latency, voltage scaling, the
    // system-clock switch, LSE, HSI16 and MSIK join here with the clock-tree
    // driver.
    quor_hal_rcc_pll1_init();
    SystemCoreClock = 160000000u;
    systick_program(true);
    QUOR_LOG_I("QuorHalClock", "Init OK");
}

void quor_hal_clock_deinit_early(void) {}
}
