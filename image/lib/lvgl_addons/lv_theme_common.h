// What both themes share.
#pragma once

#include "applications/services/font_registry/font_registry.h"
#include "platform/gfx/lvgl.h"

#define LV_THEME_FONT_DIR "/ext/apps_assets/shared/fonts/"

namespace lv_theme_detail {

// Opens "font_registry" (never closed) and loads the three theme fonts.
FontRegistry* theme_fonts(lv_theme_t* base, lv_display_t* disp, const char* small,
                          const char* normal, const char* large);

}  // namespace lv_theme_detail
