/*
 * Rebuilds what an LED matrix shows from the signals on its wires. Bytes from the OCTOSPI stream
 * pass through dclk_byte into one long shift register, and the length of an LE pulse selects what
 * execute does with the words held there: load grey values, write configuration or restart the
 * scan. Separately, grey-scale bursts step the scan line and tie it to the column the latched
 * selector enables. picture() joins both halves, the last complete frame and the recently lit
 * columns. The wired constructor feeds these methods from peripheral callbacks, which drop signals
 * whose pins are not routed.
 */
#include "devices/led_chain_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "mcu/gpio_model.h"
#include "mcu/mcu.h"
#include "mcu/octospi_model.h"
#include "mcu/spi_model.h"
#include "mcu/tim_model.h"

namespace board {

namespace {

// Commands are told apart by the number of clocks LE stays high, so these values are pulse lengths
// and not bit patterns.
constexpr unsigned kCmdDataLatch = 1, kCmdWriteCfg5Dbg = 2, kCmdVsync = 3, kCmdEnOp = 12,
                   kCmdDisOp = 13, kCmdPreactive = 14;

// Rounding up keeps dim values from vanishing: value 1 gives about 0.012 and becomes 1. Values 1
// to 4 all land on 1, while 5 gives about 1.09 and becomes 2; 0 stays 0 and 255 becomes 65535.
std::array<uint16_t, 256> make_gamma() {
    std::array<uint16_t, 256> t{};
    const float g = 2.8f;
    const float full = 65535.0f;
    for (unsigned i = 0; i < 256; ++i) {
        t[i] = static_cast<uint16_t>(std::ceil(full * std::pow(float(i) / 255.0f, g)));
    }
    return t;
}

const std::array<uint16_t, 256>& gamma_table() {
    static const std::array<uint16_t, 256> t = make_gamma();
    return t;
}

}  // namespace

// The chain starts without power and ignores clocks and bursts until set_power(true). The reset is
// still needed here, because lit_line_ would otherwise start at 0, a valid line, instead of -1.
LedChainModel::LedChainModel() {
    power_cycle();
}

// Clears only what the chips hold. The counters and the recorded commands run on across a power
// cycle, so a test can still read them afterwards.
void LedChainModel::power_cycle() {
    shift_ = {};
    le_clocks_ = 0;
    preactive_ = false;
    cfg_ = {};
    op_ = {};
    for (auto& g : grey_) {
        g.fill(0);
    }
    shown_grey_ = grey_;
    write_index_ = 0;
    line_ = -1;
    vsync_pending_ = false;
    // 0x20 sets only bit 5, which enables no decoder, so no column is lit until a real selector
    // byte is latched.
    selector_shift_ = selector_ = 0x20;
    lit_line_.fill(-1);
    lit_burst_.fill(0);
}

// The callbacks call this before each byte and burst, so an unchanged level must return early or
// it would wipe the chips' state. Both switching on and switching off reset them.
void LedChainModel::set_power(bool on) {
    if (on == powered_) {
        return;
    }
    powered_ = on;
    power_cycle();
}

unsigned LedChainModel::lines() const {
    // Configuration 1's scan_line field (bits 8..12) is the last line.
    unsigned n = ((cfg_[0][0] >> 8) & 0x1Fu) + 1;
    // The field can ask for up to 32 lines, but the grey arrays hold 24; the clamp keeps
    // write_index_ and line_ within them. Only chip 0's register counts, and after a reset it
    // gives 1 line.
    return n > kLines ? kLines : n;
}

// Bits go out from the top in pairs, LE first. Byte 0x96 (10 01 01 10) gives LE 1, 0, 0, 1 and SDI
// 0, 1, 1, 0. An LE pulse may span bytes, since le_clocks_ is kept between calls.
void LedChainModel::dclk_byte(uint8_t byte, uint64_t at_ns) {
    if (!powered_) {
        return;
    }
    for (int c = 0; c < 4; ++c) {
        bool le = (byte >> (7 - 2 * c)) & 1u;
        unsigned sdi = (byte >> (6 - 2 * c)) & 1u;
        if (le) {
            if (le_clocks_ == 0) {
                le_at_ = at_ns;
            }
            le_clocks_++;
        } else if (le_clocks_) {
            // Runs before this clock's shift, so the command sees the words as they stood at the
            // last clock with LE high.
            execute(le_clocks_, le_at_);
            le_clocks_ = 0;
        }
        // Going up from chip 0 lets each chip take the top bit of its neighbour before that
        // neighbour shifts. New data enters at chip 8, so after 144 clocks (36 bytes) the first
        // word sent sits in chip 0.
        for (unsigned k = 0; k + 1 < kChips; ++k) {
            shift_[k] = uint16_t((shift_[k] << 1) | (shift_[k + 1] >> 15));
        }
        shift_[kChips - 1] = uint16_t((shift_[kChips - 1] << 1) | sdi);
    }
}

void LedChainModel::stream_idle() {
    // The line stops with LE high: its fall ends the command.
    if (powered_ && le_clocks_) {
        execute(le_clocks_, le_at_);
        le_clocks_ = 0;
    }
}

void LedChainModel::execute(unsigned le_clocks, uint64_t at_ns) {
    if (le_clocks == kCmdDataLatch) {
        data_latches_++;
        // With 24 lines a frame takes 24 * 16 = 384 latches; one latch stores a word in every chip
        // at the same index, channel by channel within a line.
        const unsigned total = lines() * kChannels;
        for (unsigned k = 0; k < kChips; ++k) {
            grey_[k][write_index_] = shift_[k];
        }
        write_index_++;
        if (write_index_ >= total) {
            write_index_ = 0;
            frames_loaded_++;
            latch_frame();
        }
        return;
    }
    // Recorded before any check, so rejected commands show up in commands() too.
    commands_.push_back(Command{le_clocks, shift_, at_ns});
    // Preactive unlocks just the next command: whatever follows uses it up, except a data latch,
    // which has returned above.
    bool unlocked = preactive_;
    preactive_ = false;
    switch (le_clocks) {
        case kCmdVsync:
            vsyncs_++;
            vsync_pending_ = true;
            // A frame cut short by VSYNC starts over at index 0. Its values stay in grey_ but do
            // not reach the picture, as latch_frame has not run.
            write_index_ = 0;
            return;
        case kCmdPreactive:
            preactive_ = true;
            return;
        case 4:
        case 6:
        case 8:
        case 10:
            if (!unlocked) {
                bad_commands_++;
                return;
            }
            for (unsigned k = 0; k < kChips; ++k) {
                // Pulse lengths 4, 6, 8 and 10 map to indices 0 to 3, which cfg() reads as
                // registers 1 to 4.
                cfg_[k][(le_clocks - 4) / 2] = shift_[k];
            }
            return;
        case kCmdEnOp:
        case kCmdDisOp:
            op_.fill(le_clocks == kCmdEnOp);
            return;
        case kCmdWriteCfg5Dbg:
        default:
            bad_commands_++;
            return;
    }
}

void LedChainModel::gclk_burst(unsigned pulses, uint64_t /*at_ns*/) {
    if (!powered_) {
        return;
    }
    bursts_++;
    line_ = vsync_pending_ ? 0 : (line_ + 1) % int(lines());
    vsync_pending_ = false;
    // A burst too short for the PWM cycle lights nothing.
    if (pulses < 128) {
        return;
    }
    int col = selector_column(selector_);
    if (col >= 0) {
        lit_line_[unsigned(col)] = line_;
        lit_burst_[unsigned(col)] = bursts_;
    }
}

// The byte has no effect on the columns until scan_latch copies it to selector_.
void LedChainModel::scan_shift(uint8_t byte) {
    selector_shift_ = byte;
    selector_bytes_++;
    if (selector_column(byte) >= 0) {
        selector_lit_++;
    }
}

void LedChainModel::scan_latch() {
    selector_ = selector_shift_;
}

int LedChainModel::selector_column(uint8_t byte) {
    // Three 3-to-8 decoders, enabled by bits 0, 1 and 6, share the address on
    // bits 4 (least significant), 3 and 2; decoder d's output a is column
    // 8 d + a. Bit 5 (and bit 7) select nothing.
    int enables = (byte & 1u) + ((byte >> 1) & 1u) + ((byte >> 6) & 1u);
    if (enables != 1) {
        return -1;
    }
    // 0x44 sets bits 6 and 2: decoder 2, address 4, column 20. 0x11 sets bits 0 and 4: decoder 0,
    // address 1, column 1.
    int d = (byte & 1u) ? 0 : (byte & 2u) ? 1 : 2;
    int a = ((byte >> 4) & 1) | (((byte >> 3) & 1) << 1) | (((byte >> 2) & 1) << 2);
    return 8 * d + a;
}

void LedChainModel::latch_frame() {
    shown_grey_ = grey_;
}

// Reads the values being loaded, not the last whole frame as picture() does. x must be below 72
// and y below 16. For x = 50, y = 3 this gives group 0, column 2, channel 11. A column not lit
// since power-on reads 0.
uint16_t LedChainModel::pixel_grey(unsigned x, unsigned y, Colour c) const {
    unsigned group = 2 - x / 24;
    unsigned col = x % 24;
    int line = lit_line_[col];
    if (line < 0) {
        return 0;
    }
    // Rows 15..8 take channels 0..7, rows 0..7 channels 8..15.
    unsigned channel = y >= 8 ? 15 - y : y + 8;
    return grey_[group * 3 + c][unsigned(line) * kChannels + channel];
}

std::array<uint8_t, LedChainModel::kWidth * LedChainModel::kHeight * 3> LedChainModel::picture()
    const {
    std::array<uint8_t, kWidth * kHeight * 3> rgb{};
    if (!powered_) {
        return rgb;
    }
    for (unsigned y = 0; y < kHeight; ++y) {
        for (unsigned x = 0; x < kWidth; ++x) {
            unsigned col = x % 24;
            // The window is 48 bursts whatever the configured line count: a column lit at burst
            // 100 shows up to burst 148. op_[0] can speak for the whole chain because execute sets
            // all chips alike.
            bool lit = lit_line_[col] >= 0 && op_[0] && lit_burst_[col] + 2 * kLines >= bursts_;
            if (!lit) {
                continue;
            }
            uint8_t* p = &rgb[(y * kWidth + x) * 3];
            unsigned group = 2 - x / 24;
            unsigned channel = y >= 8 ? 15 - y : y + 8;
            const unsigned at = unsigned(lit_line_[col]) * kChannels + channel;
            p[0] = inverse_gamma(shown_grey_[group * 3 + Red][at]);
            p[1] = inverse_gamma(shown_grey_[group * 3 + Green][at]);
            p[2] = inverse_gamma(shown_grey_[group * 3 + Blue][at]);
        }
    }
    return rgb;
}

uint16_t LedChainModel::gamma(uint8_t value) {
    return gamma_table()[value];
}

// Finds the lowest value whose gamma entry reaches grey. Where several values share an entry the
// lowest comes back, so gamma(4) = 1 returns as 1.
uint8_t LedChainModel::inverse_gamma(uint16_t grey) {
    const auto& t = gamma_table();
    auto it = std::lower_bound(t.begin(), t.end(), grey);
    return it == t.end() ? 255 : uint8_t(it - t.begin());
}

namespace {

// The selector's shift register on its SPI bus.
class ScanShift : public mcu::SpiDevice {
  public:
    ScanShift(LedChainModel* chain, const LedChainWiring& wiring)
        : chain_(chain), wiring_(wiring) {}
    // Only 8-bit frames with both pins routed reach the selector. The answer is 0, as nothing is
    // read back from it.
    uint32_t frame(uint32_t mosi, unsigned bits) override {
        auto& gpio = mcu::gpio_model();
        const Pin& clk = wiring_.scan_clk;
        const Pin& sdi = wiring_.scan_sdi;
        if (bits == 8 && gpio.routed(clk.port, clk.number, clk.af) &&
            gpio.routed(sdi.port, sdi.number, sdi.af)) {
            chain_->scan_shift(uint8_t(mosi));
        }
        return 0;
    }

