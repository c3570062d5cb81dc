/*
 * Models a USB Power Delivery port as seen by sink firmware, from register writes down to frames
 * on the CC line, and offers helpers that turn a frame into line bits and BMC levels. A CR write
 * starts a transmission, whose bytes are requested one by one through TXDR until end_tx records
 * the frame and hands it to the attached partner. In the other direction send_to_sink plays a
 * partner's frame into RXDR byte by byte. Both directions are chains of scheduled events that
 * share one line, guarded by tx_busy_ and rx_busy_. State changes end in update_irq, which derives
 * the interrupt and the DMA requests from the flags.
 */
#include "mcu/ucpd_model.h"

#include "mcu/gpdma_model.h"
#include "mcu/rcc_model.h"

namespace mcu {

namespace {

constexpr uint32_t kCfg1HbitClkDivMask = 0x3Fu;
constexpr unsigned kCfg1PscShift = 17;
constexpr unsigned kCfg1RxOrdSetEnShift = 20;
constexpr uint32_t kCfg1TxDmaEn = 1u << 29;
constexpr uint32_t kCfg1RxDmaEn = 1u << 30;
constexpr uint32_t kCfg1UcpdEn = 1u << 31;

constexpr uint32_t kCrTxModeMask = 3u;
constexpr uint32_t kCrTxSend = 1u << 2;
constexpr uint32_t kCrTxHrst = 1u << 3;
constexpr uint32_t kCrRxMode = 1u << 4;
constexpr uint32_t kCrPhyRxEn = 1u << 5;
constexpr uint32_t kCrPhyCcSel = 1u << 6;
constexpr uint32_t kCrAnaMode = 1u << 9;  // 1: sink (Rd)
constexpr unsigned kCrCcEnableShift = 10;
constexpr uint32_t kCrFrs = (1u << 16) | (1u << 17);
constexpr uint32_t kCrCc1TcDis = 1u << 20;
constexpr uint32_t kCrCc2TcDis = 1u << 21;

// Bits outside this mask ignore a write to ICR. The transmit and receive data flags follow
// accesses to TXDR and RXDR instead, and the receive error goes together with the message end.
constexpr uint32_t kIcrMask = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) |
                              (1u << 6) | (1u << 9) | (1u << 10) | (1u << 11) | (1u << 12) |
                              (1u << 14) | (1u << 15);

constexpr uint32_t kApb1Enr2Ucpd1 = 1u << 23;
// GPDMA1 request lines.
constexpr unsigned kDmaReqTx = 90;
constexpr unsigned kDmaReqRx = 91;

// Preamble and ordered set, in bits: what precedes the first payload byte.
constexpr uint64_t kHeadBits = 64 + 20;
// A byte in 4b5b.
constexpr uint64_t kByteBits = 10;
// The detectors report a new attachment after this long.
constexpr uint64_t kDetectNs = 100'000;

// Indexed by a 4-bit value, giving the 5-bit symbol sent for it.
const uint8_t k4b5b[16] = {0x1E, 0x09, 0x14, 0x15, 0x0A, 0x0B, 0x0E, 0x0F,
                           0x12, 0x13, 0x16, 0x17, 0x1A, 0x1B, 0x1C, 0x1D};

// Packs four 5-bit symbols into 20 bits with the first one sent lowest, the order in which
// pd_line_bits takes them out again.
uint32_t kcodes(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return uint32_t(a) | uint32_t(b) << 5 | uint32_t(c) << 10 | uint32_t(d) << 15;
}

// Lowest bit first: symbol 0x06 goes out as 0, 1, 1, 0, 0.
void push_symbol(std::vector<uint8_t>& bits, uint8_t symbol) {
    for (unsigned i = 0; i < 5; i++) {
        bits.push_back((symbol >> i) & 1u);
    }
}

// Bit n of RXORDSETEN for each ordered set.
unsigned rx_enable_bit(PdOrderedSet set) {
    switch (set) {
        case PdOrderedSet::Sop:
            return 0;
        case PdOrderedSet::SopPrime:
            return 1;
        case PdOrderedSet::SopDoublePrime:
            return 2;
        case PdOrderedSet::HardReset:
            return 3;
        case PdOrderedSet::CableReset:
            return 4;
        case PdOrderedSet::SopPrimeDebug:
            return 5;
        case PdOrderedSet::SopDoublePrimeDebug:
            return 6;
    }
    return 0;
}

}  // namespace

