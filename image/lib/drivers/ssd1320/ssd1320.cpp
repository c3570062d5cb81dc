/*
 * Drives the rear display over SPI, with the D/C line telling command bytes (low) from pixels
 * (high). Start-up sends the command table, blanks the controller's RAM and only then switches on
 * the panel supply and the display, so ssd1320_init must come before the other calls. Frames go
 * through open_frame, which takes the bus and leaves the release to its caller; commands take and
 * release it themselves. Transfer results are dropped, so a failed write is not reported.
 */
#include "lib/drivers/ssd1320/ssd1320.h"

#include <stddef.h>

#include "core/check.h"
#include "core/kernel.h"
#include "targets/hal/quor_hal_gpio.h"
#include "targets/hal/quor_hal_wiring.h"

namespace {

constexpr uint32_t kTimeoutMs = 100;
constexpr uint8_t kTablePause = 0xFE;
constexpr uint8_t kTableEnd = 0xFF;
// Must divide SSD1320_FRAME_BYTES, or clear() would send too much; 6400 / 32 is 200 blocks.
constexpr size_t kClearBlock = 32;

// Entries: a length n (0..15), then the command and its n parameters;
// 0xFE d pauses d ms; 0xFF ends.
const uint8_t display_init_table_ssd1320[] = {
    0,
    Cmd1320_DisplayOff,
    1,
    Cmd1320_DisplayClockDiv,
    0x22,
    1,
    Cmd1320_MultiplexRatio,
    0x4F,
    1,
    Cmd1320_DisplayOffset,
    0x78,
    1,
    Cmd1320_DisplayStartLine,
    0x00,
    0,
    Cmd1320_SegmentRemap1,
    0,
    Cmd1320_ComOutputScanDirNormal,
    1,
    Cmd1320_SegPinsHardwareConfig,
    0x32,
    1,
    Cmd1320_ContrastControl,
    0x27,
    1,
    Cmd1320_PrechargeVoltage,
    0x0C,
    1,
    Cmd1320_PhaseLength,
    0x62,
    1,
    Cmd1320_VCOMHDeselectLevel,
    0x30,
    1,
    Cmd1320_IREFSelect,
    0x10,
    3,
    Cmd1320_DisplayEnhancement,
    0xD5,
    0xF0,
    0x21,
    15,
    Cmd1320_GrayScaleTable,
    0x02,
    0x04,
    0x07,
    0x0A,
    0x0E,
    0x12,
    0x16,
    0x1B,
    0x1F,
    0x24,
    0x29,
    0x2F,
    0x34,
    0x3A,
    0x3F,
    1,
    Cmd1320_MemoryMode,
    0x00,
    0,
    Cmd1320_DisplayModeNormal,
    0,
    Cmd1320_DisplayModeAllOff,
    kTableEnd,
};
// Catches a byte lost or added in an edit, which would make send_table take parameters for
// lengths.
static_assert(sizeof(display_init_table_ssd1320) == 66);

// Columns 0..79 (two pixels each), rows 0..159.
const uint8_t window[] = {Cmd1320_ColumnAddress, 0x00, 0x4F, Cmd1320_PageAddress, 0x00, 0x9F};

// The controller's bus and lines, from the board's wiring table.
const QuorHalWiringRearDisplay& wiring() {
    return quor_hal_wiring_rear_display;
}
QuorHalSpiBusHandle* bus() {
    return wiring().spi_device;
}

void send_command(const uint8_t* bytes, size_t size) {
    quor_hal_gpio_set(wiring().dc, false);
    quor_hal_spi_acquire(bus());
    (void)quor_hal_spi_bus_tx(bus(), bytes, size, kTimeoutMs);
    quor_hal_spi_release(bus());
}

void send_table(const uint8_t* table) {
    // The end mark counts only where a length is expected, so a parameter may be 0xFF. The first
    // entry has n = 0: one byte is sent and i moves to 2; the next has n = 1 and moves it to 5.
    for (size_t i = 0; table[i] != kTableEnd;) {
        const uint8_t n = table[i];
        if (n == kTablePause) {
            quor_delay_ms(table[i + 1]);
            i += 2;
            continue;
        }
        quor_assert(n <= 15);
        send_command(&table[i + 1], size_t(n) + 1);
        i += size_t(n) + 2;
    }
}

// A frame's start: the bus taken, the window sent as a command, D/C left
// high for the pixels.
void open_frame() {
    // The window is sent anew for each frame, because 6400 bytes fill just 80 of its 160 rows and
    // the next frame must begin at row 0 again.
    quor_hal_spi_acquire(bus());
    quor_hal_gpio_set(wiring().dc, false);
    (void)quor_hal_spi_bus_tx(bus(), window, sizeof window, kTimeoutMs);
    quor_hal_gpio_set(wiring().dc, true);
}

void clear() {
    static const uint8_t zeros[kClearBlock] = {};
    open_frame();
    for (size_t sent = 0; sent < SSD1320_FRAME_BYTES; sent += kClearBlock) {
        (void)quor_hal_spi_bus_tx(bus(), zeros, kClearBlock, kTimeoutMs);
    }
    quor_hal_spi_release(bus());
}

}  // namespace

extern "C" {

void ssd1320_init(void) {
    // The level is set before the pin becomes an output, so the supply stays off until the RAM has
    // been cleared.
    quor_hal_gpio_set(wiring().vcc_en, false);
    quor_hal_gpio_init(wiring().vcc_en, GpioModeOutputPushPull, GpioPullNo, GpioSpeedMedium);
    quor_hal_gpio_set(wiring().dc, true);
    quor_hal_gpio_init(wiring().dc, GpioModeOutputPushPull, GpioPullUp, GpioSpeedMedium);
    quor_delay_ms(1);
    send_table(display_init_table_ssd1320);
    clear();
    quor_hal_gpio_set(wiring().vcc_en, true);
    quor_delay_ms(5);
    ssd1320_sleep_mode(false);
    quor_delay_ms(10);
}

void ssd1320_draw(const uint8_t* buf) {
    quor_check(buf);
    open_frame();
    (void)quor_hal_spi_bus_tx(bus(), buf, SSD1320_FRAME_BYTES, kTimeoutMs);
    quor_hal_spi_release(bus());
}

void ssd1320_set_contrast(uint8_t contrast) {
    const uint8_t cmd[] = {Cmd1320_ContrastControl, contrast};
    send_command(cmd, sizeof cmd);
}

void ssd1320_set_grayscale_table(const SSD1320GrayscaleTable* table) {
    quor_check(table);
    uint8_t cmd[16] = {Cmd1320_GrayScaleTable};
    for (size_t i = 0; i < 15; i++) {
        cmd[i + 1] = table->data[i];
    }
    send_command(cmd, sizeof cmd);
}

void ssd1320_sleep_mode(bool sleep) {
    // The controller's RAM is left alone, so the last picture returns on waking.
    quor_hal_gpio_set(wiring().vcc_en, !sleep);
    const uint8_t cmd = sleep ? Cmd1320_DisplayOff : Cmd1320_DisplayOn;
    send_command(&cmd, 1);
}
}
