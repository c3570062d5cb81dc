// The simulator's display test: a moving pattern handed to the display
// services the way the GUI hands its frames, so the whole path to the
// pictures can be watched. The GUI's own flushes are dropped while it runs,
// or the pictures would flicker between the two.
#include <cstdlib>
#include <cstring>

#include "applications/services/back_display/back_display.h"
#include "applications/services/front_display/front_display.h"
#include "applications/services/front_display/front_display_encode.h"
#include "applications/services/gui/gui.h"
#include "core/kernel.h"
#include "core/record.h"
#include "core/thread.h"
#include "sim/screens.h"

namespace sim {

namespace {

bool enabled = false;
constexpr uint32_t kFramePeriodMs = 40;

// Hue from 0..255 as RGB.
void hue(unsigned h, uint8_t* r, uint8_t* g, uint8_t* b) {
    unsigned sector = (h % 256) * 6 / 256, f = (h % 256) * 6 % 256;
    const uint8_t up = uint8_t(f), down = uint8_t(255 - f);
    const uint8_t table[6][3] = {{255, up, 0},   {down, 255, 0}, {0, 255, up},
                                 {0, down, 255}, {up, 0, 255},   {255, 0, down}};
    *r = table[sector][0];
    *g = table[sector][1];
    *b = table[sector][2];
}

void front_pattern(uint8_t* frame, unsigned n) {
    std::memset(frame, 0, FRONT_DISPLAY_FRAME_SIZE);
    for (unsigned y = 0; y < FRONT_DISPLAY_HEIGHT; ++y) {
        for (unsigned x = 0; x < FRONT_DISPLAY_WIDTH; ++x) {
            // The frame's bytes are blue, green, red.
            uint8_t* p = &frame[(y * FRONT_DISPLAY_WIDTH + x) * 3];
            uint8_t r, g, b;
            hue(x * 4 + n * 6, &r, &g, &b);
            unsigned fade = y < 8 ? 255 - y * 24 : 255 - (15 - y) * 24;
            p[2] = uint8_t(r * fade / 255);
            p[1] = uint8_t(g * fade / 255);
            p[0] = uint8_t(b * fade / 255);
            if (x == (n % FRONT_DISPLAY_WIDTH)) {
                p[0] = p[1] = p[2] = 255;  // a white bar sweeping across
            }
        }
    }
}

// Diagonal grey bands drifting, a bright box bouncing and a frame around.
void back_pattern(uint8_t* frame, unsigned w, unsigned h, unsigned n) {
    const unsigned bx = n * 3 % (2 * (w - 24)), by = n % (2 * (h - 24));
    const unsigned x0 = bx < w - 24 ? bx : 2 * (w - 24) - bx;
    const unsigned y0 = by < h - 24 ? by : 2 * (h - 24) - by;
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            uint8_t v = uint8_t(((x + y + n * 2) % 64) * 2);
            if (x >= x0 && x < x0 + 24 && y >= y0 && y < y0 + 24) {
                v = 255;
            }
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                v = 200;
            }
            frame[y * w + x] = v;
        }
    }
}

// The GUI renders as before but its frames go nowhere.
void drop_flush(lv_display_t* display, const lv_area_t*, uint8_t*) {
    lv_display_flush_ready(display);
}

// True once the GUI exists and its displays no longer reach the services.
bool silence_gui(uint32_t wait_ms) {
    Gui* gui = static_cast<Gui*>(quor_record_open_ex(RECORD_GUI, wait_ms));
    if (gui == nullptr) {
        return false;
    }
    gui_lock(gui);
    for (lv_display_t* d = lv_display_get_next(nullptr); d != nullptr; d = lv_display_get_next(d)) {
        lv_display_set_flush_cb(d, drop_flush);
    }
    gui_unlock(gui);
    quor_record_close(RECORD_GUI);
    return true;
}

int32_t display_test_thread(void*) {
    auto* front = static_cast<FrontDisplaySrv*>(quor_record_open(RECORD_FRONT_DISPLAY));
    auto* back = static_cast<BackDisplaySrv*>(quor_record_open(RECORD_BACK_DISPLAY));
    const unsigned bw = back_display_get_width(), bh = back_display_get_height();
    static uint8_t frame[FRONT_DISPLAY_FRAME_SIZE];
    uint8_t* back_frame = static_cast<uint8_t*>(malloc(bw * bh));
    bool gui_silenced = silence_gui(1000);
    for (unsigned n = 0;; ++n) {
        if (!gui_silenced) {
            gui_silenced = silence_gui(0);
        }
        front_pattern(frame, n);
        front_display_draw(front, frame);
        back_pattern(back_frame, bw, bh, n);
        back_display_draw(back, back_frame);
        quor_delay_ms(kFramePeriodMs);
    }
    return 0;
}

}  // namespace

void display_test_enable() {
    enabled = true;
}

bool display_test_enabled() {
    return enabled;
}

void display_test_start() {
    QuorThread* t = quor_thread_alloc_ex("DisplayTest", 2048, display_test_thread, nullptr);
    quor_thread_start(t);
}

}  // namespace sim
