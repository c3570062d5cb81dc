/*
 * Plays the card's side of the SD/MMC bus as a state machine over an image and virtual time.
 * command() checks for power cut and faults, then handle() routes to the basic or application
 * commands, which move state_ and, for data commands, set op_. read_block() and write_block() act
 * on that op_, so a data command has to come first. Errors gather in pending_errors_ until r1()
 * reports and clears them. Busy phases end by the clock alone: settle() moves Prg to Tran when the
 * next command or block arrives.
 */
#include "devices/card_model.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace board {

namespace {

// R1 card status bits.
constexpr uint32_t kOutOfRange = 1u << 31;
constexpr uint32_t kAddressError = 1u << 30;
constexpr uint32_t kBlockLenError = 1u << 29;
constexpr uint32_t kCardLocked = 1u << 25;
constexpr uint32_t kIllegalCommand = 1u << 22;
constexpr uint32_t kReadyForData = 1u << 8;
constexpr uint32_t kSwitchError = 1u << 7;
constexpr uint32_t kAppCmd = 1u << 5;

constexpr uint32_t kOcrVoltages = 0x00FF8000u;  // 2.7-3.6 V
constexpr uint64_t kSelectBusyNs = 2000;

// Sets bits hi..lo of a 128-bit register held as words[0] = bits 127:96.
void set_bits(uint32_t w[4], unsigned hi, unsigned lo, uint64_t value) {
    // Bit b lies in word 3 - b / 32, so a field may straddle two words: bits 69..48 fill the top
    // half of w[2] and the low 6 bits of w[1]. Value bits beyond the field's width are dropped and
    // cannot spill into the neighbour.
    for (unsigned b = lo; b <= hi; ++b, value >>= 1) {
        uint32_t& word = w[3 - b / 32];
        uint32_t mask = 1u << (b % 32);
        word = (value & 1u) ? (word | mask) : (word & ~mask);
    }
}

// CRC7 over bits 127:8, placed in bits 7:1 with the end bit.
void seal_crc7(uint32_t w[4]) {
    // Reads the 15 bytes above the CRC, most significant first, so every other field must be set
    // before this runs.
    uint8_t crc = 0;
    for (int i = 0; i < 15; ++i) {
        uint8_t byte = uint8_t(w[i / 4] >> (24 - 8 * (i % 4)));
        for (int bit = 7; bit >= 0; --bit) {
            // Polynomial x^7 + x^3 + 1: the bit leaving the 7-bit register is compared with the
            // incoming data bit.
            bool in = ((byte >> bit) & 1u) ^ ((crc >> 6) & 1u);
            crc = uint8_t((crc << 1) & 0x7Fu);
            if (in)
                crc ^= 0x09u;
        }
    }
    set_bits(w, 7, 0, uint64_t(crc) << 1 | 1u);
}

// The first character lands in the highest byte and short strings are padded with spaces:
// chars("QR", 2) is 0x5152. Longer strings are cut to n, which may be at most 8.
uint64_t chars(const std::string& s, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        v = v << 8 | uint8_t(i < s.size() ? s[i] : ' ');
    }
    return v;
}

// A valid command the model does not know: a loud error at the register
// that sent it.
[[noreturn]] void unimplemented_command(const char* kind, uint8_t index) {
    // The switch defaults that call this return no value, so bus_unimplemented must not come back.
    std::string what = "card (" + std::string(kind) + std::to_string(index) + " not implemented)";
    mcu::bus_unimplemented(what.c_str(), mcu::SdmmcModel::kBase + mcu::SdmmcModel::CMDR, true);
}

}  // namespace

// build_registers() reads the image's size, so the image must not be null.
CardModel::CardModel(std::unique_ptr<CardImage> image, const CardConfig& config)
    : image_(std::move(image)), config_(config) {
    build_registers();
}

