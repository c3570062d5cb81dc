/*
 * Register writes fill a transmit queue, and virtual-time events drain it one frame at a time.
 * start_next() moves a frame into the shift register and schedules frame_done(), which passes it
 * to the device, queues the answer and starts the next one. Configuration must be written before
 * SPE is set, and CSTART only takes effect with SPE on. Only event flags are latched; FIFO and
 * idle status is computed on demand, and update_lines() derives the DMA requests and interrupt
 * from it after each register write, RXDR read and finished frame.
 */
#include "mcu/spi_model.h"

#include "mcu/gpdma_model.h"
#include "mcu/rcc_model.h"

namespace mcu {

namespace {

constexpr uint32_t kCr1Spe = 1u << 0, kCr1Cstart = 1u << 9, kCr1Csusp = 1u << 10,
                   kCr1Ssi = 1u << 12;
constexpr uint32_t kCfg1RxDmaEn = 1u << 14, kCfg1TxDmaEn = 1u << 15, kCfg1CrcEn = 1u << 22,
                   kCfg1Bpass = 1u << 31;
constexpr uint32_t kCfg2Master = 1u << 22, kCfg2LsbFirst = 1u << 23, kCfg2Ssm = 1u << 26,
                   kCfg2Ssiop = 1u << 28;
constexpr uint32_t kIfcrMask = 0xBF8u;
constexpr uint32_t kFlagMask = (1u << 3) | (1u << 4) | (1u << 6) | (1u << 9) | (1u << 11);

struct Wiring {
    uint32_t base;
    const char* name;
    uint32_t enr;  // RCC enable register and bit
    uint32_t enr_bit;
    uint32_t rstr;
    unsigned sel_shift;   // kernel-clock selection in CCIPR1
    unsigned ppre_shift;  // the APB prescaler of its bus in CFGR2
    int irqn;
    unsigned tx_request, rx_request;
};

// Ordered by instance number, because wiring() finds a row as index - 1.
const Wiring kWiring[2] = {
    {SpiModel::kSpi1Base, "SPI1", RccModel::APB2ENR, 1u << 12, RccModel::APB2RSTR, 20, 8, 59, 7, 6},
    {SpiModel::kSpi2Base, "SPI2", RccModel::APB1ENR1, 1u << 14, RccModel::APB1RSTR1, 16, 4, 60, 9,
     8},
};

const Wiring& wiring(unsigned index) {
    return kWiring[index - 1];
}

// Mirrors the low `bits` bits and drops the rest: 0x01 with 8 bits becomes 0x80.
uint32_t reverse(uint32_t v, unsigned bits) {
    uint32_t r = 0;
    for (unsigned i = 0; i < bits; i++) {
        r = (r << 1) | ((v >> i) & 1u);
    }
    return r;
}

}  // namespace

SpiModel::SpiModel(unsigned index)
    : index_(index), base_(wiring(index).base), name_(wiring(index).name) {
    const Wiring& w = wiring(index);
    declare_clock_gate({w.enr, w.rstr, w.enr_bit});
    reset();
}

// The pending event goes first, or an old frame would complete into the cleared state. The
// attached device and the frame counter survive.
void SpiModel::reset() {
    cancel(event_);
    event_ = 0;
    cr1_ = cr2_ = ier_ = 0;
    cfg1_ = 0x00070007u;
    cfg2_ = 0;
    crcpoly_ = 0x107u;
    flags_ = 0;
    tx_.clear();
    rx_.clear();
    shifting_ = false;
    stalled_ = false;
    sent_in_transfer_ = 0;
}

uint32_t SpiModel::kernel_hz() const {
    const RccModel& rcc = rcc_model();
    const Wiring& w = wiring(index_);
    const uint32_t hclk = core_clock_hz();
    switch ((rcc.reg(RccModel::CCIPR1) >> w.sel_shift) & 3u) {
        case 0: {
            // Values below 4 mean no division. With 5 (binary 101) the low bits give 1, so hclk is
            // shifted right by 2, a division by 4.
            const uint32_t ppre = (rcc.reg(RccModel::CFGR2) >> w.ppre_shift) & 7u;
            return (ppre & 4u) ? hclk >> ((ppre & 3u) + 1) : hclk;
        }
        case 1:
            return hclk;
        case 2:
            return 16'000'000u;
        default:
            bus_unimplemented(name_, base_ + CFG1, false);  // MSIK as kernel clock
    }
}

// Rounds up, so a frame never ends early: 8 bits at divider 2 from 48 MHz take 333.3 ns and count
// as 334. A kernel clock of 0 is treated as 1 Hz to avoid dividing by zero.
uint64_t SpiModel::frame_ns() const {
    const uint64_t bits = (cfg1_ & 0x1Fu) + 1;
    const uint64_t div = (cfg1_ & kCfg1Bpass) ? 1 : 2ull << ((cfg1_ >> 28) & 7u);
    const uint64_t hz = kernel_hz() ? kernel_hz() : 1;
    const uint64_t ns = (bits * div * 1'000'000'000ull + hz - 1) / hz;
    return ns ? ns : 1;
}

// True when a whole packet fits. With 16-bit frames the FIFO holds 8, so a packet of 4 fits until
// more than 4 are queued. The unsigned subtraction cannot wrap, since TXDR writes stop at capacity
// and CFG1 is locked while enabled.
bool SpiModel::tx_room() const {
    const unsigned frame_bytes = (cfg1_ & 0x1Fu) < 8 ? 1 : (cfg1_ & 0x1Fu) < 16 ? 2 : 4;
    const unsigned packet = ((cfg1_ >> 5) & 0xFu) + 1;
    return (cr1_ & kCr1Spe) && kFifoBytes / frame_bytes - tx_.size() >= packet;
}

uint32_t SpiModel::status() const {
    uint32_t sr = flags_;
    if (!(cr1_ & kCr1Spe)) {
        return sr | kSrTxp | kSrTxc;
    }
    const unsigned packet = ((cfg1_ >> 5) & 0xFu) + 1;
    if (tx_room()) {
        sr |= kSrTxp;
    }
    if (rx_.size() >= packet) {
        sr |= kSrRxp;
    }
    if ((sr & kSrTxp) && (sr & kSrRxp)) {
        sr |= kSrDxp;
    }
    if (tx_.empty() && !shifting_) {
        sr |= kSrTxc;
    }
    return sr;
}

// Sets each line from the current state, so it must run after any change to the FIFOs, flags or
// enables. The interrupt stays raised until its condition ends or IER masks it.
void SpiModel::update_lines() {
    const Wiring& w = wiring(index_);
    GpdmaModel& dma = gpdma_model();
    dma.set_request(w.tx_request, (cfg1_ & kCfg1TxDmaEn) && tx_room());
    dma.set_request(w.rx_request, (cr1_ & kCr1Spe) && (cfg1_ & kCfg1RxDmaEn) && !rx_.empty());
    if (status() & ier_) {
        irq_raise(w.irqn);
    } else {
        irq_clear(w.irqn);
    }
}

uint32_t SpiModel::read(uint32_t offset, unsigned size) {
    if (size != 4 && offset != RXDR) {
        bus_unimplemented(name_, base_ + offset, false);
    }
    switch (offset) {
        case CR1:
            return cr1_;
        case CR2:
            return cr2_;
        case CFG1:
            return cfg1_;
        case CFG2:
            return cfg2_;
        case IER:
            return ier_;
        case SR:
            return status();
        case CRCPOLY:
            return crcpoly_;
        case RXDR: {
            uint32_t v = 0;
            if (!rx_.empty()) {
                v = rx_.front();
                rx_.pop_front();
            }
            update_lines();
            return v;
        }
        default:
            bus_unimplemented(name_, base_ + offset, false);
    }
}

void SpiModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4 && offset != TXDR) {
        bus_unimplemented(name_, base_ + offset, true);
    }
    const bool on = cr1_ & kCr1Spe;
    switch (offset) {
        case CR1: {
            const uint32_t old = cr1_;
            // Writing 0 does not clear CSTART; only suspend, disable, reset or the end of a
            // counted transfer does. CSUSP acts as a command and is never stored.
            cr1_ = (value & ~(kCr1Cstart | kCr1Csusp)) | (old & kCr1Cstart);
            if (!(old & kCr1Spe) && (value & kCr1Spe)) {
                enable();
            } else if ((old & kCr1Spe) && !(value & kCr1Spe)) {
                disable();
            }
            // Tests cr1_ and not value for SPE, because enable() takes it back on a mode fault.
            // After a suspend the frame being shifted still completes, and queued frames wait for
            // the next CSTART.
            if ((cr1_ & kCr1Spe) && (value & kCr1Csusp) && (cr1_ & kCr1Cstart)) {
                cr1_ &= ~kCr1Cstart;
                flags_ |= kSrSusp;
            } else if ((cr1_ & kCr1Spe) && (value & kCr1Cstart) && (cfg2_ & kCfg2Master)) {
                cr1_ |= kCr1Cstart;
                sent_in_transfer_ = 0;
                start_next();
            }
            break;
        }
        case CR2:
        case CFG1:
        case CFG2:
        case CRCPOLY:
            // Locked while the peripheral is enabled, as on the chip.
            if (on) {
                bus_unimplemented(
                    (std::string(name_) + " (configuration written while enabled)").c_str(),
                    base_ + offset, true);
            }
            (offset == CR2    ? cr2_
             : offset == CFG1 ? cfg1_
             : offset == CFG2 ? cfg2_
                              : crcpoly_) = value;
            break;
        case IER:
            ier_ = value;
            break;
        case IFCR:
            // Clears latched flags only. RXP, TXP, DXP and TXC follow the FIFOs and shifter.
            flags_ &= ~(value & kIfcrMask);
            break;
        case TXDR: {
            if (!on) {
                bus_unimplemented((std::string(name_) + " (TXDR written while disabled)").c_str(),
                                  base_ + offset, true);
            }
            const unsigned bits = (cfg1_ & 0x1Fu) + 1;
            const unsigned frame_bytes = bits <= 8 ? 1 : bits <= 16 ? 2 : 4;
            if (size < frame_bytes) {
                bus_unimplemented(name_, base_ + offset, true);
            }
            // A wide write packs several frames, lowest first: 0x44332211 with 8-bit frames queues
            // 0x11, 0x22, 0x33, 0x44.
            for (unsigned i = 0; i < size / frame_bytes; i++) {
                if (tx_.size() >= kFifoBytes / frame_bytes) {
                    bus_unimplemented(
                        (std::string(name_) + " (TXDR written with the FIFO full)").c_str(),
                        base_ + offset, true);
                }
                // Shifting a 32-bit value by 32 is undefined, so full-width frames get their own
                // mask.
                const uint32_t mask = bits >= 32 ? ~0u : (1u << bits) - 1u;
                tx_.push_back((value >> (i * 8 * frame_bytes)) & mask);
            }
            start_next();
            break;
        }
        default:
            bus_unimplemented(name_, base_ + offset, true);
    }
    update_lines();
}