// The same 20-bit value that software writes to TX_ORDSETR, so end_tx can recognise the set by
// comparing codes.
uint32_t pd_ordered_set_code(PdOrderedSet set) {
    switch (set) {
        case PdOrderedSet::Sop:
            return kcodes(kKSync1, kKSync1, kKSync1, kKSync2);
        case PdOrderedSet::SopPrime:
            return kcodes(kKSync1, kKSync1, kKSync3, kKSync3);
        case PdOrderedSet::SopDoublePrime:
            return kcodes(kKSync1, kKSync3, kKSync1, kKSync3);
        case PdOrderedSet::SopPrimeDebug:
            return kcodes(kKSync1, kKRst2, kKRst2, kKSync3);
        case PdOrderedSet::SopDoublePrimeDebug:
            return kcodes(kKSync1, kKRst2, kKSync3, kKSync2);
        case PdOrderedSet::CableReset:
            return kcodes(kKRst1, kKSync1, kKRst1, kKSync3);
        case PdOrderedSet::HardReset:
            return kcodes(kKRst1, kKRst1, kKRst1, kKRst2);
    }
    return 0;
}

// Bitwise CRC-32 in reflected form, starting from all ones and inverted at the end; empty input
// gives 0.
uint32_t pd_crc32(const uint8_t* data, size_t len) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < len; i++) {
        crc ^= data[i];
        for (unsigned b = 0; b < 8; b++) {
            // The subtraction gives all ones when the low bit is set and 0 otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Builds the bits in line order: 64 alternating preamble bits starting with 0, the ordered set,
// then payload, CRC and end symbol. An empty payload gives 64 + 20 + 40 + 5 = 129 bits, the same
// count frame_ns uses.
std::vector<uint8_t> pd_line_bits(const PdFrame& frame) {
    std::vector<uint8_t> bits;
    for (unsigned i = 0; i < 64; i++) {
        bits.push_back(i & 1u);
    }
    const uint32_t code = pd_ordered_set_code(frame.set);
    for (unsigned k = 0; k < 4; k++) {
        push_symbol(bits, (code >> (5 * k)) & 0x1Fu);
    }
    // The two resets consist of the preamble and ordered set alone, so they carry no payload, CRC
    // or end symbol.
    if (frame.set == PdOrderedSet::HardReset || frame.set == PdOrderedSet::CableReset) {
        return bits;
    }
    std::vector<uint8_t> bytes = frame.payload;
    for (unsigned i = 0; i < 4; i++) {
        // The CRC joins the payload bytes, lowest byte first, and so gets the same encoding as
        // they do.
        bytes.push_back(uint8_t(frame.crc >> (8 * i)));
    }
    for (uint8_t byte : bytes) {
        push_symbol(bits, k4b5b[byte & 0xFu]);
        push_symbol(bits, k4b5b[byte >> 4]);
    }
    push_symbol(bits, kKEop);
    return bits;
}

// Gives two half-bit levels per bit. The level flips at the start of each bit and once more in the
// middle of a 1. From level 0, the bits 0, 1 become 1, 1, 0, 1, and the closing flip adds a 0. The
// level argument is the line's state before the first bit.
std::vector<uint8_t> pd_bmc(const std::vector<uint8_t>& bits, uint8_t level) {
    std::vector<uint8_t> half;
    half.reserve(bits.size() * 2 + 2);
    for (uint8_t bit : bits) {
        level ^= 1u;
        half.push_back(level);
        if (bit) {
            level ^= 1u;
        }
        half.push_back(level);
    }
    // The closing transition ends the last bit; a line left high is then
    // held a moment and released low.
    level ^= 1u;
    half.push_back(level);
    if (level) {
        half.push_back(1);
        half.push_back(0);
    }
    return half;
}

UcpdModel::UcpdModel() {
    declare_clock_gate({RccModel::APB1ENR2, RccModel::APB1RSTR2, kApb1Enr2Ucpd1});
    reset();
}

// Pending events are cancelled before their ids are dropped, since their callbacks would otherwise
// continue a transfer on cleared state. The CC levels, the partner and the recorded frames stay,
// because they belong to the world outside the peripheral.
void UcpdModel::reset() {
    cancel(tx_event_);
    cancel(rx_event_);
    cancel(typec_event_);
    tx_event_ = rx_event_ = typec_event_ = 0;
    cfg1_ = cfg2_ = cr_ = imr_ = sr_ = 0;
    tx_ordset_ = tx_paysz_ = rx_ordset_ = rx_paysz_ = 0;
    rxdr_ = 0;
    seen_cc1_ = seen_cc2_ = 0;
    tx_busy_ = tx_byte_pending_ = false;
    tx_bytes_.clear();
    rx_busy_ = rx_listening_ = false;
    irq_clear(kIrqn);
}

bool UcpdModel::enabled() const {
    return cfg1_ & kCfg1UcpdEn;
}

// A bit is two half-bits, each lasting prescaler times divider kernel clocks. A prescaler field of
// 1 and a divider field of 12 give 2 * 2 * 13 = 52 kernel clocks per bit. The division comes last
// to lose as little as possible.
uint64_t UcpdModel::bit_ns() const {
    const uint64_t psc = 1ull << ((cfg1_ >> kCfg1PscShift) & 7u);
    const uint64_t hbit_div = (cfg1_ & kCfg1HbitClkDivMask) + 1;
    return 2 * psc * hbit_div * 1'000'000'000ull / kKernelHz;
}

// The payload is followed by 4 CRC bytes and a 5-bit end symbol. Two payload bytes make 84 + 60 +
// 5 = 149 bits.
uint64_t UcpdModel::frame_ns(size_t payload_bytes, uint64_t bit_ns) {
    return (kHeadBits + (payload_bytes + 4) * kByteBits + 5) * bit_ns;
}

bool UcpdModel::line_busy() const {
    return tx_busy_ || rx_busy_;
}

// The interrupt is a level computed from flags and mask, not a pulse. Code that changes sr_, imr_
// or the DMA enables has to call this afterwards, or the interrupt and requests keep their old
// state.
void UcpdModel::update_irq() {
    if (sr_ & imr_) {
        irq_raise(kIrqn);
    } else {
        irq_clear(kIrqn);
    }
    // A byte to take or room for one asks the DMA while its request is on.
    gpdma_model().set_request(kDmaReqRx, (cfg1_ & kCfg1RxDmaEn) && (sr_ & kSrRxne));
    gpdma_model().set_request(kDmaReqTx, (cfg1_ & kCfg1TxDmaEn) && (sr_ & kSrTxis));
}

void UcpdModel::attach_partner(PdPartner* partner, unsigned line) {
    partner_ = partner;
    partner_line_ = partner ? line : 0;
}

// Both lines are updated before either detector looks, and the interrupt is evaluated once for the
// two of them.
void UcpdModel::set_cc(uint8_t cc1, uint8_t cc2) {
    cc1_ = cc1 & 3u;
    cc2_ = cc2 & 3u;
    detector_event(1);
    detector_event(2);
    update_irq();
}

// A line's detector reports a state that differs from the one it last
// reported, when it is powered and not disabled.
void UcpdModel::detector_event(unsigned line) {
    const bool phy_on = enabled() && (cr_ & kCrAnaMode) && ((cr_ >> kCrCcEnableShift) & line);
    const bool disabled = cr_ & (line == 1 ? kCrCc1TcDis : kCrCc2TcDis);
    if (!phy_on || disabled) {
        return;
    }
    uint8_t& seen = line == 1 ? seen_cc1_ : seen_cc2_;
    const uint8_t live = line == 1 ? cc1_ : cc2_;
    if (seen != live) {
        seen = live;
        sr_ |= line == 1 ? kSrTypeCEvt1 : kSrTypeCEvt2;
    }
}

uint32_t UcpdModel::read(uint32_t offset, unsigned size) {
    // The data registers also accept single bytes, the width in which a payload is moved; other
    // registers take whole words.
    if (size != 4 && !(size == 1 && offset == RXDR)) {
        bus_unimplemented("UCPD1", kBase + offset, false);
    }
    switch (offset) {
        case CFG1:
            return cfg1_;
        case CFG2:
            return cfg2_;
        case CR:
            return cr_;
        case IMR:
            return imr_;
        case SR:
            // Software sees the levels last reported by the detectors, not the live ones, so the
            // value matches the events it has been given.
            return sr_ | uint32_t(seen_cc1_) << 16 | uint32_t(seen_cc2_) << 18;
        case TX_ORDSETR:
            return tx_ordset_;
        case TX_PAYSZR:
            return tx_paysz_;
        case RX_ORDSETR:
            return rx_ordset_;
        case RX_PAYSZR:
            return rx_paysz_;
        case RXDR: {
            // Taking the byte makes room for the next one. Without this the following byte would
            // count as an overrun, and the DMA request would stay on.
            sr_ &= ~kSrRxne;
            update_irq();
            return rxdr_;
        }
        default:
            bus_unimplemented("UCPD1", kBase + offset, false);
    }
}

void UcpdModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4 && !(size == 1 && offset == TXDR)) {
        bus_unimplemented("UCPD1", kBase + offset, true);
    }
    switch (offset) {
        case CFG1:
            // The DMA requests may change while the peripheral runs.
            if (enabled() && ((value ^ cfg1_) & ~(kCfg1UcpdEn | kCfg1TxDmaEn | kCfg1RxDmaEn))) {
                bus_unimplemented("UCPD1 (CFG1 written while enabled)", kBase + offset, true);
            }
            // Switching the peripheral off abandons transfers in progress and clears flags and
            // registers; CFG1 alone keeps the value just written.
            if (enabled() && !(value & kCfg1UcpdEn)) {
                const uint32_t keep = value;
                reset();
                cfg1_ = keep;
            }
            cfg1_ = value;
            update_irq();
            break;
        case CFG2:
            cfg2_ = value;
            break;
        case CR: {
            if (value & (kCrTxModeMask | kCrRxMode | kCrFrs)) {
                bus_unimplemented("UCPD1 (CR mode other than normal SOP)", kBase + offset, true);
            }
            const uint32_t old = cr_;
            // The two send bits are commands, not state: they are acted on below and read back as
            // 0.
            cr_ = value & ~(kCrTxSend | kCrTxHrst);
            // While the peripheral is disabled the settings are stored, but a send command has no
            // effect and is not remembered.
            if (!enabled()) {
                break;
            }
            const bool phy_was_on = (old & kCrAnaMode) && ((old >> kCrCcEnableShift) & 3u);
            const bool phy_on = (cr_ & kCrAnaMode) && ((cr_ >> kCrCcEnableShift) & 3u);
            if (phy_on && !phy_was_on) {
                // First detection after power-up: both lines report.
                cancel(typec_event_);
                // The levels are sampled when the delay ends, so the report shows the lines as
                // they are then, not as they were at power-up.
                typec_event_ = schedule_in(kDetectNs, [this] {
                    typec_event_ = 0;
                    seen_cc1_ = cc1_;
                    seen_cc2_ = cc2_;
                    sr_ |= kSrTypeCEvt1 | kSrTypeCEvt2;
                    update_irq();
                });
            } else {
                // With the detectors already on, a CR write can enable another line or lift its
                // disable bit. A change that went unreported until then is raised now.
                detector_event(1);
                detector_event(2);
            }
            // A hard reset takes priority when both commands are written together.
            if (value & kCrTxHrst) {
                start_hard_reset();
            } else if (value & kCrTxSend) {
                start_tx();
            }
            update_irq();
            break;
        }
        case IMR:
            imr_ = value;
            update_irq();
            break;
        case ICR:
            sr_ &= ~(value & kIcrMask);
            if (value & kSrRxMsgEnd) {
                sr_ &= ~kSrRxErr;  // the error belongs to the message that ended
            }
            update_irq();
            break;
        case TX_ORDSETR:
            tx_ordset_ = value & 0xFFFFFu;
            break;
        case TX_PAYSZR:
            tx_paysz_ = value & 0x3FFu;
            break;
        case TXDR:
            // A byte is accepted just when one has been asked for. Others are dropped, so software
            // cannot run ahead of the line.
            if (tx_busy_ && tx_byte_pending_) {
                tx_bytes_.push_back(uint8_t(value));
                tx_byte_pending_ = false;
                sr_ &= ~kSrTxis;
                update_irq();
            }
            break;
        default:
            bus_unimplemented("UCPD1", kBase + offset, true);
    }
}

