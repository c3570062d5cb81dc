// Stand-ins for the two display services in GUI tests: they publish the
// display records and keep the last frame handed to them.
#pragma once

#include "applications/services/gui/gui_test_support.h"

namespace gui_test_displays {

void start_front();
void start_back();
gui_test::Frame last_frame(GuiDisplayId display);
uint32_t frames(GuiDisplayId display);

}  // namespace gui_test_displays
