// Flex boxes and flex layouts: flows, gaps, alignment checks and how a
// layout sizes its children.
#include <gtest/gtest.h>

#include "applications/services/gui/modules/flex_box.h"
#include "applications/services/gui/modules/flex_layout.h"
#include "harness/gui_test_support.h"

using gui_test::GuiTest;

namespace {

Widget* back_main(Gui* gui) {
    return gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), GuiDisplayIdBack);
}

TEST_F(GuiTest, FlexBoxNeedsItsFlowFirst) {
    struct Case {
        const char* name;
        // Only lambdas without captures convert to this plain function pointer, so the box is
        // passed in.
        void (*call)(FlexBox*);
    } cases[] = {
        {"align", [](FlexBox* b) { flex_box_set_align(b, FlexBoxAlignStart, FlexBoxAlignEnd); }},
        {"spacing", [](FlexBox* b) { flex_box_set_spacing(b, 3); }},
        {"flow max", [](FlexBox* b) { flex_box_set_flow(b, FlexBoxFlowMax); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a run of its own, since the failed check stops the program.
        harness::Options options;
        options.expect_stop = true;
        options.nvm_debug = true;  // a crash halts, so the report is the message
        harness::Result r = run_gui(
            [&](Gui* gui) {
                gui_lock(gui);
                // The new box has no flow yet, so align and spacing fail in check_flex, while the
                // last case fails the range check in flex_box_set_flow. The call is not expected
                // to return, hence no unlock.
                c.call(flex_box_alloc(back_main(gui)));
            },
            options);
        EXPECT_TRUE(harness::is_crash_report(r.report, "quor_check failed"));
    }
}

TEST_F(GuiTest, FlexBoxPlacesItsContent) {
    run_gui([](Gui* gui) {
        gui_lock(gui);
        FlexBox* box = flex_box_alloc(back_main(gui));
        Widget* base = flex_box_get_base(box);
        flex_box_set_flow(box, FlexBoxFlowColumn);
        flex_box_set_align(box, FlexBoxAlignStart, FlexBoxAlignCenter);
        flex_box_set_spacing(box, 3);  // column flow: the row gap
        Widget* a = widget_alloc(base);
        Widget* b = widget_alloc(base);
        for (Widget* w : {a, b}) {
            widget_set_width(w, 10);
            widget_set_height(w, 5);
        }
        // The children need different widths for centring to show: the narrower one is moved in by
        // (20 - 10) / 2 = 5.
        widget_set_width(b, 20);
        // LVGL computes positions lazily, so the layout is forced before any coordinate is read.
        lv_obj_update_layout(&base->base);
        // The box wraps its content: 20 wide, 5 + 3 + 5 high.
        EXPECT_EQ(lv_obj_get_width(&base->base), 20);
        EXPECT_EQ(lv_obj_get_height(&base->base), 13);
        // The second child starts after the first one's height of 5 and the gap of 3.
        EXPECT_EQ(lv_obj_get_y(&b->base) - lv_obj_get_y(&a->base), 8);
        EXPECT_EQ(lv_obj_get_x(&a->base), 5);  // centred across
        flex_box_free(box);
        gui_unlock(gui);
    });
}

TEST_F(GuiTest, FlexLayoutStretchesChildrenAcrossItsFlow) {
    run_gui([](Gui* gui) {
        gui_lock(gui);
        FlexLayout* row = flex_layout_alloc(back_main(gui), FlexLayoutTypeRow);
        FlexLayout* column = flex_layout_alloc(back_main(gui), FlexLayoutTypeColumn);
        Widget* in_row = widget_alloc(flex_layout_get_base(row));
        Widget* in_column = widget_alloc(flex_layout_get_base(column));
        // This creation event also reaches the row layout, but with in_row as its target, so the
        // layout must ignore it.
        widget_set_size_content(widget_alloc(in_row));
        EXPECT_EQ(lv_obj_get_style_height(&in_row->base, 0), LV_PCT(100));
        EXPECT_EQ(lv_obj_get_style_width(&in_column->base, 0), LV_PCT(100));

        // Grow: only the layout's own children.
        Widget* fixed = widget_alloc(flex_layout_get_base(row));
        widget_set_width(in_row, 10);
        widget_set_width(fixed, 10);
        flex_layout_set_child_widget_grow(row, in_row, 1);
        // The widget in the column is not a child of the row, so this call must change nothing and
        // its grow stays 0 below.
        flex_layout_set_child_widget_grow(row, in_column, 1);
        EXPECT_EQ(lv_obj_get_style_flex_grow(&in_column->base, 0), 0);
        flex_layout_set_spacing(row, 4);  // row flow: the column gap
        lv_obj_update_layout(&flex_layout_get_base(row)->base);
        // 148 wide main layer: 148 - 4 - 10 for the growing child.
        EXPECT_EQ(lv_obj_get_width(&in_row->base), 134);
        // The full height of the main layer, reached through two steps of 100 %: the layout fills
        // the layer and the child fills the layout.
        EXPECT_EQ(lv_obj_get_height(&in_row->base), 80);
        EXPECT_EQ(lv_obj_get_style_pad_column(&flex_layout_get_base(row)->base, 0), 4);

        // The three placements differ, so a mix-up of main with either of the others would show in
        // the check below.
        flex_layout_set_align(column, FlexLayoutAlignSpaceBetween, FlexLayoutAlignCenter,
                              FlexLayoutAlignSpaceAround);
        EXPECT_EQ(lv_obj_get_style_flex_main_place(&flex_layout_get_base(column)->base, 0),
                  LV_FLEX_ALIGN_SPACE_BETWEEN);
        gui_unlock(gui);
    });
}

// SpaceEvenly is 3, one past the centre. It would be valid as main or track placement, so the stop
// shows that cross has its own, tighter limit.
TEST_F(GuiTest, FlexLayoutCrossAlignBeyondCentreStops) {
    harness::Options options;
    options.expect_stop = true;
    options.nvm_debug = true;
    harness::Result r = run_gui(
        [](Gui* gui) {
            gui_lock(gui);
            FlexLayout* l = flex_layout_alloc(back_main(gui), FlexLayoutTypeRow);
            flex_layout_set_align(l, FlexLayoutAlignStart, FlexLayoutAlignSpaceEvenly,
                                  FlexLayoutAlignStart);
        },
        options);
    EXPECT_TRUE(harness::is_crash_report(r.report, "quor_check failed"));
}

}  // namespace