// A busy line is not waited for: the message is discarded with a flag, and software has to send it
// again. The caller runs update_irq afterwards.
void UcpdModel::start_tx() {
    if (tx_busy_ || rx_busy_) {
        sr_ |= kSrTxMsgDisc;
        return;
    }
    if (tx_paysz_ == 0 || tx_paysz_ > 260) {
        bus_unimplemented("UCPD1 (TX_PAYSZR out of range)", kBase + TX_PAYSZR, true);
    }
    tx_busy_ = true;
    tx_bytes_.clear();
    // The first byte is requested at once, which leaves software the 84 bit times of preamble and
    // ordered set to deliver it.
    tx_byte_pending_ = true;
    sr_ |= kSrTxis;
    // Each byte must be in TXDR when the line needs it.
    cancel(tx_event_);
    tx_event_ = schedule_in(kHeadBits * bit_ns(), [this] {
        tx_event_ = 0;
        tx_byte_due();
    });
}

// Runs each time the line is ready for the next byte. With a two-byte payload the first call comes
// at bit 84 and requests the second byte, the next comes at bit 94 with both bytes given, and the
// remaining 55 bits bring end_tx to bit 149, as frame_ns computes.
void UcpdModel::tx_byte_due() {
    const size_t k = tx_bytes_.size();
    if (tx_byte_pending_) {
        // The line needed a byte that software had not given.
        tx_busy_ = tx_byte_pending_ = false;
        sr_ &= ~kSrTxis;
        sr_ |= kSrTxUnd | kSrTxMsgAbt;
        update_irq();
        return;
    }
    if (k < tx_paysz_) {
        tx_byte_pending_ = true;
        sr_ |= kSrTxis;
        tx_event_ = schedule_in(kByteBits * bit_ns(), [this] {
            tx_event_ = 0;
            tx_byte_due();
        });
    } else {
        // Last byte shifting: then the CRC and EOP.
        tx_event_ = schedule_in((kByteBits + 4 * kByteBits + 5) * bit_ns(), [this] {
            tx_event_ = 0;
            end_tx();
        });
    }
    update_irq();
}

