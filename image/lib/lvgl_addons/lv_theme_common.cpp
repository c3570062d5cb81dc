/*
 * Fills a theme's display and its three font slots from the font registry, and hands the registry
 * back so that a theme can load further fonts through it.
 */
#include "lib/lvgl_addons/lv_theme_common.h"

#include "core/record.h"

namespace lv_theme_detail {

FontRegistry* theme_fonts(lv_theme_t* base, lv_display_t* disp, const char* small,
                          const char* normal, const char* large) {
    auto* registry = static_cast<FontRegistry*>(quor_record_open(RECORD_FONT_REGISTRY));
    base->disp = disp;
    base->font_small = font_registry_load_font(registry, small);
    base->font_normal = font_registry_load_font(registry, normal);
    base->font_large = font_registry_load_font(registry, large);
    return registry;
}

}  // namespace lv_theme_detail
