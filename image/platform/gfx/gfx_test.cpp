// Behaviour of the graphics library: objects and events, styles, layout,
// timers and animations, file paths, binary fonts and the image decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/kernel.h"
#include "harness/gfx_test_support.h"
#include "lib/lvgl_addons/lv_fonts.h"

using gfx_test::Display;

// The font as compiled C data. SameGlyphsAsTheCompiledTwin holds it against the same font loaded
// from the binary file that font_file() reads.
extern "C" const lv_font_t lv_font_test_mono_9;

namespace {

// One list shared by the constructor, the destructor, the theme callback and the create handler,
// so the order between these four is recorded and not just how often each one ran.
std::vector<std::string> g_trace;

void trace_ctor(const lv_obj_class_t*, lv_obj_t*) {
    g_trace.push_back("ctor");
}
void trace_dtor(const lv_obj_class_t*, lv_obj_t*) {
    g_trace.push_back("dtor");
}
// Derives from lv_obj_class and adds no fields of its own, so the instance size is that of a plain
// lv_obj_t. The callbacks compare class_p with this address to pick out the test's objects.
const lv_obj_class_t trace_class = {&lv_obj_class,    trace_ctor, trace_dtor, nullptr, nullptr,
                                    "trace",          10,         10,         0,       0,
                                    sizeof(lv_obj_t), 0};

// The theme serves the whole display, so it can be called for objects of other classes too. The
// class check keeps those out of the trace.
void theme_cb(lv_theme_t*, lv_obj_t* obj) {
    if (obj->class_p == &trace_class) {
        g_trace.push_back("theme");
    }
}
// The handler is registered on the display, not on an object, so the new object arrives as the
// event's parameter.
void create_cb(lv_event_t* e) {
    auto* obj = static_cast<lv_obj_t*>(lv_event_get_param(e));
    if (obj->class_p == &trace_class) {
        g_trace.push_back("create");
    }
}

// Pins the order theme, constructor, create event for a parent and then its child, and that
// deleting the parent also destroys the child.
TEST(GfxObject, CreationOrderAndDeleteWithSubtree) {
    gfx_test::run([] {
        Display* d = gfx_test::make_display(72, 16, LV_COLOR_FORMAT_RGB888);
        lv_theme_t th = {};
        th.apply_cb = theme_cb;
        lv_display_set_theme(d->disp, &th);
        lv_display_add_event_cb(d->disp, create_cb, LV_EVENT_CREATE, nullptr);
        // Creation takes two calls: the first makes the object under its parent, and
        // lv_obj_class_init_obj then has the theme applied and the constructor run. The parent is
        // fully initialised before the child is made, so the two triples in the trace do not
        // interleave.
        lv_obj_t* parent = lv_obj_class_create_obj(&trace_class, lv_screen_active());
        lv_obj_class_init_obj(parent);
        lv_obj_t* child = lv_obj_class_create_obj(&trace_class, parent);
        lv_obj_class_init_obj(child);
        EXPECT_EQ(g_trace,
                  (std::vector<std::string>{"theme", "ctor", "create", "theme", "ctor", "create"}));
        g_trace.clear();
        // Only the parent is deleted here, so the second "dtor" has to come from the child.
        lv_obj_delete(parent);
        EXPECT_EQ(g_trace, (std::vector<std::string>{"dtor", "dtor"}));
        EXPECT_EQ(lv_obj_get_child_count(lv_screen_active()), 0u);
    });
}

// Call counts by handler: index 0 for count0, 1 for remover, 2 for count2.
int g_calls[3];
void count0(lv_event_t*) {
    g_calls[0]++;
}
// Removes itself while it is running and also count0, which stands after it in the list. Dispatch
// must neither call the removed handler nor lose its place and skip the one that follows.
void remover(lv_event_t* e) {
    g_calls[1]++;
    lv_obj_t* obj = lv_event_get_current_target_obj(e);
    lv_obj_remove_event_cb(obj, remover);
    lv_obj_remove_event_cb(obj, count0);
}
void count2(lv_event_t*) {
    g_calls[2]++;
}

TEST(GfxObject, HandlersRemovableDuringDispatch) {
    gfx_test::run([] {
        gfx_test::make_display(72, 16, LV_COLOR_FORMAT_RGB888);
        lv_obj_t* o = lv_obj_create(lv_screen_active());
        // The order of registration matters: remover has to come before count0, or count0 would
        // run once before being removed. The first send runs remover, passes over count0 and
        // reaches count2; the second finds only count2.
        lv_obj_add_event_cb(o, remover, LV_EVENT_VALUE_CHANGED, nullptr);
        lv_obj_add_event_cb(o, count0, LV_EVENT_VALUE_CHANGED, nullptr);
        // Registered for every event code, so its count of 2 also depends on nothing else sending
        // events to this object between here and the checks.
        lv_obj_add_event_cb(o, count2, LV_EVENT_ALL, nullptr);
        lv_obj_send_event(o, LV_EVENT_VALUE_CHANGED, nullptr);
        lv_obj_send_event(o, LV_EVENT_VALUE_CHANGED, nullptr);
        // The remover ran once, the handler it removed never, the last one both times.
        EXPECT_EQ(g_calls[1], 1);
        EXPECT_EQ(g_calls[0], 0);
        EXPECT_EQ(g_calls[2], 2);
        EXPECT_EQ(lv_obj_get_event_count(o), 1u);
    });
}

TEST(GfxStyle, LaterAndStateSpecificStylesWinTextInherits) {
    gfx_test::run([] {
        gfx_test::make_display(72, 16, LV_COLOR_FORMAT_RGB888);
        // An object keeps pointers to its styles rather than copies, so these are static and
        // outlive the lambda's stack frame.
        static lv_style_t a, b, focused;
        lv_style_init(&a);
        lv_style_init(&b);
        lv_style_init(&focused);
        lv_style_set_text_color(&a, lv_color_hex(0x111111));
        lv_style_set_text_color(&b, lv_color_hex(0x222222));
        lv_style_set_text_color(&focused, lv_color_hex(0x333333));
        lv_obj_t* parent = lv_obj_create(lv_screen_active());
        lv_obj_t* child = lv_label_create(parent);
        // Added first, so by order alone it would lose to both styles added later. That it wins
        // once the parent is focused shows that a matching state outranks order.
        lv_obj_add_style(parent, &focused, LV_STATE_FOCUSED);
        lv_obj_add_style(parent, &a, 0);
        lv_obj_add_style(parent, &b, 0);
        // Packs a colour as 0xRRGGBB so that it can be compared with the constants above.
        auto hex = [](lv_color_t c) { return (c.red << 16) | (c.green << 8) | c.blue; };
        // The child is given no text colour here, so the value read through it is the parent's. Of
        // the two stateless styles b was added last and wins; the focused style does not count
        // yet.
        EXPECT_EQ(hex(lv_obj_get_style_text_color(child, 0)), 0x222222);
        lv_obj_add_style(parent, &a, 0);  // moves to the top
        EXPECT_EQ(hex(lv_obj_get_style_text_color(child, 0)), 0x111111);
        lv_obj_add_state(parent, LV_STATE_FOCUSED);
        EXPECT_EQ(hex(lv_obj_get_style_text_color(child, 0)), 0x333333);
        // Not inherited: the child's background stays transparent.
        lv_obj_set_style_bg_opa(parent, 255, 0);
        EXPECT_EQ(lv_obj_get_style_bg_opa(child, 0), 0);
    });
}

TEST(GfxLayout, PercentContentAndOutsideAlignment) {
    gfx_test::run([] {
        gfx_test::make_display(160, 80, LV_COLOR_FORMAT_L8);
        lv_obj_t* scr = lv_screen_active();
        lv_obj_t* box = lv_obj_create(scr);
        lv_obj_remove_style_all(box);
        // Percentages are taken of the parent: 50% of 160 is 80 and 150% of 80 is 120. The box may
        // be taller than the screen; centred, it spans x 40..119 and starts at y -20.
        lv_obj_set_size(box, LV_PCT(50), LV_PCT(150));
        lv_obj_align(box, LV_ALIGN_CENTER, 0, 0);
        lv_obj_t* l = lv_label_create(scr);
        lv_label_set_text(l, "AAA");
        lv_obj_set_style_text_font(l, &lv_font_zent_regular_9, 0);
        lv_obj_t* out = lv_obj_create(scr);
        lv_obj_remove_style_all(out);
        lv_obj_set_size(out, 10, 4);
        // Aligning to another object is worked out once, from where that object is at the time of
        // the call, so the box is given its size and place first.
        lv_obj_align_to(out, box, LV_ALIGN_OUT_RIGHT_MID, 1, 0);
        lv_obj_update_layout(scr);
        EXPECT_EQ(lv_obj_get_width(box), 80);
        EXPECT_EQ(lv_obj_get_height(box), 120);
        EXPECT_EQ(box->coords.x1, 40);
        // The label has no set width, so it shrinks to its text: three times the advance of one
        // "A".
        EXPECT_EQ(lv_obj_get_width(l),
                  3 * lv_font_get_glyph_width(&lv_font_zent_regular_9, 'A', 0));
        EXPECT_EQ(lv_obj_get_height(l), 13);
        // Coordinates are inclusive. The first column outside the box is x2 + 1, and the offset of
        // 1 makes it x2 + 2: with x2 at 119 the object starts at 121.
        EXPECT_EQ(out->coords.x1, box->coords.x2 + 2);
        EXPECT_EQ(out->coords.y1, box->coords.y1 + (120 - 4) / 2);
    });
}

TEST(GfxLayout, FlexPlacementAndLayoutChangedEvent) {
    gfx_test::run([] {
        gfx_test::make_display(160, 80, LV_COLOR_FORMAT_L8);
        // Expected x of three 10-pixel children in a 98-pixel row with a gap of 2. They take 34,
        // which leaves 64 to share. Evenly gives 64 / 4 = 16 before the first and between all, on
        // top of the gap: 16, 16 + 10 + 2 + 16 = 44, 72. Around gives 64 / 3 = 21 between and half
        // of that, 10, at the start. Between gives 64 / 2 = 32 between and nothing at the ends.
        const struct {
            lv_flex_align_t place;
            int32_t x[3];
        } cases[] = {
            {LV_FLEX_ALIGN_START, {0, 12, 24}},         {LV_FLEX_ALIGN_END, {64, 76, 88}},
            {LV_FLEX_ALIGN_CENTER, {32, 44, 56}},       {LV_FLEX_ALIGN_SPACE_EVENLY, {16, 44, 72}},
            {LV_FLEX_ALIGN_SPACE_AROUND, {10, 43, 76}}, {LV_FLEX_ALIGN_SPACE_BETWEEN, {0, 44, 88}},
        };
        for (const auto& c : cases) {
            lv_obj_t* row = lv_obj_create(lv_screen_active());
            lv_obj_remove_style_all(row);
            lv_obj_set_size(row, 98, 20);
            lv_obj_set_flex_flow(row, LV_FLEX_FLOW_ROW);
            lv_obj_set_flex_align(row, c.place, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_START);
            lv_obj_set_style_pad_column(row, 2, 0);
            // Static because the handler must be a plain function pointer, and a lambda that
            // captured a local would not convert to one. It keeps its value from case to case,
            // hence the reset.
            static int changed;
            changed = 0;
            lv_obj_add_event_cb(
                row, [](lv_event_t*) { changed++; }, LV_EVENT_LAYOUT_CHANGED, nullptr);
            for (int i = 0; i < 3; i++) {
                lv_obj_t* b = lv_obj_create(row);
                lv_obj_remove_style_all(b);
                lv_obj_set_size(b, 10, 6);
            }
            // Positions are not up to date until the layout has run, so this comes before the
            // coordinates are read.
            lv_obj_update_layout(row);
            for (int i = 0; i < 3; i++) {
                EXPECT_EQ(lv_obj_get_x(lv_obj_get_child(row, i)), c.x[i]) << c.place << "/" << i;
                // Centred across the row: (20 - 6) / 2 = 7, whatever the placement along it.
                EXPECT_EQ(lv_obj_get_y(lv_obj_get_child(row, i)), 7);
            }
            // A lower bound only: how many layout passes the row goes through is not part of what
            // is checked.
            EXPECT_GE(changed, 1);
            lv_obj_delete(row);
        }
    });
}

TEST(GfxLayout, FocusGroupScrollsSnappedRowsToTheCentre) {
    gfx_test::run([] {
        gfx_test::make_display(160, 80, LV_COLOR_FORMAT_L8);
        lv_obj_t* list = lv_obj_create(lv_screen_active());
        lv_obj_remove_style_all(list);
        lv_obj_set_size(list, 100, 40);
        lv_obj_set_flex_flow(list, LV_FLEX_FLOW_COLUMN);
        lv_obj_set_scroll_snap_y(list, LV_SCROLL_SNAP_CENTER);
        lv_group_t* g = lv_group_create();
        // Without wrapping, moving on from the last row leaves the focus there instead of going
        // back to the first.
        lv_group_set_wrap(g, false);
        for (int i = 0; i < 6; i++) {
            lv_obj_t* row = lv_obj_create(list);
            lv_obj_remove_style_all(row);
            // Six rows of 10 make 60 pixels of content in a view of 40, so the scroll position can
            // range from 0 to 20.
            lv_obj_set_size(row, LV_PCT(100), 10);
            lv_group_add_obj(g, row);
        }
        lv_obj_update_layout(list);
        // Nothing has moved the focus yet: the first object added to a group takes it on being
        // added.
        EXPECT_TRUE(lv_obj_has_state(lv_obj_get_child(list, 0), LV_STATE_FOCUSED));
        EXPECT_EQ(lv_obj_get_scroll_top(list), 0);  // the first row cannot be centred
        // Three steps from row 0 lead to row 3. Its centre is at 35 and the middle of the view at
        // 20, so the list has to scroll by 15.
        lv_group_focus_next(g);
        lv_group_focus_next(g);
        lv_group_focus_next(g);
        // Row 3 spans 30..39 of the content: its centre at the list's centre (20).
        EXPECT_EQ(lv_obj_get_scroll_top(list), 15);
        EXPECT_FALSE(lv_obj_has_state(lv_obj_get_child(list, 0), LV_STATE_FOCUSED));
        lv_group_focus_next(g);
        lv_group_focus_next(g);
        lv_group_focus_next(g);  // no wrap: stays on the last row
        EXPECT_EQ(lv_group_get_focused(g), lv_obj_get_child(list, 5));
        // Centring row 5 would take 55 - 20 = 35, more than the 20 that the content allows.
        EXPECT_EQ(lv_obj_get_scroll_top(list), 20);  // bounded by the content
        EXPECT_EQ(lv_obj_get_scroll_bottom(list), 0);
        // A group is not part of the object tree and does not go away with the rows, so it is
        // deleted by itself.
        lv_group_delete(g);
    });
}

TEST(GfxTimer, PeriodicTimersAndAnimationsFollowTheTick) {
    gfx_test::run([] {
        static int fired;
        static std::vector<int32_t> values;
        // Falls due every 100 ms. The 800 ms simulated below would leave room for more than two
        // calls, so a count of 2 shows that the repeat limit holds.
        lv_timer_t* t = lv_timer_create([](lv_timer_t*) { fired++; }, 100, nullptr);
        lv_timer_set_repeat_count(t, 2);
        lv_anim_t a;
        lv_anim_init(&a);
        // Serves only as the animation's identity; the callback ignores the pointer and records
        // the value it is given.
        static int var;
        lv_anim_set_var(&a, &var);
        lv_anim_set_exec_cb(&a, [](void*, int32_t v) { values.push_back(v); });
        lv_anim_set_values(&a, 0, 100);
        lv_anim_set_duration(&a, 200);
        lv_anim_set_delay(&a, 100);
        lv_anim_set_repeat_count(&a, 2);
        lv_anim_start(&a);
        // 80 steps of 10 ms. The animation needs 100 ms of delay and two runs of 200 ms, 500 in
        // all, so it is over well before the end. Time has to pass before each handler call, as
        // the handler only runs what has fallen due.
        for (int ms = 0; ms < 800; ms += 10) {
            quor_delay_ms(10);
            lv_timer_periodic_handler();
        }
        EXPECT_EQ(fired, 2);  // repeat count 2, then deleted
        // An empty list has no back(), so this check has to stop the lambda before the next line.
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.back(), 100);
        EXPECT_EQ(std::count(values.begin(), values.end(), 100), 2);  // two runs ended
        EXPECT_EQ(lv_anim_count_running(), 0u);
    });
}

