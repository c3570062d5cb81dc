// The widget framework on both displays of the running GUI: key dispatch
// through the widget tree, per-display styling along the class chain, and
// the widget's own scroll bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applications/services/gui/widget.h"
#include "harness/gui_test_support.h"

using gui_test::GuiTest;

namespace {

std::vector<std::string> g_trace;

// A widget class whose key handler consumes what its instance is told to.
struct TestWidget {
    Widget widget;
    const char* name;
    bool consume;
};

bool test_input(Widget* w, const InputEvent*) {
    auto* t = reinterpret_cast<TestWidget*>(w);
    g_trace.push_back(t->name);
    return t->consume;
}

const WidgetClassData test_class_data = {test_input, {nullptr, nullptr}, nullptr};
const lv_obj_class_t test_class = {&widget_lvgl_class,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   const_cast<WidgetClassData*>(&test_class_data),
                                   "test-widget",
                                   LV_PCT(100),
                                   LV_PCT(100),
                                   0,
                                   0,
                                   sizeof(TestWidget),
                                   0};

TestWidget* test_widget(Widget* parent, const char* name, bool consume) {
    auto* t = reinterpret_cast<TestWidget*>(widget_create(&test_class, parent));
    t->name = name;
    t->consume = consume;
    return t;
}

Widget* main_root(Gui* gui, GuiDisplayId d) {
    return gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), d);
}

const InputEvent kShortOk = {InputKeyOk, InputTypeShort, 0, 0};

TEST_F(GuiTest, KeyDispatchThroughTheWidgetTree) {
    run_gui([](Gui* gui) {
        gui_lock(gui);
        Widget* root = widget_alloc(main_root(gui, GuiDisplayIdBack));
        // A handler that consumes stops the walk: its child is never asked.
        TestWidget* stopper = test_widget(root, "stopper", true);
        test_widget(&stopper->widget, "under-stopper", true);
        // Siblings that both consume are both called.
        TestWidget* a = test_widget(root, "a", false);
        test_widget(&a->widget, "a1", true);
        test_widget(&a->widget, "a2", true);

        EXPECT_TRUE(widget_input(root, &kShortOk));
        EXPECT_EQ(g_trace, (std::vector<std::string>{"stopper", "a", "a1", "a2"}));

        // Hidden: neither it nor anything below it sees the event.
        g_trace.clear();
        lv_obj_add_flag(&a->widget.base, LV_OBJ_FLAG_HIDDEN);
        stopper->consume = false;
        lv_obj_t* under = lv_obj_get_child(&stopper->widget.base, 0);
        reinterpret_cast<TestWidget*>(under)->consume = false;
        EXPECT_FALSE(widget_input(root, &kShortOk));
        EXPECT_EQ(g_trace, (std::vector<std::string>{"stopper", "under-stopper"}));
        EXPECT_FALSE(widget_input(&a->widget, &kShortOk));
        widget_free(root);
        gui_unlock(gui);
    });
}

// Up/Down scroll by an eighth of the display's height when the scroll bar
// is on, and only for short presses.
TEST_F(GuiTest, DefaultScrollStepPerDisplay) {
    run_gui([](Gui* gui) {
        struct Case {
            GuiDisplayId display;
            int32_t step;
        } cases[] = {{GuiDisplayIdBack, 10}, {GuiDisplayIdFront, 2}};
        gui_lock(gui);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.display);
            Widget* list = widget_alloc(main_root(gui, c.display));
            Widget* tall = widget_alloc(list);
            widget_set_height(tall, 400);
            lv_obj_update_layout(&list->base);

            const InputEvent down = {InputKeyDown, InputTypeShort, 0, 0};
            const InputEvent up = {InputKeyUp, InputTypeShort, 0, 0};
            const InputEvent long_down = {InputKeyDown, InputTypeLong, 0, 0};
            const InputEvent left = {InputKeyLeft, InputTypeShort, 0, 0};
            EXPECT_FALSE(widget_input(list, &down)) << "scroll bar off";
            EXPECT_EQ(lv_obj_get_scroll_top(&list->base), 0);

            widget_set_scrollbar_enabled(list, true);
            EXPECT_TRUE(widget_input(list, &down));
            EXPECT_TRUE(widget_input(list, &down));
            EXPECT_EQ(lv_obj_get_scroll_top(&list->base), 2 * c.step);
            EXPECT_TRUE(widget_input(list, &up));
            EXPECT_EQ(lv_obj_get_scroll_top(&list->base), c.step);
            EXPECT_FALSE(widget_input(list, &long_down));
            EXPECT_FALSE(widget_input(list, &left));
            EXPECT_EQ(lv_obj_get_scroll_top(&list->base), c.step);
            // Bounded: Up at the top stays at the top.
            widget_input(list, &up);
            EXPECT_TRUE(widget_input(list, &up));
            EXPECT_EQ(lv_obj_get_scroll_top(&list->base), 0);
            widget_free(list);
        }
        gui_unlock(gui);
    });
}

// Styling: a derived class with only a back callback gets its base class's
// front callback on the front display; a callback may apply its base first.
struct StyleWidget {
    Widget widget;
};
void base_front(const lv_obj_class_t*, Widget*) {
    g_trace.push_back("base-front");
}
void base_back(const lv_obj_class_t*, Widget*) {
    g_trace.push_back("base-back");
}
extern const lv_obj_class_t derived_class;
void derived_back(const lv_obj_class_t* c, Widget* w) {
    EXPECT_EQ(c, &derived_class);
    widget_style(c, w);
    g_trace.push_back("derived-back");
}
const WidgetClassData base_data = {nullptr, {base_front, base_back}, nullptr};
const WidgetClassData derived_data = {nullptr, {nullptr, derived_back}, nullptr};
const lv_obj_class_t base_class = {
    &widget_lvgl_class,  nullptr, nullptr, nullptr, const_cast<WidgetClassData*>(&base_data),
    "style-base",        0,       0,       0,       0,
    sizeof(StyleWidget), 0};
