// The clock tree and SystemCoreClock.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The core clock in Hz: 4 MHz after the early phase, 160 MHz after the main one.
extern uint32_t SystemCoreClock;

typedef enum {
    QuorHalClockHwSdMmc12 = 0,
    QuorHalClockHwSAI1 = 1,
} QuorHalClockHW;

// SysTick counting 1 ms periods from the reset oscillator, interrupt off.
void quor_hal_clock_init_early(void);
// The whole tree: 160 MHz from HSE through PLL1, LSE, HSI16, HSI48, MSIK.
// Every oscillator wait is unbounded.
void quor_hal_clock_init(void);
void quor_hal_clock_deinit_early(void);
// The kernel clock of hw in Hz; a configuration other than the one the
// clock set-up makes is a programming error.
uint32_t quor_hal_clock_get_freq(QuorHalClockHW hw);

#ifdef __cplusplus
}
#endif
