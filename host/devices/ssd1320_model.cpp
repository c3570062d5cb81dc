/*
 * Plays the display controller at the end of an SPI bus. Bytes that enter through frame() go by
 * the D/C line to command_byte(), which gathers a command until execute() can apply it, or to
 * data_byte(), which writes RAM. Meanwhile timed events alternate between frame_start() and
 * blank_start() to drive FR, and at each blanking the picture is rebuilt if dirty_ is set, unless
 * a write is still open. The byte path sets dirty_, transfer_open_ and frame_torn_ for the frame
 * clock to read. That clock starts only with the first byte after a reset.
 */
#include "devices/ssd1320_model.h"

#include <cstdio>
#include <cstring>

#include "mcu/gpio_model.h"

namespace board {

namespace {

constexpr unsigned kBlankRows = 2;
constexpr uint8_t kMaxPulse = 0x3F;
// This panel's 80 lines sit where the driver's offset (0x78) and start line
// (0) put RAM rows 0..79.
constexpr unsigned kPanelOffset = 0x78;
constexpr uint8_t kPanelMux = 0x4F, kPanelPins = 0x32;

// Parameter bytes that follow each command byte; -1: not a command.
int params_of(uint8_t c) {
    switch (c) {
        case 0x20:
        case 0x25:
        case 0x81:
        case 0xA2:
        case 0xA8:
        case 0xAD:
        case 0xBC:
        case 0xD3:
        case 0xD5:
        case 0xD9:
        case 0xDA:
        case 0xDB:
        case 0xFD:
            return 1;
        case 0x21:
        case 0x22:
            return 2;
        case 0xD8:
            return 3;
        case 0xBE:
            return 15;
        case 0xA0:
        case 0xA1:
        case 0xA4:
        case 0xA5:
        case 0xA6:
        case 0xA7:
        case 0xAE:
        case 0xAF:
        case 0xBF:
        case 0xC0:
        case 0xC8:
            return 0;
        default:
            return -1;
    }
}

std::string hex(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "0x%02X", v);
    return b;
}

const std::array<uint8_t, 15> kLinear = {4, 8, 13, 17, 21, 25, 29, 34, 38, 42, 46, 50, 55, 59, 63};

}  // namespace

Ssd1320Model::Ssd1320Model(mcu::SpiModel& spi, const Ssd1320Pins& pins) : spi_(spi), wiring_(pins) {
    power_on_reset();
    spi_.attach(this);
}

// Cancels the pending frame event before clearing clock_running_, or an old event would go on
// beside the one keep_clock() starts. The settings match the member initialisers, so change both
// together.
void Ssd1320Model::power_on_reset() {
    mcu::cancel(event_);
    event_ = 0;
    std::memset(ram_, 0, sizeof ram_);
    grey_ = kLinear;
    cmd_.clear();
    cmd_len_ = 0;
    mode_ = 0;
    col_start_ = col_ = 0;
    col_end_ = kRamCols - 1;
    row_start_ = row_ = 0;
    row_end_ = kRamRows - 1;
    contrast_ = 0x80;
    start_line_ = offset_ = 0;
    mux_ = 0x9F;
    clock_ = 0x00;
    phase_ = 0x22;
    pins_ = 0x12;
    seg_remap_ = com_remap_ = on_ = inverse_ = all_on_ = false;
    errors_.clear();
    commands_.clear();
    data_bytes_ = 0;
    frames_ = torn_ = changes_ = held_ = 0;
    frame_torn_ = false;
    shown_.assign(kWidth * kHeight, 0);
    dirty_ = true;
    transfer_open_ = false;
    clock_running_ = false;
    in_blank_ = false;
    mcu::gpio_model().drive_input(wiring_.fr.port, wiring_.fr.number, false);
}

// Starts the frame clock, or starts it afresh when its event is more than 1 µs overdue. A live
// clock moves next_event_ns_ ahead each time an event runs, so a time that far in the past means
// the event was dropped.
void Ssd1320Model::keep_clock() {
    if (!clock_running_ || mcu::now_ns() > next_event_ns_ + 1000) {
        clock_running_ = true;
        frame_start();
    }
}

