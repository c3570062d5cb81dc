// Images: files and compiled-in descriptors, and the error image for
// sources that cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "applications/services/gui/modules/image.h"
#include "harness/gui_test_support.h"
#include "lib/lvgl_addons/lv_images.h"

using gui_test::GuiTest;

namespace {

// A ".image" file: the 12-byte header, then the pixel data.
std::string image_file(const lv_image_dsc_t& dsc) {
    // The header is copied as it lies in memory, which gives the file the same layout as the
    // compiled-in descriptor.
    std::string bytes(reinterpret_cast<const char*>(&dsc.header), sizeof(dsc.header));
    bytes.append(reinterpret_cast<const char*>(dsc.data), dsc.data_size);
    return bytes;
}

TEST_F(GuiTest, ImageSourcesAndTheErrorImage) {
    run_gui([](Gui* gui) {
        Storage* storage = static_cast<Storage*>(quor_record_open(RECORD_STORAGE));
        ASSERT_TRUE(
            card_test::write_file(storage, "/ext/install.image", image_file(I_install_back_12x12)));
        // Two bytes are fewer than the header needs, so the file exists but cannot be read as an
        // image.
        ASSERT_TRUE(card_test::write_file(storage, "/ext/short.image", "\x19\x07"));
        quor_record_close(RECORD_STORAGE);
        Widget* root =
            gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), GuiDisplayIdBack);
        // All cases go through one image object, so each source has to replace the last. The
        // pictures are square, and one size covers width and height. A failure is seen as the 9
        // pixel error picture, and the final case shows that a good source still loads after it.
        // That case also names the first file with a drive letter, which must give the same
        // result.
        struct Case {
            const char* source;
            bool ok;
            int32_t size;
        } cases[] = {
            {"/ext/install.image", true, 12},
            {reinterpret_cast<const char*>(&I_error_back_11x11), true, 11},
            {"/ext/missing.image", false, 9},
            {"/ext/short.image", false, 9},
            {"C:/ext/install.image", true, 12},
        };
        gui_lock(gui);
        Image* img = image_alloc(root);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.size);
            EXPECT_EQ(image_set_source(img, c.source), c.ok);
            // The widget takes its size from the picture only when the layout runs.
            lv_obj_update_layout(&image_get_base(img)->base);
            EXPECT_EQ(lv_obj_get_width(&image_get_base(img)->base), c.size);
            EXPECT_EQ(lv_obj_get_height(&image_get_base(img)->base), c.size);
        }
        gui_unlock(gui);
    });
}

}  // namespace
