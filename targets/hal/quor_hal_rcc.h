// The clock-tree pieces the SD/MMC host needs: PLL1 as its kernel clock and
// its bus clock gate.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUOR_RCC_BASE 0x46020C00u

// HSE on, PLL1 from HSE (M 1, N 10, P 1, R 1: 160 MHz on P and R) with its
// P and R outputs enabled; waits for the lock without a limit. Flash latency
// and voltage scaling for 160 MHz are the caller's business.
void quor_hal_rcc_pll1_init(void);

// Bus clocks of GPIO ports A to J on (read back before use).
void quor_hal_rcc_gpio_enable_all(void);
void quor_hal_rcc_gpio_disable_all(void);

// PLL1 "P" feeds the SDMMC1/2 kernel clock.
void quor_hal_rcc_sdmmc_select_pll1p(void);

// SDMMC1 bus clock on (read back before use), reset released.
void quor_hal_rcc_sdmmc1_enable(void);

// The SDMMC kernel clock in Hz. Checks that it is PLL1 "P" with the PLL1
// configuration above; anything else is a programming error.
uint32_t quor_hal_rcc_get_sdmmc_clock_hz(void);

#ifdef __cplusplus
}
#endif
