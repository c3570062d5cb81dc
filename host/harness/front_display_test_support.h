// Frames for the front display's tests: gradients, single pixels in the
// corners, glyph-like strokes, all on and all off (kinds 0 to 4).
#pragma once

#include <cstdint>
#include <vector>

#include "applications/services/front_display/front_display_encode.h"

namespace front_display_test {

using Frame = std::vector<uint8_t>;

inline Frame pattern(int kind) {
    Frame f(FRONT_DISPLAY_FRAME_SIZE, 0);
    for (unsigned y = 0; y < 16; ++y) {
        for (unsigned x = 0; x < 72; ++x) {
            uint8_t* p = &f[(y * 72 + x) * 3];
            switch (kind) {
                case 0:  // gradients across and down
                    p[0] = uint8_t(x * 255 / 71);
                    p[1] = uint8_t(y * 17);
                    p[2] = uint8_t(255 - x * 3);
                    break;
                case 1:  // one pixel in each corner, each its own colour
                    if ((x == 0 || x == 71) && (y == 0 || y == 15)) {
                        p[x ? 0 : 2] = 0xFF;
                        p[1] = y ? 0x80 : 0x20;
                    }
                    break;
                case 2:  // strokes of glyphs
                    if ((x % 6 == 1 && y > 3 && y < 12) || (y == 4 && x % 6 < 4) ||
                        (y == 11 && x % 6 > 1 && x % 6 < 5)) {
                        p[2] = 0xE0;
                        p[1] = 0x30;
                    }
                    break;
                case 3:
                    p[0] = p[1] = p[2] = 0xFF;
                    break;
                default:
                    break;
            }
        }
    }
    return f;
}

}  // namespace front_display_test
