// The graphics adaptation: file-system driver over the storage service,
// operating-system layer, assertions, label extensions and themes.
#include <gtest/gtest.h>

#include <string>

#include "applications/services/font_registry/font_registry.h"
#include "core/kernel.h"
#include "core/record.h"
#include "core/thread.h"
#include "harness/card_test.h"
#include "harness/harness.h"
#include "harness/storage_test_support.h"
#include "lib/lvgl_addons/lv_fonts.h"
#include "lib/lvgl_addons/lv_label_ext.h"
#include "lib/lvgl_addons/lv_storage_fs.h"
#include "lib/lvgl_addons/lv_themes.h"
#include "lib/storage/storage.h"

namespace {

// The library and its file-system driver come up in the test body, as the
// GUI service would bring them up.
class LvglAddonsTest : public card_test::CardTest {
  protected:
    // Wraps each test body with the bring-up, in the order it needs: lv_init first, then the tick
    // source, then the driver, which registers itself with the initialised library. Pass
    // expect_stop when the body is meant to halt the system; the result then carries the report
    // and log to search.
    harness::Result run(std::function<void(Storage*)> body, bool expect_stop = false) {
        harness::Options options;
        options.expect_stop = expect_stop;
        return CardTest::run(
            [&](Storage* storage) {
                lv_init();
                lv_tick_set_cb(quor_get_tick);
                lv_storage_driver_init();
                body(storage);
            },
            options);
    }
};

// Creates or overwrites a file. A failed ASSERT leaves only this helper, not the calling test,
// which would carry on without the file.
void write(Storage* storage, const char* path, const std::string& content) {
    File* f = storage_file_alloc(storage);
    ASSERT_TRUE(storage_file_open(f, path, FSAM_WRITE, FSOM_CREATE_ALWAYS));
    ASSERT_EQ(storage_file_write(f, content.data(), content.size()), content.size());
    storage_file_free(f);
}

// Checks path letters and write refusal through the library, then calls the driver's callbacks
// directly to see exact positions that buffering would hide.
TEST_F(LvglAddonsTest, StoragePathsSeeksAndReads) {
    run([](Storage* storage) {
        write(storage, "/ext/a.txt", "0123456789");
        lv_fs_file_t f;
        ASSERT_EQ(lv_fs_open(&f, "C:/ext/a.txt", LV_FS_MODE_RD), LV_FS_RES_OK);
        lv_fs_close(&f);
        EXPECT_EQ(lv_fs_open(&f, "D:/ext/a.txt", LV_FS_MODE_RD), LV_FS_RES_NOT_EX);
        // Opening for writing must fail and must also leave nothing behind, hence the check
        // through the storage API.
        EXPECT_NE(lv_fs_open(&f, "/ext/new.txt", LV_FS_MODE_WR), LV_FS_RES_OK);
        EXPECT_FALSE(storage_file_exists(storage, "/ext/new.txt"));
        // The driver itself, below the library's cache.
        lv_fs_drv_t* drv = &lv_storage_fs_driver;
        void* fd = drv->open_cb(drv, "/ext/a.txt", LV_FS_MODE_RD);
        ASSERT_NE(fd, nullptr);
        // The starting value of 99 is one that no seek here can produce, so a tell that wrote
        // nothing would show up.
        uint32_t pos = 99;
        EXPECT_EQ(drv->seek_cb(drv, fd, 0, LV_FS_SEEK_END), LV_FS_RES_OK);
        drv->tell_cb(drv, fd, &pos);
        EXPECT_EQ(pos, 10u);
        char buf[4];
        uint32_t br = 99;
        // Reading at the end of the file is a success with zero bytes, not an error.
        EXPECT_EQ(drv->read_cb(drv, fd, buf, sizeof buf, &br), LV_FS_RES_OK);
        EXPECT_EQ(br, 0u);
        // An offset of 50 from the end of a 10-byte file lands at 0, not at 60.
        EXPECT_EQ(drv->seek_cb(drv, fd, 50, LV_FS_SEEK_END), LV_FS_RES_OK);
        drv->tell_cb(drv, fd, &pos);
        EXPECT_EQ(pos, 0u);
        EXPECT_EQ(drv->seek_cb(drv, fd, 3, LV_FS_SEEK_SET), LV_FS_RES_OK);
        // Relative to the position just set: 3 + 2 = 5, so the next two bytes are "56".
        EXPECT_EQ(drv->seek_cb(drv, fd, 2, LV_FS_SEEK_CUR), LV_FS_RES_OK);
        EXPECT_EQ(drv->read_cb(drv, fd, buf, 2, &br), LV_FS_RES_OK);
        EXPECT_EQ(std::string(buf, br), "56");
        EXPECT_EQ(drv->close_cb(drv, fd), LV_FS_RES_OK);
        // A directory listing ends with the driver's error result.
        lv_fs_dir_t dir;
        ASSERT_EQ(lv_fs_dir_open(&dir, "/ext"), LV_FS_RES_OK);
        char name[32];
        // Expects a.txt to be the sole entry, so a card prepared with other files in /ext would
        // break this part.
        EXPECT_EQ(lv_fs_dir_read(&dir, name, sizeof name), LV_FS_RES_OK);
        EXPECT_STREQ(name, "a.txt");
        EXPECT_EQ(lv_fs_dir_read(&dir, name, sizeof name), LV_FS_RES_HW_ERR);
        EXPECT_EQ(lv_fs_dir_close(&dir), LV_FS_RES_OK);
    });
}

TEST_F(LvglAddonsTest, SyncRemembersOneEarlySignal) {
    run([](Storage*) {
        // Static because the thread function below is a lambda without captures, which can reach
        // only objects of static storage.
        static lv_thread_sync_t sync;
        lv_thread_sync_init(&sync);
        lv_thread_sync_signal(&sync);
        lv_thread_sync_signal(&sync);
        uint32_t t0 = quor_get_tick();
        EXPECT_EQ(lv_thread_sync_wait(&sync), LV_RESULT_OK);
        // An unchanged tick shows that the wait returned at once on the remembered signal.
        EXPECT_EQ(quor_get_tick(), t0);
        // The second early signal was not counted: this wait needs a new one.
        static lv_thread_t signaller;
        lv_thread_init(
            &signaller, "signaller", LV_THREAD_PRIO_MID,
            [](void*) {
                quor_delay_ms(25);
                lv_thread_sync_signal(&sync);
            },
            2048, nullptr);
        // Had both early signals been counted, this would return immediately. It has to block
        // until the thread signals, at least 25 ticks after t0.
        EXPECT_EQ(lv_thread_sync_wait(&sync), LV_RESULT_OK);
        EXPECT_GE(quor_get_tick() - t0, 25u);
    });
}

TEST_F(LvglAddonsTest, LibraryAssertionStopsWithItsMessage) {
    // The null label trips the library's assertion, which halts the system, so the run is told to
    // expect a stop. The message may be in the report or the log, so both are searched.
    harness::Result r = run([](Storage*) { lv_label_ext_set_max_lines(nullptr, 1); }, true);
    EXPECT_NE((r.report + r.log).find("LVGL Assert"), std::string::npos) << r.report << r.log;
}

TEST_F(LvglAddonsTest, DeletingAThreadStops) {
    harness::Result r = run(
        [](Storage*) {
            static lv_thread_t t;
            lv_thread_delete(&t);
        },
        true);
    EXPECT_NE((r.report + r.log).find("QuorOsal: Cannot delete threads"), std::string::npos);
}

int g_style_events;

TEST_F(LvglAddonsTest, LabelExtensions) {
    run([](Storage*) {
        // The first display created becomes the default one, which lv_screen_active needs.
        lv_display_t* d = lv_display_create(160, 80);
        (void)d;
        lv_obj_t* l = lv_label_create(lv_screen_active());
        lv_obj_set_style_text_font(l, &lv_font_zent_regular_9, 0);
        lv_obj_set_style_text_line_space(l, 2, 0);
        lv_label_ext_set_max_lines(l, 1);
        // One line is the bare line height of 13, with no spacing. Three lines have two gaps: 3 *
        // 13 + 2 * 2 = 43.
        EXPECT_EQ(lv_obj_get_style_max_height(l, 0), 13);
        lv_label_ext_set_max_lines(l, 3);
        EXPECT_EQ(lv_obj_get_style_max_height(l, 0), 3 * 13 + 2 * 2);
        lv_label_set_text(l, "abc");
        // Registered only now, so the style changes made above are not counted.
        lv_obj_add_event_cb(
            l, [](lv_event_t*) { g_style_events++; }, LV_EVENT_STYLE_CHANGED, nullptr);
        lv_label_ext_set_anim_speed(l, 600);
        EXPECT_EQ(g_style_events, 1);
        uint32_t distance = lv_obj_get_self_width(l) +
                            3 * lv_font_get_glyph_width(&lv_font_zent_regular_9, ' ', ' ');
        // The speed is in pixels per minute: 600 gives 100 ms per pixel. The distance is the text
        // width plus three spaces.
        EXPECT_EQ(lv_obj_get_style_anim_duration(l, 0), 60000u * distance / 600);
        lv_label_ext_set_anim_speed(l, 600);  // same duration: no event
        EXPECT_EQ(g_style_events, 1);
    });
}

TEST_F(LvglAddonsTest, ThemesGreyTextOnBlackPerDisplay) {
    run([](Storage*) {
        // Has to come before the themes are allocated, because they open the font registry's
        // record.
        font_registry_startup(nullptr);
        struct {
            lv_theme_t* (*alloc)(lv_display_t*);
            uint32_t text;
            const lv_font_t* font;
        } cases[] = {{lv_theme_back_alloc, 0xAAAAAA, &lv_font_zent_regular_9},
                     {lv_theme_front_alloc, 0x666666, &lv_font_zent_regular_5}};
        for (const auto& c : cases) {
            lv_display_t* d = lv_display_create(160, 80);
            lv_display_set_default(d);
            // Set before the objects are created, since an object receives its theme styles at
            // creation.
            lv_display_set_theme(d, c.alloc(d));
            lv_obj_t* scr = lv_display_get_screen_active(d);
            lv_obj_t* o = lv_obj_create(scr);
            // A plain label matches no branch in either theme, so the colour and font read below
            // are inherited from the normal style on its parent.
            lv_obj_t* l = lv_label_create(o);
            lv_color_t tc = lv_obj_get_style_text_color(l, 0);
            EXPECT_EQ((tc.red << 16) | (tc.green << 8) | tc.blue, c.text);
            EXPECT_EQ(lv_obj_get_style_text_font(l, 0), c.font);
            EXPECT_EQ(lv_obj_get_style_bg_opa(scr, 0), 255);
            lv_color_t bg = lv_obj_get_style_bg_color(scr, 0);
            EXPECT_EQ(bg.red | bg.green | bg.blue, 0);
        }
    });
}

}  // namespace