void UcpdModel::end_tx() {
    PdFrame frame;
    frame.from_sink = true;
    frame.set = PdOrderedSet::Sop;
    for (PdOrderedSet s : {PdOrderedSet::Sop, PdOrderedSet::SopPrime, PdOrderedSet::SopDoublePrime,
                           PdOrderedSet::SopPrimeDebug, PdOrderedSet::SopDoublePrimeDebug}) {
        // The written code is turned back into the matching set; a code that matches none leaves
        // the default, Sop.
        if (pd_ordered_set_code(s) == tx_ordset_) {
            frame.set = s;
        }
    }
    frame.payload = tx_bytes_;
    frame.crc = pd_crc32(frame.payload.data(), frame.payload.size());
    // The start is computed back from the end. That works because CFG1 rejects a change of the bit
    // rate while the peripheral is enabled.
    frame.start_ns = now_ns() - frame_ns(frame.payload.size(), bit_ns());
    // The line is released before the partner is called, so the partner can answer with
    // send_to_sink from inside its callback.
    tx_busy_ = false;
    sr_ |= kSrTxMsgSent;
    wire_.push_back(frame);
    const unsigned selected = (cr_ & kCrPhyCcSel) ? 2 : 1;
    if (partner_ && partner_line_ == selected) {
        partner_->frame_from_sink(frame);
    }
    update_irq();
}

