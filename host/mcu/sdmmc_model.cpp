/*
 * Runs SD card commands and block transfers as chains of events in virtual time. A CMDR write asks
 * the card at once, but the response and its flag appear after the time they take on the bus; a
 * good response to a command with CMDTRANS then starts the data. Blocks follow one by one through
 * next_block(), to or from memory with the IDMA, or into fifo_ for the CPU to read. Length,
 * direction and IDMA setup must therefore be written before the command. sta_ holds the latched
 * flags, status() adds the live ones and update_irq() turns both into the interrupt.
 */
#include "mcu/sdmmc_model.h"

#include <cstring>

#include "mcu/gpio_model.h"
#include "mcu/rcc_model.h"

namespace mcu {

namespace {

// STAR / ICR / MASKR bits.
constexpr uint32_t kCcrcFail = 1u << 0;
constexpr uint32_t kDcrcFail = 1u << 1;
constexpr uint32_t kCtimeout = 1u << 2;
constexpr uint32_t kDtimeout = 1u << 3;
constexpr uint32_t kRxOverr = 1u << 5;
constexpr uint32_t kCmdRend = 1u << 6;
constexpr uint32_t kCmdSent = 1u << 7;
constexpr uint32_t kDataEnd = 1u << 8;
constexpr uint32_t kDbckEnd = 1u << 10;
constexpr uint32_t kDabort = 1u << 11;
constexpr uint32_t kDpsmAct = 1u << 12;
constexpr uint32_t kCpsmAct = 1u << 13;
constexpr uint32_t kTxFifoHe = 1u << 14;
constexpr uint32_t kRxFifoHf = 1u << 15;
constexpr uint32_t kRxFifoF = 1u << 17;
constexpr uint32_t kTxFifoE = 1u << 18;
constexpr uint32_t kRxFifoE = 1u << 19;
constexpr uint32_t kBusyD0 = 1u << 20;
constexpr uint32_t kIdmaTe = 1u << 27;
// Bits 0 to 11 and 21 to 28 are latched flags that ICR clears. Bits 12 to 20 lie outside the mask:
// they hold the live levels that status() works out at each read.
constexpr uint32_t kClearable = 0x1FE00FFFu;

// CMDR
constexpr uint32_t kCmdTrans = 1u << 6;
constexpr uint32_t kCmdStop = 1u << 7;
constexpr uint32_t kCpsmEn = 1u << 12;
// DCTRL
constexpr uint32_t kDten = 1u << 0;
constexpr uint32_t kDtdir = 1u << 1;
constexpr uint32_t kFifoRst = 1u << 13;
// CLKCR
constexpr uint32_t kHwfcEn = 1u << 17;
constexpr uint32_t kDdr = 1u << 18;

constexpr size_t kFifoWords = 16;

// Pins of the card slot: port index, pin number. Alternate function 12.
constexpr unsigned kPortC = 2, kPortD = 3, kAfSdmmc1 = 12;

}  // namespace

SdmmcModel::SdmmcModel() {
    declare_clock_gate({RccModel::AHB2ENR1, RccModel::AHB2RSTR1, RccModel::kAhb2Enr1Sdmmc1});
}

void SdmmcModel::reset() {
    cancel_events();
    power_ = clkcr_ = arg_ = cmdr_ = respcmd_ = 0;
    std::memset(resp_, 0, sizeof resp_);
    dtimer_ = dlen_ = dctrl_ = dcount_ = sta_ = mask_ = 0;
    idmactrl_ = idmabsize_ = idmabase_ = 0;
    cpsm_active_ = dpsm_active_ = false;
    fifo_.clear();
    backlog_.clear();
    data_done_pending_ = false;
    // The largest time value means no stall is set. The card and the statistics are left alone, as
    // a reset of the block does not remove the card.
    stall_from_ns_ = UINT64_MAX;
    if (irq_level_) {
        irq_clear(kIrq);
        irq_level_ = false;
    }
}

void SdmmcModel::cancel_events() {
    if (cmd_event_) {
        cancel(cmd_event_);
        cmd_event_ = 0;
    }
    if (data_event_) {
        cancel(data_event_);
        data_event_ = 0;
    }
}

// A stall is modelled by doing nothing: callbacks return without setting a flag, so the active
// bits stay set and the driver has to run into its own timeout. A kernel clock of 0 has the same
// effect.
bool SdmmcModel::stalled() const {
    return now_ns() >= stall_from_ns_ || rcc_model().sdmmc_kernel_hz() == 0;
}

SdBusCard::Bus SdmmcModel::bus() const {
    uint32_t k = rcc_model().sdmmc_kernel_hz();
    uint32_t div = clkcr_ & 0x3FFu;
    // The divider counts in steps of two, and 0 passes the kernel clock through: from 48 MHz,
    // CLKDIV 2 gives 12 MHz and CLKDIV 0 gives 48 MHz.
    uint32_t hz = div == 0 ? k : k / (2u * div);
    unsigned widbus = (clkcr_ >> 14) & 3u;
    unsigned width = widbus == 0 ? 1 : widbus == 1 ? 4 : 8;
    return SdBusCard::Bus{width, (clkcr_ & kDdr) != 0, hz};
}

uint64_t SdmmcModel::clocks_ns(uint64_t clocks) const {
    uint64_t hz = bus().hz;
    // Rounds up, so an event does not come before the last clock has ended: one clock at 48 MHz is
    // 21 ns, not 20. Even a full 32-bit DTIMER value times 1000000000 stays below 2^64. Without a
    // clock the answer is 0, which also avoids a division by zero.
    return hz ? (clocks * 1000000000ull + hz - 1) / hz : 0;
}

// Clocks to move one block over the data lines: start bit, data, CRC16 per
// line, end bit. DDR moves two bits per clock and per line.
uint64_t SdmmcModel::data_clocks(size_t bytes) const {
    SdBusCard::Bus b = bus();
    // For 512 bytes on four lines this is 1024 bits per line, 1042 clocks with the framing. DDR
    // halves the data part only: 512 + 18 = 530 clocks.
    uint64_t bits = bytes * 8 / b.width;
    if (b.ddr) {
        bits /= 2;
    }
    return 1 + bits + 16 + 1;
}

// Both the clock and the command pin must be routed. Otherwise start_command() does not pass the
// command to the card.
bool SdmmcModel::pins_ok_cmd() const {
    GpioModel& g = gpio_model();
    return g.routed(kPortC, 12, kAfSdmmc1) && g.routed(kPortD, 2, kAfSdmmc1);
}

// d0: line 0 reaches the card; result: every line of the width does.
bool SdmmcModel::pins_ok_data(unsigned width, bool* d0) const {
    GpioModel& g = gpio_model();
    *d0 = g.routed(kPortC, 8, kAfSdmmc1);
    if (!*d0) {
        return false;
    }
    for (unsigned n = 1; n < width && n < 4; ++n) {
        if (!g.routed(kPortC, 8 + n, kAfSdmmc1)) {
            return false;
        }
    }
    return width <= 4;  // the slot wires four data lines
}

uint32_t SdmmcModel::status() const {
    uint32_t s = sta_;
    if (dpsm_active_)
        s |= kDpsmAct;
    if (cpsm_active_)
        s |= kCpsmAct;
    // The FIFO flags depend on the direction of the latest transfer. With 16 words, half full
    // begins at 8.
    if (rx_) {
        if (fifo_.size() >= kFifoWords / 2)
            s |= kRxFifoHf;
        if (fifo_.size() >= kFifoWords)
            s |= kRxFifoF;
        if (fifo_.empty())
            s |= kRxFifoE;
    } else {
        s |= kTxFifoE | kTxFifoHe;  // the IDMA keeps the transmit FIFO fed
    }
    if (card_ && card_->busy())
        s |= kBusyD0;
    return s;
}

void SdmmcModel::update_irq() {
    // The mask applies to the live levels too, so this must run after a change to the FIFO or the
    // state machines, not just after a latched flag changes.
    bool level = (status() & mask_) != 0;
    if (level) {
        // Re-pending while the line stays high gives level behaviour.
        irq_raise(kIrq);
    } else if (irq_level_) {
        irq_clear(kIrq);
    }
    irq_level_ = level;
}

uint8_t* SdmmcModel::idma_pointer(size_t offset, size_t len) {
    if (idmabase_ == 0) {
        bus_unimplemented("SDMMC1 (IDMA base is null)", kBase + IDMABASER, true);
    }
    // The length passed on includes the offset, so the lookup covers the whole range from the
    // base. start_data() asks once for the full transfer, and the blocks then use plain offsets
    // from that pointer.
    uint8_t* p = dma_pointer(idmabase_, offset + len);
    if (p == nullptr) {
        bus_unimplemented("SDMMC1 (IDMA base is no DMA address given out)", kBase + IDMABASER,
                          true);
    }
    return p + offset;
}

uint32_t SdmmcModel::read(uint32_t offset, unsigned size) {
    if (size != 4 || (offset & 3) != 0) {
        bus_unimplemented("SDMMC1", kBase + offset, false);
    }
    // Each offset in this window reads the same queue head. The read has side effects: the freed
    // place is refilled from the backlog, which can start the next block or, on the last word, set
    // DATAEND.
    if (offset >= FIFOR && offset < FIFOR + 0x80) {
        if (!rx_ || fifo_.empty()) {
            bus_unimplemented("SDMMC1 (FIFO read while empty)", kBase + offset, false);
        }
        uint32_t w = fifo_.front();
        fifo_.pop_front();
        fifo_top_up();
        update_irq();
        return w;
    }
    switch (offset) {
        case POWER:
            return power_;
        case CLKCR:
            return clkcr_;
        case ARGR:
            return arg_;
        case CMDR:
            return cmdr_;
        case RESPCMDR:
            return respcmd_;
        case RESP1R:
            return resp_[0];
        case RESP2R:
            return resp_[1];
        case RESP3R:
            return resp_[2];
        case RESP4R:
            return resp_[3];
        case DTIMER:
            return dtimer_;
        case DLENR:
            return dlen_;
        case DCTRL:
            return dctrl_;
        case DCNTR:
            return dcount_;
        case STAR:
            return status();
        case MASKR:
            return mask_;
        case IDMACTRLR:
            return idmactrl_;
        case IDMABSIZER:
            return idmabsize_;
        case IDMABASER:
            return idmabase_;
        default:
            bus_unimplemented("SDMMC1", kBase + offset, false);
    }
}

void SdmmcModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4 || (offset & 3) != 0) {
        bus_unimplemented("SDMMC1", kBase + offset, true);
    }
    switch (offset) {
        case POWER:
            power_ = value & 0x1Fu;
            if ((value & 0xCu) != 0) {
                bus_unimplemented("SDMMC1 (voltage switch)", kBase + offset, true);
            }
            break;
        case CLKCR:
            clkcr_ = value & 0x003FF3FFu;
            break;
        case ARGR:
            arg_ = value;
            break;
        case CMDR:
            cmdr_ = value & 0x1FFFFu;
            // The command uses the argument as it stands now, so ARGR must be written first.
            // Without this bit the value is only stored.
            if (value & kCpsmEn) {
                start_command(value);
            }
            break;
        case DTIMER:
            dtimer_ = value;
            break;
        case DLENR:
            dlen_ = value & 0x01FFFFFFu;
            break;
        case DCTRL:
            // The data path is started by a command with CMDTRANS alone; setting DTEN directly is
            // refused.
            if (value & kDten) {
                bus_unimplemented("SDMMC1 (data transfer without CMDTRANS)", kBase + offset, true);
            }
            if (value & kFifoRst) {
                fifo_.clear();
                backlog_.clear();
            }
            dctrl_ = value & ~kFifoRst & 0x3FFFu;
            break;
        case ICR:
            sta_ &= ~(value & kClearable);
            break;
        case MASKR:
            mask_ = value;
            break;
        case IDMACTRLR:
            if (value & ~1u) {
                bus_unimplemented("SDMMC1 (IDMA linked-list mode)", kBase + offset, true);
            }
            idmactrl_ = value;
            // Switching the IDMA off under a running transfer ends it: nothing
            // more reaches memory.
            if (!(value & 1u) && dpsm_active_ && idma_) {
                // The abort sets DABORT, so software finds it together with IDMATE and without
                // DATAEND.
                abort_data();
                sta_ |= kIdmaTe;
            }
            break;
        case IDMABSIZER:
            idmabsize_ = value;
            break;
        case IDMABASER:
            idmabase_ = value;
            break;
        default:
            bus_unimplemented("SDMMC1", kBase + offset, true);
    }
    update_irq();
}