TEST(GfxFs, DriveLetters) {
    gfx_test::run([] {
        // The key has no drive letter. The path with "C:" and the one without a letter must both
        // lead to this entry, while "D:" must find nothing.
        gfx_test::files()["/a.txt"] = {'h', 'i'};
        lv_fs_file_t f;
        ASSERT_EQ(lv_fs_open(&f, "C:/a.txt", LV_FS_MODE_RD), LV_FS_RES_OK);
        lv_fs_close(&f);
        ASSERT_EQ(lv_fs_open(&f, "/a.txt", LV_FS_MODE_RD), LV_FS_RES_OK);
        // Zeroed and longer than the file, so the two bytes read are followed by a terminator and
        // can be compared as a string.
        char buf[4] = {};
        uint32_t br = 0;
        // Asks for 4 bytes of a 2-byte file. Reaching the end early is not an error; only the
        // count in br tells how much was read.
        EXPECT_EQ(lv_fs_read(&f, buf, 4, &br), LV_FS_RES_OK);
        EXPECT_EQ(br, 2u);
        EXPECT_STREQ(buf, "hi");
        lv_fs_close(&f);
        EXPECT_EQ(lv_fs_open(&f, "D:/a.txt", LV_FS_MODE_RD), LV_FS_RES_NOT_EX);
    });
}

