#include "applications/services/font_registry/font_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record.h"
#include "harness/card_test.h"
#include "harness/harness.h"
#include "harness/storage_test_support.h"
#include "lib/lvgl_addons/lv_fonts.h"
#include "lib/lvgl_addons/lv_storage_fs.h"
#include "lib/storage/storage.h"

namespace {

constexpr const char* kDir = "/ext/apps_assets/shared/fonts/";

std::vector<uint8_t> host_font() {
    FILE* f = fopen(QUOR_SOURCE_DIR "/assets/fonts/zent_bold_10.font", "rb");
    std::vector<uint8_t> v(1 << 16);
    v.resize(f ? fread(v.data(), 1, v.size(), f) : 0);
    if (f) {
        fclose(f);
    }
    return v;
}

class FontRegistryTest : public card_test::CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        font_ = host_font();
        ASSERT_FALSE(font_.empty());
    }

    harness::Result run(std::function<void(FontRegistry*, Storage*)> body,
                        bool expect_stop = false) {
        harness::Options options;
        options.expect_stop = expect_stop;
        options.log_level = 6;
        harness::Result r = CardTest::run(
            [&](Storage* storage) {
                lv_init();
                lv_storage_driver_init();
                body(font_registry_alloc(), storage);
            },
            options);
        // The registry, like the library, lives as long as the system.
        harness::forgive_leaks();
        return r;
    }

    // Copies of the same font under several names.
    void put_fonts(Storage* storage, int count) {
        ASSERT_TRUE(storage_simply_mkpath(storage, "/ext/apps_assets/shared/fonts"));
        for (int i = 0; i < count; i++) {
            File* f = storage_file_alloc(storage);
            std::string path = kDir + std::to_string(i) + ".font";
            ASSERT_TRUE(storage_file_open(f, path.c_str(), FSAM_WRITE, FSOM_CREATE_ALWAYS));
            ASSERT_EQ(storage_file_write(f, font_.data(), font_.size()), font_.size());
            storage_file_free(f);
        }
    }

    std::vector<uint8_t> font_;
};

std::string path(int i) {
    return kDir + std::to_string(i) + ".font";
}

TEST_F(FontRegistryTest, BakedAndMissingFontsNeverTouchTheTable) {
    harness::Result r = run([](FontRegistry* reg, Storage*) {
        EXPECT_EQ(font_registry_load_font(reg, "/ext/apps_assets/shared/fonts/zent_regular_7.font"),
                  &lv_font_zent_regular_7);
        EXPECT_EQ(font_registry_load_font(reg, "/ext/apps_assets/shared/fonts/zent_regular_9.font"),
                  &lv_font_zent_regular_9);
        const lv_font_t* missing = font_registry_load_font(reg, "/ext/none.font");
        EXPECT_EQ(missing, &lv_font_zent_regular_5);
        font_registry_unload_font(reg, missing);
        // The mutex was released on every path above, or this would wait for ever.
        EXPECT_EQ(font_registry_get_loaded_count(reg), 0u);
    });
    EXPECT_NE(r.log.find("Font \"/ext/apps_assets/shared/fonts/zent_regular_7.font\": baked"),
              std::string::npos);
    EXPECT_NE(r.log.find("Font \"/ext/none.font\" failed to load, using default"),
              std::string::npos);
}

TEST_F(FontRegistryTest, SharedByReferenceAndKeptWhenUnused) {
    run([this](FontRegistry* reg, Storage* storage) {
        put_fonts(storage, 1);
        const lv_font_t* a = font_registry_load_font(reg, path(0).c_str());
        const lv_font_t* b = font_registry_load_font(reg, path(0).c_str());
        EXPECT_EQ(a, b);
        EXPECT_NE(a, &lv_font_zent_regular_5);
        size_t refs = 0;
        size_t size = 0;
        ASSERT_TRUE(font_registry_get_entry(reg, path(0).c_str(), &refs, &size));
        EXPECT_EQ(refs, 2u);
        EXPECT_EQ(size, font_.size());
        font_registry_unload_font(reg, a);
        font_registry_unload_font(reg, b);
        ASSERT_TRUE(font_registry_get_entry(reg, path(0).c_str(), &refs, &size));
        EXPECT_EQ(refs, 0u);
        EXPECT_EQ(font_registry_load_font(reg, path(0).c_str()), a);  // from the cache
    });
}

TEST_F(FontRegistryTest, EvictsTheOldestUnusedFontPastSeven) {
    run([this](FontRegistry* reg, Storage* storage) {
        put_fonts(storage, 10);
        std::vector<const lv_font_t*> fonts;
        for (int i = 0; i < 7; i++) {
            fonts.push_back(font_registry_load_font(reg, path(i).c_str()));
        }
        font_registry_unload_font(reg, fonts[2]);
        font_registry_unload_font(reg, fonts[1]);
        EXPECT_EQ(font_registry_get_loaded_count(reg), 7u);
        font_registry_load_font(reg, path(7).c_str());
        size_t refs;
        size_t size;
        // Font 1 was used before font 2: it goes; font 2 stays.
        EXPECT_FALSE(font_registry_get_entry(reg, path(1).c_str(), &refs, &size));
        EXPECT_TRUE(font_registry_get_entry(reg, path(2).c_str(), &refs, &size));
        EXPECT_EQ(font_registry_get_loaded_count(reg), 7u);
        font_registry_load_font(reg, path(2).c_str());
        font_registry_load_font(reg, path(8).c_str());
        font_registry_load_font(reg, path(9).c_str());
        // Everything is referenced: nothing goes, the table grows.
        EXPECT_EQ(font_registry_get_loaded_count(reg), 9u);
    });
}

TEST_F(FontRegistryTest, UnloadingAStrangerStopsTheSystem) {
    harness::Result r = run(
        [](FontRegistry* reg, Storage*) {
            static lv_font_t stranger;
            font_registry_unload_font(reg, &stranger);
        },
        true);
    EXPECT_NE(
        (r.report + r.log).find("Font provided to `unload` is not loaded in this FontRegistry"),
        std::string::npos);
}

}  // namespace
