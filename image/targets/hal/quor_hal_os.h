// Glue between the kernel and the hardware layer.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

void quor_hal_os_init(void);
// From the system-tick interrupt: drives the kernel tick once the scheduler runs.
void quor_hal_os_tick(void);

#ifdef __cplusplus
}
#endif