void SdmmcModel::start_command(uint32_t cmdr) {
    ++stats_.commands;
    // A new command replaces one still waiting for its response, whose flag then never appears.
    if (cmd_event_) {
        cancel(cmd_event_);
        cmd_event_ = 0;
    }
    cpsm_active_ = true;
    // Without power or kernel clock the state machine never moves.
    if ((power_ & 3u) != 3u || stalled()) {
        return;
    }
    uint8_t index = cmdr & 0x3Fu;
    unsigned waitresp = (cmdr >> 8) & 3u;
    bool trans = (cmdr & kCmdTrans) != 0;
    // A stop command ends the running transfer before the card sees it, so no further block event
    // fires behind its back.
    if ((cmdr & kCmdStop) && dpsm_active_) {
        abort_data();
    }
    SdBusCard::Response r;
    if (card_ && pins_ok_cmd()) {
        r = card_->command(index, arg_, bus());
    }
    // Lengths are in bus clocks: 48 for the command, 64 more before a missing response times out,
    // or 2 of gap plus 48 or 136 of response. At 400 kHz a short response completes after 98
    // clocks, 245 us, and a timeout after 112 clocks, 280 us.
    uint64_t t;
    uint32_t flag;
    if (waitresp == 0) {
        t = clocks_ns(48);
        flag = kCmdSent;
    } else if (!r.present) {
        t = clocks_ns(48 + 64);
        flag = kCtimeout;
    } else {
        t = clocks_ns(48 + 2 + (r.long_resp ? 136 : 48));
        // WAITRESP 2 asks for a short response without a CRC check, so it ends in CMDREND even
        // where the response carries no valid CRC.
        bool crc_checked = waitresp != 2;
        flag = (crc_checked && (!r.has_crc || !r.crc_ok)) ? kCcrcFail : kCmdRend;
    }
    // The response and command fields are captured by value, because software may rewrite the
    // registers before the event fires.
    cmd_event_ = schedule_in(t, [this, r, flag, index, trans, waitresp] {
        cmd_event_ = 0;
        if (stalled()) {
            return;
        }
        cpsm_active_ = false;
        if (flag == kCmdRend || flag == kCcrcFail) {
            // A long response carries no command index, so the register shows 0x3F.
            respcmd_ = r.long_resp ? 0x3Fu : index;
            if (r.long_resp) {
                for (int i = 0; i < 4; ++i)
                    resp_[i] = r.words[i];
                resp_[3] &= ~1u;
            } else {
                resp_[0] = r.words[0];
            }
        }
        sta_ |= flag;
        (void)waitresp;
        // A timeout or a failed CRC starts no data, even with CMDTRANS set; DPSMACT then stays
        // clear.
        if (trans && flag == kCmdRend) {
            start_data();
        }
        update_irq();
    });
}