const lv_obj_class_t derived_class = {
    &base_class,         nullptr, nullptr, nullptr, const_cast<WidgetClassData*>(&derived_data),
    "style-derived",     0,       0,       0,       0,
    sizeof(StyleWidget), 0};

TEST_F(GuiTest, StyleCallbacksFollowTheClassChainPerDisplay) {
    run_gui([](Gui* gui) {
        gui_lock(gui);
        struct Case {
            GuiDisplayId display;
            const lv_obj_class_t* cls;
            std::vector<std::string> trace;
        } cases[] = {
            {GuiDisplayIdFront, &derived_class, {"base-front"}},
            {GuiDisplayIdBack, &derived_class, {"base-back", "derived-back"}},
            {GuiDisplayIdBack, &base_class, {"base-back"}},
            {GuiDisplayIdBack, &widget_lvgl_class, {}},
        };
        for (const Case& c : cases) {
            g_trace.clear();
            // The GUI's creation hook styles every new widget.
            Widget* w = widget_create(c.cls, main_root(gui, c.display));
            EXPECT_EQ(g_trace, c.trace) << c.cls->name << " on display " << c.display;
            EXPECT_EQ(gui_get_display_id(w), c.display);
            widget_free(w);
        }
        gui_unlock(gui);
    });
}

TEST_F(GuiTest, ArgumentErrorsStopTheSystem) {
    struct Case {
        const char* name;
        void (*call)(Gui*);
    } cases[] = {
        {"align max",
         [](Gui* gui) {
             gui_lock(gui);
             widget_set_align(widget_alloc(main_root(gui, GuiDisplayIdBack)), AlignMax);
         }},
        {"null parent", [](Gui*) { widget_alloc(nullptr); }},
        {"null widget", [](Gui*) { widget_input(nullptr, &kShortOk); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness::Options options;
        options.expect_stop = true;
        options.nvm_debug = true;  // a crash halts, so the report is the message
        harness::Result r = run_gui([&](Gui* gui) { c.call(gui); }, options);
        EXPECT_TRUE(harness::is_crash_report(r.report, "quor_check failed"));
    }
}

// The scroll bar on the back display (white thumb, 0x444444 track from the
// theme, seen on the panel): the thumb's place follows the scroll position, a thumb shorter
// than the style's length is drawn at that length, and nothing shows with
// the bar off or when the content fits.
TEST_F(GuiTest, ScrollBarPictures) {
    run_gui([](Gui* gui) {
        Widget* root = main_root(gui, GuiDisplayIdBack);
        Widget *fits, *off, *scrolled, *huge;
        gui_test::build(gui, [&] {
            lv_obj_set_flex_flow(&root->base, LV_FLEX_FLOW_ROW);
            lv_obj_set_style_pad_column(&root->base, 4, 0);
            auto column = [&](int32_t content, bool bar) {
                Widget* w = widget_alloc(root);
                widget_set_width(w, 20);
                lv_obj_set_style_bg_opa(&w->base, 255, 0);
                lv_obj_set_style_bg_color(&w->base, lv_color_hex(0x202020), 0);
                Widget* c = widget_alloc(w);
                widget_set_height(c, content);
                widget_set_scrollbar_enabled(w, bar);
                return w;
            };
            fits = column(40, true);
            off = column(200, false);
            scrolled = column(160, true);
            huge = column(4000, true);
        });
        gui_test::build(gui, [&] {
            const InputEvent down = {InputKeyDown, InputTypeShort, 0, 0};
            for (int i = 0; i < 4; i++) {
                widget_input(scrolled, &down);
            }
        });
        gui_test::Frame f = gui_test::frame(GuiDisplayIdBack);
        EXPECT_TRUE(gui_test::matches_golden(f, "back_scrollbars"));
        // The panel shows grey levels through its own table: the thumb is
        // white, the track whatever differs from the widget's background.
        auto right_column = [](const gui_test::Frame& f, Widget* w) {
            lv_area_t a;
            lv_obj_get_coords(&w->base, &a);
            std::string col;
            for (int y = a.y1; y <= a.y2; y++) {
                uint32_t p = gui_test::pixel(f, a.x2 - 1, y);
                uint32_t background = gui_test::pixel(f, a.x1 + 2, y);
                col += p == 0xFFFFFF ? 'T' : p != background ? 't' : '.';
            }
            return col;
        };
        EXPECT_EQ(right_column(f, fits).find_first_of("Tt"), std::string::npos);
        EXPECT_EQ(right_column(f, off).find_first_of("Tt"), std::string::npos);
        // 80-line widget over 160 lines scrolled by 40: a 40-line thumb at 20.
        std::string s = right_column(f, scrolled);
        EXPECT_EQ(s, std::string(20, 't') + std::string(40, 'T') + std::string(20, 't'));
        // 80 lines over 4000: the computed thumb is 1 line, drawn at 5.
        std::string h = right_column(f, huge);
        EXPECT_EQ(h.substr(0, 5), "TTTTT");
        EXPECT_EQ(h.find_first_not_of('t', 5), std::string::npos);
        // Two seconds after the scroll the bar fades out within 350 ms.
        gui_test::settle(1800);
        EXPECT_NE(right_column(gui_test::frame(GuiDisplayIdBack), scrolled).find('T'),
                  std::string::npos);
        gui_test::settle(700);
        EXPECT_EQ(right_column(gui_test::frame(GuiDisplayIdBack), scrolled).find_first_of("Tt"),
                  std::string::npos);
    });
}

}  // namespace
