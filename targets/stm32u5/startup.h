// Entry points of the start-up code.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The reset vector: stack, SystemInit, memory, constructors, main. Never
// returns.
void Reset_Handler(void);
// Earliest processor set-up (floating point access, clock tree at its reset
// configuration, vector table base); runs before memory is initialised.
void SystemInit(void);

#ifdef __cplusplus
}
#endif
