// Pictures of the two displays for a person: PNG files each time a display's
// content changes, and a live view in the terminal. Host only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// One display as a person sees it, RGB row by row.
struct Screen {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool operator==(const Screen& o) const {
        return width == o.width && height == o.height && rgb == o.rgb;
    }
};

// The front matrix as the LED chain shows it, and the rear OLED as the
// SSD1320 model's panel shows it (grey).
Screen front_screen();
Screen back_screen();

struct ScreensOptions {
    std::string dir;  // empty: no files
    bool view = false;
    uint64_t sample_ns = 10'000'000;  // how often the displays are looked at
};

// Before the run: look at the displays every sample period of virtual time
// (from screens_arm, at the start of the run).
void screens_start(const ScreensOptions& options);
void screens_arm();
// After the run: the last frame of each display as front.png and back.png.
// False, with *error, when a file cannot be written.
bool screens_finish(std::string* error);
// Told of every new frame of a display ("front", "back") as the pictures
// see it; nullptr: nobody.
using FrameObserver = void (*)(const char* display, const Screen& screen, uint64_t at_ns);
void screens_set_observer(FrameObserver observer);
// Called after each drawing of the live view (the progress line goes back
// below it).
void screens_set_view_drawn_hook(void (*hook)());
// Pictures written so far, for the summary.
unsigned screens_written();

// The PNG of a screen scaled up (the LED matrix as round dots).
bool write_front_png(const std::string& path, const Screen& s, std::string* error);
bool write_screen_png(const std::string& path, const Screen& s, bool led_matrix,
                      std::string* error);

// The live view: two pixels a character cell (the upper half block in the
// upper pixel's colour on the lower one's), in 24-bit colour or the nearest
// of the 256 colours; a screen wider than `columns` is averaged in blocks.
struct ViewOptions {
    unsigned columns = 80;
    bool true_colour = true;
};
std::string view_render(const Screen& s, const ViewOptions& v);
// Back from the escapes to pixels (for tests; `width` cells a line).
Screen view_decode(const std::string& text, unsigned width);
uint8_t nearest_256(const uint8_t rgb[3]);
void colour_of_256(uint8_t index, uint8_t rgb[3]);

// Hands a moving test pattern to the display services (a thread of the
// image, started from the simulator's Init thread).
void display_test_enable();
bool display_test_enabled();
void display_test_start();

}  // namespace sim
