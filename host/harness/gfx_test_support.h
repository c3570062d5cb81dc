// Test support for the graphics library: a booted library on the test
// kernel, displays with their frame buffers, an in-memory drive, and golden
// pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/lvgl.h"

namespace gfx_test {

// Runs body on the test kernel with the library initialised.
void run(const std::function<void()>& body);

struct Display {
    lv_display_t* disp = nullptr;
    std::vector<uint8_t> buffer;
    int flushes = 0;
};
// A direct-mode display with one full-frame buffer; flushes are counted.
Display* make_display(int32_t w, int32_t h, lv_color_format_t cf);
// Lays out and renders what is invalid now.
void render(Display* d);

// Files of the in-memory drive 'C' (registered by run()).
std::map<std::string, std::vector<uint8_t>>& files();
// Reads of the in-memory drive from this offset on fail (-1: never).
void set_read_failure_at(long offset);

std::vector<uint8_t> read_host_file(const std::string& path);
std::string source_path(const std::string& relative);

// Compares the display's picture with golden/<name>.png. On a mismatch the
// rendered picture and a difference picture are written beside the golden.
// QUOR_UPDATE_GOLDEN=1 rewrites the golden instead.
::testing::AssertionResult matches_golden(const Display* d, const std::string& name);

}  // namespace gfx_test