// cr1_ already holds the new value here, so SSI may be set in the same write as SPE. With SSIOP 0,
// SSI must be 1. A mode fault also clears the master bit, so CFG2 has to be written again before a
// retry.
void SpiModel::enable() {
    const uint32_t comm = (cfg2_ >> 17) & 3u;
    if (!(cfg2_ & kCfg2Master) || comm > 1 || !(cfg2_ & kCfg2Ssm) || (cfg1_ & kCfg1CrcEn)) {
        bus_unimplemented((std::string(name_) +
                           " (only a full-duplex or transmit-only master with software slave "
                           "select and no CRC is modelled)")
                              .c_str(),
                          base_ + CR1, true);
    }
    // The internal select is active when SSI equals the active level SSIOP.
    if (((cr1_ & kCr1Ssi) != 0) == ((cfg2_ & kCfg2Ssiop) != 0)) {
        flags_ |= kSrModf;
        cr1_ &= ~kCr1Spe;
        cfg2_ &= ~kCfg2Master;
        return;
    }
    tx_.clear();
    rx_.clear();
    sent_in_transfer_ = 0;
}

// A frame in flight is dropped and the device never sees it. Latched flags stay for the driver to
// read.
void SpiModel::disable() {
    cancel(event_);
    event_ = 0;
    shifting_ = false;
    tx_.clear();
    rx_.clear();
    cr1_ &= ~kCr1Cstart;
}

