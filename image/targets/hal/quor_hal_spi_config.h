// The board's SPI buses and devices: SPI1 with the rear display's controller.
#pragma once

#include "targets/hal/quor_hal_spi.h"

#ifdef __cplusplus
extern "C" {
#endif

extern QuorHalSpiBus quor_hal_spi_bus_1;
extern QuorHalSpiBusHandle quor_hal_spi_bus_handle_back_display;
extern const QuorHalSpiBusCfg quor_hal_spi_preset_back_display;

// Early start-up: the bus (its mutex) and the back display's pins.
void quor_hal_spi_config_init_early(void);
// Main start-up.
void quor_hal_spi_config_init(void);

#ifdef __cplusplus
}
#endif
