// From the reset vector to main. The same code boots the simulated device on
// the host; there the C runtime has already prepared memory and the stack.
#include "targets/stm32u5/startup.h"

#include <stdint.h>

#include "platform/mcu/cpu.h"
#include "targets/stm32u5/main.h"
#include "targets/stm32u5/reg.h"
#include "targets/stm32u5/vectors.h"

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
    // running; the clock set-up expects the reset configuration.
    quor_reg_set(STARTUP_RCC_CR, STARTUP_RCC_CR_MSISON);
    quor_reg_write32(STARTUP_RCC_CFGR1, 0);
    quor_reg_write32(STARTUP_RCC_CFGR2, 0);
    quor_reg_write32(STARTUP_RCC_CFGR3, 0);
    quor_reg_clear(STARTUP_RCC_CR, STARTUP_RCC_CR_HSEON | STARTUP_RCC_CR_CSSON |
                                       STARTUP_RCC_CR_PLL1ON | STARTUP_RCC_CR_PLL2ON |
                                       STARTUP_RCC_CR_PLL3ON);
    quor_reg_write32(STARTUP_RCC_PLL1CFGR, 0);
    // The bypass may only change with the oscillator off.
    quor_reg_clear(STARTUP_RCC_CR, STARTUP_RCC_CR_HSEBYP);
    quor_reg_write32(STARTUP_RCC_CIER, 0);

#if defined(QUOR_HOST)
    startup_register_vector_table();
#endif
    quor_reg_write32(STARTUP_SCB_VTOR, STARTUP_IMAGE_BASE);
}

#if defined(QUOR_HOST)

void Reset_Handler(void) {
    SystemInit();
    main();
    for (;;) {
    }
}

#else

extern uint32_t _sidata[];
extern uint32_t _sdata[];
extern uint32_t _edata[];
extern uint32_t _sbss[];
extern uint32_t _ebss[];
void __libc_init_array(void);

// The C library's init-array walk calls it; the constructors it would run
// live in .init_array instead.
void _init(void) {}

__attribute__((noreturn, used, noinline)) void startup_after_stack(void) {
    SystemInit();

    // Word by word through volatile pointers, so that this stays a plain
    // loop and never becomes a library call before memory is ready.
    const uint32_t* src = _sidata;
    for (volatile uint32_t* dst = _sdata; dst < _edata;) {
        *dst++ = *src++;
    }
    for (volatile uint32_t* dst = _sbss; dst < _ebss;) {
        *dst++ = 0;
    }

    __libc_init_array();
    main();
    for (;;) {
    }
}

// Naked: nothing may touch the stack before it is set.
__attribute__((naked, noreturn)) void Reset_Handler(void) {
    asm volatile(
        "movw r0, #:lower16:_estack\n"
        "movt r0, #:upper16:_estack\n"
        "msr msp, r0\n"
        "b startup_after_stack\n");
}

#endif
}
