// Pins: mode, pull, speed and alternate function in one call; reads and
// writes through the port's atomic set/reset register.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "targets/hal/quor_hal_gpio.h"
#include "targets/stm32u5/reg.h"

#ifdef __cplusplus
extern "C" {
#endif

#define QUOR_GPIO_BASE 0x42020000u
#define QUOR_GPIO_PORT_STRIDE 0x400u
#define QUOR_GPIOA (QUOR_GPIO_BASE + 0u * QUOR_GPIO_PORT_STRIDE)
#define QUOR_GPIOB (QUOR_GPIO_BASE + 1u * QUOR_GPIO_PORT_STRIDE)
#define QUOR_GPIOC (QUOR_GPIO_BASE + 2u * QUOR_GPIO_PORT_STRIDE)
#define QUOR_GPIOD (QUOR_GPIO_BASE + 3u * QUOR_GPIO_PORT_STRIDE)
#define QUOR_GPIOE (QUOR_GPIO_BASE + 4u * QUOR_GPIO_PORT_STRIDE)
#define QUOR_GPIOF (QUOR_GPIO_BASE + 5u * QUOR_GPIO_PORT_STRIDE)
#define QUOR_GPIOG (QUOR_GPIO_BASE + 6u * QUOR_GPIO_PORT_STRIDE)
#define QUOR_GPIOH (QUOR_GPIO_BASE + 7u * QUOR_GPIO_PORT_STRIDE)
#define QUOR_GPIOI (QUOR_GPIO_BASE + 8u * QUOR_GPIO_PORT_STRIDE)
#define QUOR_GPIOJ (QUOR_GPIO_BASE + 9u * QUOR_GPIO_PORT_STRIDE)

#define QUOR_GPIO_IDR 0x10u
#define QUOR_GPIO_BSRR 0x18u

// One pin: its port's register block and a mask with exactly one bit set.
struct GpioPin {
    uint32_t port;
    uint16_t pin;
};

typedef enum {
    GpioAltFn0RTC_50HZ = 0,
    GpioAltFn0MCO = 0,
    GpioAltFn0SWJ = 0,
    GpioAltFn0TRACE = 0,
    GpioAltFn0LPTIM1 = 0,
    GpioAltFn0CSLEEP = 0,
    GpioAltFn0CSTOP = 0,
    GpioAltFn0CRS = 0,
    GpioAltFn0SRDSTOP = 0,
    GpioAltFn1TIM1 = 1,
    GpioAltFn1TIM2 = 1,
    GpioAltFn1TIM5 = 1,
    GpioAltFn1TIM8 = 1,
    GpioAltFn1LPTIM1 = 1,
    GpioAltFn1IR = 1,
    GpioAltFn2TIM1 = 2,
    GpioAltFn2TIM2 = 2,
    GpioAltFn2TIM3 = 2,
    GpioAltFn2TIM4 = 2,
    GpioAltFn2TIM5 = 2,
    GpioAltFn2LPTIM1 = 2,
    GpioAltFn2LPTIM2 = 2,
    GpioAltFn2LPTIM3 = 2,
    GpioAltFn2I2C5 = 2,
    GpioAltFn2I2C6 = 2,
    GpioAltFn2GFXTIM = 2,
    GpioAltFn3I2C4 = 3,
    GpioAltFn3OCTOSPI1 = 3,
    GpioAltFn3SAI1 = 3,
    GpioAltFn3SPI2 = 3,
    GpioAltFn3TIM1 = 3,
    GpioAltFn3TIM8 = 3,
    GpioAltFn3TIM8_COMP1 = 3,
    GpioAltFn3TIM8_COMP2 = 3,
    GpioAltFn3TIM1_COMP1 = 3,
    GpioAltFn3TIM1_COMP2 = 3,
    GpioAltFn3USART2 = 3,
    GpioAltFn3ADF1 = 3,
    GpioAltFn3USB_HS = 3,
    GpioAltFn4I2C1 = 4,
    GpioAltFn4I2C2 = 4,
    GpioAltFn4I2C3 = 4,
    GpioAltFn4I2C4 = 4,
    GpioAltFn4PSSI = 4,
    GpioAltFn4DCMI = 4,
    GpioAltFn4LPTIM3 = 4,
    GpioAltFn4I2C5 = 4,
    GpioAltFn5I2C4 = 5,
    GpioAltFn5OCTOSPI1 = 5,
    GpioAltFn5OCTOSPI2 = 5,
    GpioAltFn5SPI1 = 5,
    GpioAltFn5SPI2 = 5,
    GpioAltFn5SPI3 = 5,
    GpioAltFn5DCMI = 5,
    GpioAltFn5MDF1 = 5,
    GpioAltFn5PSSI = 5,
    GpioAltFn5GFXTIM = 5,
    GpioAltFn6OCTOSPI1 = 6,
    GpioAltFn6OCTOSPI2 = 6,
    GpioAltFn6MDF1 = 6,
    GpioAltFn6SPI3 = 6,
    GpioAltFn6I2C3 = 6,
    GpioAltFn7USART1 = 7,
    GpioAltFn7USART2 = 7,
    GpioAltFn7USART3 = 7,
    GpioAltFn7USART6 = 7,
    GpioAltFn7LTDC = 7,
    GpioAltFn8LPUART1 = 8,
    GpioAltFn8UART4 = 8,
    GpioAltFn8UART5 = 8,
    GpioAltFn8SDMMC1 = 8,
    GpioAltFn8SDMMC2 = 8,
    GpioAltFn8LTDC = 8,
    GpioAltFn8HSPI1 = 8,
    GpioAltFn9FDCAN1 = 9,
    GpioAltFn9TSC = 9,
    GpioAltFn10DCMI = 10,
    GpioAltFn10PSSI = 10,
    GpioAltFn10USB = 10,
    GpioAltFn10OCTOSPI1 = 10,
    GpioAltFn10OCTOSPI2 = 10,
    GpioAltFn10CRS = 10,
    GpioAltFn10USB_HS = 10,
    GpioAltFn10DSI = 10,
    GpioAltFn10GFXTIM = 10,
    GpioAltFn11UCPD1 = 11,
    GpioAltFn11SDMMC2 = 11,
    GpioAltFn11LPGPIO1 = 11,
    GpioAltFn11FMC = 11,
    GpioAltFn11DSI = 11,
    GpioAltFn11GFXTIM = 11,
    GpioAltFn12COMP1 = 12,
    GpioAltFn12COMP2 = 12,
    GpioAltFn12FMC = 12,
    GpioAltFn12TIM1_COMP1 = 12,
    GpioAltFn12TIM1_COMP2 = 12,
    GpioAltFn12TIM8_COMP2 = 12,
    GpioAltFn12SDMMC1 = 12,
    GpioAltFn12SDMMC2 = 12,
    GpioAltFn13SAI1 = 13,
    GpioAltFn13SAI2 = 13,
    GpioAltFn13LPTIM4 = 13,
    GpioAltFn13LPTIM2 = 13,
    GpioAltFn13GFXTIM = 13,
    GpioAltFn14LPTIM2 = 14,
    GpioAltFn14LPTIM3 = 14,
    GpioAltFn14TIM2 = 14,
    GpioAltFn14TIM15 = 14,
    GpioAltFn14TIM15_COMP1 = 14,
    GpioAltFn14TIM16 = 14,
    GpioAltFn14TIM16_COMP1 = 14,
    GpioAltFn14TIM17 = 14,
    GpioAltFn14TIM17_COMP1 = 14,
    GpioAltFn14FMC = 14,
    GpioAltFn15EVENTOUT = 15,
    GpioAltFnUnused = 16,
} GpioAltFn;

typedef struct {
    GpioExtiCallback callback;
    void* context;
} GpioInterrupt;

// Full configuration, alternate functions included (the seam's calls are
// the rest of the pin interface).
void quor_hal_gpio_init_ex(const GpioPin* gpio, GpioMode mode, GpioPull pull, GpioSpeed speed,
                           GpioAltFn alt_fn);
// Lowest set bit of the mask (0-15); 16 when it is empty.
uint8_t quor_hal_gpio_get_pin_num(const GpioPin* gpio);

// An interrupt on at pre-emption priority 10, sub-priority 0 (the processor
// priority of the interrupt layer's Normal level).
void quor_hal_nvic_enable(int16_t irqn);
// The sixteen EXTI lines' interrupts on (11 to 26), with quor_hal_nvic_enable.
void quor_hal_gpio_exti_init_early(void);

static inline void quor_hal_gpio_write(const GpioPin* gpio, bool state) {
    quor_reg_write32(gpio->port + QUOR_GPIO_BSRR,
                     state ? (uint32_t)gpio->pin : ((uint32_t)gpio->pin << 16));
}

static inline bool quor_hal_gpio_read(const GpioPin* gpio) {
    return (quor_reg_read32(gpio->port + QUOR_GPIO_IDR) & gpio->pin) != 0;
}

#ifdef __cplusplus
}
#endif
