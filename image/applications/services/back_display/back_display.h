// The rear display service: takes 8-bit grey frames from the GUI and puts
// them on the panel at its next frame-sync pulse, so updates never tear.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RECORD_BACK_DISPLAY "back_display"

typedef struct BackDisplaySrv BackDisplaySrv;

// The service thread's entry (service table).
int32_t back_display_srv(void* arg);

// data: width × height luminance bytes, row by row. Returns once the frame
// is packed; the caller may reuse its buffer. Any thread.
void back_display_draw(BackDisplaySrv* instance, const uint8_t* data);

uint32_t back_display_get_width(void);
uint32_t back_display_get_height(void);

#ifdef __cplusplus
}
#endif
