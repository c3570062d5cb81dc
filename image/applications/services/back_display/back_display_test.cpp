// The rear display service end to end: frames handed to back_display_draw
// come out of the SSD1320 model as the pictures the packing and the grey
// table imply, written only at frame-sync pulses and never torn.
#include "applications/services/back_display/back_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/kernel.h"
#include "core/record.h"
#include "devices/ssd1320_model.h"
#include "harness/harness.h"
#include "sim/board.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr unsigned W = 160, H = 80;

board::Ssd1320Model& panel() {
    return sim::ssd1320();
}

harness::Options with_service() {
    harness::Options options;
    options.services = harness::services({"BackDisplaySrv"});
    return options;
}

// What the panel shows for an 8-bit frame: each pixel keeps its top four
// bits, and a level is its grey-table pulse width out of 63.
Bytes expected(const Bytes& frame) {
    static const uint8_t table[15] = {0x02, 0x04, 0x07, 0x0A, 0x0E, 0x12, 0x16, 0x1B,
                                      0x1F, 0x24, 0x29, 0x2F, 0x34, 0x3A, 0x3F};
    Bytes out(frame.size());
    for (size_t i = 0; i < frame.size(); i++) {
        const unsigned level = frame[i] >> 4;
        out[i] = level ? uint8_t((table[level - 1] * 255 + 31) / 63) : 0;
    }
    return out;
}

Bytes make(const std::function<uint8_t(unsigned x, unsigned y)>& f) {
    Bytes frame(W * H);
    for (unsigned y = 0; y < H; y++) {
        for (unsigned x = 0; x < W; x++) {
            frame[y * W + x] = f(x, y);
        }
    }
    return frame;
}

// Until the panel has shown a new picture (a frame-sync pulse, then the
// frame's scan), at most 100 ms.
void wait_shown(uint64_t before) {
    for (int i = 0; i < 100 && panel().change_count() == before; i++) {
        quor_delay_ms(1);
    }
}

BackDisplaySrv* open() {
    return static_cast<BackDisplaySrv*>(quor_record_open(RECORD_BACK_DISPLAY));
}

TEST(BackDisplay, FramesComeOutOfThePanelPixelForPixel) {
    harness::run(
        [] {
            BackDisplaySrv* display = open();
            ASSERT_EQ(back_display_get_width() * back_display_get_height(), 12800u);
            EXPECT_EQ(panel().contrast(), 25);
            EXPECT_TRUE(panel().problems().empty());
            struct Case {
                const char* name;
                Bytes frame;
            };
            const Case cases[] = {
                {"horizontal gradient",
                 make([](unsigned x, unsigned) { return uint8_t(x * 255 / 159); })},
                {"vertical gradient",
                 make([](unsigned, unsigned y) { return uint8_t(y * 255 / 79); })},
                {"corner pixels", make([](unsigned x, unsigned y) {
                     return uint8_t(((x == 0 || x == W - 1) && (y == 0 || y == H - 1)) ? 0xFF : 0);
                 })},
                // 5 × 7 glyph cells one pixel apart, lit by a fixed hash.
                {"text-like", make([](unsigned x, unsigned y) {
                     const unsigned cx = x % 6, cy = y % 8;
                     if (cx == 5 || cy == 7) {
                         return uint8_t(0);
                     }
                     const unsigned h = (x / 6 * 2654435761u) ^ (y / 8 * 40503u) ^ (cx * 7 + cy);
                     return uint8_t((h >> 5) & 1 ? 0xF0 : 0x00);
                 })},
                {"all on", Bytes(W * H, 0xFF)},
                {"all off", Bytes(W * H, 0x00)},
            };
            for (const Case& c : cases) {
                const uint64_t before = panel().change_count();
                back_display_draw(display, c.frame.data());
                wait_shown(before);
                EXPECT_EQ(panel().snapshot(), expected(c.frame)) << c.name;
            }
            EXPECT_EQ(panel().torn_frames(), 0u);
        },
        with_service());
}

TEST(BackDisplay, PackingPutsTheFirstPixelInTheLowNibble) {
    harness::run(
        [] {
            BackDisplaySrv* display = open();
            Bytes frame(W * H, 0);
            frame[0] = 0x1F;
            frame[1] = 0xE0;
            const uint64_t before = panel().change_count();
            back_display_draw(display, frame.data());
            wait_shown(before);
            EXPECT_EQ(panel().ram(0, 0), 0xE1);
        },
        with_service());
}

TEST(BackDisplay, ADrawIsWrittenOnceAtTheNextPulseAndOnlyTheNewestOfSeveral) {
    harness::run(
        [] {
            BackDisplaySrv* display = open();
            const uint64_t period_ms = panel().frame_period_ns() / 1'000'000 + 1;
            const Bytes a(W * H, 0x30), b(W * H, 0x70), c(W * H, 0xB0);

            uint64_t bytes = panel().data_bytes();
            back_display_draw(display, a.data());
            quor_delay_ms(3 * period_ms);  // several pulses
            EXPECT_EQ(panel().data_bytes() - bytes, 6400u);
            EXPECT_EQ(panel().snapshot(), expected(a));

            // Three draws before the next pulse: only the third goes out.
            bytes = panel().data_bytes();
            back_display_draw(display, a.data());
            back_display_draw(display, b.data());
            back_display_draw(display, c.data());
            quor_delay_ms(3 * period_ms);
            EXPECT_EQ(panel().data_bytes() - bytes, 6400u);
            EXPECT_EQ(panel().snapshot(), expected(c));
        },
        with_service());
}

TEST(BackDisplay, ContinuousDrawingNeverTears) {
    harness::run(
        [] {
            BackDisplaySrv* display = open();
            Bytes frame(W * H);
            const uint64_t shown = panel().change_count();
            const uint64_t frames = panel().frames();
            for (unsigned step = 0; step < 400; step++) {
                for (unsigned i = 0; i < frame.size(); i++) {
                    frame[i] = uint8_t((i % W + step * 3) * 2);
                }
                back_display_draw(display, frame.data());
                quor_delay_ms(step % 3 + 1);  // drawing faster than the panel, unevenly
            }
            EXPECT_EQ(panel().torn_frames(), 0u);
            // Every scanned frame showed a new picture.
            EXPECT_GE(panel().change_count() - shown + 1, panel().frames() - frames);
        },
        with_service());
}

}  // namespace
