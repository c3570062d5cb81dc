/*
 * Runs the GUI and its services on the simulated board and reads back what the display models
 * show. run_gui() starts the chosen services, hooks a flush counter to each display and hands the
 * GUI to the test body. The body usually changes widgets through build(), which waits for
 * rendering, then takes a frame() and checks it by pixel or against a golden PNG. The flush
 * counters are shared by the event callback and frames_received().
 */
#include "harness/gui_test_support.h"

#include <cstdlib>
#include <mutex>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "applications/services/font_registry/font_registry.h"
#include "core/kernel.h"
#include "core/record.h"
#include "devices/led_chain_model.h"
#include "devices/ssd1320_model.h"
#include "lib/firmware_applications_u5/svc_startup.h"
#include "sim/board.h"

namespace gui_test {

namespace {

// Indexed by GuiDisplayId; count_flushes() zeroes it.
uint32_t g_flushes[GuiDisplayIdMax];

// The user data is the display's index itself, cast to a pointer, so nothing has to outlive the
// registration.
void count_flush(lv_event_t* e) {
    g_flushes[reinterpret_cast<uintptr_t>(lv_event_get_user_data(e))]++;
}

void count_flushes(Gui* gui) {
    // The lock keeps the GUI's own thread out of LVGL while the callbacks are added.
    gui_lock(gui);
    for (uint8_t d = 0; d < GuiDisplayIdMax; d++) {
        g_flushes[d] = 0;
        // Any widget leads to its display, so the main layer's root serves to find the LVGL
        // display behind each id.
        auto* root = reinterpret_cast<lv_obj_t*>(
            gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), GuiDisplayId(d)));
        lv_display_add_event_cb(lv_obj_get_display(root), count_flush, LV_EVENT_FLUSH_FINISH,
                                reinterpret_cast<void*>(uintptr_t(d)));
    }
    gui_unlock(gui);
}

}  // namespace

void GuiTest::SetUp() {
    CardTest::SetUp();
    put(std::string(QUOR_SOURCE_DIR) + "/assets/fonts", "/ext/apps_assets/shared/fonts");
}

// services() returns a function, and the second pair of parentheses runs it now, on the caller's
// thread.
void GuiTest::start_power() {
    harness::services({"PowerSrv"})();
}

void GuiTest::start_font_registry() {
    // Its own thread: the registry waits for storage, which waits for power.
    static const OrvinexInternalOnStartHook hook = {[] { font_registry_startup(nullptr); }, 1024};
    // The hook is static so that its pointer stays valid after this function returns.
    run_startup_hook(&hook);
}

void GuiTest::start_front_display() {
    harness::services({"FrontDisplaySrv"})();
}

void GuiTest::start_back_display() {
    harness::services({"BackDisplaySrv"})();
}

void GuiTest::start_gui() {
    harness::services({"Gui"})();
}

harness::Result GuiTest::run_gui(std::function<void(Gui*)> body, harness::Options options,
                                 Start start) {
    // options is a copy, but its card image and services are always replaced, so values a caller
    // sets there have no effect.
    options.card_image = image_;
    auto storage = start.power ? harness::services({"StorageSrv", "PowerSrv"})
                               : harness::services({"StorageSrv"});
    // Storage, with power if wanted, comes first and the GUI last. The captures are copies, so the
    // function does not depend on this frame's locals. Because services are set, harness::run()
    // also gives up the leak check at exit.
    options.services = [storage, start] {
        storage();
        if (start.font_registry) {
            start_font_registry();
        }
        if (start.back_display) {
            start_back_display();
        }
        if (start.front_display) {
            start_front_display();
        }
        if (start.gui) {
            start_gui();
        }
    };
    return harness::run(
        [&] {
            // Without the GUI service the body gets a null pointer, and no record is opened or
            // closed.
            Gui* gui = start.gui ? static_cast<Gui*>(quor_record_open(RECORD_GUI)) : nullptr;
            if (gui != nullptr) {
                // Counting starts from zero here, so flushes finished before this point are not
                // included.
                count_flushes(gui);
            }
            // The body runs without the GUI lock and must take it, or use build(), before touching
            // widgets.
            body(gui);
            if (gui != nullptr) {
                quor_record_close(RECORD_GUI);
            }
        },
        options);
}

