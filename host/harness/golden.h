// Golden pictures: an RGB picture (or a PNG file) against a PNG checked in
// beside the test. On a mismatch the picture and a difference picture are
// written beside the golden as NAME.actual.png and NAME.diff.png;
// QUOR_UPDATE_GOLDEN=1 rewrites the golden instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace golden {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // red, green, blue per pixel
};

// Empty when the file cannot be read as a picture.
Picture load_png(const std::string& path);

// golden_png is the path of NAME.png.
::testing::AssertionResult matches(const Picture& picture, const std::string& golden_png);

}  // namespace golden
