/*
 * Turns line counts and scroll speeds into the pixel heights and millisecond durations that LVGL
 * styles take, using the label's font and text at the time of the call, so a later change of
 * either needs a new call.
 */
#include "lib/lvgl_addons/lv_label_ext.h"

#include "core/check.h"

extern "C" {

void lv_label_ext_set_max_lines(lv_obj_t* label, uint32_t max_lines) {
    LV_ASSERT_NULL(label);
    quor_check(max_lines != 0);
    const lv_font_t* font = lv_obj_get_style_text_font(label, LV_PART_MAIN);
    int32_t line_space = lv_obj_get_style_text_line_space(label, LV_PART_MAIN);
    int32_t lines = static_cast<int32_t>(max_lines);
    // Spacing lies only between lines: 3 lines of 9 pixels with spacing 2 give 27 + 4 = 31.
    lv_obj_set_style_max_height(label,
                                lines * lv_font_get_line_height(font) + (lines - 1) * line_space,
                                LV_PART_MAIN | LV_STATE_DEFAULT);
}

void lv_label_ext_set_anim_speed(lv_obj_t* label, uint32_t px_per_min) {
    LV_ASSERT_NULL(label);
    quor_check(px_per_min != 0);
    const lv_font_t* font = lv_obj_get_style_text_font(label, LV_PART_MAIN);
    uint64_t distance = static_cast<uint64_t>(lv_obj_get_self_width(label)) +
                        3u * lv_font_get_glyph_width(font, ' ', ' ');
    // 60000 is the milliseconds in a minute: 106 pixels at 1200 per minute take 5300 ms. The
    // 64-bit distance keeps the product from overflowing.
    auto duration = static_cast<uint32_t>(60000u * distance / px_per_min);
    // An unchanged duration must not restart a scroll that is under way.
    if (duration == lv_obj_get_style_anim_duration(label, LV_PART_MAIN)) {
        return;
    }
    lv_obj_set_style_anim_duration(label, duration, LV_PART_MAIN | LV_STATE_DEFAULT);
    lv_obj_send_event(label, LV_EVENT_STYLE_CHANGED, nullptr);
}

}  // extern "C"
