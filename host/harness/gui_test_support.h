// GUI tests on the virtual board: a card with the theme fonts, storage,
// power, the font registry, both display services and the GUI service
// running; the body gets the "gui" record. Pictures are what the display
// models show: the LED chain's matrix and the SSD1320's panel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "applications/services/gui/gui.h"
#include "harness/card_test.h"

namespace gui_test {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // red, green, blue per pixel
};

// Which services the run starts before the body (all by default).
struct Start {
    bool power = true;
    bool front_display = true;
    bool back_display = true;
    bool font_registry = true;
    bool gui = true;
};

class GuiTest : public card_test::CardTest {
  protected:
    void SetUp() override;
    harness::Result run_gui(std::function<void(Gui*)> body, harness::Options options = {},
                            Start start = {});
    // Services the body starts itself (when left out of Start); each starts
    // in its own thread and returns at once.
    static void start_power();
    static void start_front_display();
    static void start_back_display();
    static void start_font_registry();
    static void start_gui();
};

// Lets the GUI render what changed (virtual time; takes and gives back no lock).
void settle(uint32_t ms = 48);
// Builds under the lock, then lets the GUI render.
void build(Gui* gui, const std::function<void()>& body);

// What the display shows now.
Frame frame(GuiDisplayId display);
// Frames the GUI has handed to the display's service since the run began.
uint32_t frames_received(GuiDisplayId display);

// Compares with golden/<name>.png beside this file. On a mismatch the frame
// and a difference picture are written beside the golden. QUOR_UPDATE_GOLDEN=1
// rewrites the golden instead.
::testing::AssertionResult matches_golden(const Frame& f, const std::string& name);

// Pixel of a frame, 0xRRGGBB.
uint32_t pixel(const Frame& f, int x, int y);

}  // namespace gui_test