std::vector<std::string> g_lines;

TEST(GfxLog, EveryLineEndsInOneLineBreakEvenWhenCut) {
    gfx_test::run([] {
        // Each line is copied into a std::string, so the checks do not depend on the logger's
        // buffer staying unchanged. The list is global because the lambda must convert to a plain
        // function pointer.
        lv_log_register_print_cb([](lv_log_level_t, const char* line) { g_lines.push_back(line); });
        LV_LOG_WARN("short %d", 1);
        LV_LOG_WARN("%s", std::string(400, 'x').c_str());
        // Taken off before the checks, since a failed ASSERT leaves the lambda at once and would
        // skip it.
        lv_log_register_print_cb(nullptr);
        ASSERT_EQ(g_lines.size(), 2u);
        // Searches for the text instead of comparing the whole line, which leaves room for
        // whatever the logger puts in front.
        EXPECT_NE(g_lines[0].find("short 1\n"), std::string::npos);
        for (const std::string& l : g_lines) {
            EXPECT_EQ(l.back(), '\n');
            // Together with the check on the last character, this means that the one line break is
            // the final one, in the long line too.
            EXPECT_EQ(std::count(l.begin(), l.end(), '\n'), 1);
        }
    });
}

// ---- Binary fonts -------------------------------------------------------------------------