// Breaks off a transmission in progress instead of waiting for it. The old event has to be
// cancelled, or it would go on asking for bytes during the reset.
void UcpdModel::start_hard_reset() {
    if (tx_busy_) {
        cancel(tx_event_);
        tx_busy_ = tx_byte_pending_ = false;
        sr_ &= ~kSrTxis;
        sr_ |= kSrTxMsgAbt;
    }
    tx_busy_ = true;
    const uint64_t start = now_ns();
    // The signal has no payload, so it is over after the 84 bits of preamble and ordered set.
    tx_event_ = schedule_in(kHeadBits * bit_ns(), [this, start] {
        tx_event_ = 0;
        tx_busy_ = false;
        PdFrame frame;
        frame.set = PdOrderedSet::HardReset;
        frame.from_sink = true;
        frame.start_ns = start;
        wire_.push_back(frame);
        sr_ |= kSrHrstSent;
        const unsigned selected = (cr_ & kCrPhyCcSel) ? 2 : 1;
        if (partner_ && partner_line_ == selected) {
            partner_->frame_from_sink(frame);
        }
        update_irq();
    });
}

bool UcpdModel::send_to_sink(PdOrderedSet set, const std::vector<uint8_t>& payload, bool bad_crc) {
    // One frame at a time: while either side is sending, nothing happens and false tells the
    // caller to try again later.
    if (line_busy()) {
        return false;
    }
    rx_busy_ = true;
    rx_frame_ = PdFrame{};
    rx_frame_.set = set;
    rx_frame_.payload = payload;
    // A bad CRC is the right one with its lowest bit flipped, so the recorded frame shows the
    // error too.
    rx_frame_.crc = pd_crc32(payload.data(), payload.size()) ^ (bad_crc ? 0x1u : 0u);
    rx_frame_.start_ns = now_ns();
    rx_bad_crc_ = bad_crc;
    rx_count_ = 0;
    const unsigned selected = (cr_ & kCrPhyCcSel) ? 2 : 1;
    // Decided as the frame starts, so a receiver switched on halfway misses it. The frame still
    // occupies the line and is recorded. The set's own enable bit counts as well: for a hard reset
    // that is bit 20 + 3 = 23 of CFG1.
    rx_listening_ = enabled() && (cr_ & kCrPhyRxEn) && partner_line_ == selected &&
                    ((cfg1_ >> kCfg1RxOrdSetEnShift) >> rx_enable_bit(set) & 1u);
    // Timed by the partner's bit length, not by the prescalers software chose for its own
    // transmitter.
    rx_event_ = schedule_in(kHeadBits * kPartnerBitNs, [this] {
        rx_event_ = 0;
        if (rx_frame_.set == PdOrderedSet::HardReset || rx_frame_.set == PdOrderedSet::CableReset) {
            // A cable reset passes without a flag, since it is not addressed to the sink.
            if (rx_listening_ && rx_frame_.set == PdOrderedSet::HardReset) {
                sr_ |= kSrRxHrstDet;
            }
            rx_busy_ = false;
            wire_.push_back(rx_frame_);
            update_irq();
            return;
        }
        if (rx_listening_) {
            rx_ordset_ = uint32_t(rx_frame_.set);
            sr_ |= kSrRxOrdDet;
            update_irq();
        }
        rx_byte(0);
    });
    return true;
}