void CardModel::build_registers() {
    const uint64_t blocks = image_->blocks();
    // A high-capacity eMMC keeps these maximum values in its CSD; its real size is stated in
    // EXT_CSD bytes 212 to 215.
    unsigned c_size = 0xFFF, c_size_mult = 7, read_bl_len = 9;
    if (config_.high_capacity && is_emmc()) {
        capacity_ = std::min<uint64_t>(blocks, 0xFFFFFFFFu);
    } else if (config_.high_capacity) {
        // Size is stated in units of 1024 blocks, less one, in a 22-bit field. An image of 1000000
        // blocks gives 976 units: capacity 999424, c_size 975, and the last 576 blocks are out of
        // reach. Below 1024 blocks the capacity is 0.
        uint64_t units = std::min<uint64_t>(blocks / 1024, 1u << 22);
        capacity_ = units * 1024;
        c_size = unsigned(units ? units - 1 : 0);
    } else {
        // The largest capacity the CSD can state without exceeding the image.
        capacity_ = 0;
        // Capacity is c * unit with c at most 4096. For 20001 blocks, unit 4 reaches 16384, then
        // unit 8 gives c = 2500 and 20000 blocks; larger units do no better, and the strict
        // comparison keeps the first match. It also ensures c >= 1, so c - 1 cannot wrap. The
        // maximum, 4096 * 2048 blocks, is 2^32 bytes, which 32-bit byte addresses still cover.
        for (unsigned rbl = 9; rbl <= 11; ++rbl) {
            for (unsigned mult = 0; mult <= 7; ++mult) {
                uint64_t unit = uint64_t(1) << (mult + 2 + rbl - 9);
                uint64_t c = std::min<uint64_t>(blocks / unit, 4096);
                if (c * unit > capacity_) {
                    capacity_ = c * unit;
                    c_size = unsigned(c - 1);
                    c_size_mult = mult;
                    read_bl_len = rbl;
                }
            }
        }
    }

    std::memset(cid_, 0, sizeof cid_);
    set_bits(cid_, 127, 120, config_.manufacturer_id);
    if (is_emmc()) {
        set_bits(cid_, 113, 112, 1);  // BGA
        set_bits(cid_, 111, 104, chars(config_.oem_id, 1));
        set_bits(cid_, 103, 56, chars(config_.product_name, 6));
        set_bits(cid_, 55, 48, config_.product_revision);
        set_bits(cid_, 47, 16, config_.serial_number);
        set_bits(cid_, 15, 12, config_.manufacturing_month);
        // The year has only 4 bits, so it wraps every 16 years: 2025 - 2013 = 12.
        set_bits(
            cid_, 11, 8,
            (config_.manufacturing_year - (config_.emmc_ext_csd_rev > 4 ? 2013u : 1997u)) & 0xFu);
    } else {
        set_bits(cid_, 119, 104, chars(config_.oem_id, 2));
        set_bits(cid_, 103, 64, chars(config_.product_name, 5));
        set_bits(cid_, 63, 56, config_.product_revision);
        set_bits(cid_, 55, 24, config_.serial_number);
        set_bits(cid_, 19, 12, (config_.manufacturing_year - 2000u) & 0xFFu);
        set_bits(cid_, 11, 8, config_.manufacturing_month);
    }
    // Must follow the last CID field; a later change would leave a wrong CRC.
    seal_crc7(cid_);

    std::memset(csd_, 0, sizeof csd_);
    if (is_emmc()) {
        set_bits(csd_, 127, 126, 3);
        set_bits(csd_, 125, 122, 4);
        set_bits(csd_, 119, 112, 0x27);
        set_bits(csd_, 111, 104, 0x01);
        set_bits(csd_, 95, 84, 0x8F5);
        set_bits(csd_, 46, 42, 0x1F);
        set_bits(csd_, 41, 37, 0x1F);
        set_bits(csd_, 36, 32, 0x0F);
        set_bits(csd_, 31, 31, 1);
    } else if (config_.high_capacity) {
        set_bits(csd_, 127, 126, 1);
        set_bits(csd_, 119, 112, 0x0E);
        set_bits(csd_, 95, 84, 0x5B5);
    } else {
        set_bits(csd_, 119, 112, 0x26);
        set_bits(csd_, 95, 84, 0x5F5);
    }
    set_bits(csd_, 103, 96, 0x32);  // 25/26 MHz
    set_bits(csd_, 83, 80, config_.high_capacity && !is_emmc() ? 9 : read_bl_len);
    if (!is_emmc() && config_.high_capacity) {
        // This layout has one 22-bit size field and no multiplier; the other branch splits the
        // size into a 12-bit count and a 3-bit multiplier.
        set_bits(csd_, 69, 48, c_size);
    } else {
        set_bits(csd_, 73, 62, c_size);
        set_bits(csd_, 61, 50, 0xFFF);  // supply currents
        set_bits(csd_, 49, 47, c_size_mult);
    }
    if (!is_emmc()) {
        set_bits(csd_, 46, 46, 1);
        set_bits(csd_, 45, 39, 0x7F);
    }
    set_bits(csd_, 28, 26, 2);
    set_bits(csd_, 25, 22, 9);
    seal_crc7(csd_);

    std::memset(ext_csd_, 0, sizeof ext_csd_);
    ext_csd_[192] = config_.emmc_ext_csd_rev;
    ext_csd_[194] = 2;  // CSD_STRUCTURE
    ext_csd_[196] = config_.emmc_device_type;
    ext_csd_[200] = config_.pwr_cl_52_195;
    ext_csd_[201] = config_.pwr_cl_26_195;
    ext_csd_[238] = config_.pwr_cl_ddr52_195;
    ext_csd_[504] = 1;  // S_CMD_SET
    // Little-endian sector count. Zero on a byte-addressed device sends the host to the CSD for
    // the size.
    uint32_t sec_count = config_.high_capacity ? uint32_t(capacity_) : 0;
    for (int i = 0; i < 4; ++i) {
        ext_csd_[212 + i] = uint8_t(sec_count >> (8 * i));
    }

    std::memset(scr_, 0, sizeof scr_);
    scr_[0] = 0x02;  // SCR structure 0, SD physical layer 2.0+
    scr_[1] = uint8_t(config_.sd_bus_widths & 0xFu);
    scr_[2] = 0x80;  // SD_SPEC3
}

