/*
 * Samples the two displays at a fixed period of virtual time and passes each changed frame to PNG
 * files, an observer and a live terminal view. screens_start stores the options, screens_arm
 * schedules the first sample, and each sample schedules the next; screens_finish restores the
 * terminal and writes the closing pictures. Rendering to terminal escapes and decoding them back
 * are separate from the sampling and share only the 256-colour table. The sampling state is
 * global, so there is one set of screens per process.
 */
#include "sim/screens.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "devices/led_chain_model.h"
#include "devices/ssd1320_model.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "sim/board.h"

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
// These start at 0 × 0 without pixels, so the first sample of a display counts as a change and
// gets drawn.
Screen last_front, last_back;
FrameObserver observer = nullptr;
void (*view_drawn_hook)() = nullptr;
unsigned written = 0;

// Asks about stderr because the view is written there. When that is no terminal, COLUMNS decides,
// then 80; the result is never 0, which view_render relies on as a divisor.
unsigned terminal_columns() {
    struct winsize ws {};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) {
        return ws.ws_col;
    }
    const char* c = std::getenv("COLUMNS");
    return c != nullptr && std::atoi(c) > 0 ? unsigned(std::atoi(c)) : 80;
}

bool terminal_true_colour() {
    const char* c = std::getenv("COLORTERM");
    return c != nullptr && (std::strcmp(c, "truecolor") == 0 || std::strcmp(c, "24bit") == 0);
}

// Milliseconds padded with zeros to ten characters, so file names sort by time: 12345678 ns gives
// 000012.346ms.
std::string stamp(uint64_t ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%010.3fms", double(ns) / 1e6);
    return text;
}

unsigned view_lines = 0;
bool view_region_set = false;

// The view keeps the top `lines` rows of the screen and the log scrolls in
// the region below it, so no log line ever lands inside the picture.
void view_draw(const Screen& front, const Screen& back) {
    ViewOptions v;
    v.columns = terminal_columns();
    v.true_colour = terminal_true_colour();
    const std::string f = view_render(front, v), b = view_render(back, v);
    // Two heading lines plus one line for each newline in the pictures: 8 and 20 text rows make
    // 30, and the log region then starts at row 31.
    const unsigned lines = 2 + unsigned(std::count(f.begin(), f.end(), '\n')) +
                           unsigned(std::count(b.begin(), b.end(), '\n'));
    std::string out;
    // Clearing the screen also wipes the visible log, so it happens only on the first drawing or
    // when the view's height changes, as it can after the terminal is resized.
    if (!view_region_set || lines != view_lines) {
        const std::string below = std::to_string(lines + 1);
        out += "\x1b[2J\x1b[" + below + "r\x1b[" + below + ";1H";
        view_region_set = true;
        view_lines = lines;
    }
    // The literal is split because in one piece the 7 would be read as another hex digit of the
    // escape; the same goes for the 8 below.
    out +=
        "\x1b"
        "7\x1b[H";  // keep the log's cursor
    out += "front  " + stamp(mcu::now_ns()) + "\x1b[K\n" + f;
    out += "back\x1b[K\n" + b;
    out +=
        "\x1b"
        "8";
    // Log text still buffered in stdout has to go out before the escapes on stderr move the
    // cursor.
    std::fflush(stdout);
    std::fputs(out.c_str(), stderr);
    std::fflush(stderr);
    if (view_drawn_hook) {
        view_drawn_hook();  // the live progress line sits below the view
    }
}

void view_end() {
    if (view_region_set) {
        // The whole screen scrolls again; the cursor goes below the log.
        std::fflush(stdout);
        std::fputs("\x1b[r\x1b[999;1H\n", stderr);
        std::fflush(stderr);
        view_region_set = false;
    }
}

// The first picture that cannot be written ends the pictures, with one message.
std::string save_error;

// write_screen_png fills save_error on failure. It is never cleared, so later calls return at once
// and screens_finish can still report the first error.
void save(const std::string& name, const Screen& s) {
    if (!save_error.empty()) {
        return;
    }
    std::string path = options.dir + "/" + name + "-" + stamp(mcu::now_ns()) + ".png";
    if (write_screen_png(path, s, name == "front", &save_error)) {
        written++;
    } else {
        std::fprintf(stderr, "quor-sim: %s; no more pictures\n", save_error.c_str());
    }
}

// Compares whole frames with the last ones seen, so a change that comes and goes between two
// samples is missed. Files and observer get only the display that changed, while the view redraws
// both.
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
    // Each event runs sample once; without this line the sampling would end here.
    mcu::schedule_background_at(mcu::now_ns() + options.sample_ns, sample);
}

}  // namespace

