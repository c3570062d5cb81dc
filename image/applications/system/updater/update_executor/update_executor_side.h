// What differs between the chip and the host: on the host the simulator
// and the tests follow the reports the executor receives.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void update_executor_port_on_progress(const char* status, uint8_t stage, uint8_t percent);

#ifdef __cplusplus
}
#endif
