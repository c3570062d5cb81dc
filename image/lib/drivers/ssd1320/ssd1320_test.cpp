// The SSD1320 driver against the controller model on SPI1: the start-up
// sequence byte for byte, full frames into the controller's RAM, sleep, and
// the model's own checks of settings that do not suit the panel.
#include "lib/drivers/ssd1320/ssd1320.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/kernel.h"
#include "devices/ssd1320_model.h"
#include "harness/harness.h"
#include "mcu/gpio_model.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "sim/board.h"
#include "targets/board/quor_hal_resources.h"
#include "targets/hal/quor_hal_spi_config.h"
#include "targets/stm32u5/quor_hal_gpio.h"

namespace {

using Bytes = std::vector<uint8_t>;

board::Ssd1320Model& panel() {
    return sim::ssd1320();
}

TEST(Ssd1320, InitialisationSendsTheTableClearsTheRamAndTurnsThePanelOn) {
    harness::run([] {
        const uint64_t t0 = mcu::now_ns();
        ssd1320_init();
        const uint64_t took_ms = (mcu::now_ns() - t0) / 1'000'000;
        const std::vector<Bytes> want = {
            {0xAE},
            {0xD5, 0x22},
            {0xA8, 0x4F},
            {0xD3, 0x78},
            {0xA2, 0x00},
            {0xA1},
            {0xC0},
            {0xDA, 0x32},
            {0x81, 0x27},
            {0xBC, 0x0C},
            {0xD9, 0x62},
            {0xDB, 0x30},
            {0xAD, 0x10},
            {0xD8, 0xD5, 0xF0, 0x21},
            {0xBE, 0x02, 0x04, 0x07, 0x0A, 0x0E, 0x12, 0x16, 0x1B, 0x1F, 0x24, 0x29, 0x2F, 0x34,
             0x3A, 0x3F},
            {0x20, 0x00},
            {0xA4},
            {0xA6},
            {0x21, 0x00, 0x4F},  // the clear's window
            {0x22, 0x00, 0x9F},
            {0xAF},
        };
        EXPECT_EQ(panel().commands(), want);
        EXPECT_EQ(panel().data_bytes(), 6400u);
        EXPECT_TRUE(panel().problems().empty()) << panel().problems().front();
        EXPECT_TRUE(panel().display_on());
        EXPECT_TRUE(panel().panel_powered());
        EXPECT_EQ(panel().snapshot(), Bytes(160 * 80, 0));
        // 1 ms before the table, 5 ms for the supply, 10 ms after switching on.
        EXPECT_GE(took_ms, 16u);
        EXPECT_LT(took_ms, 20u);
        // The grey table's longest pulse is full white.
        EXPECT_EQ(panel().grey_table()[14], 0x3F);
    });
}

TEST(Ssd1320, AFrameLandsInTheRamRowByRowWithTheLeftPixelInTheLowNibble) {
    harness::run([] {
        ssd1320_init();
        Bytes frame(SSD1320_FRAME_BYTES);
        for (size_t i = 0; i < frame.size(); i++) {
            frame[i] = uint8_t(i * 7 + i / 80);
        }
        ssd1320_draw(frame.data());
        for (unsigned row = 0; row < 80; row++) {
            for (unsigned col = 0; col < 80; col++) {
                ASSERT_EQ(panel().ram(row, col), frame[row * 80 + col]) << row << "," << col;
            }
        }
        // Byte 0 = 0x00, byte 1 = 0x07: pixels 2 (low) and 3 (high) of row 0.
        const Bytes shown = panel().snapshot();
        EXPECT_EQ(shown[2], (0x16 * 255 + 31) / 63);  // level 7
        EXPECT_EQ(shown[3], 0);
        // A second frame reuses the window from the start.
        const Bytes zeros(SSD1320_FRAME_BYTES, 0);
        ssd1320_draw(zeros.data());
        EXPECT_EQ(panel().snapshot(), Bytes(160 * 80, 0));
        EXPECT_EQ(panel().data_bytes(), 3u * 6400u);
    });
}

// The picture a person is shown is the panel's last whole frame: one taken
// at a frame sync while a write is still running is the frame before it.
TEST(Ssd1320, APictureTakenDuringATransferShowsThePreviousFrame) {
    harness::run([] {
        ssd1320_init();
        const Bytes white(SSD1320_FRAME_BYTES, 0xFF), black(SSD1320_FRAME_BYTES, 0);
        const Bytes lit(160 * 80, 255), dark(160 * 80, 0);
        struct Watch {
            unsigned checks = 0, torn_pictures = 0;
            bool on = true;
        } watch;
        std::function<void()> look = [&] {
            const Bytes& shown = panel().shown();
            watch.checks++;
            watch.torn_pictures += shown != lit && shown != dark;
            if (watch.on) {
                mcu::schedule_background_at(mcu::now_ns() + 20'000, look);
            }
        };
        mcu::schedule_background_at(mcu::now_ns() + 20'000, look);
        // Writes at shifting phases of the panel's frame, until frame syncs
        // have come in the middle of a few of them.
        for (unsigned i = 0; i < 400 && panel().frames_held() < 3; i++) {
            ssd1320_draw((i % 2 ? black : white).data());
            quor_delay_ms(1 + i % 7);
        }
        ssd1320_draw(black.data());
        quor_delay_ms(40);
        watch.on = false;
        EXPECT_GE(panel().frames_held(), 3u);
        EXPECT_GT(watch.checks, 1000u);
        EXPECT_EQ(watch.torn_pictures, 0u);
        EXPECT_EQ(panel().shown(), dark);  // the last frame, once written
    });
}

TEST(Ssd1320, SleepCutsThePanelSupplyAndWakingRestoresThePicture) {
    harness::run([] {
        ssd1320_init();
        const Bytes white(SSD1320_FRAME_BYTES, 0xFF);
        ssd1320_draw(white.data());
        ssd1320_sleep_mode(true);
        EXPECT_FALSE(panel().panel_powered());
        EXPECT_FALSE(panel().display_on());
        EXPECT_EQ(panel().snapshot(), Bytes(160 * 80, 0));
        ssd1320_sleep_mode(false);
        EXPECT_EQ(panel().snapshot(), Bytes(160 * 80, 255));
        ssd1320_set_contrast(0x40);
        EXPECT_EQ(panel().contrast(), 0x40);
        SSD1320GrayscaleTable half;
        for (int i = 0; i < 15; i++) {
            half.data[i] = uint8_t(i + 1);
        }
        ssd1320_set_grayscale_table(&half);
        EXPECT_EQ(panel().snapshot(), Bytes(160 * 80, (15 * 255 + 31) / 63));
    });
}

void raw_command(const Bytes& bytes) {
    QuorHalSpiBusHandle* bus = &quor_hal_spi_bus_handle_back_display;
    quor_hal_gpio_write(&gpio_back_display_dc, false);
    quor_hal_spi_acquire(bus);
    EXPECT_TRUE(quor_hal_spi_bus_tx(bus, bytes.data(), bytes.size(), 100));
    quor_hal_spi_release(bus);
}

TEST(Ssd1320, TheModelFlagsSettingsThatDoNotSuitThePanel) {
    harness::run([] {
        struct Case {
            Bytes command;
            const char* problem;  // start of the report
        };
        const Case cases[] = {
            {{0xA8, 0x3F}, "multiplex ratio 0x3F"},
            {{0xA0}, "segment remap off"},
            {{0xC8}, "COM scan reversed"},
            {{0xD3, 0x00}, "start line 0x00 and offset 0x00"},
            {{0xDA, 0x12}, "segment pin configuration 0x12"},
            {{0x99}, "unknown command 0x99"},
        };
        for (const Case& c : cases) {
            ssd1320_init();
            ASSERT_TRUE(panel().problems().empty());
            raw_command(c.command);
            const auto problems = panel().problems();
            ASSERT_EQ(problems.size(), 1u) << c.problem;
            EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
            mcu::processor::HostScope host;
            panel().power_on_reset();
        }
    });
}

TEST(Ssd1320, AFrameWrittenWhileThePanelScansCountsAsTorn) {
    harness::run([] {
        ssd1320_init();
        const uint64_t seen = panel().frames();
        while (panel().frames() == seen) {
            quor_delay_ms(1);
        }
        EXPECT_EQ(panel().torn_frames(), 0u);
        // Well into the next scan, rows the scan has passed change.
        quor_delay_ms(6);
        const Bytes grey(SSD1320_FRAME_BYTES, 0x88);
        ssd1320_draw(grey.data());
        quor_delay_ms(20);
        EXPECT_EQ(panel().torn_frames(), 1u);
        // Written again with the same bytes: nothing changes, nothing tears.
        quor_delay_ms(6);
        ssd1320_draw(grey.data());
        quor_delay_ms(20);
        EXPECT_EQ(panel().torn_frames(), 1u);
    });
}

}  // namespace
