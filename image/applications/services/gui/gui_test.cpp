// The GUI service on the virtual board: when its record appears, its layer
// roots on both displays, frames handed to the display services, key input
// through the layers and the library's log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applications/services/gui/widget.h"
#include "core/record.h"
#include "harness/gui_test_support.h"

using gui_test::GuiTest;

namespace {

// The record "gui" waits for each of power, both displays and (through the
// themes) the font registry: with any one missing it does not appear, and
// it appears once that one starts.
class GuiRecordTest : public GuiTest, public testing::WithParamInterface<const char*> {};

TEST_P(GuiRecordTest, AppearsOnlyAfterEveryPrerequisite) {
    const std::string missing = GetParam();
    gui_test::Start start;
    start.gui = false;
    start.power = missing != "power";
    start.back_display = missing != "back_display";
    start.front_display = missing != "front_display";
    start.font_registry = missing != "font_registry";
    run_gui(
        [&](Gui*) {
            start_gui();
            EXPECT_EQ(quor_record_open_ex(RECORD_GUI, 500), nullptr);
            if (missing == "power") {
                start_power();
            } else if (missing == "back_display") {
                start_back_display();
            } else if (missing == "front_display") {
                start_front_display();
            } else {
                start_font_registry();
            }
            EXPECT_NE(quor_record_open_ex(RECORD_GUI, 500), nullptr);
            quor_record_close(RECORD_GUI);
        },
        {}, start);
}

INSTANTIATE_TEST_SUITE_P(Missing, GuiRecordTest,
                         testing::Values("power", "back_display", "front_display",
                                         "font_registry"));

TEST_F(GuiTest, LayerRootsOnBothDisplays) {
    run_gui([](Gui* gui) {
        gui_lock(gui);
        struct Case {
            GuiLayerId layer;
            GuiDisplayId display;
            int32_t w, h;
        } cases[] = {
            {GuiLayerIdMain, GuiDisplayIdFront, 72, 16},
            {GuiLayerIdMain, GuiDisplayIdBack, 148, 80},
            {GuiLayerIdTop, GuiDisplayIdBack, 160, 80},
            {GuiLayerIdSystem, GuiDisplayIdFront, 72, 16},
            {GuiLayerIdBottom, GuiDisplayIdBack, 160, 80},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << int(c.layer) << "/" << int(c.display));
            auto* root = reinterpret_cast<lv_obj_t*>(
                gui_layer_get_root_widget(gui_get_layer(gui, c.layer), c.display));
            lv_obj_update_layout(root);
            EXPECT_EQ(lv_obj_get_width(root), c.w);
            EXPECT_EQ(lv_obj_get_height(root), c.h);
            EXPECT_FALSE(lv_obj_has_flag(root, LV_OBJ_FLAG_SCROLLABLE));
            EXPECT_FALSE(widget_is_widget(root));
            EXPECT_EQ(gui_get_display_id(reinterpret_cast<Widget*>(root)), c.display);
        }
        lv_obj_t* front_main = reinterpret_cast<lv_obj_t*>(
            gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), GuiDisplayIdFront));
        EXPECT_EQ(lv_obj_get_parent(front_main), nullptr) << "the front's active screen";
        gui_unlock(gui);
    });
}

TEST_F(GuiTest, OutOfRangeIdsStopTheSystem) {
    struct Case {
        const char* name;
        void (*call)(Gui*);
    } cases[] = {
        {"layer", [](Gui* gui) { gui_get_layer(gui, GuiLayerIdMax); }},
        {"display",
         [](Gui* gui) {
             gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), GuiDisplayIdMax);
         }},
        {"lock", [](Gui*) { gui_lock(nullptr); }},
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

// Every change reaches both display services as whole frames.
TEST_F(GuiTest, FramesReachBothDisplayServices) {
    run_gui([](Gui* gui) {
        gui_test::settle();
        const uint32_t front = gui_test::frames_received(GuiDisplayIdFront);
        const uint32_t back = gui_test::frames_received(GuiDisplayIdBack);
        EXPECT_GE(front, 1u);
        EXPECT_GE(back, 1u);
        gui_test::build(gui, [&] {
            for (GuiDisplayId d : {GuiDisplayIdFront, GuiDisplayIdBack}) {
                lv_obj_t* o = lv_obj_create(reinterpret_cast<lv_obj_t*>(
                    gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdTop), d)));
                lv_obj_set_size(o, 4, 4);
                lv_obj_set_pos(o, 2, 3);
                lv_obj_set_style_bg_opa(o, 255, 0);
                lv_obj_set_style_bg_color(o, lv_color_hex(0xFF0000), 0);
            }
        });
        EXPECT_GT(gui_test::frames_received(GuiDisplayIdFront), front);
        EXPECT_GT(gui_test::frames_received(GuiDisplayIdBack), back);
        gui_test::Frame f = gui_test::frame(GuiDisplayIdFront);
        EXPECT_EQ(gui_test::pixel(f, 2, 3), 0xFF0000u);
        EXPECT_EQ(gui_test::pixel(f, 6, 3), 0u);
        gui_test::Frame b = gui_test::frame(GuiDisplayIdBack);
        // Red as a grey level of the panel.
        EXPECT_NE(gui_test::pixel(b, 5, 6), 0u);
        EXPECT_EQ(gui_test::pixel(b, 5, 6) & 0xFF, gui_test::pixel(b, 5, 6) >> 16);
        EXPECT_EQ(gui_test::pixel(b, 6, 7), 0u);
        // Nothing changes: nothing more is sent.
        const uint32_t idle = gui_test::frames_received(GuiDisplayIdBack);
        gui_test::settle(200);
        EXPECT_EQ(gui_test::frames_received(GuiDisplayIdBack), idle);
    });
}