void SpiModel::start_next() {
    if (!(cr1_ & kCr1Spe) || !(cr1_ & kCr1Cstart) || shifting_ || tx_.empty()) {
        return;
    }
    shift_value_ = tx_.front();
    tx_.pop_front();
    shifting_ = true;
    // When stalled, the frame stays in the shifter with no event, so TXC stays clear and nothing
    // more is sent until disable() or reset().
    if (!stalled_) {
        event_ = schedule_in(frame_ns(), [this] { frame_done(); });
    }
}

void SpiModel::frame_done() {
    event_ = 0;
    shifting_ = false;
    frames_++;
    const unsigned bits = (cfg1_ & 0x1Fu) + 1;
    const bool lsb_first = cfg2_ & kCfg2LsbFirst;
    // The device gets the first bit on the wire as the top bit, whatever the bit order. Its answer
    // is reversed back the same way; with no device it reads as 0.
    uint32_t wire = lsb_first ? reverse(shift_value_, bits) : shift_value_;
    uint32_t back = device_ ? device_->frame(wire, bits) : 0;
    if (((cfg2_ >> 17) & 3u) == 0) {
        // On overrun the new frame is lost and the older ones are kept.
        if (rx_.size() >= kFifoBytes / (bits <= 8 ? 1 : bits <= 16 ? 2 : 4)) {
            flags_ |= kSrOvr;
        } else {
            rx_.push_back(lsb_first ? reverse(back, bits) : back);
        }
    }
    const uint32_t tsize = cr2_ & 0xFFFFu;
    // With TSIZE 3 the third frame sets EOT and clears CSTART, so start_next() below leaves
    // further queued frames alone. TSIZE 0 runs without an end.
    if (tsize != 0 && ++sent_in_transfer_ >= tsize) {
        flags_ |= kSrEot | kSrTxtf;
        cr1_ &= ~kCr1Cstart;
    }
    // Starting the next frame first frees its FIFO slot, which update_lines() then counts for TXP
    // and the DMA request.
    start_next();
    update_lines();
}

// Attached once and never deleted, so the bus's pointer stays valid until exit.
SpiModel& spi1_model() {
    static SpiModel* model = [] {
        auto* m = new SpiModel(1);
        bus_attach(SpiModel::kSpi1Base, SpiModel::kSize, m, "SPI1");
        return m;
    }();
    return *model;
}

SpiModel& spi2_model() {
    static SpiModel* model = [] {
        auto* m = new SpiModel(2);
        bus_attach(SpiModel::kSpi2Base, SpiModel::kSize, m, "SPI2");
        return m;
    }();
    return *model;
}

}  // namespace mcu
