// Pins as a driver outside the chip's folder sees them: a handle it is given
// (by the board's wiring table, targets/hal/quor_hal_wiring.h), configured
// and driven through these calls. What a pin is belongs to the target.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GpioPin GpioPin;

typedef enum {
    GpioModeInput = 0,
    GpioModeOutputPushPull = 1,
    GpioModeOutputOpenDrain = 2,
    GpioModeAltFunctionPushPull = 3,
    GpioModeAltFunctionOpenDrain = 4,
    GpioModeAnalog = 5,
    GpioModeInterruptRise = 6,
    GpioModeInterruptFall = 7,
    GpioModeInterruptRiseFall = 8,
    GpioModeEventRise = 9,
    GpioModeEventFall = 10,
    GpioModeEventRiseFall = 11,
} GpioMode;

typedef enum {
    GpioPullNo = 0,
    GpioPullUp = 1,
    GpioPullDown = 2,
} GpioPull;

typedef enum {
    GpioSpeedLow = 0,
    GpioSpeedMedium = 1,
    GpioSpeedHigh = 2,
    GpioSpeedVeryHigh = 3,
} GpioSpeed;

// Runs in interrupt context, at a priority the kernel's critical sections mask.
typedef void (*GpioExtiCallback)(void* context);

// Non-alternate modes only. Interrupt and event modes route the pin's line
// and arm the edges; the line stays masked until a callback is added.
void quor_hal_gpio_init(const GpioPin* gpio, GpioMode mode, GpioPull pull, GpioSpeed speed);
void quor_hal_gpio_init_simple(const GpioPin* gpio, GpioMode mode);
// One callback per pin number (line), for any port; unmasks the line.
void quor_hal_gpio_add_int_callback(const GpioPin* gpio, GpioExtiCallback cb, void* ctx);
void quor_hal_gpio_enable_int_callback(const GpioPin* gpio);
// Masks the line and drops its pending edges; the callback stays registered.
void quor_hal_gpio_disable_int_callback(const GpioPin* gpio);
// The output level (high: true) and the input level, for a handle; the
// chip's own drivers use the inline forms of the target's header.
void quor_hal_gpio_set(const GpioPin* gpio, bool level);
bool quor_hal_gpio_get(const GpioPin* gpio);

#ifdef __cplusplus
}
#endif