bool Ssd1320Model::panel_powered() const {
    const auto vcc = mcu::gpio_model().pin(wiring_.vcc.port, wiring_.vcc.number);
    return vcc.mode == mcu::GpioModel::Output && vcc.output;
}

// After a reset D is 1, K is 2 + 2 + 63 = 67 and there are 160 + 2 rows, so 10,854 clocks at 1 MHz
// give 10.854 ms. The multiplication comes before the division to keep the fraction.
uint64_t Ssd1320Model::frame_period_ns() const {
    const uint64_t d = (clock_ & 0xFu) + 1;
    const uint64_t fosc = 1'000'000 + ((clock_ >> 4) & 0xFu) * 100'000;
    uint8_t longest = 0;
    for (uint8_t g : grey_) {
        longest = g > longest ? g : longest;
    }
    const uint64_t k = (phase_ & 0xFu) + (phase_ >> 4) + longest;
    const uint64_t rows = mux_ + 1u + kBlankRows;
    return d * k * rows * 1'000'000'000ull / fosc;
}

void Ssd1320Model::frame_start() {
    mcu::gpio_model().drive_input(wiring_.fr.port, wiring_.fr.number, false);
    in_blank_ = false;
    frame_start_ns_ = mcu::now_ns();
    const uint64_t scan = frame_period_ns() * (mux_ + 1u) / (mux_ + 1u + kBlankRows);
    next_event_ns_ = frame_start_ns_ + scan;
    event_ = mcu::schedule_background_at(next_event_ns_, [this] { blank_start(); });
}

void Ssd1320Model::blank_start() {
    frames_++;
    if (frame_torn_) {
        torn_++;
        frame_torn_ = false;
    }
    latch_frame();
    in_blank_ = true;
    mcu::gpio_model().drive_input(wiring_.fr.port, wiring_.fr.number, true);
    // Counted from the frame's start and with the settings of this moment, so a clock or multiplex
    // change during the scan moves the end of the blanking.
    next_event_ns_ = frame_start_ns_ + frame_period_ns();
    event_ = mcu::schedule_background_at(next_event_ns_, [this] { frame_start(); });
}

void Ssd1320Model::latch_frame() {
    // Chip select still low after data bytes means a half-written picture. dirty_ stays set on
    // this path, so the next sync that finds the bus released takes the new picture.
    if (transfer_open_ && !mcu::gpio_model().pin(wiring_.cs.port, wiring_.cs.number).output) {
        held_++;
        return;  // a write is running: the picture stays the previous frame
    }
    transfer_open_ = false;
    if (dirty_) {
        dirty_ = false;
        std::vector<uint8_t> now = snapshot();
        if (now != shown_) {
            shown_ = std::move(now);
            changes_++;
        }
    }
}

uint32_t Ssd1320Model::frame(uint32_t mosi, unsigned bits) {
    keep_clock();
    const auto cs = mcu::gpio_model().pin(wiring_.cs.port, wiring_.cs.number);
    if (cs.mode != mcu::GpioModel::Output || cs.output) {
        transfer_open_ = false;
        return 0;  // not selected
    }
    if (bits != 8) {
        errors_.push_back(std::to_string(bits) + "-bit SPI frame");
        return 0;
    }
    const unsigned mode = spi_.clock_mode();
    if (mode != 0 && mode != 3) {
        errors_.push_back("SPI mode " + std::to_string(mode) +
                          " (the controller samples on rising edges)");
    }
    if (mcu::gpio_model().pin(wiring_.dc.port, wiring_.dc.number).output) {
        data_byte(uint8_t(mosi));
    } else {
        command_byte(uint8_t(mosi));
    }
    return 0;
}

