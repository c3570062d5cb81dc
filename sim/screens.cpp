#include "sim/screens.h"

#include <cstdio>
#include <filesystem>

#include "platform/board/led_chain_model.h"
#include "platform/mcu/mcu.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace sim {

namespace {

constexpr unsigned kFrontScale = 12;  // a dot pitch of 12 pixels

ScreensOptions options;
bool started = false;
Screen last_front;
unsigned written = 0;
bool view_drawn = false;

// Zero-padded to ten characters before the unit, so 1234500000 ns gives "001234.500ms". File names
// then sort in time order up to 999999.999 ms.
std::string stamp(uint64_t ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%010.3fms", double(ns) / 1e6);
    return text;
}

void view_draw(const Screen& front) {
    // Two matrix rows per character cell: the upper half block in the upper
    // pixel's colour on the lower pixel's colour.
    std::string out = view_drawn ? "\x1b[" + std::to_string(front.height / 2 + 1) + "F" : "";
    view_drawn = true;
    char cell[64];
    std::snprintf(cell, sizeof cell, "front  %s\x1b[K\n", stamp(mcu::now_ns()).c_str());
    out += cell;
    for (unsigned y = 0; y + 1 < front.height; y += 2) {
        for (unsigned x = 0; x < front.width; ++x) {
            const uint8_t* a = &front.rgb[(y * front.width + x) * 3];
            const uint8_t* b = &front.rgb[((y + 1) * front.width + x) * 3];
            std::snprintf(cell, sizeof cell, "\x1b[38;2;%u;%u;%um\x1b[48;2;%u;%u;%um\xe2\x96\x80", a[0],
                          a[1], a[2], b[0], b[1], b[2]);
            out += cell;
        }
        out += "\x1b[0m\n";
    }
    std::fputs(out.c_str(), stderr);
    std::fflush(stderr);
}

void sample() {
    Screen front = front_screen();
    if (!(front == last_front)) {
        last_front = front;
        if (!options.dir.empty()) {
            std::string error;
            std::string path = options.dir + "/front-" + stamp(mcu::now_ns()) + ".png";
            if (write_front_png(path, front, &error)) {
                written++;
            } else {
                std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
            }
        }
        if (options.view) {
            view_draw(front);
        }
    }
    mcu::schedule_background_at(mcu::now_ns() + options.sample_ns, sample);
}

}  // namespace

Screen front_screen() {
    Screen s;
    s.width = board::LedChainModel::kWidth;
    s.height = board::LedChainModel::kHeight;
    auto rgb = board::led_chain().picture();
    s.rgb.assign(rgb.begin(), rgb.end());
    return s;
}

bool write_front_png(const std::string& path, const Screen& s, std::string* error) {
    const unsigned w = s.width * kFrontScale, h = s.height * kFrontScale;
    std::vector<uint8_t> img(size_t(w) * h * 3, 0);
    // Each LED a round dot on black, with a faint ring where it is dark so
    // the grid stays visible.
    const float r = kFrontScale * 0.42f;
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            unsigned px = x / kFrontScale, py = y / kFrontScale;
            // Distance from the pixel's middle to the dot's centre. The radius is 12 * 0.42 =
            // 5.04, so a cell's outermost column, 5.5 away, stays black and separates neighbours.
            float dx = float(x % kFrontScale) + 0.5f - kFrontScale / 2.0f;
            float dy = float(y % kFrontScale) + 0.5f - kFrontScale / 2.0f;
            float d2 = dx * dx + dy * dy;
            uint8_t* out = &img[(size_t(y) * w + x) * 3];
            const uint8_t* led = &s.rgb[(py * s.width + px) * 3];
            if (d2 <= r * r) {
                bool dark = (led[0] | led[1] | led[2]) == 0;
                for (int c = 0; c < 3; ++c) {
                    out[c] = dark ? 24 : led[c];
                }
            }
        }
    }
    if (!stbi_write_png(path.c_str(), int(w), int(h), 3, img.data(), int(w * 3))) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

void screens_start(const ScreensOptions& o) {
    options = o;
    started = true;
    if (!options.dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dir, ec);
    }
}

// Does nothing without screens_start, so the boot path can call it whether or not pictures were
// asked for.
void screens_arm() {
    if (started) {
        mcu::schedule_background_at(mcu::now_ns() + options.sample_ns, sample);
    }
}

bool screens_finish(std::string* error) {
    if (!started || options.dir.empty()) {
        return true;
    }
    return write_front_png(options.dir + "/front.png", front_screen(), error);
}

unsigned screens_written() {
    return written;
}

}  // namespace sim
