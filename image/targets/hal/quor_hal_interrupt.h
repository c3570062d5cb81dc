// Shared peripheral interrupts: a driver registers a handler and a context
// for a logical id; the fixed vector handler of that id calls it. Drivers
// never define vector handlers themselves.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*QuorHalInterruptISR)(void* context);

typedef struct {
    QuorHalInterruptISR isr;
    void* context;
} QuorHalInterruptISRPair;

typedef enum {
    QuorHalInterruptIdSdMmc1 = 0,
    QuorHalInterruptIdGPDMA1Channel0,
    QuorHalInterruptIdGPDMA1Channel1,
    QuorHalInterruptIdGPDMA1Channel2,
    QuorHalInterruptIdGPDMA1Channel3,
    QuorHalInterruptIdGPDMA1Channel4,
    QuorHalInterruptIdGPDMA1Channel5,
    QuorHalInterruptIdGPDMA1Channel6,
    QuorHalInterruptIdGPDMA1Channel7,
    QuorHalInterruptIdGPDMA1Channel8,
    QuorHalInterruptIdGPDMA1Channel9,
    QuorHalInterruptIdGPDMA1Channel10,
    QuorHalInterruptIdGPDMA1Channel11,
    QuorHalInterruptIdGPDMA1Channel12,
    QuorHalInterruptIdGPDMA1Channel13,
    QuorHalInterruptIdGPDMA1Channel14,
    QuorHalInterruptIdGPDMA1Channel15,
    QuorHalInterruptIdLPDMA1Channel0,
    QuorHalInterruptIdLPDMA1Channel1,
    QuorHalInterruptIdLPDMA1Channel2,
    QuorHalInterruptIdLPDMA1Channel3,
    QuorHalInterruptIdDMA2D,
    QuorHalInterruptIdGPU2D,       // not on this chip; never registered
    QuorHalInterruptIdGPU2DError,  // not on this chip; never registered
    QuorHalInterruptIdUsart1,
    QuorHalInterruptIdUsart2,
    QuorHalInterruptIdUsart3,
    QuorHalInterruptIdUsart6,
    QuorHalInterruptIdUart4,
    QuorHalInterruptIdUart5,
    QuorHalInterruptIdRcc,
    QuorHalInterruptIdLPUART1,
    QuorHalInterruptIdLPTIM1,
    QuorHalInterruptIdLPTIM2,
    QuorHalInterruptIdLPTIM3,
    QuorHalInterruptIdLPTIM4,
    QuorHalInterruptIdUCPD1,
    QuorHalInterruptIdUSBHS,
    QuorHalInterruptIdMax,
} QuorHalInterruptId;

// Higher levels are more urgent; the processor priority is 10 - level.
// KamiSama runs above the kernel's mask and must not call the kernel.
typedef enum {
    QuorHalInterruptPriorityLowest = -3,
    QuorHalInterruptPriorityLower = -2,
    QuorHalInterruptPriorityLow = -1,
    QuorHalInterruptPriorityNormal = 0,
    QuorHalInterruptPriorityHigh = 1,
    QuorHalInterruptPriorityHigher = 2,
    QuorHalInterruptPriorityHighest = 3,
    QuorHalInterruptPriorityKamiSama = 6,
} QuorHalInterruptPriority;

// Processor interrupt number of each id (0 where the chip has none).
extern const int16_t quor_hal_interrupt_irqn[QuorHalInterruptIdMax];

void quor_hal_interrupt_init(void);

// With a handler: the id must be free; stores it, then sets the priority and
// enables the interrupt. With a null handler: disables it and empties the slot.
void quor_hal_interrupt_set_isr_ex(QuorHalInterruptId index, QuorHalInterruptPriority priority,
                                   QuorHalInterruptISR isr, void* context);

// Normal priority once the scheduler runs, KamiSama before.
void quor_hal_interrupt_set_isr(QuorHalInterruptId index, QuorHalInterruptISR isr, void* context);

// Name of an exception number (the active one, as IPSR holds it) for the
// crash report; null when it has none.
const char* quor_hal_interrupt_get_name(uint8_t exception_number);

#ifdef __cplusplus
}
#endif
