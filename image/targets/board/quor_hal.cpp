#include "targets/hal/quor_hal.h"

#include "lib/drivers/ns4168/ns4168.h"
#include "targets/board/quor_hal_resources.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/hal/quor_hal_clock.h"
#include "targets/hal/quor_hal_cortex.h"
#include "targets/hal/quor_hal_dma.h"
#include "targets/hal/quor_hal_flash.h"
#include "targets/hal/quor_hal_i2c.h"
#include "targets/hal/quor_hal_interrupt.h"
#include "targets/hal/quor_hal_mpu.h"
#include "targets/hal/quor_hal_nvm.h"
#include "targets/hal/quor_hal_os.h"
#include "targets/hal/quor_hal_random.h"
#include "targets/hal/quor_hal_sai.h"
#include "targets/hal/quor_hal_sdmmc.h"
#include "targets/hal/quor_hal_serial.h"
#include "targets/hal/quor_hal_spi_config.h"
#include "targets/hal/quor_hal_usb.h"
#include "targets/hal/quor_hal_version.h"
#include "targets/stm32u5/quor_hal_rtc.h"

// Every module keeps its place in these sequences.
extern "C" {

void quor_hal_init_early(void) {
    quor_hal_cortex_init_early();
    quor_hal_mpu_init_early();
    quor_hal_clock_init_early();
    quor_hal_bus_init_early();
    quor_hal_dma_init_early();
    quor_hal_resources_init_early();
    quor_hal_os_init();
    quor_hal_spi_config_init_early();
    quor_hal_i2c_init_early();
    quor_hal_rtc_init_early();
    quor_hal_nvm_init_early();
    quor_hal_version_init();
    // Driver state only, no hardware: a reboot of the simulated board starts
    // from nothing, as the chip's RAM does.
    quor_hal_serial_init_early();
}

void quor_hal_init(void) {
    quor_hal_clock_init();
    quor_hal_serial_control_init();
    quor_hal_nvm_init();
    // Completion of card transfers is polled (no kernel object on this path).
    quor_hal_sdmmc_init(false);
    quor_hal_random_init();
    quor_hal_rtc_init();
    quor_hal_interrupt_init();
    quor_hal_flash_init();
    quor_hal_spi_config_init();
    quor_hal_i2c_init();
    quor_hal_usb_init();
    // The audio path: the amplifier held off on its enable line (the audio
    // entry of the wiring table), then the interface set up and left off;
    // without it start-up goes on.
    quor_hal_sai.ns4168 = ns4168_alloc(&gpio_audio_en);
    ns4168_init(quor_hal_sai.ns4168);
    (void)quor_hal_sai_init();
}

void quor_hal_deinit_early(void) {
    quor_hal_rtc_deinit_early();
    quor_hal_i2c_deinit_early();
    quor_hal_resources_deinit_early();
    quor_hal_dma_deinit_early();
    quor_hal_bus_deinit_early();
    quor_hal_clock_deinit_early();
}
}