std::vector<uint8_t> font_file() {
    return gfx_test::read_host_file(
        gfx_test::source_path("image/platform/gfx/testdata/mono_9.font"));
}

TEST(GfxBinfont, SameGlyphsAsTheCompiledTwin) {
    gfx_test::run([] {
        std::vector<uint8_t> bytes = font_file();
        lv_font_t* bin =
            lv_binfont_create_from_buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_NE(bin, nullptr);
        const lv_font_t* compiled = &lv_font_test_mono_9;
        int checked = 0;
        // Goes through every code point from the space up to 0xFFFF, not just those in the font,
        // so a character that only one of the two has is found as well.
        for (uint32_t cp = 0x20; cp < 0x10000; cp++) {
            lv_font_glyph_dsc_t a;
            lv_font_glyph_dsc_t b;
            bool in_a = compiled->get_glyph_dsc(compiled, &a, cp, 0);
            bool in_b = bin->get_glyph_dsc(bin, &b, cp, 0);
            ASSERT_EQ(in_a, in_b) << std::hex << cp;
            // A glyph missing from both fonts has no descriptor to compare.
            if (!in_a) {
                continue;
            }
            ASSERT_EQ(a.adv_w, b.adv_w) << cp;
            ASSERT_EQ(a.box_w, b.box_w) << cp;
            ASSERT_EQ(a.box_h, b.box_h) << cp;
            ASSERT_EQ(a.ofs_x, b.ofs_x) << cp;
            ASSERT_EQ(a.ofs_y, b.ofs_y) << cp;
            // The extra byte keeps the buffer from being empty when the glyph's box is, as an
            // empty vector may have a null data pointer.
            std::vector<uint8_t> pa(a.box_w * a.box_h + 1);
            std::vector<uint8_t> pb(pa.size());
            // The descriptors are not initialised above, so resolved_font is valid only because
            // get_glyph_dsc set it. The same descriptor then tells the bitmap call which glyph to
            // draw.
            ASSERT_TRUE(a.resolved_font->get_glyph_bitmap(&a, pa.data()));
            ASSERT_TRUE(b.resolved_font->get_glyph_bitmap(&b, pb.data()));
            ASSERT_EQ(pa, pb) << cp;
            checked++;
        }
        // A fixed count, because two fonts that found no glyphs at all would agree everywhere.
        EXPECT_EQ(checked, 236);  // DejaVu Sans Mono lacks U+FF0F
        // And the same text through both is the same picture.
        std::vector<uint8_t> pictures[2];
        const lv_font_t* fonts[2] = {compiled, bin};
        for (int i = 0; i < 2; i++) {
            Display* d = gfx_test::make_display(160, 80, LV_COLOR_FORMAT_L8);
            lv_obj_t* l = lv_label_create(lv_display_get_screen_active(d->disp));
            lv_obj_set_style_text_font(l, fonts[i], 0);
            lv_obj_set_style_text_color(l, lv_color_white(), 0);
            // Narrow enough for the text to wrap, so the line breaks, which follow from the glyph
            // widths, have to agree too.
            lv_obj_set_width(l, 150);
            lv_label_set_text(
                l,
                "Mono 9: Hello, \xD0\x9C\xD0\xB8\xD1\x80! \xE2\x82\xAC\xE2\x86\x92 0123 "
                "wrapped onto the next line");
            gfx_test::render(d);
            // Copies the pixels while the display still exists; it is deleted on the next line.
            pictures[i] = d->buffer;
            lv_display_delete(d->disp);
        }
        EXPECT_EQ(pictures[0], pictures[1]);
        // Two blank pictures would also be equal, so a minimum of lit pixels is required.
        EXPECT_GT(
            std::count_if(pictures[0].begin(), pictures[0].end(), [](uint8_t v) { return v > 0; }),
            200);
        lv_binfont_destroy(bin);
    });
}

