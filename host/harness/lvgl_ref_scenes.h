// The reference scenes of the graphics library (testdata/lvgl-ref/SCENES.md):
// the same calls, in the same order, that drew the library's own buffers.
// Used by the byte-for-byte test and by the renderer's benchmark.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/lvgl.h"

namespace lvgl_ref {

struct Fonts {
    lv_font_t* f9 = nullptr;
    lv_font_t* f12 = nullptr;
    lv_font_t* f14 = nullptr;
    lv_font_t* f12z = nullptr;
    const lv_font_t* f12c = nullptr;
};

// The binary fonts from `dir` through the stdio drive "A:" (registers it);
// false when one does not load.
bool load_fonts(const std::string& dir, Fonts* fonts);
void free_fonts(Fonts* fonts);

// Every frame of SCENES.md as "<scene>_<display>" (e.g. "s01_both_back"),
// and the cost scene "bench_full_back".
const std::vector<std::string>& frames();

// A display of the scenes ("front" 72x16 RGB888, "back" 160x80 L8) over buf.
lv_display_t* make_display(bool back, std::vector<uint8_t>* buf);

// Builds the frame on the display's active screen; false for an unknown one.
bool build(const std::string& frame, lv_display_t* disp, const Fonts& fonts);

// As the scenes draw a frame: buffer zeroed, screen invalidated, refreshed.
void render(lv_display_t* disp, std::vector<uint8_t>* buf);

}  // namespace lvgl_ref
