// Labels: their own copy of the text, colour, fonts through the registry
// and how the inner text follows the label's size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "applications/services/font_registry/font_registry.h"
#include "applications/services/gui/modules/flex_layout.h"
#include "applications/services/gui/modules/label.h"
#include "core/record.h"
#include "harness/gui_test_support.h"
#include "lib/lvgl_addons/lv_fonts.h"

using gui_test::GuiTest;

namespace {

constexpr const char* kBold10 = "/ext/apps_assets/shared/fonts/zent_bold_10.font";
constexpr const char* kRegular14 = "/ext/apps_assets/shared/fonts/zent_regular_14.font";

Widget* main_root(Gui* gui, GuiDisplayId d) {
    return gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), d);
}

// A font the registry has no entry for counts as 0 references, so callers need no separate case
// for it.
size_t refs(FontRegistry* r, const char* path) {
    size_t references = 0;
    size_t size = 0;
    return font_registry_get_entry(r, path, &references, &size) ? references : 0;
}

TEST_F(GuiTest, LabelKeepsItsOwnTextInWhite) {
    run_gui([](Gui* gui) {
        gui_lock(gui);
        for (GuiDisplayId d : {GuiDisplayIdFront, GuiDisplayIdBack}) {
            Label* l = label_alloc(main_root(gui, d));
            char text[] = "Updating";
            label_set_text(l, text);
            // The caller's buffer is overwritten to prove that the label made a copy. Both texts
            // have 8 letters, so the new one fits the array.
            strcpy(text, "changed!");
            lv_obj_t* inner = label_get_text_object(l);
            EXPECT_STREQ(lv_label_get_text(inner), "Updating");
            label_set_text_fmt(l, "%d%%", 42);
            EXPECT_STREQ(lv_label_get_text(inner), "42%");
            lv_color_t c = lv_obj_get_style_text_color(inner, 0);
            EXPECT_EQ((c.red << 16) | (c.green << 8) | c.blue, 0xFFFFFF) << "display " << d;
            // The fields are in the order b, g, r, a: blue 0x30, green 0x20 and red 0x10 read back
            // as 0x102030.
            label_set_text_color(l, Color{0x30, 0x20, 0x10, 0x80});
            c = lv_obj_get_style_text_color(inner, 0);
            EXPECT_EQ((c.red << 16) | (c.green << 8) | c.blue, 0x102030);
            EXPECT_EQ(lv_obj_get_style_text_opa(inner, 0), 0x80);
            label_free(l);
        }
        gui_unlock(gui);
    });
}

TEST_F(GuiTest, LabelFontsAreTakenAndGivenBack) {
    run_gui([](Gui* gui) {
        auto* registry = static_cast<FontRegistry*>(quor_record_open(RECORD_FONT_REGISTRY));
        gui_lock(gui);
        Label* l = label_alloc(main_root(gui, GuiDisplayIdBack));
        lv_obj_t* inner = label_get_text_object(l);
        // The back theme holds one reference to each of these already.
        const size_t bold = refs(registry, kBold10);
        // The counts are taken before the label touches a font, and later checks compare against
        // them, so the theme's own references do not matter.
        const size_t big = refs(registry, kRegular14);
        label_set_font(l, kBold10);
        EXPECT_EQ(refs(registry, kBold10), bold + 1);
        const lv_font_t* font = lv_obj_get_style_text_font(inner, 0);
        EXPECT_NE(font, &lv_font_zent_regular_5);
        // The same font again: still in use and still held once.
        label_set_font(l, kBold10);
        EXPECT_EQ(lv_obj_get_style_text_font(inner, 0), font);
        EXPECT_EQ(refs(registry, kBold10), bold + 1);
        label_set_font(l, kRegular14);
        // A change of font moves the label's single reference: the old font is back at its
        // starting count and the new one is one above.
        EXPECT_EQ(refs(registry, kBold10), bold);
        EXPECT_EQ(refs(registry, kRegular14), big + 1);
        // A font that does not load gives the default one.
        label_set_font(l, "/ext/apps_assets/shared/fonts/none.font");
        EXPECT_EQ(lv_obj_get_style_text_font(inner, 0), lv_font_get_default());
        EXPECT_EQ(refs(registry, kRegular14), big);
        // A font is set again so that the label holds a reference when it is freed; the count
        // below shows that the destructor gives it back.
        label_set_font(l, kRegular14);
        label_free(l);
        EXPECT_EQ(refs(registry, kRegular14), big);
        gui_unlock(gui);
        quor_record_close(RECORD_FONT_REGISTRY);
    });
}

