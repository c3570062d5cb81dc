// The rear OLED's theme: grey text on black, focused rows drawn inverted.
#include <stdlib.h>

#include <initializer_list>

#include "lib/lvgl_addons/lv_theme_classes.h"
#include "lib/lvgl_addons/lv_theme_common.h"
#include "lib/lvgl_addons/lv_themes.h"

using namespace lv_theme_detail;

namespace {

// One copy of these per theme. Objects keep pointers to the styles rather than copies, so the
// styles must stay at the same address and alive for as long as an object drawn with the theme
// exists.
struct my_theme_styles_t {
    lv_style_t screen, normal, focused, disabled, inverted, transparent, scrollbar, menu, menu_item,
        menu_icon, menu_arrow, submenu_item, submenu_cursor, var_item, var_item_editor, dialog,
        dialog_text_main, dialog_text_sub, dialog_cursor, dialog_option, title_card_label,
        title_card_container, progress_bar, progress_bar_fill, qr_code_card;
};

// The base has to stay the first member: theme_apply_callback is handed an lv_theme_t pointer and
// casts it straight to this type to reach the styles.
struct my_theme_t {
    lv_theme_t base;
    my_theme_styles_t styles;
};

// Fills in every style once, before the theme is handed out. It reads t->base.font_normal, so
// theme_fonts must have run first, and it takes the registry because the dialog and title card use
// fonts that the base theme has no slot for.
void style_init(my_theme_t* t, FontRegistry* registry) {
    my_theme_styles_t& s = t->styles;
    lv_style_t* all[] = {&s.screen,           &s.normal,
                         &s.focused,          &s.disabled,
                         &s.inverted,         &s.transparent,
                         &s.scrollbar,        &s.menu,
                         &s.menu_item,        &s.menu_icon,
                         &s.menu_arrow,       &s.submenu_item,
                         &s.submenu_cursor,   &s.var_item,
                         &s.var_item_editor,  &s.dialog,
                         &s.dialog_text_main, &s.dialog_text_sub,
                         &s.dialog_cursor,    &s.dialog_option,
                         &s.title_card_label, &s.title_card_container,
                         &s.progress_bar,     &s.progress_bar_fill,
                         &s.qr_code_card};
    // Initialising empties a style, so it must come before the setters below. A style added to the
    // struct needs an entry in this list as well.
    for (lv_style_t* st : all) {
        lv_style_init(st);
    }
    lv_style_set_bg_opa(&s.screen, 255);
    lv_style_set_bg_color(&s.screen, lv_color_black());

    lv_style_set_text_opa(&s.normal, 255);
    lv_style_set_text_color(&s.normal, lv_color_hex(0xAAAAAA));
    lv_style_set_text_font(&s.normal, t->base.font_normal);

    lv_style_set_text_opa(&s.focused, 255);
    lv_style_set_text_color(&s.focused, lv_color_white());

    lv_style_set_text_opa(&s.disabled, 255);
    lv_style_set_text_color(&s.disabled, lv_color_hex(0x444444));

    lv_style_set_bg_opa(&s.inverted, 255);
    lv_style_set_text_opa(&s.inverted, 255);
    lv_style_set_bg_color(&s.inverted, lv_color_white());
    lv_style_set_text_color(&s.inverted, lv_color_black());
    // Only the tint colour is set here, not its strength. An icon takes the strength from
    // menu_icon, which is 255 in the default state and still applies under focus, so a focused
    // icon turns from grey to fully black.
    lv_style_set_image_recolor(&s.inverted, lv_color_black());

    // Hides background and text without removing the object, so it keeps its place in the layout.
    // Pairing it with inverted under focus makes the text appear, since inverted sets both
    // opacities back to 255.
    lv_style_set_bg_opa(&s.transparent, 0);
    lv_style_set_text_opa(&s.transparent, 0);

    lv_style_set_width(&s.scrollbar, 1);
    lv_style_set_pad_right(&s.scrollbar, 1);
    lv_style_set_length(&s.scrollbar, 5);
    lv_style_set_bg_opa(&s.scrollbar, 255);
    lv_style_set_bg_color(&s.scrollbar, lv_color_white());
    lv_style_set_outline_opa(&s.scrollbar, 255);
    lv_style_set_outline_color(&s.scrollbar, lv_color_hex(0x444444));

    lv_style_set_pad_left(&s.menu, 2);
    lv_style_set_pad_top(&s.menu, 2);
    lv_style_set_pad_row(&s.menu, 2);
    lv_style_set_pad_right(&s.menu, 6);

    lv_style_set_pad_left(&s.menu_item, 3);
    lv_style_set_pad_right(&s.menu_item, 3);
    lv_style_set_pad_top(&s.menu_item, 2);
    lv_style_set_pad_bottom(&s.menu_item, 1);
    lv_style_set_radius(&s.menu_item, 4);
    lv_style_set_flex_cross_place(&s.menu_item, LV_FLEX_ALIGN_CENTER);

    lv_style_set_margin_right(&s.menu_icon, 6);
    lv_style_set_image_recolor(&s.menu_icon, lv_color_hex(0xAAAAAA));
    lv_style_set_image_recolor_opa(&s.menu_icon, 255);

    lv_style_set_pad_left(&s.menu_arrow, 1);
    lv_style_set_text_font(&s.menu_arrow, t->base.font_normal);

    // Both row types share the same box. The column gap of 3 matters to submenu_cursor below,
    // which cancels it.
    for (lv_style_t* st : {&s.submenu_item, &s.var_item}) {
        lv_style_set_pad_left(st, 3);
        lv_style_set_pad_right(st, 3);
        lv_style_set_pad_top(st, 2);
        lv_style_set_pad_bottom(st, 1);
        lv_style_set_pad_column(st, 3);
        lv_style_set_radius(st, 4);
    }

    // Takes an unfocused cursor out of the row's width: in a flex row with a gap of 3, width 0
    // plus gap 3 plus margin -3 adds up to 0, so the text starts where it would without a cursor.
    lv_style_set_width(&s.submenu_cursor, 0);
    lv_style_set_margin_right(&s.submenu_cursor, -3);

    lv_style_set_pad_column(&s.var_item_editor, 2);
    // These margins are var_item's paddings (3, 3, 2, 1) with the sign turned, so inside a box
    // with that padding the editor's background reaches the edges. Change the two sets together.
    lv_style_set_margin_left(&s.var_item_editor, -3);
    lv_style_set_margin_right(&s.var_item_editor, -3);
    lv_style_set_margin_top(&s.var_item_editor, -2);
    lv_style_set_margin_bottom(&s.var_item_editor, -1);

    lv_style_set_flex_flow(&s.dialog, LV_FLEX_FLOW_COLUMN);
    lv_style_set_flex_main_place(&s.dialog, LV_FLEX_ALIGN_START);
    lv_style_set_flex_cross_place(&s.dialog, LV_FLEX_ALIGN_START);
    lv_style_set_flex_track_place(&s.dialog, LV_FLEX_ALIGN_START);
    // The flex settings above have no effect until the layout itself is flex.
    lv_style_set_layout(&s.dialog, LV_LAYOUT_FLEX);
    lv_style_set_pad_left(&s.dialog, 2);
    lv_style_set_pad_top(&s.dialog, 2);
    lv_style_set_pad_row(&s.dialog, 2);
    lv_style_set_pad_right(&s.dialog, 2);

    // Grow 1 here against 0 for the sub text: in the dialog's column the main text takes the
    // height left over, while the sub text keeps its own height.
    lv_style_set_flex_grow(&s.dialog_text_main, 1);
    lv_style_set_text_font(&s.dialog_text_main, font_registry_load_font(registry, LV_THEME_FONT_DIR
                                                                        "zent_regular_7.font"));
    lv_style_set_margin_bottom(&s.dialog_text_main, 2);

    lv_style_set_flex_grow(&s.dialog_text_sub, 0);
    lv_style_set_max_width(&s.dialog_text_sub, LV_PCT(60));
    lv_style_set_text_font(&s.dialog_text_sub, font_registry_load_font(registry, LV_THEME_FONT_DIR
                                                                       "zent_regular_7.font"));

    // Undoes submenu_cursor for the focused state: the width follows the content again, and the
    // margin of 0 replaces -3 so that the row's gap counts.
    lv_style_set_width(&s.dialog_cursor, LV_SIZE_CONTENT);
    lv_style_set_margin_right(&s.dialog_cursor, 0);
    lv_style_set_pad_left(&s.dialog_cursor, 3);

    lv_style_set_width(&s.dialog_option, LV_PCT(100));

    lv_style_set_text_color(&s.title_card_label, lv_color_white());
    lv_style_set_text_font(&s.title_card_label, font_registry_load_font(registry, LV_THEME_FONT_DIR
                                                                        "zent_regular_14.font"));

    lv_style_set_layout(&s.title_card_container, LV_LAYOUT_FLEX);
    lv_style_set_flex_flow(&s.title_card_container, LV_FLEX_FLOW_ROW);
    lv_style_set_flex_cross_place(&s.title_card_container, LV_FLEX_ALIGN_CENTER);
    lv_style_set_pad_column(&s.title_card_container, 6);

    // No colour is set, so the library's default white shows at 51/255, or 20 percent, which over
    // black gives a grey of about 0x33.
    lv_style_set_bg_opa(&s.progress_bar, 51);
    lv_style_set_radius(&s.progress_bar, 3);

    lv_style_set_bg_opa(&s.progress_bar_fill, 255);
    lv_style_set_bg_color(&s.progress_bar_fill, lv_color_white());
    lv_style_set_radius(&s.progress_bar_fill, 3);

    lv_style_set_radius(&s.qr_code_card, 4);
    lv_style_set_pad_all(&s.qr_code_card, 4);
    lv_style_set_bg_opa(&s.qr_code_card, 255);
    lv_style_set_bg_color(&s.qr_code_card, lv_color_white());
}

// The library calls this for an object being created. It attaches styles by exact class, so a
// derived class needs its own branch, and a class without one gets no main-part style and lives on
// inherited text properties. For one selector the style added last wins; a style for an active
// state beats a default one whatever the order.
void theme_apply_callback(lv_theme_t* th, lv_obj_t* obj) {
    my_theme_styles_t& s = reinterpret_cast<my_theme_t*>(th)->styles;
    // Tests the whole class chain, unlike the branches below, so every widget type gets the
    // scrollbar, including a widget used as a screen.
    if (is_widget(obj)) {
        lv_obj_add_style(obj, &s.scrollbar, LV_PART_SCROLLBAR);
    }
    // An object without a parent is a screen. Returning here keeps a plain lv_obj screen from also
    // matching the lv_obj_class branch below.
    if (lv_obj_get_parent(obj) == nullptr) {
        lv_obj_add_style(obj, &s.screen, 0);
        return;
    }
    // The main part and the default state are both zero, so a bare 0 in the calls below means the
    // main part in its default state.
    constexpr lv_style_selector_t F = LV_PART_MAIN | LV_STATE_FOCUSED;
    constexpr lv_style_selector_t E = LV_PART_MAIN | LV_STATE_EDITED;
    constexpr lv_style_selector_t D = LV_PART_MAIN | LV_STATE_DISABLED;
    auto add = [obj](lv_style_t* st, lv_style_selector_t sel) { lv_obj_add_style(obj, st, sel); };
    if (is(obj, &lv_obj_class)) {
        add(&s.normal, 0);
    } else if (is(obj, &lv_bar_class)) {
        add(&s.normal, 0);
        add(&s.focused, LV_PART_INDICATOR);
    } else if (is(obj, &widget_lvgl_class)) {
        add(&s.normal, 0);
    } else if (is(obj, &label_lvgl_class)) {
        add(&s.focused, 0);
    } else if (is(obj, &menu_lvgl_class) || is(obj, &submenu_lvgl_class) ||
               is(obj, &var_item_list_lvgl_class)) {
        // Only spacing is set on the containers. The items therefore add normal themselves instead
        // of relying on an inherited text colour.
        add(&s.menu, 0);
    } else if (is(obj, &menu_item_lvgl_class)) {
        add(&s.normal, 0);
        add(&s.inverted, F);
        add(&s.menu_item, 0);
    } else if (is(obj, &menu_icon_lvgl_class)) {
        add(&s.menu_icon, 0);
        add(&s.inverted, F);
    } else if (is(obj, &menu_sublabel_lvgl_class)) {
        // The sublabel is invisible until focused; inverted then raises its text and background
        // opacity from 0 to 255.
        add(&s.transparent, 0);
        add(&s.inverted, F);
    } else if (is(obj, &menu_arrow_lvgl_class)) {
        add(&s.menu_arrow, 0);
        add(&s.transparent, 0);
        add(&s.inverted, F);
    } else if (is(obj, &submenu_item_lvgl_class)) {
        add(&s.normal, 0);
        add(&s.inverted, F);
        add(&s.submenu_item, 0);
    } else if (is(obj, &submenu_cursor_lvgl_class) || is(obj, &var_item_cursor_lvgl_class)) {
        add(&s.submenu_cursor, 0);
    } else if (is(obj, &var_item_lvgl_class)) {
        add(&s.normal, 0);
        add(&s.inverted, F);
        add(&s.var_item, 0);
    } else if (is(obj, &var_item_editor_lvgl_class)) {
        add(&s.var_item, 0);
        // Added after var_item so that its column gap of 2 replaces the 3 from there; the paddings
        // still come from var_item.
        add(&s.var_item_editor, 0);
        add(&s.inverted, E);
    } else if (is(obj, &var_item_arrow_lvgl_class)) {
        // Grey applies only while the arrow is disabled. Otherwise it has no text colour of its
        // own and takes its parent's, for example black under an inverted parent.
        add(&s.normal, D);
        add(&s.menu_arrow, 0);
        add(&s.menu_arrow, D);
    } else if (is(obj, &dialog_lvgl_class)) {
        add(&s.dialog, 0);
    } else if (is(obj, &dialog_text_lvgl_class)) {
        // The order decides the result, as all three share selector 0: focused replaces the grey
        // with white, then dialog_text_main replaces the normal font with the size 7 one.
        add(&s.normal, 0);
        add(&s.focused, 0);
        add(&s.dialog_text_main, 0);
    } else if (is(obj, &dialog_text_sub_lvgl_class)) {
        add(&s.normal, 0);
        add(&s.dialog_text_sub, 0);
    } else if (is(obj, &dialog_option_lvgl_class)) {
        add(&s.normal, 0);
        add(&s.inverted, F);
        add(&s.submenu_item, 0);
        add(&s.dialog_option, 0);
    } else if (is(obj, &dialog_cursor_lvgl_class)) {
        // Without focus the cursor has zero width. Under focus dialog_cursor gives it room and
        // inverted colours it; those two set no property in common, so their order is free.
        add(&s.submenu_cursor, 0);
        add(&s.inverted, F);
        add(&s.dialog_cursor, F);
    } else if (is(obj, &progress_bar_lvgl_class)) {
        add(&s.progress_bar, 0);
    } else if (is(obj, &progress_bar_fill_lvgl_class)) {
        add(&s.progress_bar_fill, 0);
    } else if (is(obj, &title_card_label_lvgl_class)) {
        add(&s.title_card_label, 0);
    } else if (is(obj, &title_card_container_lvgl_class)) {
        add(&s.title_card_container, 0);
    } else if (is(obj, &qr_code_card_lvgl_class)) {
        add(&s.qr_code_card, 0);
    }
}

}  // namespace

extern "C" lv_theme_t* lv_theme_back_alloc(lv_display_t* disp) {
    // Zeroed memory leaves the base without a parent theme, so the library applies no other theme
    // beneath this one.
    auto* t = static_cast<my_theme_t*>(calloc(1, sizeof(my_theme_t)));
    FontRegistry* registry =
        theme_fonts(&t->base, disp, LV_THEME_FONT_DIR "zent_regular_5.font",
                    LV_THEME_FONT_DIR "zent_regular_9.font", LV_THEME_FONT_DIR "zent_bold_10.font");
    t->base.apply_cb = theme_apply_callback;
    // Must follow theme_fonts, which supplies both the registry and the normal font that the
    // styles copy.
    style_init(t, registry);
    return &t->base;
}