void CardModel::set_fault(const CardFaultTrigger& fault) {
    fault_ = fault;
    // Dropping the latch makes the new trigger wait for its own condition, even if the previous
    // fault had already struck.
    fault_latched_ = false;
}

void CardModel::clear_fault() {
    fault_ = CardFaultTrigger{};
    fault_latched_ = false;
}

void CardModel::set_power_cut(const CardPowerCut& cut) {
    cut_ = cut;
    // Tests whether a value is set, not whether it is nonzero: after_blocks = 0 arms the cut for
    // the very next block. A cut with neither value set disarms it and brings the card back.
    cut_armed_ = cut.after_blocks || cut.at_ns;
    power_lost_ = false;
    blocks_written_ = 0;
}

bool CardModel::cut_now() {
    // Covers only the time condition; the block count is checked in write_block(). Once set,
    // power_lost_ stays until the next set_power_cut().
    if (cut_armed_ && !power_lost_ && cut_.at_ns && mcu::now_ns() >= *cut_.at_ns) {
        power_lost_ = true;
    }
    return power_lost_;
}

bool CardModel::fault(CardFault kind, std::optional<uint64_t> block) {
    if (fault_.kind != kind) {
        return false;
    }
    // Once latched, the fault holds for every later access. With from_block = 100, a read of block
    // 100 sets it and a read of block 5 then fails too. Commands pass no block, so they cannot set
    // off a block trigger, but they do suffer from one already latched.
    if (!fault_latched_) {
        bool at_once = !fault_.from_block && !fault_.from_ns;
        bool by_block = fault_.from_block && block && *block >= *fault_.from_block;
        bool by_time = fault_.from_ns && mcu::now_ns() >= *fault_.from_ns;
        fault_latched_ = at_once || by_block || by_time;
    }
    return fault_latched_;
}

bool CardModel::busy() const {
    return mcu::now_ns() < busy_until_;
}

void CardModel::settle() {
    // Nothing runs when the busy time ends, so state() can still show Prg until the next command
    // or block calls this.
    if (state_ == State::Prg && !busy()) {
        state_ = State::Tran;
    }
}

