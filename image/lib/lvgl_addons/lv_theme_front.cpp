// The front LED matrix's theme: dim grey text on black, focus in white.
#include <stdlib.h>

#include "lib/lvgl_addons/lv_theme_classes.h"
#include "lib/lvgl_addons/lv_theme_common.h"
#include "lib/lvgl_addons/lv_themes.h"

using namespace lv_theme_detail;

namespace {

// The theme's own style storage. Objects refer to these by address, so they have to outlive all
// objects that were given the theme.
struct my_theme_styles_t {
    lv_style_t screen, normal, focused, disabled, transparent, transparent_all, scrollbar,
        menu_item, menu_icon, menu_icon_animated, menu_sublabel, menu_arrow, submenu, submenu_item,
        submenu_cursor, dialog, dialog_text, var_item, var_item_editor, margin_right, title_card,
        progress_bar, progress_bar_fill;
};

// The callback casts the base pointer back to this type, which works only while base is the first
// member.
struct my_theme_t {
    lv_theme_t base;
    my_theme_styles_t styles;
};

// Needs base.font_normal and base.font_large already loaded, as the styles store the font pointers
// they find at this moment. It loads no fonts of its own, so it takes no registry.
void style_init(my_theme_t* t) {
    my_theme_styles_t& s = t->styles;
    lv_style_t* all[] = {&s.screen,           &s.normal,
                         &s.focused,          &s.disabled,
                         &s.transparent,      &s.transparent_all,
                         &s.scrollbar,        &s.menu_item,
                         &s.menu_icon,        &s.menu_icon_animated,
                         &s.menu_sublabel,    &s.menu_arrow,
                         &s.submenu,          &s.submenu_item,
                         &s.submenu_cursor,   &s.dialog,
                         &s.dialog_text,      &s.var_item,
                         &s.var_item_editor,  &s.margin_right,
                         &s.title_card,       &s.progress_bar,
                         &s.progress_bar_fill};
    // Has to run ahead of the setters, since initialising clears whatever a style holds. Keep the
    // list in step with the struct.
    for (lv_style_t* st : all) {
        lv_style_init(st);
    }
    lv_style_set_bg_opa(&s.screen, 255);
    lv_style_set_bg_color(&s.screen, lv_color_black());

    lv_style_set_text_opa(&s.normal, 255);
    lv_style_set_text_color(&s.normal, lv_color_hex(0x666666));
    lv_style_set_text_font(&s.normal, t->base.font_normal);

    lv_style_set_text_opa(&s.focused, 255);
    lv_style_set_text_color(&s.focused, lv_color_white());

    lv_style_set_text_opa(&s.disabled, 127);
    lv_style_set_image_opa(&s.disabled, 127);

    // Covers background, text and image separately, so a focus style can bring back just one of
    // them: focused restores text opacity, menu_icon image opacity.
    lv_style_set_bg_opa(&s.transparent, 0);
    lv_style_set_text_opa(&s.transparent, 0);
    lv_style_set_image_opa(&s.transparent, 0);

    // Fades the object as a whole, children included, where transparent touches single properties.
    // The animated icon uses this one and is undone by menu_icon_animated, which sets the same
    // property to 255.
    lv_style_set_opa(&s.transparent_all, 0);

    lv_style_set_width(&s.scrollbar, 1);
    lv_style_set_length(&s.scrollbar, 3);
    lv_style_set_bg_opa(&s.scrollbar, 255);
    lv_style_set_bg_color(&s.scrollbar, lv_color_white());
    lv_style_set_outline_opa(&s.scrollbar, 51);
    lv_style_set_outline_color(&s.scrollbar, lv_color_white());

    lv_style_set_margin_top(&s.menu_item, -1);
    lv_style_set_image_opa(&s.menu_icon, 255);
    lv_style_set_opa(&s.menu_icon_animated, 255);
    lv_style_set_max_width(&s.menu_sublabel, 26);

    lv_style_set_pad_left(&s.menu_arrow, 1);
    lv_style_set_pad_right(&s.menu_arrow, 1);
    lv_style_set_text_font(&s.menu_arrow, t->base.font_normal);

    lv_style_set_pad_row(&s.submenu, 1);
    lv_style_set_pad_right(&s.submenu, 2);
    // With the submenu's row gap of 1, a margin of -2 makes neighbouring rows in a flex column
    // overlap by one pixel: 1 - 2 = -1. This packs more lines onto the small display.
    lv_style_set_margin_top(&s.submenu_item, -2);

    lv_style_set_pad_left(&s.submenu_cursor, 1);
    lv_style_set_pad_right(&s.submenu_cursor, 1);
    lv_style_set_text_font(&s.submenu_cursor, t->base.font_normal);

    lv_style_set_flex_flow(&s.dialog, LV_FLEX_FLOW_ROW);
    lv_style_set_flex_main_place(&s.dialog, LV_FLEX_ALIGN_SPACE_BETWEEN);
    lv_style_set_flex_cross_place(&s.dialog, LV_FLEX_ALIGN_CENTER);
    lv_style_set_flex_track_place(&s.dialog, LV_FLEX_ALIGN_CENTER);
    lv_style_set_layout(&s.dialog, LV_LAYOUT_FLEX);

    lv_style_set_pad_top(&s.dialog_text, 0);
    lv_style_set_pad_bottom(&s.dialog_text, 0);
    // The percentages refer to the parent's content area, so the text fills the width and cannot
    // grow taller than the dialog.
    lv_style_set_width(&s.dialog_text, LV_PCT(100));
    lv_style_set_text_line_space(&s.dialog_text, -2);
    lv_style_set_max_height(&s.dialog_text, LV_PCT(100));

    lv_style_set_margin_top(&s.var_item, -2);
    lv_style_set_text_line_space(&s.var_item, -2);

    lv_style_set_pad_column(&s.var_item_editor, 1);
    lv_style_set_pad_bottom(&s.var_item_editor, 1);
    lv_style_set_pad_right(&s.var_item_editor, 1);

    lv_style_set_margin_right(&s.margin_right, 2);

    lv_style_set_pad_column(&s.title_card, 2);
    lv_style_set_text_font(&s.title_card, t->base.font_large);

    lv_style_set_bg_opa(&s.progress_bar, 255);
    lv_style_set_bg_color(&s.progress_bar, lv_color_hex(0x333333));

    lv_style_set_bg_opa(&s.progress_bar_fill, 255);
    // The second colour takes effect only with a gradient direction set; the fill runs from dark
    // green on the left to brighter green on the right.
    lv_style_set_bg_grad_dir(&s.progress_bar_fill, LV_GRAD_DIR_HOR);
    lv_style_set_bg_color(&s.progress_bar_fill, lv_color_hex(0x104224));
    lv_style_set_bg_grad_color(&s.progress_bar_fill, lv_color_hex(0x16A34A));
}

// Picks styles by the object's exact class when it is created. With equal selectors the later
// style wins, while a style for an active state outranks the default one in any order. Classes
// without a branch get no main-part style here and show inherited text properties.
void theme_apply_callback(lv_theme_t* th, lv_obj_t* obj) {
    my_theme_styles_t& s = reinterpret_cast<my_theme_t*>(th)->styles;
    if (is_widget(obj)) {
        lv_obj_add_style(obj, &s.scrollbar, LV_PART_SCROLLBAR);
    }
    // Screens get the background alone; without the return, a plain lv_obj screen would go on to
    // the first branch and take normal too.
    if (lv_obj_get_parent(obj) == nullptr) {
        lv_obj_add_style(obj, &s.screen, 0);
        return;
    }
    constexpr lv_style_selector_t F = LV_PART_MAIN | LV_STATE_FOCUSED;
    constexpr lv_style_selector_t E = LV_PART_MAIN | LV_STATE_EDITED;
    constexpr lv_style_selector_t D = LV_PART_MAIN | LV_STATE_DISABLED;
    auto add = [obj](lv_style_t* st, lv_style_selector_t sel) { lv_obj_add_style(obj, st, sel); };
    // Makes a vertically scrolling list come to rest with an item in the middle of the display.
    auto snap = [obj]() { lv_obj_set_scroll_snap_y(obj, LV_SCROLL_SNAP_CENTER); };
    if (is(obj, &lv_obj_class)) {
        add(&s.normal, 0);
    } else if (is(obj, &lv_bar_class)) {
        add(&s.normal, 0);
        add(&s.focused, LV_PART_INDICATOR);
    } else if (is(obj, &widget_lvgl_class)) {
        add(&s.normal, 0);
    } else if (is(obj, &label_lvgl_class)) {
        add(&s.focused, 0);
    } else if (is(obj, &menu_lvgl_class)) {
        snap();
    } else if (is(obj, &menu_item_lvgl_class)) {
        add(&s.normal, 0);
        add(&s.menu_item, 0);
        add(&s.focused, F);
    } else if (is(obj, &menu_icon_lvgl_class)) {
        // The icon is hidden by default and shown under focus. The margin is the same in both
        // states, so gaining focus does not change the space beside it.
        add(&s.menu_icon, F);
        add(&s.transparent, 0);
        add(&s.margin_right, 0);
        add(&s.margin_right, F);
    } else if (is(obj, &menu_icon_animated_lvgl_class)) {
        add(&s.menu_icon_animated, F);
        add(&s.transparent_all, 0);
        add(&s.margin_right, 0);
        add(&s.margin_right, F);
    } else if (is(obj, &menu_sublabel_lvgl_class)) {
        // Text appears only under focus, in white. The background stays clear, because focused
        // sets no background opacity.
        add(&s.menu_sublabel, 0);
        add(&s.transparent, 0);
        add(&s.focused, F);
    } else if (is(obj, &menu_arrow_lvgl_class)) {
        add(&s.menu_arrow, 0);
        add(&s.transparent, 0);
        add(&s.focused, F);
    } else if (is(obj, &submenu_lvgl_class)) {
        snap();
        // Submenu items add no normal style, so this is where their grey colour and font come
        // from, by inheritance.
        add(&s.normal, 0);
        add(&s.submenu, 0);
    } else if (is(obj, &submenu_item_lvgl_class)) {
        add(&s.submenu_item, 0);
        add(&s.focused, F);
    } else if (is(obj, &submenu_cursor_lvgl_class) || is(obj, &dialog_cursor_lvgl_class)) {
        // The cursor's text is invisible until focus sets its opacity to 255 and its colour to
        // white.
        add(&s.transparent, 0);
        add(&s.focused, F);
        add(&s.submenu_cursor, 0);
    } else if (is(obj, &dialog_lvgl_class)) {
        add(&s.normal, 0);
        add(&s.dialog, 0);
    } else if (is(obj, &dialog_text_lvgl_class)) {
        // White in every state, since focused is added for the default state. It brings no font,
        // so the text uses the one inherited from the dialog's normal style.
        add(&s.focused, 0);
        add(&s.dialog_text, 0);
    } else if (is(obj, &dialog_text_sub_lvgl_class)) {
        add(&s.normal, 0);
        add(&s.dialog_text, 0);
    } else if (is(obj, &dialog_option_lvgl_class)) {
        add(&s.normal, 0);
        add(&s.focused, F);
    } else if (is(obj, &var_item_list_lvgl_class)) {
        snap();
        add(&s.normal, 0);
    } else if (is(obj, &var_item_lvgl_class)) {
        add(&s.var_item, 0);
        add(&s.normal, 0);
        add(&s.focused, F);
    } else if (is(obj, &var_item_editor_lvgl_class)) {
        // Having its own normal style keeps the editor grey when the row around it turns white on
        // focus; it turns white only while being edited.
        add(&s.normal, 0);
        add(&s.focused, E);
        add(&s.var_item_editor, 0);
    } else if (is(obj, &progress_bar_lvgl_class)) {
        add(&s.progress_bar, 0);
    } else if (is(obj, &progress_bar_fill_lvgl_class)) {
        add(&s.progress_bar_fill, 0);
    } else if (is(obj, &var_item_cursor_lvgl_class)) {
        // Three looks: hidden by default, white when focused, grey when edited. With both states
        // set, the edited state has the higher value and wins, so the cursor dims while the editor
        // lights up.
        add(&s.transparent, 0);
        add(&s.normal, E);
        add(&s.focused, F);
        add(&s.submenu_cursor, 0);
    } else if (is(obj, &var_item_arrow_lvgl_class)) {
        // Grey only when disabled; an enabled arrow takes the text colour of its parent.
        add(&s.normal, D);
    } else if (is(obj, &anim_title_card_lvgl_class)) {
        add(&s.title_card, 0);
    }
}

}  // namespace

extern "C" lv_theme_t* lv_theme_front_alloc(lv_display_t* disp) {
    // Zero-filled so that the base has no parent theme and nothing else is applied before this
    // callback.
    auto* t = static_cast<my_theme_t*>(calloc(1, sizeof(my_theme_t)));
    // Small and normal are the same size 5 font here. The returned registry is not needed, but the
    // call must come before style_init, which reads the fonts.
    theme_fonts(&t->base, disp, LV_THEME_FONT_DIR "zent_regular_5.font",
                LV_THEME_FONT_DIR "zent_regular_5.font", LV_THEME_FONT_DIR "zent_regular_7.font");
    t->base.apply_cb = theme_apply_callback;
    style_init(t);
    return &t->base;
}
