// The rear display: an SSD1320 controller with a 160 × 80 grey OLED panel,
// on an SPI bus with a chip select, a data/command line, the panel supply
// enable and the frame-sync output FR, wherever the board puts them. Host
// only.
//
// Bytes clocked in while chip select is low are commands (D/C low; their
// parameters too) or display data (D/C high). The model executes what the
// driver sends: addressing mode and window, grey-scale table (explicit or
// linear), contrast, display on/off, entire-display-on, normal/inverse, start
// line, offset, multiplex ratio, segment remap, COM scan direction, and
// keeps the settings it only stores (clock, phases, pre-charge, VCOMH, IREF,
// enhancement, pin configuration, lock). Its 160 × 160 × 4-bit RAM is shown
// through the remap, offset, start line and multiplex onto the panel's
// lines; settings that do not suit this panel's wiring are listed by
// problems(), as are unknown commands and data sent in mid-command.
//
// Timing: a frame is (multiplex + 1 + 2 blanking) rows of D × K oscillator
// clocks (D the clock divider, K = phase 1 + phase 2 + the table's longest
// pulse), with the oscillator at 1.0 MHz + 100 kHz per frequency step. FR is
// high during the blanking rows. A data write that changes a row the scan
// has already reached in the current frame (or is scanning) makes that frame
// torn: the panel shows part of two pictures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/pin.h"
#include "mcu/mcu.h"
#include "mcu/spi_model.h"

namespace board {

struct Ssd1320Pins {
    Pin cs;   // chip select, low active
    Pin dc;   // data/command: low command, high data
    Pin vcc;  // panel supply enable, high on
    Pin fr;   // frame-sync output, high during the blanking rows
};

class Ssd1320Model : public mcu::SpiDevice {
  public:
    static constexpr unsigned kWidth = 160;
    static constexpr unsigned kHeight = 80;
    static constexpr unsigned kRamRows = 160;
    static constexpr unsigned kRamCols = 80;  // bytes, two pixels each

    // Attached to spi as its device.
    Ssd1320Model(mcu::SpiModel& spi, const Ssd1320Pins& pins);
    uint32_t frame(uint32_t mosi, unsigned bits) override;

    // Power-on reset of the controller: RAM cleared, settings at reset.
    void power_on_reset();

    // What the RAM would show now, row by row: 160 × 80 luminance bytes (the
    // grey level's pulse width scaled to 0..255; contrast is reported apart).
    std::vector<uint8_t> snapshot() const;
    // The last whole frame the panel showed: taken at the frame sync
    // (latch_frame), and only while no data transfer is open, so a picture
    // taken during a write shows the frame before it.
    const std::vector<uint8_t>& shown() const { return shown_; }
    // Frame syncs that came while a write was open (the picture was kept).
    uint64_t frames_held() const { return held_; }
    // Grows whenever the shown picture changes (seen at frame ends).
    uint64_t change_count() const { return changes_; }
    uint64_t frames() const { return frames_; }
    uint64_t torn_frames() const { return torn_; }
    uint64_t frame_period_ns() const;

    // Every command with its parameters, in order of arrival.
    const std::vector<std::vector<uint8_t>>& commands() const { return commands_; }
    void clear_commands() { commands_.clear(); }
    uint64_t data_bytes() const { return data_bytes_; }
    std::vector<std::string> problems() const;

    uint8_t contrast() const { return contrast_; }
    bool display_on() const { return on_; }
    bool panel_powered() const;
    const std::array<uint8_t, 15>& grey_table() const { return grey_; }
    uint8_t ram(unsigned row, unsigned col) const { return ram_[row][col]; }

  private:
    void command_byte(uint8_t b);
    void execute();
    void data_byte(uint8_t b);
    void frame_start();
    void blank_start();
    // The frame-sync point where the shown frame is taken.
    void latch_frame();
    unsigned scan_line_of(unsigned ram_row) const;
    bool scanning(unsigned line, uint64_t now) const;
    uint8_t level_at(unsigned x, unsigned y) const;

    mcu::SpiModel& spi_;
    const Ssd1320Pins wiring_;
    uint8_t ram_[kRamRows][kRamCols];
    std::array<uint8_t, 15> grey_;
    std::vector<uint8_t> cmd_;
    unsigned cmd_len_ = 0;
    uint8_t mode_ = 0;  // addressing: 0 horizontal, 1 vertical
    uint8_t col_start_ = 0, col_end_ = kRamCols - 1, row_start_ = 0, row_end_ = kRamRows - 1;
    uint8_t col_ = 0, row_ = 0;
    uint8_t contrast_ = 0x80, start_line_ = 0, offset_ = 0, mux_ = 0x9F, clock_ = 0x00,
            phase_ = 0x22, pins_ = 0x12;
    bool seg_remap_ = false, com_remap_ = false, on_ = false, inverse_ = false, all_on_ = false;
    std::vector<std::string> errors_;
    std::vector<std::vector<uint8_t>> commands_;
    uint64_t data_bytes_ = 0;

    uint64_t frame_start_ns_ = 0;
    bool in_blank_ = false;
    bool frame_torn_ = false;
    uint64_t frames_ = 0, torn_ = 0, changes_ = 0, held_ = 0;
    std::vector<uint8_t> shown_;
    bool dirty_ = true;           // RAM or settings changed since the last frame end
    bool transfer_open_ = false;  // data bytes arrived and chip select is still low
    mcu::EventId event_ = 0;
    // The oscillator's frame clock starts with the first byte of a run (a
    // new run drops every pending event).
    bool clock_running_ = false;
    uint64_t next_event_ns_ = 0;
    void keep_clock();
};

}  // namespace board