bool CardModel::bus_ok(const Bus& bus) const {
    uint32_t rated = is_emmc() ? (hs_timing_ ? 52000000u : 26000000u) : 25000000u;
    // width_ and ddr_ follow ACMD6 or SWITCH, so a host that changes only its own side gets CRC
    // errors.
    return bus.width == width_ && bus.ddr == ddr_ && bus.hz <= rated;
}

uint32_t CardModel::r1(State reported) {
    // The state goes into bits 12:9 by its enum value, so the order of State is part of the
    // protocol. Tran is 4, which with the ready bit gives 0x900.
    uint32_t s = pending_errors_ | (uint32_t(reported) << 9);
    // Errors are reported once; calling r1() twice for one command would lose them.
    pending_errors_ = 0;
    if (config_.locked)
        s |= kCardLocked;
    if (!busy())
        s |= kReadyForData;
    if (app_cmd_)
        s |= kAppCmd;
    return s;
}

mcu::SdBusCard::Response CardModel::r1_response(State reported, uint64_t busy_ns) {
    Response r;
    r.present = true;
    // Callers pass the state from before the command, since that is what the status reports.
    r.words[0] = r1(reported);
    r.busy_ns = busy_ns;
    return r;
}

mcu::SdBusCard::Response CardModel::illegal() {
    // The host sees only silence now; the bit shows in the next status that is built.
    pending_errors_ |= kIllegalCommand;
    return Response{};
}

mcu::SdBusCard::Response CardModel::r2(const uint32_t words[4]) {
    // Carries no status, so pending errors wait for a later answer.
    Response r;
    r.present = true;
    r.long_resp = true;
    std::memcpy(r.words, words, sizeof r.words);
    return r;
}

mcu::SdBusCard::Response CardModel::command(uint8_t index, uint32_t argument, const Bus& bus) {
    // A dead card returns before the hook, so the response hook does not see these commands.
    if (cut_now() || fault(CardFault::Silent, std::nullopt)) {
        return Response{};
    }
    // The CMD55 prefix counts for one command only, so it is taken and cleared before dispatch.
    bool app = app_cmd_;
    app_cmd_ = false;
    Response r = handle(index, argument, app, bus);
    // Only the answer is spoiled: the command has already taken effect, and a host that repeats it
    // meets the new state.
    if (r.present && fault(CardFault::CmdCrc, std::nullopt)) {
        r.crc_ok = false;
    }
    // Also called when the card gave no answer to an illegal command, so a hook must check
    // r.present.
    if (hook_) {
        hook_(index, argument, r);
    }
    return r;
}

mcu::SdBusCard::Response CardModel::handle(uint8_t index, uint32_t arg, bool app, const Bus& bus) {
    // Has to come before state_ is copied, or a card that has finished programming would refuse
    // commands valid in Tran.
    settle();
    const State s = state_;
    // Not even CMD0 gets past this point.
    if (s == State::Inactive) {
        return Response{};
    }
    // CMD55 while already in application mode is CMD55 again.
    if (app && index != 55) {
        // The answer to an application command carries APP_CMD as well.
        app_cmd_ = true;
        Response r = app_command(index, arg, s);
        app_cmd_ = false;
        return r;
    }
    (void)bus;
    return basic_command(index, arg, s);
}

mcu::SdBusCard::Response CardModel::app_command(uint8_t index, uint32_t arg, State s) {
    switch (index) {
        case 6:
            // The low two argument bits choose the width: 0 for 1 bit, 2 for 4 bits.
            if (s != State::Tran || ((arg & 3u) != 0 && (arg & 3u) != 2)) {
                return illegal();
            }
            width_ = (arg & 3u) == 2 ? 4 : 1;
            return r1_response(s);
        case 13:
            return sd_status(s);
        case 41:
            return sd_send_op_cond(arg, s);
        case 51:
            if (s != State::Tran) {
                return illegal();
            }
            op_ = DataOp::Scr;
            state_ = State::Data;
            return r1_response(s);
        default:
            unimplemented_command("ACMD", index);
    }
}

