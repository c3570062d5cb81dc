// The front matrix's LED driver chain and its row scan: frames encoded as
// the chain's serial stream on OCTOSPI1, sent in step with the scan.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "applications/services/front_display/front_display_encode.h"

#ifdef __cplusplus
extern "C" {
#endif

#define FRONT_DISPLAY_SCAN_LINES 24

typedef void (*FrontDisplayCallback)(void* context);

// Configuration, register writes and one black frame. False (logged) when
// a transfer does not complete.
bool front_display_driver_init(uint8_t initial_brightness);
// Frees the data channel and turns the OCTOSPI off.
void front_display_driver_deinit(void);
// Eleven black frames with VSYNC for the first ten; the scan output comes
// on when the last completes. False (logged) when transfers stop completing.
bool front_display_driver_start(void);
// Encodes and arms one frame; it starts in step with the scan. Not again
// before the end-of-transfer callback.
void front_display_driver_send_frame(const uint8_t* frame_buf);
void front_display_driver_set_brightness(uint8_t brightness);
// Called in interrupt context at the end of every transfer after start-up.
void front_display_driver_set_update_callback(FrontDisplayCallback cb, void* context);

// The row scan.
void front_display_scan_init(void);
void front_display_scan_deinit(void);
void front_display_scan_start(void);
void front_display_scan_output_enable(bool enable);
void front_display_scan_data_sync_enable(void);
// The scan timer's channel-1 compare, in interrupt context above the kernel.
void front_display_scan_set_sync_callback(FrontDisplayCallback cb, void* context);

#ifdef __cplusplus
}
#endif
