// Pictures of every widget module on both displays, with their themes, as
// the display services received them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "applications/services/gui/modules/dialog.h"
#include "applications/services/gui/modules/flex_box.h"
#include "applications/services/gui/modules/flex_layout.h"
#include "applications/services/gui/modules/image.h"
#include "applications/services/gui/modules/label.h"
#include "applications/services/gui/modules/menu.h"
#include "applications/services/gui/modules/overlap_fader.h"
#include "applications/services/gui/modules/progress_bar.h"
#include "applications/services/gui/modules/qr_code.h"
#include "applications/services/gui/modules/submenu.h"
#include "applications/services/gui/modules/title_card.h"
#include "applications/services/gui/modules/var_item_list.h"
#include "harness/gui_test_support.h"
#include "lib/lvgl_addons/lv_images.h"

using gui_test::GuiTest;

namespace {

// Lets a scene pick sizes, flow or fonts by the display its root belongs to, so one builder serves
// both.
bool back(Widget* w) {
    return gui_get_display_id(w) == GuiDisplayIdBack;
}

// A column filling the main layer, children centred.
Widget* column(Widget* root, int32_t gap) {
    // Returns the layout's base widget, so a scene can use it both as the parent of its parts and
    // as the top widget to be freed.
    FlexLayout* l = flex_layout_alloc(root, FlexLayoutTypeColumn);
    flex_layout_set_align(l, FlexLayoutAlignCenter, FlexLayoutAlignCenter, FlexLayoutAlignCenter);
    flex_layout_set_spacing(l, gap);
    return flex_layout_get_base(l);
}

Label* text(Widget* parent, const char* s) {
    Label* l = label_alloc(parent);
    label_set_text(l, s);
    return l;
}

// A builder adds its widgets under the given root and returns the topmost one. The test frees just
// that widget, so whatever the scene creates has to hang below it, or it would stay for the
// pictures that follow.
struct Scene {
    const char* name;
    std::function<Widget*(Widget* root)> build;
};

// The name also forms the names of the reference pictures, so renaming a scene means renaming its
// two pictures. Twelve scenes on two displays give 24 comparisons.
const Scene kScenes[] = {
    {"label",
     [](Widget* root) {
         FlexBox* box = flex_box_alloc(root);
         // The two texts stand one above the other on the back display and side by side on the
         // front one.
         flex_box_set_flow(box, FlexBoxFlow(back(root) ? FlexBoxFlowColumn : FlexBoxFlowRow));
         flex_box_set_spacing(box, 3);
         widget_set_align(flex_box_get_base(box), AlignCenter);
         text(flex_box_get_base(box), "Update");
         // Plain text beside it shows the theme's grey.
         lv_label_set_text(lv_label_create(&flex_box_get_base(box)->base), "plain");
         return flex_box_get_base(box);
     }},
    {"label_fonts",
     [](Widget* root) {
         Widget* c = column(root, 0);
         // The sample text and the font file change together by display; the second label keeps
         // its default font and changes only its colour.
         Label* big = text(c, back(root) ? "Bold 10" : "R7");
         label_set_font(big, back(root) ? "/ext/apps_assets/shared/fonts/zent_bold_10.font"
                                        : "/ext/apps_assets/shared/fonts/zent_regular_7.font");
         Label* tinted = text(c, "tinted");
         label_set_text_color(tinted, Color{0x20, 0xA0, 0xF0, 0xFF});
         return c;
     }},
    {"progress_bar",
     [](Widget* root) {
         Widget* c = column(root, 2);
         // Both ends of the range and a value between them, so that an empty, a partly filled and
         // a full bar appear in one picture.
         for (int32_t v : {0, 40, 100}) {
             ProgressBar* bar = progress_bar_alloc(c);
             widget_set_width(progress_bar_get_base(bar), LV_PCT(90));
             widget_set_height(progress_bar_get_base(bar), back(root) ? 6 : 4);
             progress_bar_set_value(bar, v);
         }
         return c;
     }},
    {"image",
     [](Widget* root) {
         FlexBox* box = flex_box_alloc(root);
         flex_box_set_flow(box, FlexBoxFlowRow);
         flex_box_set_align(box, FlexBoxAlignStart, FlexBoxAlignCenter);
         flex_box_set_spacing(box, 4);
         widget_set_align(flex_box_get_base(box), AlignCenter);
         // One source is an image descriptor in memory and the other a file path, so the picture
         // covers both kinds in a row.
         image_set_source(image_alloc(flex_box_get_base(box)),
                          reinterpret_cast<const char*>(&I_install_back_12x12));
         image_set_source(image_alloc(flex_box_get_base(box)), "/ext/missing.image");
         return flex_box_get_base(box);
     }},
    {"flex_layout",
     [](Widget* root) {
         FlexLayout* row = flex_layout_alloc(root, FlexLayoutTypeRow);
         flex_layout_set_align(row, FlexLayoutAlignSpaceBetween, FlexLayoutAlignCenter,
                               FlexLayoutAlignCenter);
         for (const char* s : {"A", "B", "C"}) {
             Label* l = text(flex_layout_get_base(row), s);
             // Sizing each label to its text leaves free space in the row, which the space-between
             // alignment then shares out: A at the start, B between, C at the end.
             widget_set_width(label_get_base(l), LV_SIZE_CONTENT);
         }
         return flex_layout_get_base(row);
     }},
    {"overlap_fader",
     [](Widget* root) {
         Widget* band = widget_alloc(root);
         widget_set_height(band, back(root) ? 20 : 11);
         widget_set_align(band, AlignCenter);
         // The background colour shows only with an opacity above zero, and the fade needs a
         // visible band behind the text to be judged against.
         lv_obj_set_style_bg_opa(&band->base, 255, 0);
         lv_obj_set_style_bg_color(&band->base, lv_color_hex(0x2060C0), 0);
         Label* l = text(band, "Fade");
         widget_set_align(label_get_base(l), AlignLeftMid);
         // Created after the label, so as a later sibling it is drawn over the text whose right
         // side it is aligned to.
         OverlapFader* f = overlap_fader_alloc(band);
         widget_set_width(overlap_fader_get_base(f), back(root) ? 40 : 20);
         widget_set_height(overlap_fader_get_base(f), back(root) ? 20 : 11);
         overlap_fader_align_to(f, label_get_base(l), OverlapFaderSideRight);
         return band;
     }},
    {"menu",
     [](Widget* root) {
         Menu* m = menu_alloc(root);
         const char* icon = reinterpret_cast<const char*>(&I_install_back_12x12);
         // No keys are sent here, so null callbacks do. The first row has the focus from joining
         // the group, which puts one focused and two unfocused rows in the picture; the second
         // also shows a row without a sub-label.
         menu_add_item(m, icon, "Update", "v2", nullptr, nullptr);
         menu_add_item(m, icon, "Settings", nullptr, nullptr, nullptr);
         menu_add_item(m, icon, "About", "info", nullptr, nullptr);
         return menu_get_base(m);
     }},
    {"submenu",
     [](Widget* root) {
         Submenu* m = submenu_alloc(root);
         submenu_add_item(m, "Brightness", "70", nullptr, nullptr);
         submenu_add_item(m, "Sounds", "On", nullptr, nullptr);
         submenu_add_item(m, "Reset", nullptr, nullptr, nullptr);
         return submenu_get_base(m);
     }},
    {"var_item_list",
     [](Widget* root) {
         VarItemList* l = var_item_list_alloc(root);
         // One record is reused for all three items, so a field keeps its value until it is
         // overwritten: the step of 10 set for Volume still applies to Sleep.
         VarItemConfig c{};
         c.type = VarItemTypeSpinbox;
         c.max = 100;
         c.step = 10;
         c.value = 60;
         c.suffix = "%";
         var_item_list_add(l, "Volume", &c);
         c.type = VarItemTypeSwitch;
         c.value = 0;
         var_item_list_add(l, "Bluetooth", &c);
         c.type = VarItemTypeTimebox;
         c.max = 600;
         c.value = 90;
         // Without this reset the percent sign from Volume would carry over to the Sleep item.
         c.suffix = nullptr;
         var_item_list_add(l, "Sleep", &c);
         return var_item_list_get_base(l);
     }},
    {"dialog",
     [](Widget* root) {
         Dialog* d = dialog_alloc(root);
         dialog_set_icon(d, reinterpret_cast<const char*>(&I_install_back_12x12));
         dialog_set_text(d, "Install?");
         dialog_set_sub_text(d, "v2.1.0");
         // Options are set by position, here 0 and 1, after the icon and both texts, so the
         // picture shows the dialog with all of its parts in use.
         dialog_set_option(d, 0, "Yes");
         dialog_set_option(d, 1, "Later");
         return dialog_get_base(d);
     }},
    {"title_card",
     [](Widget* root) {
         // The card is positioned through its LVGL object, while a scene has to return a Widget.
         // This plain widget fills that role: it holds the card, gives it an area to be centred in
         // and is what the test frees.
         Widget* w = widget_alloc(root);
         TitleCard* t = title_card_alloc(w);
         title_card_set_icon(t, reinterpret_cast<const char*>(&I_install_back_12x12));
         title_card_set_text(t, "Update");
         lv_obj_center(title_card_get_object(t));
         return w;
     }},
    {"qr_code",
     [](Widget* root) {
         QrCode* q = qr_code_alloc(root);
         // No content is set for the code, so the picture covers the place, the 20 by 20 size and
         // the black background of the code object.
         lv_obj_set_size(qr_code_get_code_object(q), 20, 20);
         lv_obj_set_style_bg_opa(qr_code_get_code_object(q), 255, 0);
         lv_obj_set_style_bg_color(qr_code_get_code_object(q), lv_color_hex(0x000000), 0);
         widget_set_align(qr_code_get_base(q), AlignCenter);
         return qr_code_get_base(q);
     }},
};

TEST_F(GuiTest, ModulePicturesOnBothDisplays) {
    run_gui([](Gui* gui) {
        GuiLayer* main = gui_get_layer(gui, GuiLayerIdMain);
        for (const Scene& s : kScenes) {
            // Each scene is built, pictured and freed on one display before the next begins, so no
            // two scenes share a screen.
            for (GuiDisplayId d : {GuiDisplayIdFront, GuiDisplayIdBack}) {
                Widget* top = nullptr;
                gui_test::build(gui, [&] { top = s.build(gui_layer_get_root_widget(main, d)); });
                // Gives names such as menu_front and menu_back.
                const std::string name =
                    std::string(s.name) + (d == GuiDisplayIdFront ? "_front" : "_back");
                // A mismatch is recorded without ending the test, so the scene is still freed and
                // the remaining pictures are still compared.
                EXPECT_TRUE(gui_test::matches_golden(gui_test::frame(d), name));
                gui_test::build(gui, [&] { widget_free(top); });
            }
        }
    });
}

}  // namespace