mcu::SdBusCard::Response CardModel::sd_status(State s) {
    if (s != State::Tran) {
        return illegal();
    }
    // Rebuilt on each request because the first byte reports the current bus width.
    std::memset(sd_status_, 0, sizeof sd_status_);
    sd_status_[0] = uint8_t((width_ == 4 ? 2u : 0u) << 6);
    sd_status_[8] = 0x04;   // speed class 10
    sd_status_[10] = 0x90;  // AU 4 MB
    sd_status_[12] = 0x01;  // erase size
    sd_status_[13] = 0x0A << 2;
    sd_status_[14] = uint8_t((config_.uhs_speed_grade & 0xFu) << 4 | (config_.uhs_au_size & 0xFu));
    op_ = DataOp::SdStatus;
    state_ = State::Data;
    return r1_response(s);
}

mcu::SdBusCard::Response CardModel::sd_send_op_cond(uint32_t arg, State s) {
    if (s != State::Idle && s != State::Ready) {
        return illegal();
    }
    Response r;
    r.present = true;
    r.has_crc = false;
    // No voltage bits means a question only: the power-up clock does not start and the state
    // stays.
    if ((arg & kOcrVoltages) == 0) {
        r.words[0] = kOcrVoltages;  // inquiry
        return r;
    }
    // The clock starts at the first real request and keeps running over the host's polls until
    // CMD0 resets it. With 10 ms of power-up and a first request at 5 ms, polls from 15 ms on find
    // the card ready.
    if (!power_up_start_)
        power_up_start_ = mcu::now_ns();
    bool hcs = (arg & (1u << 30)) != 0;
    // A high-capacity card stays not ready for as long as the host leaves out bit 30, its sign of
    // high-capacity support.
    ready_ =
        mcu::now_ns() - *power_up_start_ >= config_.power_up_ns && (!config_.high_capacity || hcs);
    // Bit 30 is valid only together with ready: 0x00FF8000 while powering up, 0xC0FF8000 for a
    // ready high-capacity card.
    r.words[0] =
        kOcrVoltages | (ready_ ? 1u << 31 : 0) | (ready_ && config_.high_capacity ? 1u << 30 : 0);
    if (ready_)
        state_ = State::Ready;
    return r;
}

mcu::SdBusCard::Response CardModel::go_idle() {
    state_ = State::Idle;
    pending_errors_ = 0;
    // Address 0 means none assigned; basic_command() treats no argument as addressed to it.
    rca_ = 0;
    ready_ = false;
    power_up_start_.reset();
    width_ = 1;
    ddr_ = hs_timing_ = false;
    block_len_ = 512;
    op_ = DataOp::None;
    busy_until_ = 0;
    // These bytes mirror the bus width, timing and power class, so they go back together with
    // width_, ddr_ and hs_timing_. Image, faults and power cut survive a reset.
    ext_csd_[183] = ext_csd_[185] = ext_csd_[187] = 0;
    read_ahead_ = kNoReadAhead;
    return Response{};
}

mcu::SdBusCard::Response CardModel::mmc_send_op_cond(uint32_t arg, State s) {
    if (!is_emmc() || (s != State::Idle && s != State::Ready)) {
        return illegal();
    }
    // Unlike ACMD41, a request without voltages is no inquiry here: it shuts the card off for
    // good.
    if ((arg & kOcrVoltages) == 0) {
        state_ = State::Inactive;
        return Response{};
    }
    if (!power_up_start_)
        power_up_start_ = mcu::now_ns();
    ready_ = mcu::now_ns() - *power_up_start_ >= config_.power_up_ns;
    Response r;
    r.present = true;
    r.has_crc = false;
    // Bit 30 is shown from the first answer, not only when ready: 0x40FF8080, then 0xC0FF8080 for
    // a high-capacity device.
    r.words[0] = 0x00FF8080u | (config_.high_capacity ? 1u << 30 : 0) | (ready_ ? 1u << 31 : 0);
    if (ready_)
        state_ = State::Ready;
    return r;
}

