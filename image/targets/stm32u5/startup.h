// Entry points of the start-up code.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Where the image runs and its vector table lies.
#define STARTUP_IMAGE_BASE 0x20000000u

// The reset vector: stack, SystemInit, memory, constructors, main. Never
// returns.
void Reset_Handler(void);
// Earliest processor set-up (floating point access, clock tree at its reset
// configuration, vector table base); runs before memory is initialised.
void SystemInit(void);

// The side's part of SystemInit, before VTOR is written: on the host it
// tells the virtual core where the vector table is.
void startup_port_vector_table(void);

#ifdef __cplusplus
}
#endif
