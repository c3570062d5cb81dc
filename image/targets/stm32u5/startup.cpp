// The processor's first set-up, the same on the chip and on the host. The
// reset handler that leads to it and to main is the side's own
// (startup_chip.cpp, startup_host.cpp).
#include "targets/stm32u5/startup.h"

#include <stdint.h>

#include "targets/hal/quor_hal_cpu.h"
#include "targets/stm32u5/reg.h"

// System control block of the core.
#define STARTUP_SCB_VTOR 0xE000ED08u
#define STARTUP_SCB_CPACR 0xE000ED88u
#define STARTUP_CPACR_CP10_CP11_FULL ((3u << 20) | (3u << 22))

// Reset and clock control (non-secure alias).
#define STARTUP_RCC_BASE 0x46020C00u
#define STARTUP_RCC_CR (STARTUP_RCC_BASE + 0x000u)
#define STARTUP_RCC_CFGR1 (STARTUP_RCC_BASE + 0x01Cu)
#define STARTUP_RCC_CFGR2 (STARTUP_RCC_BASE + 0x020u)
#define STARTUP_RCC_CFGR3 (STARTUP_RCC_BASE + 0x024u)
#define STARTUP_RCC_PLL1CFGR (STARTUP_RCC_BASE + 0x028u)
#define STARTUP_RCC_CIER (STARTUP_RCC_BASE + 0x050u)
#define STARTUP_RCC_CR_MSISON (1u << 0)
#define STARTUP_RCC_CR_MSISRDY (1u << 2)
#define STARTUP_RCC_CR_PLLRDY_ALL ((1u << 25) | (1u << 27) | (1u << 29))
#define STARTUP_RCC_CFGR1_SWS_MASK (3u << 2)
#define STARTUP_RCC_CR_HSEON (1u << 16)
#define STARTUP_RCC_CR_HSEBYP (1u << 18)
#define STARTUP_RCC_CR_CSSON (1u << 19)
#define STARTUP_RCC_CR_PLL1ON (1u << 24)
#define STARTUP_RCC_CR_PLL2ON (1u << 26)
#define STARTUP_RCC_CR_PLL3ON (1u << 28)

extern "C" {

void SystemInit(void) {
    quor_reg_set(STARTUP_SCB_CPACR, STARTUP_CPACR_CP10_CP11_FULL);
    quor_cpu_dsb();
    quor_cpu_isb();

    // Whoever ran before us may have left PLLs and the external oscillator
    // running; the clock set-up expects the reset configuration. The chip
    // keeps a PLL on while it drives the system clock and ignores its
    // configuration until it has stopped, hence the waits.
    quor_reg_set(STARTUP_RCC_CR, STARTUP_RCC_CR_MSISON);
    while (!(quor_reg_read32(STARTUP_RCC_CR) & STARTUP_RCC_CR_MSISRDY)) {
    }
    quor_reg_write32(STARTUP_RCC_CFGR1, 0);
    while (quor_reg_read32(STARTUP_RCC_CFGR1) & STARTUP_RCC_CFGR1_SWS_MASK) {
    }
    quor_reg_write32(STARTUP_RCC_CFGR2, 0);
    quor_reg_write32(STARTUP_RCC_CFGR3, 0);
    quor_reg_clear(STARTUP_RCC_CR, STARTUP_RCC_CR_HSEON | STARTUP_RCC_CR_CSSON |
                                       STARTUP_RCC_CR_PLL1ON | STARTUP_RCC_CR_PLL2ON |
                                       STARTUP_RCC_CR_PLL3ON);
    while (quor_reg_read32(STARTUP_RCC_CR) & STARTUP_RCC_CR_PLLRDY_ALL) {
    }
    quor_reg_write32(STARTUP_RCC_PLL1CFGR, 0);
    // The bypass may only change with the oscillator off.
    quor_reg_clear(STARTUP_RCC_CR, STARTUP_RCC_CR_HSEBYP);
    quor_reg_write32(STARTUP_RCC_CIER, 0);

    startup_port_vector_table();
    quor_reg_write32(STARTUP_SCB_VTOR, STARTUP_IMAGE_BASE);
}
}
