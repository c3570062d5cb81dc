// The frame hand-over, the GUI's side of the service: packing into the draw
// buffer under the buffer lock, then the draw event for the service thread.
#include <stddef.h>

#include "applications/services/back_display/back_display.h"
#include "applications/services/back_display/back_display_i.h"
#include "core/check.h"

namespace {

// Two horizontally adjacent pixels per byte, the first in the low nibble.
void buffer_l8_to_l4(const uint8_t* in, uint8_t* out) {
    for (size_t i = 0; i < SSD1320_FRAME_BYTES; i++) {
        out[i] = (uint8_t)((in[2 * i + 1] & 0xF0u) | (in[2 * i] >> 4));
    }
}

}  // namespace

extern "C" {

void back_display_draw(BackDisplaySrv* instance, const uint8_t* data) {
    quor_check(instance);
    quor_check(data);
    quor_check(quor_mutex_acquire(instance->buffers_mutex, QuorWaitForever) == QuorStatusOk);
    buffer_l8_to_l4(data, instance->draw_buffer);
    quor_check(quor_mutex_release(instance->buffers_mutex) == QuorStatusOk);
    quor_event_loop_set_custom_event(instance->event_loop, BackDisplayEventDraw);
}

uint32_t back_display_get_width(void) {
    return BACK_DISPLAY_WIDTH;
}

uint32_t back_display_get_height(void) {
    return BACK_DISPLAY_HEIGHT;
}
}
