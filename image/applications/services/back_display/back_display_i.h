// The rear display service's record and events.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "applications/services/back_display/back_display.h"
#include "core/event_loop.h"
#include "core/mutex.h"
#include "lib/drivers/ssd1320/ssd1320.h"

#define BACK_DISPLAY_WIDTH 160u
#define BACK_DISPLAY_HEIGHT 80u

typedef enum {
    BackDisplayEventDraw = 1,
    BackDisplayEventTearing = 2,
    BackDisplayEventUpdateContrast = 4,
    BackDisplayEventUpdateGamma = 8,
    BackDisplayEventUpdateSleep = 16,
} BackDisplayEvent;

typedef struct {
    uint8_t val;
} BackDisplayContrast;

typedef struct {
    uint8_t data[15];
} BackDisplayGammaTable;

struct BackDisplaySrv {
    QuorEventLoop* event_loop;
    uint8_t data[2][SSD1320_FRAME_BYTES];
    QuorMutex* buffers_mutex;
    uint8_t* send_buffer;  // written at the next frame-sync pulse
    uint8_t* draw_buffer;  // being packed
    bool dirty;            // send_buffer holds a frame not yet written
    QuorMutex* property_mutex;
    BackDisplayGammaTable gamma_table;
    uint8_t sensor_contrast;
    size_t sleep_holders;
};

#ifdef __cplusplus
extern "C" {
#endif

BackDisplaySrv* back_display_alloc(void);

#ifdef __cplusplus
}
#endif
