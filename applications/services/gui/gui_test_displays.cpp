/*
 * Holds one static frame store and one counter per display, fills them from the draw calls and
 * turns them back into RGB frames for tests. A start function clears its store and publishes it as
 * the display's record, so it has to run before a client opens that record.
 */
#include "applications/services/gui/gui_test_displays.h"

#include <cstring>

#include "applications/services/gui/gui_display_services.h"
#include "core/check.h"
#include "core/record.h"

struct FrontDisplaySrv {
    uint8_t frame[72 * 16 * 3];
    uint32_t frames;
};

struct BackDisplaySrv {
    uint8_t frame[160 * 80];
    uint32_t frames;
};

namespace {

FrontDisplaySrv g_front;
BackDisplaySrv g_back;

}  // namespace

extern "C" {

void front_display_draw(FrontDisplaySrv* instance, const uint8_t* frame_buffer) {
    quor_check(instance && frame_buffer);
    // The array sets the length: the caller's buffer must hold 72 * 16 * 3 = 3456 bytes.
    memcpy(instance->frame, frame_buffer, sizeof(instance->frame));
    instance->frames++;
}

void back_display_draw(BackDisplaySrv* instance, const uint8_t* data) {
    quor_check(instance && data);
    memcpy(instance->frame, data, sizeof(instance->frame));
    instance->frames++;
}

uint32_t back_display_get_width(void) {
    return 160;
}

uint32_t back_display_get_height(void) {
    return 80;
}

}  // extern "C"

namespace gui_test_displays {

void start_front() {
    // Cleared before it is published, so no client meets the previous run's picture or count.
    g_front = {};
    quor_record_create(RECORD_FRONT_DISPLAY, &g_front);
}

void start_back() {
    g_back = {};
    quor_record_create(RECORD_BACK_DISPLAY, &g_back);
}

uint32_t frames(GuiDisplayId display) {
    return display == GuiDisplayIdFront ? g_front.frames : g_back.frames;
}

gui_test::Frame last_frame(GuiDisplayId display) {
    gui_test::Frame f;
    // The counter tells "nothing drawn yet" apart from a frame that is all black.
    if (frames(display) == 0) {
        return f;
    }
    if (display == GuiDisplayIdFront) {
        f.width = 72;
        f.height = 16;
        for (int i = 0; i < 72 * 16; i++) {
            // Stored blue first: pixel 1 is read from bytes 5, 4, 3.
            f.rgb.push_back(g_front.frame[i * 3 + 2]);
            f.rgb.push_back(g_front.frame[i * 3 + 1]);
            f.rgb.push_back(g_front.frame[i * 3]);
        }
    } else {
        f.width = 160;
        f.height = 80;
        for (uint8_t l : g_back.frame) {
            f.rgb.insert(f.rgb.end(), {l, l, l});
        }
    }
    return f;
}

}  // namespace gui_test_displays
