// The log port until the serial driver takes it over: USART6, transmit only,
// polled, at 230400 baud.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

void quor_hal_log_port_init(void);

#ifdef __cplusplus
}
#endif
