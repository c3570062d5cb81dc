// The live view read back: its escapes decoded into pixels give the picture
// the PNG of the same frame shows, at full resolution, in either colour depth
// and averaged (never thinned) on a narrow terminal.
#include "sim/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// One-pixel strokes in every direction and colours on black: what thinning
// would lose.
sim::Screen pattern(unsigned w, unsigned h, bool grey) {
    sim::Screen s;
    s.width = w;
    s.height = h;
    // Black everywhere first, so the strokes set below are the only lit pixels.
    s.rgb.assign(size_t(w) * h * 3, 0);
    for (unsigned y = 0; y < h; y++) {
        for (unsigned x = 0; x < w; x++) {
            uint8_t* p = &s.rgb[(size_t(y) * w + x) * 3];
            // The last row is lit right across, so a picture that lost its bottom row would
            // differ.
            const bool on = x == y || x % 7 == 3 || y == h - 1 || (x * 3 + y) % 11 == 0;
            if (!on) {
                continue;
            }
            // The value runs from 40 to 255, so a lit pixel never has the red of 24 by which
            // from_png() knows a dark LED. Pixel (3,0), for example, gets 40 + 39 = 79; in colour
            // that makes green 176 and blue 553 % 256 = 41.
            const uint8_t v = uint8_t(40 + (x * 13 + y * 29) % 216);
            p[0] = v;
            p[1] = grey ? v : uint8_t(255 - v);
            p[2] = grey ? v : uint8_t((v * 7) % 256);
        }
    }
    return s;
}

// The display's pixels as the PNG shows them: the centre of each scaled
// pixel (or LED dot, whose dark LEDs are drawn as faint grey).
sim::Screen from_png(const std::string& path, unsigned w, unsigned h, bool led) {
    int pw = 0, ph = 0, n = 0;
    unsigned char* img = stbi_load(path.c_str(), &pw, &ph, &n, 3);
    // EXPECT rather than ASSERT, because ASSERT can only leave a function that returns void. After
    // a failed load the caller gets a black screen of the size it asked for, so its loops stay in
    // range.
    EXPECT_NE(img, nullptr) << path;
    sim::Screen s;
    s.width = w;
    s.height = h;
    s.rgb.assign(size_t(w) * h * 3, 0);
    if (img == nullptr) {
        return s;
    }
    // The scale comes from the widths alone and is used in both directions. At a scale of 10,
    // pixel 3 would be sampled at column 3 * 10 + 5 = 35.
    const unsigned scale = unsigned(pw) / w;
    for (unsigned y = 0; y < h; y++) {
        for (unsigned x = 0; x < w; x++) {
            const unsigned char* p =
                &img[((y * scale + scale / 2) * unsigned(pw) + x * scale + scale / 2) * 3];
            const bool dark = led && p[0] == 24 && p[1] == 24 && p[2] == 24;
            for (int c = 0; c < 3; c++) {
                s.rgb[(size_t(y) * w + x) * 3 + c] = dark ? 0 : p[c];
            }
        }
    }
    stbi_image_free(img);
    return s;
}

// Tests that pass the same name write to the same file. A failed write is recorded, and the path
// is returned all the same.
std::string png_of(const sim::Screen& s, bool led, const char* name) {
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::string("quor_view_") + name + ".png"))
            .string();
    std::string error;
    EXPECT_TRUE(sim::write_screen_png(path, s, led, &error)) << error;
    return path;
}

struct Display {
    const char* name;
    unsigned width, height;
    bool led;
};
const Display kDisplays[] = {{"front", 72, 16, true}, {"back", 160, 80, false}};

TEST(View, DecodesToThePngOfTheSameFrameAtFullResolutionInTrueColour) {
    for (const Display& d : kDisplays) {
        const sim::Screen s = pattern(d.width, d.height, !d.led);
        const sim::Screen png = from_png(png_of(s, d.led, d.name), d.width, d.height, d.led);
        // 200 columns are more than the 160 pixels of the wider display, so nothing has to be
        // averaged here.
        const std::string text = sim::view_render(s, {200, true});
        // Two pixels a cell: 72 × 8 and 160 × 40 cells.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), long(d.height / 2)) << d.name;
        const sim::Screen back = sim::view_decode(text, d.width);
        EXPECT_EQ(back.width, d.width) << d.name;
        EXPECT_EQ(back.height, d.height) << d.name;
        EXPECT_TRUE(back == png) << d.name;
    }
}

TEST(View, WithoutTrueColourEachPixelIsTheNearestOfThe256Colours) {
    for (const Display& d : kDisplays) {
        const sim::Screen s = pattern(d.width, d.height, !d.led);
        const sim::Screen png = from_png(png_of(s, d.led, d.name), d.width, d.height, d.led);
        const sim::Screen back = sim::view_decode(sim::view_render(s, {200, false}), d.width);
        // The loop below indexes both pictures by the size of one, so a mismatch has to end the
        // test.
        ASSERT_EQ(back.rgb.size(), png.rgb.size()) << d.name;
        for (size_t i = 0; i < png.rgb.size(); i += 3) {
            // No colour of the cube or the grey ramp lies nearer.
            auto dist = [&](const uint8_t* c) {
                int sum = 0;
                for (int k = 0; k < 3; k++) {
                    sum += (int(c[k]) - png.rgb[i + k]) * (int(c[k]) - png.rgb[i + k]);
                }
                return sum;
            };
            // Larger than any distance: three channels at most 255 apart give 3 * 255 * 255 =
            // 195075.
            int best = 1 << 30;
            // The search starts at 16 because terminals may redefine the first sixteen colours,
            // which makes them no fixed target.
            for (unsigned index = 16; index < 256; index++) {
                uint8_t c[3];
                sim::colour_of_256(uint8_t(index), c);
                best = std::min(best, dist(c));
            }
            // Distances are compared, not colours, so where two palette entries lie equally near,
            // either one passes.
            ASSERT_EQ(dist(&back.rgb[i]), best) << d.name << " pixel " << i / 3;
        }
    }
}

TEST(View, ANarrowTerminalGetsBlocksAveragedNotPixelsDropped) {
    const sim::Screen s = pattern(160, 80, true);
    const sim::Screen png = from_png(png_of(s, false, "narrow"), 160, 80, false);
    // 100 columns cannot hold 160 pixels, so each 2 × 2 block becomes one pixel.
    const sim::Screen back = sim::view_decode(sim::view_render(s, {100, true}), 80);
    ASSERT_EQ(back.width, 80u);
    ASSERT_EQ(back.height, 40u);
    for (unsigned y = 0; y < 40; y++) {
        for (unsigned x = 0; x < 80; x++) {
            unsigned sum = 0;
            for (unsigned k = 0; k < 4; k++) {
                // k / 2 picks the row within the block and k % 2 the column. Red alone is enough,
                // as the grey pattern has three equal channels.
                sum += png.rgb[((2 * y + k / 2) * 160 + 2 * x + k % 2) * 3];
            }
            // Adding 2 rounds to the nearest. Block (0,0) holds 40, 0, 0 and 82: the sum is 122
            // and (122 + 2) / 4 gives 31, where plain division would give 30.
            ASSERT_EQ(back.rgb[(y * 80 + x) * 3], (sum + 2) / 4) << x << "," << y;
        }
    }
}

}  // namespace