mcu::SdBusCard::Response CardModel::relative_address(uint32_t arg, State s) {
    if (is_emmc()) {
        if (s != State::Ident) {
            return illegal();
        }
        // On eMMC the host assigns the address; an SD card picks its own below.
        rca_ = arg >> 16;
        state_ = State::Stby;
        return r1_response(s);
    }
    if (s != State::Ident && s != State::Stby) {
        return illegal();
    }
    rca_ = rca_ ? rca_ + 1 : 0xB368u;  // a new address each time
    state_ = State::Stby;
    // The answer has room for 16 status bits: bits 23, 22 and 19 move to 15, 14 and 13, and bits
    // 12:0 stay. A first CMD3 from Ident without errors yields 0xB3680500.
    uint32_t st = r1(s);
    Response r;
    r.present = true;
    r.words[0] = rca_ << 16 | ((st >> 8) & 0x8000u) | ((st >> 8) & 0x4000u) |
                 ((st >> 6) & 0x2000u) | (st & 0x1FFFu);
    return r;
}

mcu::SdBusCard::Response CardModel::select(bool addressed, State s) {
    if (addressed) {
        if (s != State::Stby) {
            return illegal();
        }
        state_ = State::Tran;
        busy_until_ = mcu::now_ns() + kSelectBusyNs;
        return r1_response(s, kSelectBusyNs);
    }
    // Any other address deselects the card without an answer. A card still programming goes to Dis
    // instead of Stby.
    if (s == State::Tran || s == State::Data || s == State::Prg) {
        state_ = s == State::Prg ? State::Dis : State::Stby;
    }
    return Response{};
}

// CMD8: SEND_EXT_CSD on an eMMC, SEND_IF_COND on an SD card.
mcu::SdBusCard::Response CardModel::cmd8(uint32_t arg, State s) {
    if (is_emmc()) {
        if (s != State::Tran) {
            return illegal();
        }
        op_ = DataOp::ExtCsd;
        // Makes the register read pay the full access time.
        first_block_ = true;
        state_ = State::Data;
        return r1_response(s);
    }
    // An older SD card stays silent here, which is how the host tells the versions apart.
    // Otherwise the voltage and check pattern are echoed: 0x1AA returns 0x1AA.
    if (s != State::Idle || !config_.sd_v2 || ((arg >> 8) & 0xFu) != 1u) {
        return illegal();
    }
    Response r;
    r.present = true;
    r.words[0] = arg & 0xFFFu;
    return r;
}

mcu::SdBusCard::Response CardModel::stop_transmission(State s) {
    uint64_t busy = 0;
    if (s == State::Data) {
        state_ = State::Tran;
    } else if (s == State::Rcv) {
        state_ = State::Prg;
        busy = config_.stop_busy_ns;
        // Adds to programming still under way: a block busy until 100 us and a stop of 50 us
        // arriving at 90 us end at 150 us.
        busy_until_ = std::max(busy_until_, mcu::now_ns()) + busy;
    } else {
        return illegal();
    }
    op_ = DataOp::None;
    return r1_response(s, busy);
}

mcu::SdBusCard::Response CardModel::basic_command(uint8_t index, uint32_t arg, State s) {
    const bool addressed = (arg >> 16) == rca_ && rca_ != 0;
    switch (index) {
        case 0:
            return go_idle();
        case 1:
            return mmc_send_op_cond(arg, s);
        case 2:
            if (s != State::Ready) {
                return illegal();
            }
            state_ = State::Ident;
            return r2(cid_);
        case 3:
            return relative_address(arg, s);
        case 6:
            if (!is_emmc()) {
                unimplemented_command("SD switch function CMD", index);
            }
            if (s != State::Tran) {
                return illegal();
            }
            return emmc_switch(arg, s);
        case 7:
            return select(addressed, s);
        case 8:
            return cmd8(arg, s);
        case 9:
            // Meant for another card, so silence without an error bit.
            if (!addressed) {
                return Response{};
            }
            if (s != State::Stby) {
                return illegal();
            }
            return r2(csd_);
        case 12:
            return stop_transmission(s);
        case 13:
            if (!addressed) {
                return Response{};
            }
            if (s == State::Idle || s == State::Ready || s == State::Ident) {
                return illegal();
            }
            return r1_response(s);
        case 16:
            if (s != State::Tran) {
                return illegal();
            }
            // The error is set before the status is built, so this very answer carries it; the old
            // length stays.
            if (arg == 0 || arg > 512) {
                pending_errors_ |= kBlockLenError;
            } else {
                block_len_ = arg;
            }
            return r1_response(s);
        case 17:
        case 18:
        case 24:
        case 25:
            if (s != State::Tran) {
                return illegal();
            }
            return start_transfer(index, arg, s);
        case 55:
            if (is_emmc()) {
                return illegal();
            }
            // Before CMD3 the card has no address yet, so Idle and Ready accept any argument.
            if (s != State::Idle && s != State::Ready && !addressed) {
                return Response{};
            }
            app_cmd_ = true;
            return r1_response(s);
        default:
            unimplemented_command("CMD", index);
    }
}

