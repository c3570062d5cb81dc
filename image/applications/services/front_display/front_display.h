// The front display service "FrontDisplaySrv": frames from the GUI onto the
// LED matrix, brightness, blanking and sleep, the matrix power line, and
// the wait for the battery before the matrix lights.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RECORD_FRONT_DISPLAY "front_display"

typedef struct FrontDisplaySrv FrontDisplaySrv;

typedef struct {
    uint8_t val;  // percent; above 100 acts as 100
} FrontDisplayBrightness;

typedef enum {
    FrontDisplayMessageTypeDraw = 0,
    FrontDisplayMessageTypeDrawEnd = 1,
    FrontDisplayMessageTypeBrightness = 2,
    FrontDisplayMessageTypeBlanking = 3,
    FrontDisplayMessageTypeSleep = 4,
    FrontDisplayMessageTypeOn = 5,
    FrontDisplayMessageTypeOff = 6,
    FrontDisplayMessageTypeBatteryReady = 7,
} FrontDisplayMessageType;

int32_t front_display_srv(void* p);

// Copies a 72 × 16 frame of 3-byte pixels (dropped while blanked); returns
// once the service has it. Not from the service's own thread.
void front_display_draw(FrontDisplaySrv* instance, const uint8_t* frame_buffer);

// Brightness, blanking and sleep as messages; nothing in the system sends
// them yet, so they exist for the service's own users and tests. They wait
// until handled.
void front_display_set_brightness(FrontDisplaySrv* instance, uint8_t brightness);
void front_display_set_blanked(FrontDisplaySrv* instance, bool blanked);
void front_display_set_sleep(FrontDisplaySrv* instance, bool sleep);

#ifdef __cplusplus
}
#endif
