// The exception and interrupt vectors of the STM32U5 (Cortex-M33 with 132
// device interrupts). Entry 0 is the initial main stack pointer on the chip
// (none on the host); entry 16 + n serves device interrupt n.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*QuorVector)(void);

#define QUOR_VECTOR_DEVICE_IRQS 132u
#define QUOR_VECTOR_COUNT (16u + QUOR_VECTOR_DEVICE_IRQS)

extern const QuorVector quor_vector_table[QUOR_VECTOR_COUNT];

// Where an unclaimed vector leads: waits forever.
void Default_Handler(void);
// The tick that does the kernel's tick and nothing else; the SysTick vector
// until the interrupt layer supplies a handler of its own.
void QuorKernelTick_Handler(void);
// The SysTick vector: the kernel's tick and nothing else.
void QuorSysTick_Handler(void);

#ifdef __cplusplus
}
#endif