// Tries each candidate and keeps the smallest squared RGB distance; on a tie the lower index
// stays. Grey 128 gives 244, an exact match (8 + 10 × 12), ahead of the cube's 135.
uint8_t nearest_256(const uint8_t rgb[3]) {
    // The nearest of the 6 × 6 × 6 cube and the 24 greys (the 16 system
    // colours differ between terminals).
    uint8_t best = 16;
    int best_d = 1 << 30;
    for (unsigned index = 16; index < 256; index++) {
        uint8_t c[3];
        colour_of_256(uint8_t(index), c);
        int d = 0;
        for (int k = 0; k < 3; k++) {
            d += (int(c[k]) - rgb[k]) * (int(c[k]) - rgb[k]);
        }
        if (d < best_d) {
            best_d = d;
            best = uint8_t(index);
        }
    }
    return best;
}

// Expects an index of 16 or more. From 232 up it is a grey; below that, index - 16 is a
// three-digit number in base 6. For 196 that is 180, with digits 5, 0, 0, so the colour is 255, 0,
// 0.
void colour_of_256(uint8_t index, uint8_t rgb[3]) {
    static const int steps[6] = {0, 95, 135, 175, 215, 255};
    if (index >= 232) {
        rgb[0] = rgb[1] = rgb[2] = uint8_t(8 + 10 * (index - 232));
        return;
    }
    index = uint8_t(index - 16);
    rgb[0] = uint8_t(steps[index / 36]);
    rgb[1] = uint8_t(steps[index / 6 % 6]);
    rgb[2] = uint8_t(steps[index % 6]);
}

// Needs at least one column. The block size is rounded up so the result fits: 200 pixels in 80
// columns give blocks of 3 and 67 cells a line.
std::string view_render(const Screen& s, const ViewOptions& v) {
    // Wider than the terminal: blocks of pixels averaged, never skipped.
    const unsigned step = s.width <= v.columns ? 1 : (s.width + v.columns - 1) / v.columns;
    const unsigned w = (s.width + step - 1) / step, h = (s.height + step - 1) / step;
    // Blocks at the right and bottom edges may be cut short. Dividing by the pixels really summed
    // keeps them from turning darker, and adding n / 2 rounds to the nearest value.
    auto pixel = [&](unsigned cx, unsigned cy, uint8_t out[3]) {
        unsigned sum[3] = {0, 0, 0}, n = 0;
        for (unsigned y = cy * step; y < std::min(s.height, (cy + 1) * step); y++) {
            for (unsigned x = cx * step; x < std::min(s.width, (cx + 1) * step); x++) {
                for (int c = 0; c < 3; c++) {
                    sum[c] += s.rgb[(size_t(y) * s.width + x) * 3 + c];
                }
                n++;
            }
        }
        for (int c = 0; c < 3; c++) {
            out[c] = n ? uint8_t((sum[c] + n / 2) / n) : 0;
        }
    };
    std::string out;
    char cell[64];
    for (unsigned y = 0; y < h; y += 2) {
        for (unsigned x = 0; x < w; x++) {
            uint8_t a[3], b[3] = {0, 0, 0};
            pixel(x, y, a);
            // With an odd number of rows the last line has no lower pixel, and b stays black.
            if (y + 1 < h) {
                pixel(x, y + 1, b);
            }
            if (v.true_colour) {
                std::snprintf(cell, sizeof cell, "\x1b[38;2;%u;%u;%um\x1b[48;2;%u;%u;%um", a[0],
                              a[1], a[2], b[0], b[1], b[2]);
            } else {
                std::snprintf(cell, sizeof cell, "\x1b[38;5;%um\x1b[48;5;%um", nearest_256(a),
                              nearest_256(b));
            }
            out += cell;
            out += "\xe2\x96\x80";  // upper half block
        }
        // Colours are reset before the erase, since many terminals fill erased cells with the
        // current background. The single newline per line is what view_draw counts.
        out += "\x1b[0m\x1b[K\n";
    }
    return out;
}