// Damaged copies: every one is declined, none read outside the buffer.
TEST(GfxBinfont, DamagedFilesAreDeclined) {
    gfx_test::run([] {
        std::vector<uint8_t> good = font_file();
        // Overwrites four bytes in the host's byte order, as the walk below reads them. memcpy is
        // used because the position need not be aligned.
        auto u32 = [](std::vector<uint8_t>& v, size_t at, uint32_t x) { memcpy(&v[at], &x, 4); };
        size_t cmap = 0;
        size_t loca = 0;
        // Walks the tables: each starts with a 4-byte length, which counts its own header, and a
        // 4-byte tag, so adding the length leads to the next one. It relies on the lengths being
        // right and therefore runs on the undamaged file.
        for (size_t at = 0; at + 8 <= good.size();) {
            uint32_t len;
            memcpy(&len, &good[at], 4);
            if (memcmp(&good[at + 4], "cmap", 4) == 0)
                cmap = at;
            if (memcmp(&good[at + 4], "loca", 4) == 0)
                loca = at;
            at += len;
        }
        // Offset 0 belongs to the first table in the file, so 0 can stand for "not found".
        ASSERT_NE(cmap, 0u);
        ASSERT_NE(loca, 0u);
        // Each entry damages its own copy of the good file. Offsets into cmap and loca count from
        // the start of the table, whose first 8 bytes are length and tag; the others count from
        // the start of the file.
        const struct {
            const char* what;
            std::function<void(std::vector<uint8_t>&)> damage;
        } cases[] = {
            {"truncated by one byte", [](std::vector<uint8_t>& v) { v.pop_back(); }},
            {"head only", [](std::vector<uint8_t>& v) { v.resize(48); }},
            {"table length past the end", [&](std::vector<uint8_t>& v) { u32(v, 0, 0x7FFFFFFF); }},
            {"huge glyph count", [&](std::vector<uint8_t>& v) { u32(v, loca + 8, 0xFFFFFF); }},
            {"glyph offset outside glyf",
             [&](std::vector<uint8_t>& v) {
                 // The glyph count takes bytes 8 to 11 and the offsets follow from byte 12. With
                 // two-byte offsets this is the second one, raised to 65535.
                 v[loca + 14] = 0xFF;
                 v[loca + 15] = 0xFF;
             }},
            {"cmap count huge", [&](std::vector<uint8_t>& v) { u32(v, cmap + 8, 5000); }},
            {"cmap data offset outside",
             [&](std::vector<uint8_t>& v) {
                 // So near the top of 32 bits that a sum can wrap: adding 0x100 gives 0. A bounds
                 // check that looked only at a 32-bit sum could let it pass.
                 u32(v, cmap + 12, 0xFFFFFF00);
                 v[cmap + 26] = 1;
             }},
            {"glyph ids past the glyphs",
             [&](std::vector<uint8_t>& v) {
                 // Low byte first this reads 0x7FFF, or 32767, far more glyphs than the font
                 // holds.
                 v[cmap + 22] = 0xFF;
                 v[cmap + 23] = 0x7F;
             }},
            {"compressed", [](std::vector<uint8_t>& v) { v[41] = 1; }},
            {"bpp 3", [](std::vector<uint8_t>& v) { v[37] = 3; }},
        };
        for (const auto& c : cases) {
            std::vector<uint8_t> v = good;
            c.damage(v);
            // An exact-size heap copy, so a read one byte too far is caught.
            auto* exact = static_cast<uint8_t*>(malloc(v.size()));
            memcpy(exact, v.data(), v.size());
            lv_font_t* f = lv_binfont_create_from_buffer(exact, static_cast<uint32_t>(v.size()));
            EXPECT_EQ(f, nullptr) << c.what;
            // When a case passes, f is null here, so the destroy function has to accept null.
            lv_binfont_destroy(f);
            free(exact);
        }
        // One byte over the limit.
        gfx_test::files()["/big.font"] = std::vector<uint8_t>(LV_BINFONT_MAX_FILE_SIZE + 1, 0);
        EXPECT_EQ(lv_binfont_create("/big.font"), nullptr);
        EXPECT_EQ(lv_binfont_create("/missing.font"), nullptr);
        // The undamaged bytes do load by path, so the two nulls above do not come from a path
        // loader that declines everything.
        gfx_test::files()["/ok.font"] = good;
        lv_font_t* ok = lv_binfont_create("/ok.font");
        EXPECT_NE(ok, nullptr);
        lv_binfont_destroy(ok);
    });
}

