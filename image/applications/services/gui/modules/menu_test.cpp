// Menus and submenus on their common base: focus moves, item callbacks,
// what focus does to a row, and the base's scroll-bar thumb.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applications/services/gui/modules/menu.h"
#include "applications/services/gui/modules/menu_base.h"
#include "applications/services/gui/modules/submenu.h"
#include "harness/gui_test_support.h"
#include "lib/lvgl_addons/lv_images.h"

using gui_test::GuiTest;

namespace {

// Collects the indexes passed to the callback, in order. Its address also serves as the context,
// so the callback can check that the pointer given with an item comes back unchanged.
std::vector<uint32_t> g_chosen;
void chosen(uint32_t index, void* context) {
    EXPECT_EQ(context, &g_chosen);
    g_chosen.push_back(index);
}

const InputEvent kUp = {InputKeyUp, InputTypeShort, 0, 0};

InputEvent key(InputKey k, InputType t = InputTypeShort) {
    return InputEvent{k, t, 0, 0};
}

Widget* main_root(Gui* gui, GuiDisplayId d) {
    return gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), d);
}

// Starts with focus on item 0, which joining the group gave it without any key press, then follows
// the focus through both directions and the end of the list.
TEST_F(GuiTest, MenuMovesFocusAndChoosesItems) {
    run_gui([](Gui* gui) {
        gui_lock(gui);
        Menu* menu = menu_alloc(main_root(gui, GuiDisplayIdBack));
        for (const char* s : {"Wi-Fi", "Sound", "About"}) {
            // The menu takes its icon as a character pointer, but LVGL tells an image descriptor
            // from a path by looking at the data, so a descriptor can be passed with a cast.
            menu_add_item(menu, reinterpret_cast<const char*>(&I_install_back_12x12), s, "sub",
                          chosen, &g_chosen);
        }
        Widget* w = menu_get_base(menu);
        auto* base = reinterpret_cast<MenuBase*>(w);
        EXPECT_EQ(menu_base_get_focused_index(base), 0);
        EXPECT_TRUE(widget_input(w, &kUp));
        EXPECT_EQ(menu_base_get_focused_index(base), 1);
        EXPECT_TRUE(widget_input(w, &kUp));
        EXPECT_TRUE(widget_input(w, &kUp));  // no wrap at the end
        EXPECT_EQ(menu_base_get_focused_index(base), 2);
        InputEvent down = key(InputKeyDown);
        // Steps back from item 2 to item 1, so the presses below have to report 1 and not the last
        // or first index.
        EXPECT_TRUE(widget_input(w, &down));
        InputEvent ok = key(InputKeyOk);
        InputEvent start = key(InputKeyStart);
        InputEvent long_ok = key(InputKeyOk, InputTypeLong);
        InputEvent back = key(InputKeyBack);
        EXPECT_TRUE(widget_input(w, &ok));
        EXPECT_TRUE(widget_input(w, &start));
        // A long press on Ok and a short press on Back are both refused, which leaves them for
        // other handling and adds nothing to the list of choices.
        EXPECT_FALSE(widget_input(w, &long_ok));
        EXPECT_FALSE(widget_input(w, &back));
        EXPECT_EQ(g_chosen, (std::vector<uint32_t>{1, 1}));

        // Focus lights the focused row's icon, sub-label and arrow only.
        auto row_parts_focused = [&](int32_t row) {
            lv_obj_t* item = lv_obj_get_child(&w->base, row);
            int focused = 0;
            // Positions of the icon, sub-label and arrow among the row's children. The plain label
            // at 2 is left out because the focus handler does not touch it.
            for (int32_t i : {0, 3, 4}) {
                focused += lv_obj_has_state(lv_obj_get_child(item, i), LV_STATE_FOCUSED) ? 1 : 0;
            }
            return focused;
        };
        EXPECT_EQ(row_parts_focused(1), 3);
        EXPECT_EQ(row_parts_focused(0), 0);
        EXPECT_EQ(row_parts_focused(2), 0);
        menu_free(menu);
        gui_unlock(gui);
    });
}

