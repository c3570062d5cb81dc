#include "applications/services/gui/gui_test_support.h"

#include <cstdlib>
#include <mutex>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "applications/services/font_registry/font_registry.h"
#include "applications/services/gui/gui_test_displays.h"
#include "core/kernel.h"
#include "core/record.h"
#include "lib/firmware_applications_u5/svc_startup.h"

namespace gui_test {

void GuiTest::SetUp() {
    CardTest::SetUp();
    put(std::string(QUOR_SOURCE_DIR) + "/assets/fonts", "/ext/apps_assets/shared/fonts");
}

void GuiTest::start_font_registry() {
    font_registry_startup(nullptr);
}

void GuiTest::start_front_display() {
    gui_test_displays::start_front();
}

void GuiTest::start_back_display() {
    gui_test_displays::start_back();
}

void GuiTest::start_gui() {
    // Static, so that the address given to run_service stays valid after this function returns.
    static const OrvinexInternalApplication row = {gui_srv, "Gui", "gui", 8192,
                                                   OrvinexInternalApplicationFlagDefault};
    run_service(&row);
}

harness::Result GuiTest::run_gui(std::function<void(Gui*)> body, harness::Options options,
                                 Start start) {
    options.card_image = image_;
    auto storage = harness::services({"StorageSrv", "PowerSrv"});
    // Storage comes first and the GUI last, so the display records already exist when the GUI
    // starts. The lambda holds its own copies of storage and start.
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
            // Without a GUI service the record is not opened; the body then gets null and must not
            // use it.
            Gui* gui = start.gui ? static_cast<Gui*>(quor_record_open(RECORD_GUI)) : nullptr;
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
    gui_unlock(gui);
    settle();
}

Frame frame(GuiDisplayId display) {
    return gui_test_displays::last_frame(display);
}

uint32_t frames_received(GuiDisplayId display) {
    return gui_test_displays::frames(display);
}

uint32_t pixel(const Frame& f, int x, int y) {
    // Rows lie one after another, so (1, 1) in a 72 wide frame starts at byte (72 + 1) * 3 = 219.
    // There is no range check: x and y must lie inside the frame.
    const uint8_t* p = &f.rgb[(static_cast<size_t>(y) * f.width + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

::testing::AssertionResult matches_golden(const Frame& f, const std::string& name) {
    if (f.rgb.empty()) {
        return ::testing::AssertionFailure() << name << ": no frame received";
    }
    const std::string base =
        std::string(QUOR_SOURCE_DIR) + "/applications/services/gui/golden/" + name;
    const std::string golden = base + ".png";
    // Only the variable's presence counts, so any value rewrites the golden.
    if (std::getenv("QUOR_UPDATE_GOLDEN") != nullptr) {
        stbi_write_png(golden.c_str(), f.width, f.height, 3, f.rgb.data(), f.width * 3);
        return ::testing::AssertionSuccess() << "golden rewritten";
    }
    int gw = 0;
    int gh = 0;
    int gc = 0;
    // The last argument asks for three channels whatever the PNG holds, so g and f.rgb share the
    // same indexes.
    unsigned char* g = stbi_load(golden.c_str(), &gw, &gh, &gc, 3);
    int differing = 0;
    std::vector<uint8_t> diff(f.rgb.size(), 0);
    const bool same_size = g != nullptr && gw == f.width && gh == f.height;
    if (same_size) {
        for (size_t i = 0; i < f.rgb.size(); i += 3) {
            bool differs = f.rgb[i] != g[i] || f.rgb[i + 1] != g[i + 1] || f.rgb[i + 2] != g[i + 2];
            differing += differs ? 1 : 0;
            diff[i] = differs ? 255 : 0;
            // A differing pixel turns pure red. An equal one becomes a dim cyan ghost of the
            // frame: green 200 gives 50 in both green and blue.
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