// Delivers one byte per event and then arms the next, so the calls do not nest. Past the last byte
// it waits out the CRC and end symbol. Two bytes arrive at bits 94 and 104, and end_rx runs at bit
// 149; an empty payload goes straight to the tail.
void UcpdModel::rx_byte(size_t index) {
    if (index == rx_frame_.payload.size()) {
        rx_event_ = schedule_in((4 * kByteBits + 5) * kPartnerBitNs, [this] {
            rx_event_ = 0;
            end_rx();
        });
        return;
    }
    rx_event_ = schedule_in(kByteBits * kPartnerBitNs, [this, index] {
        rx_event_ = 0;
        // Once the receiver has been off during a byte, the rest of the frame is lost even if it
        // is switched on again.
        rx_listening_ = rx_listening_ && enabled() && (cr_ & kCrPhyRxEn);
        if (rx_listening_) {
            if (sr_ & kSrRxne) {
                sr_ |= kSrRxOvr;  // the unread byte is overwritten
            }
            rxdr_ = rx_frame_.payload[index];
            // Bytes that overwrite an unread one are counted too, so RX_PAYSZR gives the length
            // received and not the number software read.
            rx_count_++;
            sr_ |= kSrRxne;
            update_irq();
        }
        rx_byte(index + 1);
    });
}

// The frame is recorded and the line freed whether or not the sink listened. The size is stored
// before the end flag raises the interrupt, and a CRC error is reported together with that flag.
void UcpdModel::end_rx() {
    rx_busy_ = false;
    wire_.push_back(rx_frame_);
    if (rx_listening_ && enabled() && (cr_ & kCrPhyRxEn)) {
        rx_paysz_ = uint32_t(rx_count_);
        sr_ |= kSrRxMsgEnd;
        if (rx_bad_crc_) {
            sr_ |= kSrRxErr;
        }
    }
    update_irq();
}

// Built and attached to the bus on first use and not deleted, so the reference stays valid.
UcpdModel& ucpd1_model() {
    static UcpdModel* model = [] {
        auto* m = new UcpdModel();
        bus_attach(UcpdModel::kBase, UcpdModel::kSize, m, "UCPD1");
        return m;
    }();
    return *model;
}

}  // namespace mcu