// Input: a widget class that records and consumes as told, and user
// callbacks on each layer.
std::vector<std::string> g_seen;

struct Probe {
    Widget widget;
    const char* name;
    bool consume;
};
bool probe_input(Widget* w, const InputEvent*) {
    auto* p = reinterpret_cast<Probe*>(w);
    g_seen.push_back(p->name);
    return p->consume;
}
const WidgetClassData probe_data = {probe_input, {nullptr, nullptr}, nullptr};
const lv_obj_class_t probe_class = {&widget_lvgl_class,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    const_cast<WidgetClassData*>(&probe_data),
                                    "probe",
                                    10,
                                    10,
                                    0,
                                    0,
                                    sizeof(Probe),
                                    0};

struct Callback {
    const char* name;
    bool consume;
};
bool user_input(const InputEvent*, void* context) {
    auto* c = static_cast<Callback*>(context);
    g_seen.push_back(c->name);
    return c->consume;
}

TEST_F(GuiTest, InputVisitsLayersSystemToBottom) {
    run_gui([](Gui* gui) {
        static Callback cbs[GuiLayerIdMax] = {
            {"sys-cb", false}, {"top-cb", false}, {"main-cb", false}, {"bottom-cb", false}};
        Probe* probes[GuiLayerIdMax][GuiDisplayIdMax];
        const char* names[GuiLayerIdMax][GuiDisplayIdMax] = {
            {"sys-f", "sys-b"}, {"top-f", "top-b"}, {"main-f", "main-b"}, {"bottom-f", "bottom-b"}};
        gui_lock(gui);
        for (uint8_t l = 0; l < GuiLayerIdMax; l++) {
            GuiLayer* layer = gui_get_layer(gui, static_cast<GuiLayerId>(l));
            gui_layer_add_input_callback(layer, user_input, &cbs[l]);
            for (uint8_t d = 0; d < GuiDisplayIdMax; d++) {
                auto* p = reinterpret_cast<Probe*>(widget_create(
                    &probe_class, gui_layer_get_root_widget(layer, static_cast<GuiDisplayId>(d))));
                p->name = names[l][d];
                probes[l][d] = p;
            }
        }
        gui_unlock(gui);
        auto send = [&] {
            g_seen.clear();
            const InputEvent e = {InputKeyOk, InputTypeShort, 0, 1};
            gui_send_input(gui, &e);
            gui_test::settle(16);
        };
        // Nobody consumes: every layer sees it, then it is dropped.
        send();
        EXPECT_EQ(g_seen, (std::vector<std::string>{"sys-f", "sys-b", "sys-cb", "top-f", "top-b",
                                                    "top-cb", "main-f", "main-b", "main-cb",
                                                    "bottom-f", "bottom-b", "bottom-cb"}));
        // The back display's System widget consumes: both System widgets
        // were asked, the System list and later layers never are.
        probes[GuiLayerIdSystem][GuiDisplayIdBack]->consume = true;
        send();
        EXPECT_EQ(g_seen, (std::vector<std::string>{"sys-f", "sys-b"}));
        // Hidden, it neither sees nor consumes; a Main callback consumes.
        gui_lock(gui);
        lv_obj_add_flag(&probes[GuiLayerIdSystem][GuiDisplayIdBack]->widget.base,
                        LV_OBJ_FLAG_HIDDEN);
        gui_unlock(gui);
        cbs[GuiLayerIdMain].consume = true;
        send();
        EXPECT_EQ(g_seen, (std::vector<std::string>{"sys-f", "sys-cb", "top-f", "top-b", "top-cb",
                                                    "main-f", "main-b", "main-cb"}));
    });
}

TEST_F(GuiTest, LibraryLogLinesLoseTheirLineBreak) {
    harness::Result r = run_gui([](Gui* gui) {
        gui_lock(gui);
        lv_log_add(LV_LOG_LEVEL_WARN, "probe", "x");
        lv_log_add(LV_LOG_LEVEL_TRACE, "probe", "y");
        gui_unlock(gui);
    });
    EXPECT_NE(r.log.find("Gui"), std::string::npos);
    EXPECT_NE(r.log.find("[Warn] probe: x\r\n"), std::string::npos) << r.log;
}

}  // namespace
