/*
 * Loads PNGs as plain RGB and compares a picture with a stored one pixel by pixel, with no
 * tolerance. matches() either rewrites the golden or loads it through load_png() and builds a
 * difference picture during the comparison. A failure leaves its pictures on disk under the
 * golden's base name.
 */
#include "harness/golden.h"

#include <cstdlib>

// Private copies: other test libraries carry their own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace golden {

// The result has 3 bytes per pixel even if the PNG is grey or has alpha, because stb is asked to
// convert.
Picture load_png(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (data == nullptr) {
        return {};
    }
    p.rgb.assign(data, data + size_t(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

::testing::AssertionResult matches(const Picture& picture, const std::string& golden_png) {
    // Drops the four characters of ".png", so "a/NAME.png" gives "a/NAME" for the output names.
    std::string base = golden_png.substr(0, golden_png.size() - 4);
    // Must come before the comparison: a default picture and an unreadable golden are both 0x0 and
    // would otherwise count as equal. It also keeps update mode from writing an empty picture.
    if (picture.rgb.empty()) {
        return ::testing::AssertionFailure() << base << ": no picture";
    }
    auto write = [&](const std::string& path, const std::vector<uint8_t>& rgb) {
        stbi_write_png(path.c_str(), picture.width, picture.height, 3, rgb.data(),
                       picture.width * 3);
    };
    if (std::getenv("QUOR_UPDATE_GOLDEN") != nullptr) {
        write(golden_png, picture.rgb);
        return ::testing::AssertionSuccess() << "golden rewritten";
    }
    Picture want = load_png(golden_png);
    bool same_size = want.width == picture.width && want.height == picture.height;
    int differing = 0;
    std::vector<uint8_t> diff(picture.rgb.size(), 0);
    // Sizes must agree before want.rgb is indexed, as it may be shorter or empty.
    for (size_t i = 0; same_size && i < picture.rgb.size(); i += 3) {
        bool differs = picture.rgb[i] != want.rgb[i] || picture.rgb[i + 1] != want.rgb[i + 1] ||
                       picture.rgb[i + 2] != want.rgb[i + 2];
        differing += differs ? 1 : 0;
        // Differing pixels are pure red, the rest dim cyan from a quarter of the green value: 200
        // becomes 50.
        diff[i] = differs ? 255 : 0;
        diff[i + 1] = diff[i + 2] = differs ? 0 : uint8_t(picture.rgb[i + 1] / 4);
    }
    if (same_size && differing == 0) {
        return ::testing::AssertionSuccess();
    }
    write(base + ".actual.png", picture.rgb);
    if (same_size) {
        write(base + ".diff.png", diff);
    }
    return ::testing::AssertionFailure()
           << base << ": "
           << (want.rgb.empty() ? std::string("no golden")
               : !same_size     ? std::string("size differs")
                                : std::to_string(differing) + " pixels differ")
           << "; see " << base << ".actual.png";
}

}  // namespace golden
