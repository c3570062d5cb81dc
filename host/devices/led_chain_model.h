// The front matrix: nine constant-current LED driver chips in one daisy
// chain (three sections of 24 columns × red, green, blue; 16 rows each),
// the scan selector behind SPI2, and the matrix power switch.
//
// The chain sees only its wires: DCLK with SDI and LE (one byte of the
// OCTOSPI stream is four clocks, the odd bit on LE and the even bit on SDI),
// the grey-scale clock bursts, the selector's shift data and latch, and the
// power line. It decodes a command from the number of clocks LE stays high
// (executed when LE falls or the stream stops), keeps each chip's four
// configuration registers and its 16-bit grey values per scan line and
// channel, counts the scan line on every grey-scale burst (a VSYNC restarts
// at line 0), and lights the columns the latched selector byte enables. The
// picture is the matrix as a person sees it, each grey value taken back
// through the drivers' gamma table at full brightness.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/pin.h"

namespace mcu {
class OctospiModel;
class OctospimModel;
class SpiDevice;
class SpiModel;
class TimModel;
}  // namespace mcu

namespace board {

// Where the board connects the chain: OCTOSPI1 (through the I/O manager)
// clocks DCLK with SDI and LE, a timer's channel bursts the grey-scale clock,
// another's latches the selector, which an SPI bus shifts, and the matrix
// power line (pulled up) switches it. A line counts only while its pin is
// routed to its peripheral's alternate function.
struct LedChainWiring {
    mcu::OctospiModel& octospi;
    mcu::OctospimModel& octospim;
    mcu::TimModel& gclk_timer;   // bursts on its CH4N
    mcu::TimModel& latch_timer;  // rises on its CH2
    mcu::SpiModel& scan_spi;
    Pin dclk, sdi, le, gclk, scan_clk, scan_sdi, scan_latch, power;
};

class LedChainModel {
  public:
    static constexpr unsigned kChips = 9;
    static constexpr unsigned kWidth = 72;
    static constexpr unsigned kHeight = 16;
    static constexpr unsigned kLines = 24;
    static constexpr unsigned kChannels = 16;
    enum Colour { Blue = 0, Green = 1, Red = 2 };

    // A command other than a data latch, with the 16-bit word each chip held
    // when it ran (chip 0 is the far end of the chain).
    struct Command {
        unsigned le_clocks;
        std::array<uint16_t, kChips> words;
        uint64_t at_ns;
    };

    // A chain that sees only the wire calls below.
    LedChainModel();
    // The chain on the board, its wires connected as wiring says; the
    // peripherals call back into it, so it lives as long as they do.
    explicit LedChainModel(const LedChainWiring& wiring);
    ~LedChainModel();
    LedChainModel(const LedChainModel&) = delete;
    LedChainModel& operator=(const LedChainModel&) = delete;
    // Power-on state (the chips lose everything without power).
    void power_cycle();

    // Wires.
    void dclk_byte(uint8_t byte, uint64_t at_ns);
    void stream_idle();
    void gclk_burst(unsigned pulses, uint64_t at_ns);
    void scan_shift(uint8_t byte);
    void scan_latch();
    // The matrix power line's level (high: on).
    void set_power(bool on);
    bool powered() const { return powered_; }
    // Another party pulls the power line low (or lets it go); wired chains only.
    void pull_power_low(bool pulled);

    // What the chips hold. chip = 3 × group + colour; group 0 drives the
    // right section (x 48..71), group 2 the left (x 0..23).
    uint16_t cfg(unsigned chip, unsigned reg) const { return cfg_[chip][reg - 1]; }
    bool operating(unsigned chip) const { return op_[chip]; }
    uint16_t grey(unsigned chip, unsigned line, unsigned channel) const {
        return grey_[chip][line * kChannels + channel];
    }
    // The grey value the matrix holds for a pixel and colour.
    uint16_t pixel_grey(unsigned x, unsigned y, Colour c) const;
    const std::vector<Command>& commands() const { return commands_; }
    void clear_commands() { commands_.clear(); }
    uint64_t data_latches() const { return data_latches_; }
    uint64_t vsyncs() const { return vsyncs_; }
    uint64_t bursts() const { return bursts_; }
    // Frames whose every grey value has been loaded.
    uint64_t frames_loaded() const { return frames_loaded_; }
    // Selector bytes shifted in, and those that enabled any column.
    uint64_t selector_bytes() const { return selector_bytes_; }
    uint64_t selector_bytes_lit() const { return selector_lit_; }
    uint8_t selector() const { return selector_; }
    // Commands the chain does not know or that came without Preactive.
    uint64_t bad_commands() const { return bad_commands_; }

    // 72 × 16 RGB, row by row, from the last whole frame (latched when the
    // last line's grey values are in, latch_frame): a picture taken while a
    // frame is being loaded shows the one before. Dark where a column has not
    // been lit during the last two scan cycles.
    std::array<uint8_t, kWidth * kHeight * 3> picture() const;
    // The column a selector byte enables, or -1 (none or several).
    static int selector_column(uint8_t byte);
    // Full-brightness gamma table of the drivers and its inverse.
    static uint16_t gamma(uint8_t value);
    static uint8_t inverse_gamma(uint16_t grey);

  private:
    void execute(unsigned le_clocks, uint64_t at_ns);
    // The point where a whole frame has been loaded and becomes the picture.
    void latch_frame();
    unsigned lines() const;
    bool power_pin_level() const;

    std::unique_ptr<LedChainWiring> wiring_;
    std::unique_ptr<mcu::SpiDevice> scan_shift_;

    bool powered_ = false;
    std::array<uint16_t, kChips> shift_{};
    unsigned le_clocks_ = 0;
    uint64_t le_at_ = 0;
    bool preactive_ = false;
    std::array<std::array<uint16_t, 4>, kChips> cfg_{};
    std::array<bool, kChips> op_{};
    std::array<std::array<uint16_t, kLines * kChannels>, kChips> grey_{};
    std::array<std::array<uint16_t, kLines * kChannels>, kChips> shown_grey_{};
    unsigned write_index_ = 0;
    int line_ = -1;
    bool vsync_pending_ = false;
    uint8_t selector_shift_ = 0x20, selector_ = 0x20;
    std::array<int, kLines> lit_line_{};
    std::array<uint64_t, kLines> lit_burst_{};
    std::vector<Command> commands_;
    uint64_t data_latches_ = 0, vsyncs_ = 0, bursts_ = 0, frames_loaded_ = 0;
    uint64_t selector_bytes_ = 0, selector_lit_ = 0, bad_commands_ = 0;
};

}  // namespace board
