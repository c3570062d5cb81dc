#include "sim/screens.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "devices/led_chain_model.h"
#include "devices/ssd1320_model.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"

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
constexpr unsigned kBackScale = 4;

ScreensOptions options;
bool started = false;
Screen last_front, last_back;
FrameObserver observer = nullptr;
unsigned written = 0;
bool view_drawn = false;

std::string stamp(uint64_t ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%010.3fms", double(ns) / 1e6);
    return text;
}

// Two picture rows per character cell: the upper half block in the upper
// pixel's colour on the lower pixel's colour. `step` skips pixels to fit.
void view_rows(std::string* out, const Screen& s, unsigned step) {
    char cell[64];
    for (unsigned y = 0; y + step < s.height + 1; y += 2 * step) {
        for (unsigned x = 0; x < s.width; x += step) {
            const uint8_t* a = &s.rgb[(y * s.width + x) * 3];
            const uint8_t* b = &s.rgb[((y + step) * s.width + x) * 3];
            std::snprintf(cell, sizeof cell, "\x1b[38;2;%u;%u;%um\x1b[48;2;%u;%u;%um\xe2\x96\x80",
                          a[0], a[1], a[2], b[0], b[1], b[2]);
            *out += cell;
        }
        *out += "\x1b[0m\n";
    }
}

unsigned view_lines = 0;

void view_draw(const Screen& front, const Screen& back) {
    std::string out = view_drawn ? "\x1b[" + std::to_string(view_lines) + "F" : "";
    view_drawn = true;
    out += "front  " + stamp(mcu::now_ns()) + "\x1b[K\n";
    view_rows(&out, front, 1);
    out += "back\x1b[K\n";
    view_rows(&out, back, 2);
    view_lines = 2 + front.height / 2 + back.height / 4;
    std::fputs(out.c_str(), stderr);
    std::fflush(stderr);
}

void save(const std::string& name, const Screen& s) {
    std::string error;
    std::string path = options.dir + "/" + name + "-" + stamp(mcu::now_ns()) + ".png";
    if (write_screen_png(path, s, name == "front", &error)) {
        written++;
    } else {
        std::fprintf(stderr, "quor-sim: %s\n", error.c_str());
    }
}

void sample() {
    Screen front = front_screen();
    Screen back = back_screen();
    bool changed = false;
    if (!(front == last_front)) {
        last_front = front;
        changed = true;
        if (!options.dir.empty()) {
            save("front", front);
        }
        if (observer) {
            observer("front", front, mcu::now_ns());
        }
    }
    if (!(back == last_back)) {
        last_back = back;
        changed = true;
        if (!options.dir.empty()) {
            save("back", back);
        }
        if (observer) {
            observer("back", back, mcu::now_ns());
        }
    }
    if (changed && options.view) {
        view_draw(front, back);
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

Screen back_screen() {
    Screen s;
    s.width = board::Ssd1320Model::kWidth;
    s.height = board::Ssd1320Model::kHeight;
    std::vector<uint8_t> grey = board::ssd1320().snapshot();
    s.rgb.resize(size_t(s.width) * s.height * 3);
    for (size_t i = 0; i < grey.size() && i * 3 < s.rgb.size(); ++i) {
        s.rgb[i * 3] = s.rgb[i * 3 + 1] = s.rgb[i * 3 + 2] = grey[i];
    }
    return s;
}

namespace {

// The OLED as square pixels, scaled up.
bool write_back_png(const std::string& path, const Screen& s, std::string* error) {
    const unsigned w = s.width * kBackScale, h = s.height * kBackScale;
    std::vector<uint8_t> img(size_t(w) * h * 3);
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            const uint8_t* p = &s.rgb[((y / kBackScale) * s.width + x / kBackScale) * 3];
            std::memcpy(&img[(size_t(y) * w + x) * 3], p, 3);
        }
    }
    if (!stbi_write_png(path.c_str(), int(w), int(h), 3, img.data(), int(w * 3))) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

bool write_screen_png(const std::string& path, const Screen& s, bool led_matrix,
                      std::string* error) {
    return led_matrix ? write_front_png(path, s, error) : write_back_png(path, s, error);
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

void screens_arm() {
    if (started) {
        // Called from the boot code: the event is the simulator's, in host memory.
        mcu::processor::HostScope host;
        mcu::schedule_background_at(mcu::now_ns() + options.sample_ns, sample);
    }
}

bool screens_finish(std::string* error) {
    if (!started || options.dir.empty()) {
        return true;
    }
    return write_front_png(options.dir + "/front.png", front_screen(), error) &&
           write_back_png(options.dir + "/back.png", back_screen(), error);
}

void screens_set_observer(FrameObserver o) {
    observer = o;
}

unsigned screens_written() {
    return written;
}

}  // namespace sim