void settle(uint32_t ms) {
    quor_delay_ms(ms);
}

void build(Gui* gui, const std::function<void()>& body) {
    gui_lock(gui);
    body();
    // Unlock before settling: the GUI needs the lock to render, so waiting with it held would
    // leave the old picture.
    gui_unlock(gui);
    settle();
}

Frame frame(GuiDisplayId display) {
    Frame f;
    if (display == GuiDisplayIdFront) {
        const auto picture = sim::led_chain().picture();
        f.width = board::LedChainModel::kWidth;
        f.height = board::LedChainModel::kHeight;
        f.rgb.assign(picture.begin(), picture.end());
    } else {
        // The panel gives one grey byte per pixel, repeated here for red, green and blue: 160 x 80
        // = 12800 bytes become 38400. An empty snapshot leaves rgb empty although width and height
        // are set.
        const std::vector<uint8_t> grey = sim::ssd1320().snapshot();
        f.width = 160;
        f.height = 80;
        for (uint8_t l : grey) {
            f.rgb.insert(f.rgb.end(), {l, l, l});
        }
    }
    return f;
}

uint32_t frames_received(GuiDisplayId display) {
    return g_flushes[display];
}

// No bounds check: x and y must lie inside the frame. In a frame 160 wide, (2, 1) starts at byte
// (160 + 2) * 3 = 486.
uint32_t pixel(const Frame& f, int x, int y) {
    const uint8_t* p = &f.rgb[(static_cast<size_t>(y) * f.width + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

::testing::AssertionResult matches_golden(const Frame& f, const std::string& name) {
    // Tests the pixels, not the size, since frame() sets a size even when there is no data.
    if (f.rgb.empty()) {
        return ::testing::AssertionFailure() << name << ": no frame received";
    }
    const std::string base =
        std::string(QUOR_SOURCE_DIR) + "/image/applications/services/gui/golden/" + name;
    const std::string golden = base + ".png";
    if (std::getenv("QUOR_UPDATE_GOLDEN") != nullptr) {
        stbi_write_png(golden.c_str(), f.width, f.height, 3, f.rgb.data(), f.width * 3);
        return ::testing::AssertionSuccess() << "golden rewritten";
    }
    int gw = 0;
    int gh = 0;
    int gc = 0;
    unsigned char* g = stbi_load(golden.c_str(), &gw, &gh, &gc, 3);
    int differing = 0;
    std::vector<uint8_t> diff(f.rgb.size(), 0);
    // Covers a missing golden too, so g is read only when it exists and has the same dimensions.
    const bool same_size = g != nullptr && gw == f.width && gh == f.height;
    if (same_size) {
        for (size_t i = 0; i < f.rgb.size(); i += 3) {
            bool differs = f.rgb[i] != g[i] || f.rgb[i + 1] != g[i + 1] || f.rgb[i + 2] != g[i + 2];
            differing += differs ? 1 : 0;
            // Red marks a difference; matching pixels keep a quarter of their green value as dim
            // cyan. If the sizes differ, the loop is skipped and this picture stays black.
            diff[i] = differs ? 255 : 0;
            diff[i + 1] = diff[i + 2] = differs ? 0 : static_cast<uint8_t>(f.rgb[i + 1] / 4);
        }
    }
    stbi_image_free(g);
    if (same_size && differing == 0) {
        return ::testing::AssertionSuccess();
    }
    stbi_write_png((base + ".actual.png").c_str(), f.width, f.height, 3, f.rgb.data(), f.width * 3);
    stbi_write_png((base + ".diff.png").c_str(), f.width, f.height, 3, diff.data(), f.width * 3);
    return ::testing::AssertionFailure()
           << name << ": "
           << (g == nullptr ? std::string("no golden")
               : !same_size ? std::string("size differs")
                            : std::to_string(differing) + " pixels differ")
           << "; see " << base << ".actual.png";
}

}  // namespace gui_test
