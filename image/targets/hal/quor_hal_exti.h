// External interrupts of the board's named input lines, for code that does
// not know the chip's ports and pins.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Runs in interrupt context, at a priority the kernel's critical sections
// mask: it may use the kernel's interrupt-safe calls.
typedef void (*QuorHalExtiCallback)(void* context);

typedef enum {
    QuorHalExtiLineChargerIrq = 0,  // the charger's interrupt output, active low
} QuorHalExtiLine;

// The line's pin as an input without pull, interrupting on a falling edge.
// One callback per line for the whole run.
void quor_hal_exti_listen_falling(QuorHalExtiLine line, QuorHalExtiCallback callback,
                                  void* context);

#ifdef __cplusplus
}
#endif
