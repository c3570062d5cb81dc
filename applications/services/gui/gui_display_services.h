// What the GUI takes from the two display services: their records and the
// synchronous frame hand-over. Both copy or convert the frame before they
// return, so the caller may render into its buffer again at once.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RECORD_FRONT_DISPLAY "front_display"
#define RECORD_BACK_DISPLAY "back_display"

typedef struct FrontDisplaySrv FrontDisplaySrv;
typedef struct BackDisplaySrv BackDisplaySrv;

// 72 x 16 RGB888 bytes (blue, green, red).
void front_display_draw(FrontDisplaySrv* instance, const uint8_t* frame_buffer);
// width x height bytes of 8-bit luminance, row by row.
void back_display_draw(BackDisplaySrv* instance, const uint8_t* data);
uint32_t back_display_get_width(void);
uint32_t back_display_get_height(void);

#ifdef __cplusplus
}
#endif