// Undoes view_render for one picture: each text line with half blocks becomes two pixel rows,
// added at its newline. The width is taken as given and must match the cells per line. An odd
// height comes back one row taller, and averaged blocks stay averaged.
Screen view_decode(const std::string& text, unsigned width) {
    Screen s;
    s.width = width;
    std::vector<uint8_t> upper, lower;
    uint8_t fg[3] = {0, 0, 0}, bg[3] = {0, 0, 0};
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "\x1b[") == 0) {
            size_t end = text.find_first_of("mKHJrF", i + 2);
            std::string params = text.substr(i + 2, end - i - 2);
            if (text[end] == 'm') {
                std::vector<int> p;
                // Running up to and including the size makes empty parameters count as a single 0;
                // "38;5;196" gives 38, 5 and 196.
                for (size_t at = 0; at <= params.size();) {
                    size_t semi = params.find(';', at);
                    if (semi == std::string::npos) {
                        semi = params.size();
                    }
                    p.push_back(std::atoi(params.substr(at, semi - at).c_str()));
                    at = semi + 1;
                }
                // Other codes, such as the reset at a line's end, leave both colours alone;
                // view_render sets the two again before each cell.
                if (p.size() >= 3 && (p[0] == 38 || p[0] == 48)) {
                    uint8_t* dst = p[0] == 38 ? fg : bg;
                    if (p[1] == 2 && p.size() >= 5) {
                        dst[0] = uint8_t(p[2]), dst[1] = uint8_t(p[3]), dst[2] = uint8_t(p[4]);
                    } else if (p[1] == 5) {
                        colour_of_256(uint8_t(p[2]), dst);
                    }
                }
            }
            i = end + 1;
        } else if (text.compare(i, 3, "\xe2\x96\x80") == 0) {
            upper.insert(upper.end(), fg, fg + 3);
            lower.insert(lower.end(), bg, bg + 3);
            i += 3;
        } else if (text[i] == '\n') {
            // Lines without half blocks, such as headings, add no rows.
            if (!upper.empty()) {
                s.rgb.insert(s.rgb.end(), upper.begin(), upper.end());
                s.rgb.insert(s.rgb.end(), lower.begin(), lower.end());
                s.height += 2;
            }
            upper.clear();
            lower.clear();
            i++;
        } else {
            i++;
        }
    }
    return s;
}

Screen front_screen() {
    Screen s;
    s.width = board::LedChainModel::kWidth;
    s.height = board::LedChainModel::kHeight;
    auto rgb = sim::led_chain().picture();
    s.rgb.assign(rgb.begin(), rgb.end());
    return s;
}

Screen back_screen() {
    Screen s;
    s.width = board::Ssd1320Model::kWidth;
    s.height = board::Ssd1320Model::kHeight;
    const std::vector<uint8_t>& grey = sim::ssd1320().shown();
    s.rgb.resize(size_t(s.width) * s.height * 3);
    // Bounded by both sizes: if the panel has fewer values than the screen has pixels, the rest
    // stays black.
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
            // Integer division repeats each source pixel over a 4 × 4 square: x from 0 to 3 reads
            // pixel 0, 4 to 7 pixel 1.
            const uint8_t* p = &s.rgb[((y / kBackScale) * s.width + x / kBackScale) * 3];
            std::memcpy(&img[(size_t(y) * w + x) * 3], p, 3);
        }
    }
    if (!stbi_write_png(path.c_str(), int(w), int(h), 3, img.data(), int(w * 3))) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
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
            // Distance from the middle of the 12-pixel cell, measured at pixel centres, so it runs
            // from -5.5 to 5.5. With a radius of 5.04 the dot covers offsets up to 4.5, which
            // makes it 10 pixels wide with a gap of 2 to its neighbour.
            float dx = float(x % kFrontScale) + 0.5f - kFrontScale / 2.0f;
            float dy = float(y % kFrontScale) + 0.5f - kFrontScale / 2.0f;
            float d2 = dx * dx + dy * dy;
            uint8_t* out = &img[(size_t(y) * w + x) * 3];
            const uint8_t* led = &s.rgb[(py * s.width + px) * 3];
            if (d2 <= r * r) {
                // Only an LED with all three channels at 0 counts as dark; even 1, 0, 0 is drawn
                // in its own colour.
                bool dark = (led[0] | led[1] | led[2]) == 0;
                for (int c = 0; c < 3; ++c) {
                    out[c] = dark ? 24 : led[c];
                }
            }
        }
    }
    if (!stbi_write_png(path.c_str(), int(w), int(h), 3, img.data(), int(w * 3))) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void screens_start(const ScreensOptions& o) {
    options = o;
    started = true;
    if (!options.dir.empty()) {
        // A failure here neither throws nor is reported; it shows when the first picture cannot be
        // written.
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

// The terminal is restored first, on every path, even when no pictures were asked for. An earlier
// save error is returned instead of writing more. The closing frames are read afresh from the
// displays, so changes since the last sample are in them.
bool screens_finish(std::string* error) {
    view_end();
    if (!started || options.dir.empty()) {
        return true;
    }
    if (!save_error.empty()) {
        *error = save_error;
        return false;
    }
    return write_front_png(options.dir + "/front.png", front_screen(), error) &&
           write_back_png(options.dir + "/back.png", back_screen(), error);
}

void screens_set_view_drawn_hook(void (*hook)()) {
    view_drawn_hook = hook;
}

void screens_set_observer(FrameObserver o) {
    observer = o;
}

// Counts what save wrote during the run; front.png and back.png from screens_finish are not
// included.
unsigned screens_written() {
    return written;
}

}  // namespace sim
