// The front matrix's power line: an open-drain, actively-low switch control
// with pull-up that is also read back, since another party may pull it low.
#pragma once

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*QuorHalDisplayPowerCallback)(void* context);

// Open-drain output with pull-up, interrupting on both edges (masked until
// a callback is attached).
void quor_hal_display_power_pin_init(void);
bool quor_hal_display_power_pin_read(void);
// Runs in interrupt context on every edge.
void quor_hal_display_power_pin_attach_callback(QuorHalDisplayPowerCallback cb, void* context);
void quor_hal_display_power_pin_interrupt_enable(void);
void quor_hal_display_power_pin_interrupt_disable(void);
// Release the line (power on) / drive it low (power off).
void quor_hal_display_power_enable(void);
void quor_hal_display_power_disable(void);

#ifdef __cplusplus
}
#endif