// Chip select does not end a command: cmd_ is kept until its last parameter arrives. For 0x21,
// 0x00, 0x4F the first byte sets cmd_len_ to 3 and the third runs execute(). An unknown byte
// leaves cmd_ empty, so whatever follows it is read as a new command.
void Ssd1320Model::command_byte(uint8_t b) {
    if (cmd_.empty()) {
        const int n = params_of(b);
        if (n < 0) {
            errors_.push_back("unknown command " + hex(b));
            return;
        }
        cmd_.push_back(b);
        cmd_len_ = unsigned(n) + 1;
    } else {
        cmd_.push_back(b);
    }
    if (cmd_.size() == cmd_len_) {
        execute();
        cmd_.clear();
        cmd_len_ = 0;
    }
}

void Ssd1320Model::execute() {
    commands_.push_back(cmd_);
    const uint8_t* p = cmd_.data() + 1;
    dirty_ = true;
    switch (cmd_[0]) {
        case 0x20:
            if (p[0] > 1) {
                errors_.push_back("addressing mode " + hex(p[0]));
            }
            mode_ = p[0] & 1u;
            break;
        case 0x21:
            // A refused window leaves the old one and the address pointer as they were. An
            // accepted one moves only the column pointer to its start; the row pointer waits for
            // 0x22.
            if (p[0] > p[1] || p[1] >= kRamCols) {
                errors_.push_back("column window " + hex(p[0]) + ".." + hex(p[1]));
                break;
            }
            col_start_ = col_ = p[0];
            col_end_ = p[1];
            break;
        case 0x22:
            if (p[0] > p[1] || p[1] >= kRamRows) {
                errors_.push_back("row window " + hex(p[0]) + ".." + hex(p[1]));
                break;
            }
            row_start_ = row_ = p[0];
            row_end_ = p[1];
            break;
        case 0x81:
            contrast_ = p[0];
            break;
        case 0xA0:
        case 0xA1:
            seg_remap_ = cmd_[0] == 0xA1;
            break;
        case 0xA2:
            start_line_ = p[0] % kRamRows;
            break;
        case 0xA4:
        case 0xA5:
            all_on_ = cmd_[0] == 0xA5;
            break;
        case 0xA6:
        case 0xA7:
            inverse_ = cmd_[0] == 0xA7;
            break;
        case 0xA8:
            if (p[0] < 0x0F || p[0] > 0x9F) {
                errors_.push_back("multiplex ratio " + hex(p[0]));
                break;
            }
            mux_ = p[0];
            break;
        case 0xAE:
        case 0xAF:
            on_ = cmd_[0] == 0xAF;
            break;
        case 0xBE:
            for (unsigned i = 0; i < 15; i++) {
                // The widths must not fall from one level to the next. An entry that breaks this
                // is reported but still stored, and one above 63 is stored as 63.
                if (p[i] > kMaxPulse || (i > 0 && p[i] < p[i - 1])) {
                    errors_.push_back("grey-scale table entry " + std::to_string(i + 1) + " " +
                                      hex(p[i]));
                }
                grey_[i] = p[i] > kMaxPulse ? kMaxPulse : p[i];
            }
            break;
        case 0xBF:
            grey_ = kLinear;
            break;
        case 0xC0:
        case 0xC8:
            com_remap_ = cmd_[0] == 0xC8;
            break;
        case 0xD3:
            offset_ = p[0] % kRamRows;
            break;
        case 0xD5:
            clock_ = p[0];
            break;
        case 0xD9:
            if ((p[0] & 0xFu) == 0 || (p[0] >> 4) == 0) {
                errors_.push_back("phase length " + hex(p[0]));
                break;
            }
            phase_ = p[0];
            break;
        case 0xDA:
            pins_ = p[0];
            break;
        default:
            break;  // kept settings with no effect on the picture
    }
}