mcu::SdBusCard::Response CardModel::start_transfer(uint8_t index, uint32_t arg, State reported) {
    uint64_t block = arg;
    // Byte addresses must fall on a block: 0x2000 is block 16. On each error below the state stays
    // Tran and no data phase follows.
    if (!config_.high_capacity) {
        if (arg % 512 != 0) {
            pending_errors_ |= kAddressError;
            return r1_response(reported);
        }
        if (block_len_ != 512) {
            pending_errors_ |= kBlockLenError;
            return r1_response(reported);
        }
        block = arg / 512;
    }
    // Checks only the first block; a transfer running past the end is caught block by block.
    if (block >= capacity_) {
        pending_errors_ |= kOutOfRange;
        return r1_response(reported);
    }
    bool read = index == 17 || index == 18;
    next_block_ = block;
    multi_ = index == 18 || index == 25;
    // A read that goes on where the last one ended finds its first block in
    // the card's read-ahead buffer: no access time beyond the usual gap.
    first_block_ = !(read && block == read_ahead_);
    op_ = read ? DataOp::ReadBlocks : DataOp::WriteBlocks;
    state_ = read ? State::Data : State::Rcv;
    return r1_response(reported);
}

mcu::SdBusCard::Response CardModel::emmc_switch(uint32_t arg, State reported) {
    // For example 0x03B70200: access 3, index 183, value 2, which is an 8-bit bus.
    unsigned access = (arg >> 24) & 3u, index = (arg >> 16) & 0xFFu, value = (arg >> 8) & 0xFFu;
    bool ok = access == 3;  // write byte
    if (ok) {
        switch (index) {
            case 183:
                // Values 5 and 6 are the DDR widths of 4 and 8 bits; they need high-speed timing
                // switched on first and a device type that offers DDR.
                ok = value <= 2 || ((value == 5 || value == 6) && hs_timing_ &&
                                    (config_.emmc_device_type & 0x0Cu));
                if (ok) {
                    width_ = (value & 3u) == 0 ? 1 : (value & 3u) == 1 ? 4 : 8;
                    ddr_ = value >= 5;
                }
                break;
            case 185:
                ok = value == 0 || (value == 1 && (config_.emmc_device_type & 0x03u));
                if (ok)
                    hs_timing_ = value == 1;
                break;
            case 187:
                ok = value <= 15;
                break;
            default:
                ok = false;
                break;
        }
        if (ok)
            ext_csd_[index] = uint8_t(value);
    }
    // Built before the error bit is set, so a refused switch is answered normally and shows up in
    // the next status. The card goes busy either way.
    Response r = r1_response(reported, config_.switch_busy_ns);
    state_ = State::Prg;
    busy_until_ = mcu::now_ns() + config_.switch_busy_ns;
    if (!ok)
        pending_errors_ |= kSwitchError;
    return r;
}

