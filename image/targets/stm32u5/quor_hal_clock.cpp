/*
 * Brings the chip from its 4 MHz start-up clock to 160 MHz from PLL1 and keeps the millisecond
 * tick in step with it. The early call starts the tick without its interrupt; the main call raises
 * flash latency and core voltage, starts the oscillators and the PLL, switches over in two stages,
 * and then reprograms the tick with its interrupt on. SystemCoreClock carries the current
 * frequency to systick_program, so it must be updated first. The frequency query checks the clock
 * selection in the registers before it answers.
 */
#include "targets/hal/quor_hal_clock.h"

#include "core/check.h"
#include "core/log.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/stm32u5/quor_hal_rcc.h"
#include "targets/stm32u5/reg.h"
#include "targets/stm32u5/stm32u5_regs.h"

// Core frequency in Hz; the tick's reload value is derived from it, so it has to change together
// with the real clock.
uint32_t SystemCoreClock = 4000000u;

namespace {

constexpr uint32_t kFlashLatency160MHz = 4;
constexpr unsigned kMsikRange = 15;
// Cycles for the regulator to follow the first half of the frequency step.
constexpr uint32_t kSwitchSettleLoops = 80;

void systick_program(bool interrupt) {
    quor_reg_write32(QUOR_SYST_CSR, 0);
    // The counter includes zero, hence the minus one: 4 MHz gives 3999 and 160 MHz gives 159999,
    // both within the 24-bit reload field.
    quor_reg_write32(QUOR_SYST_RVR, SystemCoreClock / 1000u - 1u);
    // Writing any value clears the counter and its count flag, so the first period is a full one.
    quor_reg_write32(QUOR_SYST_CVR, 0);
    uint32_t csr = QUOR_SYST_CSR_CLKSOURCE | QUOR_SYST_CSR_ENABLE;
    quor_reg_write32(QUOR_SYST_CSR, csr);
    if (interrupt) {
        quor_reg_write32(QUOR_SYST_CSR, csr | QUOR_SYST_CSR_TICKINT);
    }
}

// Sets `on` in `reg` and waits, without a limit, for `ready`.
void switch_on(uint32_t reg, uint32_t on, uint32_t ready) {
    quor_reg_set(reg, on);
    while (!(quor_reg_read32(reg) & ready)) {
    }
}

void pll1_init() {
    // A plain write, so the M field stays zero, as pll1_is_160mhz_from_hse later requires. The PLL
    // must be off while its source and dividers change.
    quor_reg_write32(QUOR_RCC_PLL1CFGR, QUOR_RCC_PLLCFGR_SRC_HSE | QUOR_RCC_PLLCFGR_RGE_8_16 |
                                            QUOR_RCC_PLLCFGR_PEN | QUOR_RCC_PLLCFGR_REN);
    quor_reg_write32(QUOR_RCC_PLL1DIVR, QUOR_RCC_PLL1DIVR_160MHZ);
    switch_on(QUOR_RCC_CR, QUOR_RCC_CR_PLL1ON, QUOR_RCC_CR_PLL1RDY);
}

// Compares source, M, N and P only; the R divider, which feeds the core, is left out because the
// callers ask about output P.
bool pll1_is_160mhz_from_hse() {
    uint32_t cfgr = quor_reg_read32(QUOR_RCC_PLL1CFGR);
    uint32_t divr = quor_reg_read32(QUOR_RCC_PLL1DIVR);
    return (cfgr & (QUOR_RCC_PLLCFGR_SRC_MASK | QUOR_RCC_PLLCFGR_M_MASK)) ==
               QUOR_RCC_PLLCFGR_SRC_HSE &&
           (divr & (QUOR_RCC_PLLDIVR_N_MASK | QUOR_RCC_PLLDIVR_P_MASK)) ==
               (QUOR_RCC_PLL1DIVR_160MHZ & (QUOR_RCC_PLLDIVR_N_MASK | QUOR_RCC_PLLDIVR_P_MASK));
}

}  // namespace