void SdmmcModel::start_data() {
    // DBLOCKSIZE is a power of two: 9 means 512 bytes, so a length of 4096 makes 8 blocks. 14 is
    // the largest value accepted, 16384 bytes.
    block_size_ = size_t(1) << ((dctrl_ >> 4) & 0xFu);
    if (dlen_ == 0 || dlen_ % block_size_ != 0 || block_size_ > 16384) {
        bus_unimplemented("SDMMC1 (data length not a multiple of the block size)", kBase + DLENR,
                          true);
    }
    rx_ = (dctrl_ & kDtdir) != 0;
    idma_ = (idmactrl_ & 1u) != 0;
    if (!rx_ && !idma_) {
        bus_unimplemented("SDMMC1 (transmit through the FIFO)", kBase + FIFOR, true);
    }
    blocks_total_ = dlen_ / block_size_;
    block_index_ = 0;
    dcount_ = dlen_;
    // The pointer is fixed for the whole transfer; a later write to IDMABASER does not move it.
    dma_base_ = idma_ ? idma_pointer(0, dlen_) : nullptr;
    data_done_pending_ = false;
    dpsm_active_ = true;
    next_block(true);
}

// Books the event for one block and returns; the following block is asked for only when this one
// has been dealt with, so data_event_ covers one step at a time. DTIMER is read afresh here and
// limits each block, not the whole transfer.
void SdmmcModel::next_block(bool first) {
    SdBusCard::Bus b = bus();
    bool d0 = false;
    bool lines_ok = pins_ok_data(b.width, &d0);
    uint64_t timeout = clocks_ns(dtimer_);
    if (rx_) {
        std::vector<uint8_t> data(block_size_);
        uint64_t latency = 0;
        SdBusCard::Block res = SdBusCard::Block::NoData;
        if (card_ && d0) {
            res = card_->read_block(data.data(), block_size_, b, &latency);
        }
        if (res == SdBusCard::Block::Ok && !lines_ok) {
            res = SdBusCard::Block::CrcError;
        }
        if (res == SdBusCard::Block::NoData || latency > timeout) {
            data_event_ = schedule_in(timeout, [this] {
                data_event_ = 0;
                data_error(kDtimeout);
            });
            return;
        }
        uint64_t t = latency + clocks_ns(data_clocks(block_size_));
        // The card is read now, but the bytes travel inside the event and reach memory or the FIFO
        // when it fires. Cancelling the event therefore drops the block.
        data_event_ = schedule_in(t, [this, res, data = std::move(data)]() mutable {
            data_event_ = 0;
            rx_block_done(res, std::move(data));
        });
    } else {
        (void)first;
        uint8_t* src = dma_base_ + block_index_ * block_size_;
        uint64_t t_send = clocks_ns(2 + data_clocks(block_size_));
        // The card takes the bytes from memory when this event fires, not when it is booked, so
        // the source buffer must stay valid until then.
        data_event_ = schedule_in(t_send, [this, src, b, lines_ok, d0, timeout] {
            data_event_ = 0;
            if (stalled()) {
                return;
            }
            uint64_t busy = 0;
            SdBusCard::Block res = SdBusCard::Block::NoData;
            if (card_ && d0) {
                res = lines_ok ? card_->write_block(src, block_size_, b, &busy)
                               : SdBusCard::Block::CrcError;
            }
            if (res == SdBusCard::Block::NoData || busy > timeout) {
                // The write is checked for its busy time only after the card has taken the block,
                // so a block reported as timed out may be on the card although DCNTR still counts
                // it.
                data_event_ = schedule_in(timeout, [this] {
                    data_event_ = 0;
                    data_error(kDtimeout);
                });
                return;
            }
            uint64_t t_status = clocks_ns(8);
            if (res == SdBusCard::Block::CrcError) {
                data_event_ = schedule_in(t_status, [this] {
                    data_event_ = 0;
                    data_error(kDcrcFail);
                });
                return;
            }
            // The block counts as written after the 8 clocks of status and the card's busy time.
            // DCNTR and DBCKEND change here, not when the data has been sent.
            data_event_ = schedule_in(t_status + busy, [this] {
                data_event_ = 0;
                if (stalled()) {
                    return;
                }
                ++stats_.blocks_written;
                stats_.bytes_dma += block_size_;
                dcount_ -= uint32_t(block_size_);
                sta_ |= kDbckEnd;
                if (++block_index_ == blocks_total_) {
                    finish_data();
                } else {
                    next_block(false);
                }
                update_irq();
            });
        });
    }
}

