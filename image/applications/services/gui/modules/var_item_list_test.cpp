// Variable-item lists: value texts by item type, editing with Up and Down
// on the step grid, and the per-display look of a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applications/services/gui/modules/var_item_list.h"
#include "harness/gui_test_support.h"

using gui_test::GuiTest;

namespace {

Widget* main_root(Gui* gui, GuiDisplayId d) {
    return gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), d);
}

VarItemConfig config(VarItemType type, int32_t min, int32_t max, int32_t step, int32_t value,
                     const char* suffix = nullptr, uint8_t flags = 0,
                     const char* const* choices = nullptr) {
    VarItemConfig c{};
    c.type = type;
    c.min = min;
    c.max = max;
    c.step = step;
    c.value = value;
    c.suffix = suffix;
    c.flags = flags;
    c.choices = choices;
    return c;
}

TEST_F(GuiTest, VarItemValueTexts) {
    run_gui([](Gui* gui) {
        static const char* const kModes[] = {"Eco", "Normal", "Boost"};
        struct Case {
            VarItemConfig c;
            const char* text;
        } cases[] = {
            {config(VarItemTypeSpinbox, 0, 100, 5, 35, "%"), "35 %"},
            {config(VarItemTypeSpinbox, -10, 10, 1, -3), "-3"},
            {config(VarItemTypeTimebox, 0, 600, 15, 45), "45 m"},
            {config(VarItemTypeTimebox, 0, 600, 15, 120), "2 h"},
            {config(VarItemTypeTimebox, 0, 600, 15, 135), "2:15"},
            {config(VarItemTypeTimebox, 0, 600, 15, 0), "0 m"},
            {config(VarItemTypeSelector, 0, 2, 1, 1, nullptr, 0, kModes), "Normal"},
            {config(VarItemTypeSelector, 0, 2, 1, 2, "mode", 0, kModes), "Boost mode"},
            {config(VarItemTypeSwitch, 0, 0, 0, 1), "On"},
            {config(VarItemTypeSwitch, 0, 0, 0, 0), "Off"},
            {config(VarItemTypeSpinbox, 0, 10, 1, 10, "s", VarItemFlagMaxIsInf), "\xE2\x88\x9E"},
            {config(VarItemTypeSpinbox, 0, 10, 1, 0, "s", VarItemFlagMaxIsInf), "0 s"},
            {config(VarItemTypeTimebox, 0, 60, 1, 0, nullptr, VarItemFlagMinIsInf), "\xE2\x88\x9E"},
        };
        gui_lock(gui);
        VarItemList* list = var_item_list_alloc(main_root(gui, GuiDisplayIdBack));
        for (const Case& c : cases) {
            VarItem* item = var_item_list_add(list, "x", &c.c);
            EXPECT_STREQ(var_item_get_value_text(item), c.text);
        }
        gui_unlock(gui);
    });
}

std::vector<int32_t> g_changes;
void changed(VarItem*, int32_t value, void*) {
    g_changes.push_back(value);
}

TEST_F(GuiTest, VarItemEditingStepsOnTheGrid) {
    run_gui([](Gui* gui) {
        gui_lock(gui);
        VarItemList* list = var_item_list_alloc(main_root(gui, GuiDisplayIdBack));
        Widget* w = var_item_list_get_base(list);
        VarItemConfig c = config(VarItemTypeSpinbox, 0, 12, 5, 3, "V");
        c.change_callback = changed;
        VarItem* a = var_item_list_add(list, "Level", &c);
        VarItem* b = var_item_list_add(list, "Other", &c);
        auto press = [&](InputKey k) {
            const InputEvent e = {k, InputTypeShort, 0, 0};
            return widget_input(w, &e);
        };
        lv_obj_t* editor = lv_obj_get_child(&reinterpret_cast<Widget*>(a)->base, 2);
        lv_obj_t* left = lv_obj_get_child(editor, 0);
        lv_obj_t* right = lv_obj_get_child(editor, 2);
        // Not editing: Up and Down move the focus.
        EXPECT_TRUE(press(InputKeyUp));
        EXPECT_TRUE(press(InputKeyDown));
        EXPECT_TRUE(press(InputKeyOk));
        EXPECT_TRUE(var_item_is_editing(a));
        EXPECT_TRUE(lv_obj_has_state(editor, LV_STATE_EDITED));
        // 3 -> 5 -> 10 -> 12 (the limit) -> 12; then 10, 5, 0, 0.
        for (int i = 0; i < 4; i++) {
            EXPECT_TRUE(press(InputKeyUp));
        }
        EXPECT_TRUE(lv_obj_has_state(right, LV_STATE_DISABLED));
        EXPECT_STREQ(var_item_get_value_text(a), "12 V");
        for (int i = 0; i < 4; i++) {
            EXPECT_TRUE(press(InputKeyDown));
        }
        EXPECT_TRUE(lv_obj_has_state(left, LV_STATE_DISABLED));
        EXPECT_FALSE(lv_obj_has_state(right, LV_STATE_DISABLED));
        EXPECT_EQ(g_changes, (std::vector<int32_t>{5, 10, 12, 12, 10, 5, 0, 0}));
        EXPECT_FALSE(press(InputKeyLeft));
        // Ok leaves quietly; Back leaves and reports.
        EXPECT_TRUE(press(InputKeyOk));
        EXPECT_FALSE(var_item_is_editing(a));
        EXPECT_EQ(g_changes.size(), 8u);
        EXPECT_TRUE(press(InputKeyStart));
        EXPECT_TRUE(press(InputKeyBack));
        EXPECT_FALSE(var_item_is_editing(a));
        EXPECT_EQ(g_changes.size(), 9u);
        EXPECT_EQ(var_item_get_value(b), 3) << "the other row is untouched";
        EXPECT_FALSE(press(InputKeyBack)) << "not editing";
        gui_unlock(gui);
    });
}

TEST_F(GuiTest, VarItemRowLooksPerDisplay) {
    run_gui([](Gui* gui) {
        gui_lock(gui);
        for (GuiDisplayId d : {GuiDisplayIdFront, GuiDisplayIdBack}) {
            VarItemList* list = var_item_list_alloc(main_root(gui, d));
            VarItemConfig c = config(VarItemTypeSwitch, 0, 1, 1, 1);
            auto* row = reinterpret_cast<Widget*>(var_item_list_add(list, "Bluetooth", &c));
            lv_obj_t* label = lv_obj_get_child(&row->base, 1);
            lv_obj_t* last = lv_obj_get_child(&row->base, -1);
            const bool front = d == GuiDisplayIdFront;
            EXPECT_EQ(lv_label_get_long_mode(label),
                      front ? LV_LABEL_LONG_CLIP : LV_LABEL_LONG_DOT);
            EXPECT_EQ(lv_obj_get_style_min_width(label, 0), front ? 28 : 56);
            EXPECT_STREQ(lv_obj_get_class(last)->name, front ? "overlap-fader" : "var-item-editor");
        }
        gui_unlock(gui);
    });
}

}  // namespace