  private:
    LedChainModel* chain_;
    const LedChainWiring& wiring_;
};

bool routed(const mcu::GpioModel& gpio, const Pin& p) {
    return gpio.routed(p.port, p.number, p.af);
}

}  // namespace

// Dereferences wiring_, so it may be called only on a chain built with wiring.
bool LedChainModel::power_pin_level() const {
    return mcu::gpio_model().level(wiring_->power.port, wiring_->power.number);
}

// The wiring is copied to the heap because the callbacks and ScanShift keep references to it long
// after the caller's struct may be gone.
LedChainModel::LedChainModel(const LedChainWiring& wiring)
    : wiring_(std::make_unique<LedChainWiring>(wiring)) {
    power_cycle();
    const LedChainWiring& w = *wiring_;
    auto& gpio = mcu::gpio_model();
    auto& octom = w.octospim;
    w.octospi.on_byte([this, &gpio, &octom, &w](uint8_t byte, uint64_t at) {
        // Brings the power state up to date before the byte is decoded, so a byte sent with the
        // line low is not taken.
        set_power(power_pin_level());
        bool wired = octom.port1_routed() && routed(gpio, w.sdi) && routed(gpio, w.le) &&
                     routed(gpio, w.dclk);
        if (wired) {
            dclk_byte(byte, at);
        }
    });
    w.octospi.on_idle([this] { stream_idle(); });
    w.gclk_timer.on_burst([this, &gpio, &w](unsigned pulses, uint64_t) {
        set_power(power_pin_level());
        if (routed(gpio, w.gclk)) {
            gclk_burst(pulses, mcu::now_ns());
        }
    });
    w.latch_timer.on_ch2_rise([this, &gpio, &w] {
        if (routed(gpio, w.scan_latch)) {
            scan_latch();
        }
    });
    scan_shift_ = std::make_unique<ScanShift>(this, w);
    w.scan_spi.attach(scan_shift_.get());
    gpio.on_output([this, &w](unsigned port, unsigned pin, bool) {
        if (port == w.power.port && pin == w.power.number) {
            set_power(power_pin_level());
        }
    });
}

// Defined here because the header only forward-declares mcu::SpiDevice, and the unique_ptr needs
// the complete type to delete it.
LedChainModel::~LedChainModel() = default;

void LedChainModel::pull_power_low(bool pulled) {
    if (!wiring_) {
        std::fprintf(stderr, "led_chain_model: pull_power_low on a chain without wiring\n");
        std::abort();
    }
    // The line has a pull-up: letting go leaves it to the MCU's own output.
    mcu::gpio_model().drive_input(wiring_->power.port, wiring_->power.number, !pulled);
    // Applies the new level at once, so the chips lose their state now and not at the next byte or
    // burst.
    set_power(power_pin_level());
}

}  // namespace board
