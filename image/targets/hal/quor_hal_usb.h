// The USB high-speed controller and PHY, brought up and left disconnected:
// no USB stack runs in this image, and the host must not see a device.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Clocks, PHY, supplies and a core reset, then soft-disconnect. A step that
// times out is logged and leaves the controller where it stopped.
void quor_hal_usb_init(void);

#ifdef __cplusplus
}
#endif