// ---- Image decoder ------------------------------------------------------------------------

std::vector<uint8_t> image_file(uint8_t cf, uint16_t w, uint16_t h, uint16_t stride,
                                uint16_t flags = 0, size_t extra = 0) {
    // The 12-byte header, with 16-bit values low byte first: a leading 0x19, the format, flags,
    // width, height, stride and two zero bytes.
    std::vector<uint8_t> v = {0x19,
                              cf,
                              static_cast<uint8_t>(flags),
                              static_cast<uint8_t>(flags >> 8),
                              static_cast<uint8_t>(w),
                              static_cast<uint8_t>(w >> 8),
                              static_cast<uint8_t>(h),
                              static_cast<uint8_t>(h >> 8),
                              static_cast<uint8_t>(stride),
                              static_cast<uint8_t>(stride >> 8),
                              0,
                              0};
    // Palette entries take 4 bytes each, so an I1 image has 8 bytes of palette between header and
    // pixels.
    size_t pal = lv_color_format_palette_size(static_cast<lv_color_format_t>(cf)) * 4;
    // Normally stride times height. RGB565A8 has an alpha plane of one byte per pixel after the
    // two-byte colours, hence half as much again: 3 by 2 with stride 6 gives 12 + 6 = 18.
    size_t planes = static_cast<size_t>(stride) * h * (cf == LV_COLOR_FORMAT_RGB565A8 ? 3 : 2) / 2;
    v.resize(v.size() + pal + planes + extra, 0);
    return v;
}

