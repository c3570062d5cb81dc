/*
 * Converts a 72 by 16 picture, three bytes a pixel, into the bytes clocked out to the LED drivers,
 * and builds register writes in the same format. The gamma and index tables are generated first
 * and then passed to the frame encoder. Each output byte carries four clocks. Data bits are
 * written before latch bits are ORed in, because writing a word replaces its bytes whole.
 */
#include "applications/services/front_display/front_display_encode.h"

#include <math.h>
#include <string.h>

namespace {

constexpr unsigned kTransfers = FRONT_DISPLAY_WIDTH * FRONT_DISPLAY_HEIGHT;

// A nibble's bits, most significant first, on the SDI positions 6, 4, 2, 0.
const uint8_t interleave_lut[16] = {
    0x00, 0x01, 0x04, 0x05, 0x10, 0x11, 0x14, 0x15, 0x40, 0x41, 0x44, 0x45, 0x50, 0x51, 0x54, 0x55,
};

inline uint8_t* put_word(uint8_t* out, uint16_t w) {
    out[0] = interleave_lut[w >> 12];
    out[1] = interleave_lut[(w >> 8) & 0xFu];
    out[2] = interleave_lut[(w >> 4) & 0xFu];
    out[3] = interleave_lut[w & 0xFu];
    return out + 4;
}

// LE high during the last n of the word's 16 clocks.
void put_latch(uint8_t* word, unsigned n) {
    // For n = 14 the loop starts at clock 2, giving 0x0A in the first byte and 0xAA in the other
    // three. n must not exceed 16, or 16 - n wraps and no bit is set.
    for (unsigned c = 16 - n; c < 16; ++c) {
        word[c / 4] |= (uint8_t)(0x80u >> (2 * (c % 4)));
    }
}

}  // namespace

extern "C" {

void front_display_gamma_lut_generate(uint16_t* lut, uint8_t brightness) {
    if (brightness == 0) {
        memset(lut, 0, 256 * sizeof(uint16_t));
        return;
    }
    if (brightness > 100) {
        // A larger value would push full past 65535, which no longer fits a table entry.
        brightness = 100;
    }
    const float b = (float)brightness;
    const float g = b * (2.8f - 2.5f) / 100.0f + 2.5f;
    const float full = b * 65535.0f / 100.0f;
    for (unsigned i = 0; i < 256; ++i) {
        // Rounding up keeps every nonzero input at 1 or more, so dim pixels do not vanish at low
        // brightness.
        lut[i] = (uint16_t)ceilf(full * powf((float)i / 255.0f, g));
    }
}

void front_display_index_lut_generate(uint16_t* lut) {
    for (unsigned t = 0; t < kTransfers; ++t) {
        const unsigned k = (t / 3) % 16;
        const unsigned c = t / 48;
        const unsigned p = t % 3;
        const unsigned y = k < 8 ? 15 - k : k - 8;
        // t = 0 gives c = 0, p = 0, y = 15, so pixel 48 + 72 * 15 = 1128. The section changes
        // fastest, then the row (15 down to 8, then 0 up to 7), then the column.
        lut[t] = (uint16_t)(c + 48 - 24 * p + FRONT_DISPLAY_WIDTH * y);
    }
}

void led_driver_encode_reg(uint8_t* out, LedDriverCommand cmd, const uint16_t data[3]) {
    memset(out, 0, FRONT_DISPLAY_REG_WRITE_SIZE);
    uint8_t* p = put_word(out, 0);
    put_latch(out, LedDriverCmdPreactive);
    for (unsigned section = 0; section < 3; ++section) {
        p = put_word(p, data[2]);
        p = put_word(p, data[1]);
        p = put_word(p, data[0]);
    }
    const unsigned n = (unsigned)cmd;
    // put_latch handles one word, so a count above 16 carries back into the words before.
    put_latch(out + 36, n < 16 ? n : 16);
    if (n > 16) {
        put_latch(out + 32, (n < 32 ? n : 32) - 16);
    }
    if (n > 32) {
        put_latch(out + 28, n - 32);
    }
}

void led_driver_encode_buffer(uint8_t* out, const uint8_t* frame, const uint16_t* gamma,
                              const uint16_t* index) {
    uint8_t* p = out;
    for (unsigned t = 0; t < kTransfers; t += 3) {
        for (unsigned j = 0; j < 3; ++j) {
            const uint8_t* px = frame + 3u * index[t + j];
            if ((px[0] | px[1] | px[2]) == 0) {
                // Gives the same bytes as the lookup path, because entry 0 of a generated gamma
                // table is 0.
                memset(p, 0, 12);
                p += 12;
            } else {
                p = put_word(p, gamma[px[0]]);
                p = put_word(p, gamma[px[1]]);
                p = put_word(p, gamma[px[2]]);
            }
        }
        put_latch(p - 4, LedDriverCmdDataLatch);
    }
}

void led_driver_encode_empty_buffer(uint8_t* out) {
    memset(out, 0, FRONT_DISPLAY_STREAM_SIZE);
    for (unsigned g = 0; g < kTransfers / 3; ++g) {
        put_latch(out + g * 36 + 32, LedDriverCmdDataLatch);
    }
}

}  // extern "C"
