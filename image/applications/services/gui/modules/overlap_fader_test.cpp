// The overlap fader: where it sits against its target, and its one-shot
// wait for the target's layout.
#include <gtest/gtest.h>

#include "applications/services/gui/modules/flex_layout.h"
#include "applications/services/gui/modules/label.h"
#include "applications/services/gui/modules/overlap_fader.h"
#include "harness/gui_test_support.h"

using gui_test::GuiTest;

namespace {

TEST_F(GuiTest, FaderRealignsOnceAfterTheTargetsLayout) {
    run_gui([](Gui* gui) {
        Widget* root =
            gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), GuiDisplayIdBack);
        gui_lock(gui);
        FlexLayout* row = flex_layout_alloc(root, FlexLayoutTypeRow);
        lv_obj_t* row_obj = &flex_layout_get_base(row)->base;
        flex_layout_set_align(row, FlexLayoutAlignCenter, FlexLayoutAlignCenter,
                              FlexLayoutAlignCenter);
        Label* label = label_alloc(flex_layout_get_base(row));
        label_set_text(label, "Resources");
        widget_set_size_content(label_get_base(label));
        OverlapFader* fader = overlap_fader_alloc(flex_layout_get_base(row));
        widget_set_width(overlap_fader_get_base(fader), 8);
        widget_set_height(overlap_fader_get_base(fader), 10);
        const uint32_t events = lv_obj_get_event_count(row_obj);
        overlap_fader_align_to(fader, label_get_base(label), OverlapFaderSideRight);
        EXPECT_EQ(lv_obj_get_event_count(row_obj), events + 1) << "waits for the layout";
        // Aligning again replaces the wait instead of adding one.
        overlap_fader_align_to(fader, label_get_base(label), OverlapFaderSideLeft);
        EXPECT_EQ(lv_obj_get_event_count(row_obj), events + 1);
        // Aligning lays out at once; the wait is for the layout's next pass.
        label_set_text(label, "Resources!");
        lv_obj_update_layout(row_obj);
        EXPECT_EQ(lv_obj_get_event_count(row_obj), events) << "one-shot";

        lv_area_t l;
        lv_area_t f;
        lv_obj_get_coords(&label_get_base(label)->base, &l);
        lv_obj_get_coords(&overlap_fader_get_base(fader)->base, &f);
        EXPECT_EQ(f.x2 + 1, l.x1) << "just outside, on the left";
        EXPECT_EQ(f.y1 - l.y1, (lv_area_get_height(&l) - 10) / 2) << "centred";
        const lv_grad_dsc_t* g = lv_obj_get_style_bg_grad(&overlap_fader_get_base(fader)->base, 0);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->dir, LV_GRAD_DIR_HOR);
        EXPECT_EQ(g->stops[0].opa, 0);
        EXPECT_EQ(g->stops[1].opa, 255);

        // Changed content: realign on request; the fader never joins the flow.
        label_set_text(label, "Resources and more");
        overlap_fader_realign(fader);
        lv_obj_update_layout(row_obj);
        lv_obj_get_coords(&label_get_base(label)->base, &l);
        lv_obj_get_coords(&overlap_fader_get_base(fader)->base, &f);
        EXPECT_EQ(f.x2 + 1, l.x1);
        EXPECT_TRUE(lv_obj_has_flag(&overlap_fader_get_base(fader)->base, LV_OBJ_FLAG_FLOATING));

        // Freed with a wait pending: the wait goes with it.
        overlap_fader_align_to(fader, label_get_base(label), OverlapFaderSideTop);
        overlap_fader_free(fader);
        EXPECT_EQ(lv_obj_get_event_count(row_obj), events);
        gui_unlock(gui);
    });
}

TEST_F(GuiTest, FaderRealignWithoutTargetStops) {
    harness::Options options;
    options.expect_stop = true;
    options.nvm_debug = true;
    harness::Result r = run_gui(
        [](Gui* gui) {
            gui_lock(gui);
            overlap_fader_realign(overlap_fader_alloc(
                gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), GuiDisplayIdBack)));
        },
        options);
    EXPECT_TRUE(harness::is_crash_report(r.report, "quor_check failed"));
}

}  // namespace
