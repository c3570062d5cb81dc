#include "targets/hal/quor_hal.h"

#include "targets/hal/quor_hal_clock.h"
#include "targets/hal/quor_hal_cortex.h"
#include "targets/hal/quor_hal_dma.h"
#include "targets/hal/quor_hal_flash.h"
#include "targets/hal/quor_hal_i2c.h"
#include "targets/hal/quor_hal_interrupt.h"
#include "targets/hal/quor_hal_mpu.h"
#include "targets/hal/quor_hal_nvm.h"
#include "targets/hal/quor_hal_os.h"
#include "targets/hal/quor_hal_rcc.h"
#include "targets/hal/quor_hal_sai.h"
#include "targets/hal/quor_hal_sdmmc.h"
#include "targets/hal/quor_hal_serial.h"
#include "targets/hal/quor_hal_spi_config.h"
#include "targets/hal/quor_hal_version.h"
#include "targets/stm32u5/quor_hal_gpio.h"

// Modules of the hardware layer join these sequences at their fixed places as
// their drivers land; the order below is the order they keep.
extern "C" {

void quor_hal_init_early(void) {
    quor_hal_cortex_init_early();
    quor_hal_mpu_init_early();
    quor_hal_clock_init_early();
    quor_hal_dma_init_early();
    // Pin resources: every port's bus clock, before any driver claims a pin.
    quor_hal_rcc_gpio_enable_all();
    quor_hal_gpio_exti_init_early();
    quor_hal_os_init();
    quor_hal_spi_config_init_early();
    quor_hal_i2c_init_early();
    quor_hal_nvm_init_early();
    quor_hal_version_init();
    quor_hal_serial_init_early();
}

void quor_hal_init(void) {
    quor_hal_clock_init();
    quor_hal_serial_control_init();
    quor_hal_nvm_init();
    // Completion of card transfers is polled (no kernel object on this path).
    quor_hal_sdmmc_init(false);
    quor_hal_interrupt_init();
    quor_hal_flash_init();
    quor_hal_i2c_init();
    quor_hal_spi_config_init();
    // Audio is set up and left off; without it start-up goes on.
    (void)quor_hal_sai_init();
}
}