TEST_F(GuiTest, SubmenuScrollsOnlyTheFocusedLabel) {
    run_gui([](Gui* gui) {
        gui_lock(gui);
        Submenu* sub = submenu_alloc(main_root(gui, GuiDisplayIdBack));
        submenu_add_item(sub, "A rather long first entry that does not fit", "1", chosen,
                         &g_chosen);
        submenu_add_item(sub, "Second", nullptr, chosen, &g_chosen);
        Widget* w = submenu_get_base(sub);
        // The label is found by its place in the row, so this depends on the order in which a
        // submenu row creates its children.
        auto label_of = [&](int32_t row) {
            return lv_obj_get_child(lv_obj_get_child(&w->base, row), 1);
        };
        EXPECT_EQ(lv_label_get_long_mode(label_of(0)), LV_LABEL_LONG_SCROLL_CIRCULAR);
        EXPECT_EQ(lv_label_get_long_mode(label_of(1)), LV_LABEL_LONG_CLIP);
        const uint32_t duration = lv_obj_get_style_anim_duration(label_of(0), 0);
        EXPECT_GT(duration, 0u) << "speed set on first focus";
        // Read from the second row, which has not had the focus yet, so the template has to be in
        // place before any focus change.
        const lv_anim_t* tmpl = lv_obj_get_style_anim(label_of(1), 0);
        ASSERT_NE(tmpl, nullptr);
        // LVGL holds a start delay as a negative elapsed time, so -1000 stands for 1000 ms of
        // waiting.
        EXPECT_EQ(tmpl->act_time, -1000) << "starts after a second";
        EXPECT_EQ(tmpl->repeat_delay, 2500u);
        EXPECT_EQ(tmpl->repeat_cnt, LV_ANIM_REPEAT_INFINITE);

        EXPECT_TRUE(widget_input(w, &kUp));
        EXPECT_EQ(lv_label_get_long_mode(label_of(0)), LV_LABEL_LONG_CLIP);
        EXPECT_EQ(lv_label_get_long_mode(label_of(1)), LV_LABEL_LONG_SCROLL_CIRCULAR);
        // The first child of the old row must lose the focused state too, not just the label its
        // scrolling.
        EXPECT_FALSE(
            lv_obj_has_state(lv_obj_get_child(lv_obj_get_child(&w->base, 0), 0), LV_STATE_FOCUSED));
        InputEvent ok = key(InputKeyOk);
        EXPECT_TRUE(widget_input(w, &ok));
        EXPECT_EQ(g_chosen, (std::vector<uint32_t>{1}));
        gui_unlock(gui);
    });
}

// The front theme snaps menus: the thumb then shows the focused item's
// place among the items, at least the style's length (3) high.
TEST_F(GuiTest, MenuThumbShowsTheFocusedItem) {
    run_gui([](Gui* gui) {
        Menu* menu = nullptr;
        Menu* empty = nullptr;
        gui_test::build(gui, [&] {
            Widget* root = main_root(gui, GuiDisplayIdFront);
            // The row flow puts the two menus side by side, so both can be read from one frame of
            // the front display.
            lv_obj_set_flex_flow(&root->base, LV_FLEX_FLOW_ROW);
            menu = menu_alloc(root);
            widget_set_width(menu_get_base(menu), 36);
            // Eight items without icon or sub-label are enough to overflow the display and to make
            // the equal share of the track smaller than the minimum thumb.
            for (int i = 0; i < 8; i++) {
                menu_add_item(menu, nullptr, "item", nullptr, chosen, &g_chosen);
            }
            // Room to scroll but no item to show the place of.
            empty = menu_alloc(root);
            widget_set_width(menu_get_base(empty), 36);
            // The tall widget is a child of the menu but never joins its group. The content
            // therefore overflows while the item count stays 0, which takes the early exit in
            // draw_thumb.
            widget_set_height(widget_alloc(menu_get_base(empty)), 100);
        });
        // Reads the rightmost column of the menu, where the thumb is drawn, from top to bottom as
        // one character per line, T for pure white. A failed comparison then shows the thumb's
        // place and height directly.
        auto thumb_rows = [&](Menu* m) {
            gui_test::Frame f = gui_test::frame(GuiDisplayIdFront);
            lv_area_t a;
            lv_obj_get_coords(&menu_get_base(m)->base, &a);
            std::string col;
            for (int y = 0; y < 16; y++) {
                col += gui_test::pixel(f, a.x2, y) == 0xFFFFFF ? 'T' : '.';
            }
            return col;
        };
        // 16-line track over 8 items: 2 lines, so the length of 3 applies.
        EXPECT_EQ(thumb_rows(menu), "TTT.............");
        EXPECT_EQ(thumb_rows(empty), "................") << "no items: no thumb";
        InputEvent up = key(InputKeyUp);
        // Seven presses lead from item 0 to item 7, the last of the eight, where the thumb has to
        // touch the bottom of the track.
        gui_test::build(gui, [&] {
            for (int i = 0; i < 7; i++) {
                widget_input(menu_get_base(menu), &up);
            }
        });
        // Last of 8: (3 + 7 * 13) / 7 = 13.
        EXPECT_EQ(thumb_rows(menu), ".............TTT");
        EXPECT_TRUE(
            gui_test::matches_golden(gui_test::frame(GuiDisplayIdFront), "menu_thumb_front"));
    });
}

}  // namespace
