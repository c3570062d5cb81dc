/*
 * Selects PLL1P as the SDMMC clock through one CCIPR2 bit.
 */
#include "targets/stm32u5/quor_hal_rcc.h"

#include "targets/stm32u5/reg.h"

extern "C" {

void quor_hal_rcc_sdmmc_select_pll1p(void) {
    quor_reg_set(QUOR_RCC_CCIPR2, QUOR_RCC_CCIPR2_SDMMCSEL);
}
}