void SdmmcModel::rx_block_done(SdBusCard::Block result, std::vector<uint8_t> data) {
    if (stalled()) {
        return;
    }
    if (result == SdBusCard::Block::CrcError) {
        data_error(kDcrcFail);
        return;
    }
    ++stats_.blocks_read;
    dcount_ -= uint32_t(block_size_);
    sta_ |= kDbckEnd;
    ++block_index_;
    if (idma_) {
        // The index has already moved on, hence the minus one: the first block goes to offset 0.
        std::memcpy(dma_base_ + (block_index_ - 1) * block_size_, data.data(), block_size_);
        stats_.bytes_dma += block_size_;
        if (block_index_ == blocks_total_) {
            finish_data();
        } else {
            next_block(false);
        }
    } else {
        // Bytes enter the FIFO first-byte-lowest, one 32-bit word at a time.
        for (size_t i = 0; i < data.size(); i += 4) {
            uint32_t w = 0;
            for (size_t j = 0; j < 4 && i + j < data.size(); ++j) {
                w |= uint32_t(data[i + j]) << (8 * j);
            }
            // The whole block is queued first, then as much as fits moves on. Of a 512-byte
            // block's 128 words, an empty FIFO takes 16 and 112 wait in the backlog.
            backlog_.push_back(w);
        }
        fifo_top_up();
    }
    update_irq();
}