// The header query and the open must give the same verdict, so that a file accepted by the first
// does not fail in the second.
TEST(GfxBinDecoder, InfoAndOpenDeclineTheSameFiles) {
    gfx_test::run([] {
        std::vector<uint8_t> legacy = image_file(LV_COLOR_FORMAT_RGB888, 2, 2, 6);
        legacy[0] = LV_COLOR_FORMAT_RGB888;  // no magic: the first byte is the format
        // Most declined entries differ from a good file in one respect. Nine I1 pixels need 2
        // bytes, so a stride of 1 is too short; four RGB888 pixels need 12, so 11 is. The 1100 by
        // 1000 image has the right stride, (1100 + 7) / 8 = 138, and all its data, so only its
        // size can count against it. Eleven bytes are one short of a header.
        const struct {
            const char* path;
            std::vector<uint8_t> data;
            bool ok;
        } cases[] = {
            {"/ok.image", image_file(LV_COLOR_FORMAT_I1, 9, 3, 2), true},
            {"/ok.bin", image_file(LV_COLOR_FORMAT_I1, 9, 3, 2), false},
            {"/legacy.image", legacy, true},
            {"/short.image",
             [] {
                 auto v = image_file(LV_COLOR_FORMAT_I1, 9, 3, 2);
                 v.pop_back();
                 return v;
             }(),
             false},
            {"/stride.image", image_file(LV_COLOR_FORMAT_I1, 9, 3, 1), false},
            {"/rgb_stride.image", image_file(LV_COLOR_FORMAT_RGB888, 4, 2, 11), false},
            {"/l8.image", image_file(LV_COLOR_FORMAT_L8, 4, 4, 4), false},
            {"/unknown.image", image_file(0, 4, 4, 4), false},
            {"/compressed.image",
             image_file(LV_COLOR_FORMAT_RGB888, 2, 2, 6, LV_IMAGE_FLAGS_COMPRESSED, 12), false},
            {"/huge.image", image_file(LV_COLOR_FORMAT_I1, 1100, 1000, 138), false},
            {"/header.image", std::vector<uint8_t>(11, 0x19), false},
            {"/a565.image", image_file(LV_COLOR_FORMAT_RGB565A8, 3, 2, 6), true},
        };
        for (const auto& c : cases) {
            // Each case has its own path, so a result remembered for one cannot answer for
            // another.
            gfx_test::files()[c.path] = c.data;
            lv_image_header_t h;
            bool info = lv_image_decoder_get_info(c.path, &h) == LV_RESULT_OK;
            lv_image_decoder_dsc_t dsc;
            lv_image_decoder_args_t args = {};
            bool open = lv_image_decoder_open(&dsc, c.path, &args) == LV_RESULT_OK;
            // Only a successful open leaves something to close.
            if (open) {
                lv_image_decoder_close(&dsc);
            }
            EXPECT_EQ(info, c.ok) << c.path;
            EXPECT_EQ(open, c.ok) << c.path;
        }
    });
}

