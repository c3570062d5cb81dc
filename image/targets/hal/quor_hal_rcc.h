// Kernel-clock selections that drivers make in the clock controller.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUOR_RCC_BASE 0x46020C00u

// PLL1 "P" feeds the SDMMC1/2 kernel clock.
void quor_hal_rcc_sdmmc_select_pll1p(void);

#ifdef __cplusplus
}
#endif