extern "C" {

void quor_hal_clock_init_early(void) {
    SystemCoreClock = 4000000u;
    // Until the main set-up the tick counts without interrupting; millisecond
    // timing before then polls its count flag.
    systick_program(false);
}

void quor_hal_clock_init(void) {
    quor_reg_clear(QUOR_SYST_CSR, QUOR_SYST_CSR_TICKINT);
    // SYSCFG sits on an APB bus, so this needs quor_hal_bus_init_early beforehand and trips the
    // bus check if the function runs twice.
    quor_hal_bus_enable(QuorHalBusSYSCFG);
    quor_reg_set(QUOR_PWR_SVMCR, QUOR_PWR_SVMCR_IO2SV);

    // The flash and the regulator first, so that they carry 160 MHz.
    quor_reg_modify(QUOR_FLASH_ACR, QUOR_FLASH_ACR_LATENCY_MASK, kFlashLatency160MHz);
    // Waits until the new latency reads back, since a faster clock with too few wait states would
    // corrupt instruction fetches.
    while ((quor_reg_read32(QUOR_FLASH_ACR) & QUOR_FLASH_ACR_LATENCY_MASK) != kFlashLatency160MHz) {
    }
    quor_reg_modify(QUOR_PWR_VOSR, QUOR_PWR_VOSR_VOS_MASK, QUOR_PWR_VOSR_VOS_RANGE1);
    while (!(quor_reg_read32(QUOR_PWR_VOSR) & QUOR_PWR_VOSR_VOSRDY)) {
    }

    switch_on(QUOR_RCC_CR, QUOR_RCC_CR_HSEON, QUOR_RCC_CR_HSERDY);
    // LSE at low drive, also for peripherals other than the RTC.
    quor_reg_modify(QUOR_RCC_BDCR, QUOR_RCC_BDCR_LSEDRV_MASK, QUOR_RCC_BDCR_LSESYSEN);
    switch_on(QUOR_RCC_BDCR, QUOR_RCC_BDCR_LSEON, QUOR_RCC_BDCR_LSERDY);
    // Boost-clock prescaler 1 (its field left at zero).
    pll1_init();

    // Half speed through the switch, then full.
    quor_reg_modify(QUOR_RCC_CFGR2, QUOR_RCC_CFGR2_HPRE_MASK, QUOR_RCC_CFGR2_HPRE_DIV2);
    quor_reg_modify(QUOR_RCC_CFGR1, QUOR_RCC_CFGR1_SW_MASK, QUOR_RCC_CFGR1_SW_PLL1R);
    // The status field shows the source really in use; the request field alone does not prove the
    // switch happened.
    while (((quor_reg_read32(QUOR_RCC_CFGR1) >> QUOR_RCC_CFGR1_SWS_SHIFT) &
            QUOR_RCC_CFGR1_SW_MASK) != QUOR_RCC_CFGR1_SW_PLL1R) {
    }
    // Volatile keeps the compiler from removing the empty delay.
    volatile uint32_t countdown = kSwitchSettleLoops;
    while (countdown > 0) {
        countdown = countdown - 1;
    }
    quor_reg_clear(QUOR_RCC_CFGR2, QUOR_RCC_CFGR2_HPRE_MASK | QUOR_RCC_CFGR2_PPRE1_MASK |
                                       QUOR_RCC_CFGR2_PPRE2_MASK);
    quor_reg_clear(QUOR_RCC_CFGR3, QUOR_RCC_CFGR3_PPRE3_MASK);

    // Must precede systick_program, which would otherwise load the 4 MHz reload value and tick
    // forty times too fast.
    SystemCoreClock = 160000000u;
    systick_program(true);

    switch_on(QUOR_RCC_CR, QUOR_RCC_CR_HSION, QUOR_RCC_CR_HSIRDY);
    // The random generator's kernel clock; nothing else starts it.
    switch_on(QUOR_RCC_CR, QUOR_RCC_CR_HSI48ON, QUOR_RCC_CR_HSI48RDY);
    quor_reg_write32(QUOR_RCC_ICSCR2, QUOR_RCC_ICSCR2_TRIM_DEFAULT);
    quor_reg_modify(QUOR_RCC_ICSCR1, QUOR_RCC_ICSCR1_MSIKRANGE_MASK,
                    QUOR_RCC_ICSCR1_MSIRGSEL | (kMsikRange << QUOR_RCC_ICSCR1_MSIKRANGE_SHIFT));
    switch_on(QUOR_RCC_CR, QUOR_RCC_CR_MSIKON, QUOR_RCC_CR_MSIKRDY);

    QUOR_LOG_I("QuorHalClock", "Init OK");
}

void quor_hal_clock_deinit_early(void) {}

// Returns a constant, not a computed rate: each case first checks that the peripheral is on PLL1
// output P and that the PLL still has the expected set-up, and stops the system otherwise.
uint32_t quor_hal_clock_get_freq(QuorHalClockHW hw) {
    uint32_t ccipr2 = quor_reg_read32(QUOR_RCC_CCIPR2);
    switch (hw) {
        case QuorHalClockHwSdMmc12:
            quor_check(ccipr2 & QUOR_RCC_CCIPR2_SDMMCSEL);
            quor_check(pll1_is_160mhz_from_hse());
            return 160000000u;
        case QuorHalClockHwSAI1:
            quor_check((ccipr2 & QUOR_RCC_CCIPR2_SAI1SEL_MASK) == QUOR_RCC_CCIPR2_SAI1SEL_PLL1P);
            quor_check(pll1_is_160mhz_from_hse());
            return 160000000u;
    }
    quor_crash("Unknown hardware");
}
}