void Ssd1320Model::data_byte(uint8_t b) {
    if (!cmd_.empty()) {
        errors_.push_back("data byte in the middle of command " + hex(cmd_[0]));
        return;
    }
    data_bytes_++;
    transfer_open_ = true;
    // The byte goes to the address held before the step. With columns 0 to 79 and rows 0 to 79 in
    // horizontal mode, the 81st byte is the first of row 1, and after 6400 bytes the pointer is
    // back at the start.
    const uint8_t row = row_, col = col_;
    if (mode_ == 0) {
        if (++col_ > col_end_) {
            col_ = col_start_;
            if (++row_ > row_end_) {
                row_ = row_start_;
            }
        }
    } else if (++row_ > row_end_) {
        row_ = row_start_;
        if (++col_ > col_end_) {
            col_ = col_start_;
        }
    }
    if (ram_[row][col] == b) {
        return;
    }
    ram_[row][col] = b;
    dirty_ = true;
    // Changing a line the scan has reached this frame: the frame shows two pictures.
    const unsigned line = scan_line_of(row);
    if (on_ && !all_on_ && panel_powered() && line <= mux_ && line < kHeight &&
        scanning(line, mcu::now_ns())) {
        frame_torn_ = true;
    }
}

unsigned Ssd1320Model::scan_line_of(unsigned ram_row) const {
    const unsigned shift = (start_line_ + offset_ + kRamRows - kPanelOffset) % kRamRows;
    return (ram_row + kRamRows - shift) % kRamRows;
}

bool Ssd1320Model::scanning(unsigned line, uint64_t now) const {
    if (in_blank_) {
        return false;
    }
    const uint64_t row_ns = frame_period_ns() / (mux_ + 1u + kBlankRows);
    return line <= (now - frame_start_ns_) / row_ns;
}

uint8_t Ssd1320Model::level_at(unsigned x, unsigned y) const {
    const unsigned line = com_remap_ ? kHeight - 1 - y : y;
    // Lines beyond the multiplex ratio stay dark even with the entire display on, and that mode in
    // turn overrides RAM and inversion, which is why the tests stand in this order.
    if (line > mux_) {
        return 0;
    }
    if (all_on_) {
        return 15;
    }
    const unsigned shift = (start_line_ + offset_ + kRamRows - kPanelOffset) % kRamRows;
    const unsigned row = (line + shift) % kRamRows;
    // With the remap on, x = 5 reads the high half of byte 2; with it off, x = 5 becomes pixel
    // 154, the low half of byte 77.
    const unsigned px = seg_remap_ ? x : kWidth - 1 - x;
    const uint8_t byte = ram_[row][px / 2];
    const uint8_t level = (px & 1u) ? byte >> 4 : byte & 0xFu;
    return inverse_ ? 15 - level : level;
}

std::vector<uint8_t> Ssd1320Model::snapshot() const {
    std::vector<uint8_t> out(kWidth * kHeight, 0);
    if (!on_ || !panel_powered()) {
        return out;
    }
    for (unsigned y = 0; y < kHeight; y++) {
        for (unsigned x = 0; x < kWidth; x++) {
            const uint8_t level = level_at(x, y);
            // Scales 0..63 to 0..255, adding half the divisor to round: a width of 34 gives 8701 /
            // 63 = 138.
            out[y * kWidth + x] =
                level == 0 ? 0 : uint8_t((grey_[level - 1] * 255u + kMaxPulse / 2) / kMaxPulse);
        }
    }
    return out;
}

// Joins the errors recorded since the last reset with a check of the present settings, so a
// corrected setting drops out of the list while a recorded error stays.
std::vector<std::string> Ssd1320Model::problems() const {
    std::vector<std::string> out = errors_;
    if (mux_ != kPanelMux) {
        out.push_back("multiplex ratio " + hex(mux_) + " does not match the panel's 80 lines");
    }
    if (pins_ != kPanelPins) {
        out.push_back("segment pin configuration " + hex(pins_) + " does not match the panel");
    }
    if (!seg_remap_) {
        out.push_back("segment remap off: the picture is mirrored");
    }
    if (com_remap_) {
        out.push_back("COM scan reversed: the picture is upside down");
    }
    if ((start_line_ + offset_) % kRamRows != kPanelOffset) {
        out.push_back("start line " + hex(start_line_) + " and offset " + hex(offset_) +
                      " shift the picture off the panel's lines");
    }
    return out;
}

}  // namespace board