// Line-by-line reads of indexed images at any start column give the same
// pixels as the whole decode, and read only bytes inside the row.
TEST(GfxBinDecoder, PartialRowsMatchWholeDecode) {
    gfx_test::run([] {
        for (uint8_t cf : {LV_COLOR_FORMAT_I1, LV_COLOR_FORMAT_I2, LV_COLOR_FORMAT_I4}) {
            uint32_t bpp = lv_color_format_get_bpp(static_cast<lv_color_format_t>(cf));
            uint16_t w = 13;
            // Rounded up to whole bytes: 13 pixels take 2, 4 and 7 bytes at 1, 2 and 4 bits. Each
            // of these rows ends with unused bits, which must not show up as pixels.
            uint16_t stride = static_cast<uint16_t>((w * bpp + 7) / 8);
            std::vector<uint8_t> f = image_file(cf, w, 2, stride);
            size_t pal = (1u << bpp) * 4;
            for (size_t i = 0; i < (1u << bpp); i++) {
                // Gives each palette entry its own first byte, from 0 up to 15 * 17 = 255, and
                // makes it opaque, so a wrong index shows as a wrong colour.
                f[12 + i * 4] = static_cast<uint8_t>(i * 17), f[12 + i * 4 + 3] = 255;
            }
            for (size_t i = 12 + pal; i < f.size(); i++) {
                // 37 is odd, so the low byte does not repeat within 256 steps and neighbouring
                // bytes differ. A row or column read from the wrong place is then likely to show.
                f[i] = static_cast<uint8_t>(i * 37 + 11);
            }
            gfx_test::files()["/p.image"] = f;
            // All three formats use the same path, so an image cached in an earlier round has to
            // go first.
            lv_image_cache_drop("/p.image");
            lv_image_decoder_dsc_t whole;
            lv_image_decoder_args_t args = {};
            ASSERT_EQ(lv_image_decoder_open(&whole, "/p.image", &args), LV_RESULT_OK);
            // Copied before the close, which may release the decoded data. Four bytes per pixel
            // with no padding between rows: 13 * 2 * 4 = 104.
            std::vector<uint8_t> ref(whole.decoded->data, whole.decoded->data + w * 2 * 4);
            lv_image_decoder_close(&whole);
            for (int32_t x1 = 0; x1 < w; x1++) {
                lv_image_decoder_dsc_t dsc;
                args.no_cache = true;
                ASSERT_EQ(lv_image_decoder_open(&dsc, "/p.image", &args), LV_RESULT_OK);
                lv_area_t full = {x1, 0, w - 1, 1};
                // line carries the progress from call to call. LV_COORD_MIN marks that nothing has
                // been decoded yet; each call then moves on by one row, and the call after the
                // last row is declined.
                lv_area_t line = {0, LV_COORD_MIN, 0, LV_COORD_MIN};
                for (int32_t y = 0; y < 2; y++) {
                    ASSERT_EQ(lv_image_decoder_get_area(&dsc, &full, &line), LV_RESULT_OK);
                    ASSERT_EQ(line.y1, y);
                    // The partial row starts at column x1, so it is compared from there. For x1 =
                    // 5 and y = 1 the reference starts at (13 + 5) * 4 = 72 and 8 * 4 = 32 bytes
                    // are compared.
                    EXPECT_EQ(memcmp(dsc.decoded->data, &ref[(y * w + x1) * 4], (w - x1) * 4), 0)
                        << "cf " << int(cf) << " x1 " << x1 << " y " << y;
                }
                EXPECT_EQ(lv_image_decoder_get_area(&dsc, &full, &line), LV_RESULT_INVALID);
                lv_image_decoder_close(&dsc);
            }
        }
    });
}

TEST(GfxBinDecoder, NinthPixelOfAnI1RowIsBit7OfItsSecondByte) {
    gfx_test::run([] {
        std::vector<uint8_t> f = image_file(LV_COLOR_FORMAT_I1, 9, 1, 2);
        // The palette follows the 12-byte header, so entry 1 is at 16 and the pixels start at 20.
        // The bytes of an entry are blue, green, red, alpha.
        f[16 + 0] = 0, f[16 + 1] = 0, f[16 + 2] = 255, f[16 + 3] = 255;  // entry 1: red
        f[20] = 0x00;
        // The highest bit is the leftmost pixel, so 0x80 in the second byte sets pixel 8 alone.
        // Reading bits from the low end would leave that pixel at entry 0.
        f[21] = 0x80;
        gfx_test::files()["/i1.image"] = f;
        lv_image_decoder_dsc_t dsc;
        lv_image_decoder_args_t args = {};
        ASSERT_EQ(lv_image_decoder_open(&dsc, "/i1.image", &args), LV_RESULT_OK);
        const uint8_t* px = dsc.decoded->data;
        EXPECT_EQ(px[7 * 4 + 3], 0);    // eighth pixel: entry 0, transparent
        EXPECT_EQ(px[8 * 4 + 2], 255);  // ninth: red
        EXPECT_EQ(px[8 * 4 + 3], 255);
        lv_image_decoder_close(&dsc);
    });
}

TEST(GfxBinDecoder, FailedReadDeclinesTheOpen) {
    gfx_test::run([] {
        gfx_test::files()["/r.image"] = image_file(LV_COLOR_FORMAT_RGB888, 8, 8, 24);
        lv_image_header_t h;
        // Asked before the failure is set, which shows that the header itself is accepted and that
        // the declined open below is due to the read.
        ASSERT_EQ(lv_image_decoder_get_info("/r.image", &h), LV_RESULT_OK);
        // Lies past the 12-byte header and within the 8 * 24 = 192 bytes of pixels.
        gfx_test::set_read_failure_at(40);
        lv_image_decoder_dsc_t dsc;
        lv_image_decoder_args_t args = {};
        EXPECT_EQ(lv_image_decoder_open(&dsc, "/r.image", &args), LV_RESULT_INVALID);
        gfx_test::set_read_failure_at(-1);
    });
}

}  // namespace