mcu::SdBusCard::Block CardModel::read_block(uint8_t* data, size_t len, const Bus& bus,
                                            uint64_t* latency_ns) {
    settle();
    if (cut_now() || state_ != State::Data) {
        return Block::NoData;
    }
    // Register reads have no block number, so a block trigger cannot start on them.
    std::optional<uint64_t> block;
    if (op_ == DataOp::ReadBlocks)
        block = next_block_;
    if (fault(CardFault::Silent, block) || fault(CardFault::DataTimeout, block)) {
        return Block::NoData;
    }
    *latency_ns = first_block_ ? config_.read_access_ns : config_.read_next_ns;
    first_block_ = false;
    size_t expected = 512;
    switch (op_) {
        case DataOp::ExtCsd:
            std::memcpy(data, ext_csd_, std::min(len, sizeof ext_csd_));
            break;
        case DataOp::SdStatus:
            expected = sizeof sd_status_;
            std::memcpy(data, sd_status_, std::min(len, expected));
            break;
        case DataOp::Scr:
            expected = sizeof scr_;
            std::memcpy(data, scr_, std::min(len, expected));
            break;
        case DataOp::ReadBlocks:
            // The state stays Data after a failure here, so the host has to end the transfer with
            // CMD12.
            if (next_block_ >= capacity_ || len != 512 || !image_->read(next_block_, data)) {
                pending_errors_ |= kOutOfRange;
                return Block::NoData;
            }
            // After reading blocks 8 to 11 this is 12, and a new read starting at 12 skips the
            // access time.
            read_ahead_ = ++next_block_;
            break;
        default:
            return Block::NoData;
    }
    // Single blocks and registers end the transfer by themselves, even if the CRC verdict below is
    // bad; a multi-block read runs until CMD12.
    if (op_ != DataOp::ReadBlocks || !multi_) {
        op_ = DataOp::None;
        state_ = State::Tran;
    }
    if (len != expected || !bus_ok(bus) || fault(CardFault::DataCrc, block)) {
        return Block::CrcError;
    }
    return Block::Ok;
}

mcu::SdBusCard::Block CardModel::write_block(const uint8_t* data, size_t len, const Bus& bus,
                                             uint64_t* busy_ns) {
    // Any write attempt, even a refused one, makes the next read pay the access time again.
    read_ahead_ = kNoReadAhead;
    settle();
    if (state_ != State::Rcv || op_ != DataOp::WriteBlocks) {
        return Block::NoData;
    }
    uint64_t block = next_block_;
    if (fault(CardFault::Silent, block) || fault(CardFault::DataTimeout, block)) {
        return Block::NoData;
    }
    if (block >= capacity_) {
        pending_errors_ |= kOutOfRange;
        return Block::NoData;
    }
    // A refused block is neither stored nor counted, and next_block_ stays where it is.
    if (len != 512 || !bus_ok(bus) || fault(CardFault::DataCrc, block)) {
        return Block::CrcError;
    }
    // With after_blocks = 3, three blocks are stored and the fourth strikes the cut.
    if (cut_now() || (cut_armed_ && cut_.after_blocks && blocks_written_ >= *cut_.after_blocks)) {
        power_lost_ = true;
        if (cut_.torn_bytes) {
            uint8_t torn[512];
            // Old content is read back first so that only the front changes: torn_bytes = 100
            // leaves bytes 100 to 511 as they were.
            if (image_->read(block, torn)) {
                std::memcpy(torn, data, std::min<size_t>(cut_.torn_bytes, sizeof torn));
                image_->write(block, torn);
            }
        }
        // Called after the torn block is in the image, so the hook finds its final content.
        if (lost_hook_) {
            lost_hook_();
        }
        return Block::NoData;
    }
    if (!image_->write(block, data)) {
        return Block::NoData;
    }
    ++blocks_written_;
    // Runs with the block stored and counted, but before next_block_, the busy time and the state
    // move on.
    if (write_hook_) {
        write_hook_();
    }
    ++next_block_;
    *busy_ns = config_.write_busy_ns;
    busy_until_ = mcu::now_ns() + config_.write_busy_ns;
    // A multi-block write stays in Rcv until CMD12.
    if (!multi_) {
        op_ = DataOp::None;
        state_ = State::Prg;
    }
    return Block::Ok;
}

}  // namespace board
