// Progress bars: the fill spans the value's percentage of the bar.
#include <gtest/gtest.h>

#include "applications/services/gui/modules/progress_bar.h"
#include "harness/gui_test_support.h"

using gui_test::GuiTest;

namespace {

TEST_F(GuiTest, ProgressBarFillFollowsTheValueUnclamped) {
    run_gui([](Gui* gui) {
        Widget* root =
            gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), GuiDisplayIdBack);
        gui_lock(gui);
        ProgressBar* bar = progress_bar_alloc(root);
        lv_obj_t* base = &progress_bar_get_base(bar)->base;
        widget_set_width(progress_bar_get_base(bar), 100);
        widget_set_height(progress_bar_get_base(bar), 6);
        lv_obj_t* fill = lv_obj_get_child(base, 0);
        ASSERT_NE(fill, nullptr);
        EXPECT_STREQ(lv_obj_get_class(fill)->name, "widget-progress-bar-fill");
        struct Case {
            int32_t value;
            int32_t width;
        } cases[] = {{-1, 0}, {0, 0}, {37, 37}, {100, 100}, {150, 150}};
        lv_obj_update_layout(base);
        EXPECT_EQ(lv_obj_get_width(fill), 0) << "a new bar is empty";
        for (const Case& c : cases) {
            progress_bar_set_value(bar, c.value);
            lv_obj_update_layout(base);
            EXPECT_EQ(lv_obj_get_width(fill), c.width) << c.value;
            EXPECT_EQ(lv_obj_get_height(fill), 6);
        }
        gui_unlock(gui);
    });
}

}  // namespace
