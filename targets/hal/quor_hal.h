// The hardware layer's two start-up phases.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Before the scheduler: core, clocks, kernel glue, non-volatile state.
void quor_hal_init_early(void);
// In the "Init" thread: final clock, log port, the drivers the services use.
void quor_hal_init(void);

#ifdef __cplusplus
}
#endif
