#include "targets/hal/quor_hal_exti.h"

#include "core/check.h"
#include "targets/board/quor_hal_resources.h"
#include "targets/stm32u5/quor_hal_gpio.h"

extern "C" {

void quor_hal_exti_listen_falling(QuorHalExtiLine line, QuorHalExtiCallback callback,
                                  void* context) {
    quor_check(line == QuorHalExtiLineChargerIrq);
    quor_hal_gpio_init(&gpio_bq25798_irq, GpioModeInterruptFall, GpioPullNo, GpioSpeedLow);
    quor_hal_gpio_add_int_callback(&gpio_bq25798_irq, callback, context);
}
}