// Moves received words into the FIFO. With hardware flow control the bus
// clock stops while the FIFO is full; without it the surplus is an overrun.
void SdmmcModel::fifo_top_up() {
    if (idma_ || !rx_) {
        return;
    }
    while (!backlog_.empty() && fifo_.size() < kFifoWords) {
        fifo_.push_back(backlog_.front());
        backlog_.pop_front();
    }
    if (!backlog_.empty()) {
        if (!(clkcr_ & kHwfcEn)) {
            backlog_.clear();
            data_error(kRxOverr);
        }
        // With flow control the next block is not requested while words wait here, which stands
        // for the stopped bus clock. Each FIFO read calls this again and moves one more word.
        return;
    }
    if (!dpsm_active_) {
        // The transfer is over but the CPU was still reading. For a last block of 128 words, the
        // backlog empties at read 112 and DATAEND appears at read 128.
        if (data_done_pending_ && fifo_.empty()) {
            data_done_pending_ = false;
            sta_ |= kDataEnd;
        }
        return;
    }
    // A pending event means the next block is already on its way. Without this test, FIFO reads
    // during that time would request it again.
    if (data_event_ == 0) {
        if (block_index_ == blocks_total_) {
            finish_data();
        } else {
            next_block(false);
        }
    }
}

void SdmmcModel::finish_data() {
    dpsm_active_ = false;
    if (!idma_ && rx_ && !fifo_.empty()) {
        data_done_pending_ = true;  // DATAEND once the CPU has read the FIFO empty
        return;
    }
    sta_ |= kDataEnd;
}

void SdmmcModel::data_error(uint32_t flag) {
    if (stalled()) {
        return;
    }
    // The remaining blocks are given up, and DCNTR keeps the bytes not transferred. Words already
    // in the FIFO stay readable.
    dpsm_active_ = false;
    data_done_pending_ = false;
    if (data_event_) {
        cancel(data_event_);
        data_event_ = 0;
    }
    sta_ |= flag;
    update_irq();
}

void SdmmcModel::abort_data() {
    if (data_event_) {
        cancel(data_event_);
        data_event_ = 0;
    }
    dpsm_active_ = false;
    data_done_pending_ = false;
    backlog_.clear();
    // Unlike data_error(), this does not refresh the interrupt: the callers run inside write(),
    // which does so at its end.
    sta_ |= kDabort;
}

SdmmcModel& sdmmc1_model() {
    // Built and attached to the bus once, on the first call, and never deleted, so the reference
    // stays valid for the whole process.
    static SdmmcModel* model = [] {
        auto* m = new SdmmcModel();
        bus_attach(SdmmcModel::kBase, SdmmcModel::kSize, m, "SDMMC1");
        return m;
    }();
    return *model;
}

}  // namespace mcu
