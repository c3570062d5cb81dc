// Dialogs: option focus and choice by key, and the layout each theme gives.
#include <gtest/gtest.h>

#include <vector>

#include "applications/services/gui/modules/dialog.h"
#include "harness/gui_test_support.h"

using gui_test::GuiTest;

namespace {

// The callback is a plain function, so picks are gathered here in order. Nothing clears the list,
// and the expected {0, 1} relies on it starting empty.
std::vector<uint32_t> g_options;
void chosen(uint32_t option, void*) {
    g_options.push_back(option);
}

TEST_F(GuiTest, DialogOptionsByKey) {
    run_gui([](Gui* gui) {
        gui_lock(gui);
        Dialog* d = dialog_alloc(
            gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), GuiDisplayIdBack));
        dialog_set_text(d, "Install update?");
        dialog_set_option(d, 0, "Yes");
        dialog_set_option(d, 1, "No");
        dialog_set_callback(d, chosen, nullptr);
        Widget* w = dialog_get_base(d);
        // The steps share one dialog, so each starts from the focus the last one left. Up goes
        // from 0 to 1 and Down goes back. A move past the end, such as Down at 0 or the second Up
        // at 1, keeps the focus but is still consumed. A long press and Left are not consumed. Ok
        // at 0 and Start at 1 make the two choices.
        struct Step {
            InputKey key;
            InputType type;
            bool consumed;
            uint32_t focused;
        } steps[] = {
            {InputKeyOk, InputTypeShort, true, 0},    {InputKeyDown, InputTypeShort, true, 0},
            {InputKeyUp, InputTypeShort, true, 1},    {InputKeyUp, InputTypeShort, true, 1},
            {InputKeyUp, InputTypeLong, false, 1},    {InputKeyLeft, InputTypeShort, false, 1},
            {InputKeyStart, InputTypeShort, true, 1}, {InputKeyDown, InputTypeShort, true, 0},
        };
        for (const Step& s : steps) {
            const InputEvent e = {s.key, s.type, 0, 0};
            EXPECT_EQ(widget_input(w, &e), s.consumed) << int(s.key);
            EXPECT_EQ(dialog_get_focused_option(d), s.focused);
        }
        EXPECT_EQ(g_options, (std::vector<uint32_t>{0, 1}));
        // The focused option lights its cursor and label.
        lv_obj_t* options = lv_obj_get_child(&w->base, 2);
        // The last step was Down, so option 0 has the focus here. Within an option, child 0 is the
        // cursor and child 1 the label.
        lv_obj_t* first = lv_obj_get_child(options, 0);
        lv_obj_t* second = lv_obj_get_child(options, 1);
        EXPECT_TRUE(lv_obj_has_state(lv_obj_get_child(first, 0), LV_STATE_FOCUSED));
        EXPECT_TRUE(lv_obj_has_state(lv_obj_get_child(first, 1), LV_STATE_FOCUSED));
        EXPECT_FALSE(lv_obj_has_state(lv_obj_get_child(second, 1), LV_STATE_FOCUSED));
        gui_unlock(gui);
    });
}

TEST_F(GuiTest, DialogLayoutFollowsTheTheme) {
    run_gui([](Gui* gui) {
        gui_lock(gui);
        for (GuiDisplayId id : {GuiDisplayIdFront, GuiDisplayIdBack}) {
            Dialog* d =
                dialog_alloc(gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), id));
            lv_obj_t* obj = &dialog_get_base(d)->base;
            lv_obj_t* text_box = lv_obj_get_child(obj, 1);
            lv_obj_t* options = lv_obj_get_child(obj, 2);
            const bool back = id == GuiDisplayIdBack;
            // The text box runs across the dialog's own flow: the back display stacks the parts
            // and sets the texts side by side, the front does the reverse.
            EXPECT_EQ(lv_obj_get_style_flex_flow(obj, 0),
                      back ? LV_FLEX_FLOW_COLUMN : LV_FLEX_FLOW_ROW);
            EXPECT_EQ(lv_obj_get_style_flex_flow(text_box, 0),
                      back ? LV_FLEX_FLOW_ROW : LV_FLEX_FLOW_COLUMN);
            // The negative gap makes neighbouring rows overlap by 2 pixels on the front display.
            EXPECT_EQ(lv_obj_get_style_pad_row(options, 0), back ? 0 : -2);
            // Icon and sub-text exist from allocation and are merely hidden, so child indexes stay
            // the same whether or not they are shown.
            EXPECT_TRUE(lv_obj_has_flag(lv_obj_get_child(obj, 0), LV_OBJ_FLAG_HIDDEN)) << "icon";
            EXPECT_TRUE(lv_obj_has_flag(lv_obj_get_child(text_box, 1), LV_OBJ_FLAG_HIDDEN))
                << "sub-text until set";
            dialog_set_sub_text(d, "v2.1");
            EXPECT_FALSE(lv_obj_has_flag(lv_obj_get_child(text_box, 1), LV_OBJ_FLAG_HIDDEN));
        }
        gui_unlock(gui);
    });
}

}  // namespace