// Changing to the font already shown, with the registry full of fonts in
// use: the font must stay loaded, not be evicted and loaded afresh.
TEST_F(GuiTest, LabelKeepsItsFontAcrossAChangeUnderPressure) {
    const std::string font = std::string(QUOR_SOURCE_DIR) + "/assets/fonts/zent_bold_10.font";
    // Seven copies of one font file under different paths count as seven separate fonts for the
    // registry.
    for (int i = 1; i <= 7; i++) {
        put(font, "/ext/f" + std::to_string(i) + ".font");
    }
    harness::Options options;
    options.log_level = 6;  // the registry's loads and releases
    harness::Result r = run_gui(
        [](Gui* gui) {
            auto* registry = static_cast<FontRegistry*>(quor_record_open(RECORD_FONT_REGISTRY));
            for (int i = 1; i <= 6; i++) {
                // These six references are never released, so the fonts stay in use and cannot
                // make room for the label's font.
                font_registry_load_font(registry, ("/ext/f" + std::to_string(i) + ".font").c_str());
            }
            gui_lock(gui);
            Label* l = label_alloc(main_root(gui, GuiDisplayIdBack));
            label_set_font(l, "/ext/f7.font");
            // If the old reference were released first, the count would drop to 0 and the registry
            // could evict the font, then load it afresh. Taking the new one first gives 1, 2, 1.
            label_set_font(l, "/ext/f7.font");
            // The count alone cannot tell a kept font from a reloaded one, as both end at 1. The
            // log check after the run makes that difference.
            EXPECT_EQ(refs(registry, "/ext/f7.font"), 1u);
            gui_unlock(gui);
            quor_record_close(RECORD_FONT_REGISTRY);
        },
        options);
    const std::string loaded = "Font \"/ext/f7.font\": references=1 (newly loaded)";
    size_t first = r.log.find(loaded);
    ASSERT_NE(first, std::string::npos);
    // The search resumes just past the first match, so any second load of the font is found.
    EXPECT_EQ(r.log.find(loaded, first + 1), std::string::npos) << "loaded twice";
}

TEST_F(GuiTest, InnerTextFollowsTheLabelsSize) {
    run_gui([](Gui* gui) {
        gui_lock(gui);
        FlexLayout* row = flex_layout_alloc(main_root(gui, GuiDisplayIdBack), FlexLayoutTypeRow);
        Label* content = label_alloc(main_root(gui, GuiDisplayIdBack));
        Label* sized = label_alloc(main_root(gui, GuiDisplayIdBack));
        Label* grown = label_alloc(flex_layout_get_base(row));
        // The three labels cover the cases the size handler tells apart: no size set, a fixed
        // width, and a width given by the parent's layout.
        for (Label* l : {content, sized, grown}) {
            label_set_text(l, "Hi");
        }
        widget_set_width(label_get_base(sized), 60);
        // This undoes the 100 % height the row gave its new child. With both axes sized to
        // content, only the grow can make the inner text fill the width.
        widget_set_size_content(label_get_base(grown));
        flex_layout_set_child_widget_grow(row, label_get_base(grown), 1);
        // The inner text is resized by an event that the layout itself sends, so sizes are read
        // only once that has settled.
        lv_obj_update_layout(&main_root(gui, GuiDisplayIdBack)->base);
        lv_obj_update_layout(&main_root(gui, GuiDisplayIdBack)->base);
        lv_obj_t* c = label_get_text_object(content);
        EXPECT_EQ(lv_obj_get_width(&label_get_base(content)->base), lv_obj_get_width(c));
        // The text is far narrower than the 148 pixel layer, which shows that the label was not
        // stretched.
        EXPECT_LT(lv_obj_get_width(c), 20);
        EXPECT_EQ(lv_obj_get_style_width(c, 0), LV_SIZE_CONTENT);
        EXPECT_EQ(lv_obj_get_style_width(label_get_text_object(sized), 0), LV_PCT(100));
        EXPECT_EQ(lv_obj_get_width(label_get_text_object(sized)), 60);
        // Each axis is decided alone: the fixed width of 60 does not make the inner text fill the
        // height.
        EXPECT_EQ(lv_obj_get_style_height(label_get_text_object(sized), 0), LV_SIZE_CONTENT);
        // Stretched by its layout on the flow's axis.
        EXPECT_EQ(lv_obj_get_style_width(label_get_text_object(grown), 0), LV_PCT(100));
        // The grown label is the row's only child, so it takes all 148 pixels.
        EXPECT_EQ(lv_obj_get_width(label_get_text_object(grown)), 148);
        gui_unlock(gui);
    });
}

}  // namespace
