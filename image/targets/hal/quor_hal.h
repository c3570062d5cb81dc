// The hardware layer's two start-up phases.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Before the scheduler: core, memory protection, clocks, buses, pins, I2C,
// non-volatile state and device identity.
void quor_hal_init_early(void);
// In the "Init" thread: final clock, log port, the drivers the services use.
void quor_hal_init(void);
// Undoes the early phase before control leaves the image.
void quor_hal_deinit_early(void);

#ifdef __cplusplus
}
#endif
