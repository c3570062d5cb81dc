/*
 * Turns register accesses into timed serial traffic and back. A byte stored through the transmit
 * register waits in a queue, goes onto the line one at a time under a single timed event, and is
 * handed to the peer when its frame ends. Incoming frames pass through automatic baud detection
 * and a rate comparison before they reach the receive queue. Both directions depend on the same
 * control, divider and prescaler values, and the status word is derived from the queues and a few
 * flags whenever it is needed. Port objects are created on first request.
 */
#include "mcu/usart_model.h"

#include <cmath>
#include <cstdio>

#include "mcu/processor.h"
#include "mcu/rcc_model.h"

namespace mcu {
namespace {

constexpr uint32_t kCr1Ue = 1u << 0;
constexpr uint32_t kCr1Re = 1u << 2;
constexpr uint32_t kCr1Te = 1u << 3;
constexpr uint32_t kCr1Rxneie = 1u << 5;
constexpr uint32_t kCr1Peie = 1u << 8;
constexpr uint32_t kCr1Over8 = 1u << 15;
constexpr uint32_t kCr1Fifoen = 1u << 29;
constexpr uint32_t kCr2Abren = 1u << 20;
constexpr unsigned kCr2AbrmodShift = 21;
constexpr uint32_t kCr3Eie = 1u << 0;
constexpr uint32_t kRqrAbrrq = 1u << 0;
constexpr uint32_t kRqrRxfrq = 1u << 3;
constexpr uint32_t kRqrTxfrq = 1u << 4;
constexpr uint32_t kIsrPe = 1u << 0;
constexpr uint32_t kIsrFe = 1u << 1;
constexpr uint32_t kIsrNe = 1u << 2;
constexpr uint32_t kIsrOre = 1u << 3;
constexpr uint32_t kIsrRxne = 1u << 5;
constexpr uint32_t kIsrTc = 1u << 6;
constexpr uint32_t kIsrTxe = 1u << 7;
constexpr uint32_t kIsrAbre = 1u << 14;
constexpr uint32_t kIsrAbrf = 1u << 15;
constexpr uint32_t kIsrBusy = 1u << 16;
constexpr uint32_t kIsrTeack = 1u << 21;
constexpr uint32_t kIsrReack = 1u << 22;
constexpr uint32_t kIsrTxfe = 1u << 23;
constexpr uint32_t kIsrRxff = 1u << 24;
constexpr uint32_t kErrors = kIsrPe | kIsrFe | kIsrNe | kIsrOre;
// Indexed by the PRESC field; the four-bit values 12 to 15 lie past the table and are clamped to
// the last entry, 256.
constexpr uint32_t kPrescDiv[12] = {1, 2, 4, 6, 8, 10, 12, 16, 32, 64, 128, 256};

}  // namespace

UsartModel::UsartModel(const char* name, uint32_t base, int irqn)
    : name_(name), base_(base), irqn_(irqn) {
    // The peer runs while shifting_ is still true, so a byte transmitted from inside the callback
    // is queued instead of starting a second frame. Only then is the next byte taken.
    shift_event_.set([this] {
        if (peer_) {
            peer_(shift_byte_, shift_baud_);
        }
        shift_next();
    });
}

uint32_t UsartModel::kernel_hz() const {
    return core_clock_hz() / kPrescDiv[presc_ < 12 ? presc_ : 11];
}

uint32_t UsartModel::baud() const {
    uint64_t clk = kernel_hz();
    uint64_t brr = brr_;
    // With OVER8 the low three divider bits are stored shifted right by one and the clock counts
    // double. At 16 MHz, BRR 0x113 becomes 0x116 (278), and 32000000 / 278 gives 115107 baud.
    if (cr1_ & kCr1Over8) {
        brr = (brr & ~0xFull) | ((brr & 0x7u) << 1);
        clk *= 2;
    }
    return brr ? static_cast<uint32_t>(clk / brr) : 0u;
}

bool UsartModel::enabled() const {
    return (cr1_ & kCr1Ue) != 0;
}

// Ten bit times, so 115107 baud gives 86875 ns. A zero rate falls back to 1000 ns, which avoids
// the division and still lets the queue drain.
uint64_t UsartModel::byte_ns() const {
    uint32_t rate = baud();
    return rate ? 10ull * 1000000000ull / rate : 1000ull;
}

unsigned UsartModel::tx_depth() const {
    return (cr1_ & kCr1Fifoen) ? kFifoDepth : 1u;
}

unsigned UsartModel::rx_depth() const {
    return (cr1_ & kCr1Fifoen) ? kFifoDepth : 1u;
}

uint32_t UsartModel::isr() const {
    uint32_t v = flags_;
    if (cr1_ & kCr1Ue) {
        v |= (cr1_ & kCr1Te) ? kIsrTeack : 0u;
        v |= (cr1_ & kCr1Re) ? kIsrReack : 0u;
    }
    if (tx_fifo_.size() < tx_depth()) {
        v |= kIsrTxe;
    }
    if (tx_fifo_.empty()) {
        v |= kIsrTxfe;
    }
    if (tc_) {
        v |= kIsrTc;
    }
    if (shifting_) {
        v |= kIsrBusy;
    }
    if (!rx_fifo_.empty()) {
        v |= kIsrRxne;
    }
    if (rx_fifo_.size() >= rx_depth()) {
        v |= kIsrRxff;
    }
    return v;
}

// The interrupt follows the current level of the enabled conditions, so code that changes the
// receive queue, the error flags or the enables must call this afterwards.
void UsartModel::update_irq() {
    uint32_t v = isr();
    bool want = ((cr1_ & kCr1Rxneie) && (v & kIsrRxne)) ||
                ((cr3_ & kCr3Eie) && (v & (kIsrFe | kIsrNe | kIsrOre))) ||
                ((cr1_ & kCr1Peie) && (v & kIsrPe));
    if (want) {
        irq_raise(irqn_);
    } else {
        irq_clear(irqn_);
    }
}

uint32_t UsartModel::read(uint32_t off, unsigned) {
    switch (off) {
        case CR1:
            return cr1_;
        case CR2:
            return cr2_;
        case CR3:
            return cr3_;
        case BRR:
            return brr_;
        case ISR:
            return isr();
        case RDR: {
            uint32_t v = 0;
            // Reading an empty queue returns 0. Taking a byte can clear RXNE, hence the interrupt
            // update that follows.
            if (!rx_fifo_.empty()) {
                v = rx_fifo_.front();
                rx_fifo_.pop_front();
            }
            update_irq();
            return v;
        }
        case PRESC:
            return presc_;
    }
    bus_unimplemented(name_, base_ + off, false);
}

void UsartModel::write(uint32_t off, uint32_t v, unsigned) {
    switch (off) {
        case CR1: {
            bool was_enabled = cr1_ & kCr1Ue;
            // Disabling empties both queues and disarms baud detection. Detection is armed again
            // only on the change from disabled to enabled; rewriting CR1 while enabled leaves it
            // as it was.
            if (!(v & kCr1Ue)) {
                drop_all();
            }
            cr1_ = v;
            if (!was_enabled && (v & kCr1Ue) && (cr2_ & kCr2Abren)) {
                abr_armed_ = true;
            }
            update_irq();
            return;
        }
        case CR2:
            cr2_ = v;
            abr_armed_ = (v & kCr2Abren) && (cr1_ & kCr1Ue);
            return;
        case CR3:
            cr3_ = v;
            update_irq();
            return;
        case BRR:
            brr_ = v & 0xFFFFu;
            return;
        case RQR:
            if (v & kRqrAbrrq) {
                flags_ &= ~(kIsrAbrf | kIsrAbre);
                abr_armed_ = (cr2_ & kCr2Abren) != 0;
            }
            if (v & kRqrRxfrq) {
                rx_fifo_.clear();
            }
            // Only waiting bytes are dropped; the one already on the line finishes, and TC is set
            // when its event finds the queue empty.
            if (v & kRqrTxfrq) {
                tx_fifo_.clear();
            }
            update_irq();
            return;
        case ICR:
            // Error flags sit at the same bit positions in ICR and ISR. The auto-baud flags are
            // masked out here and are cleared through RQR.
            flags_ &= ~(v & kErrors);
            if (v & kIsrTc) {
                tc_ = false;
            }
            update_irq();
            return;
        case TDR:
            transmit(static_cast<uint8_t>(v));
            return;
        case PRESC:
            presc_ = v & 0xFu;
            return;
    }
    bus_unimplemented(name_, base_ + off, true);
}

// The peer and the on_write hook survive a reset.
void UsartModel::reset() {
    drop_all();
    cr1_ = cr2_ = cr3_ = brr_ = presc_ = 0;
    irq_clear(irqn_);
}

void UsartModel::set_peer(std::function<void(uint8_t, uint32_t)> peer) {
    peer_ = std::move(peer);
}

void UsartModel::transmit(uint8_t byte) {
    if (!(cr1_ & kCr1Ue) || !(cr1_ & kCr1Te)) {
        return;  // the chip ignores TDR while the transmitter is off
    }
    // The byte on the line is no longer in the queue. With the FIFO off, one byte can be shifting
    // and a second waiting; a third is lost.
    if (tx_fifo_.size() >= tx_depth()) {
        return;  // written while full: lost, as on the chip
    }
    if (on_write) {
        on_write(byte);
    }
    tx_fifo_.push_back(byte);
    tc_ = false;
    if (!shifting_) {
        shift_next();
    }
}

void UsartModel::shift_next() {
    if (tx_fifo_.empty()) {
        shifting_ = false;
        tc_ = true;
        return;
    }
    shifting_ = true;
    shift_byte_ = tx_fifo_.front();
    // The rate is latched with the byte, so a BRR write during the frame changes neither its
    // length nor the rate the peer is told.
    shift_baud_ = baud();
    tx_fifo_.pop_front();
    shift_event_.arm_in(byte_ns());
}

void UsartModel::drop_all() {
    // Without the cancel, the pending event would still deliver the abandoned byte. Callers bring
    // the interrupt line up to date themselves.
    shift_event_.cancel();
    shifting_ = false;
    tx_fifo_.clear();
    rx_fifo_.clear();
    tc_ = true;
    flags_ = 0;
    abr_armed_ = false;
}

void UsartModel::autobaud_frame(uint8_t byte, uint32_t peer_baud) {
    abr_armed_ = false;
    unsigned mode = (cr2_ >> kCr2AbrmodShift) & 3u;
    // The divider the measurement yields must fit the register.
    uint64_t clk = kernel_hz();
    // Rounds to the nearest divider: 16 MHz and a peer at 115200 give 139.
    uint64_t div = peer_baud ? (clk + peer_baud / 2) / peer_baud : 0;
    bool measurable = div >= 16 && div <= 0xFFFF;
    bool frame_ok = mode != 3u || byte == 0x55u;
    if (measurable && frame_ok) {
        // The divider was computed for the undoubled clock, so OVER8 must be off for it to give
        // the measured rate. On failure BRR keeps its old value and both flags are set.
        cr1_ &= ~kCr1Over8;
        brr_ = static_cast<uint32_t>(div);
        flags_ |= kIsrAbrf;
    } else {
        flags_ |= kIsrAbrf | kIsrAbre;
    }
}

void UsartModel::line_receive(uint8_t byte, uint32_t peer_baud, bool noise) {
    if (!(cr1_ & kCr1Ue) || !(cr1_ & kCr1Re)) {
        return;
    }
    bool framing = false;
    // Detection comes before the rate check, so the measured frame is itself received at the new
    // rate.
    if (abr_armed_) {
        autobaud_frame(byte, peer_baud);
    }
    uint32_t own = baud();
    // The tolerance is relative to the receiver's own rate: at 9600 the limit is 288, so a peer at
    // 9800 is read correctly and one at 10000 is garbled.
    if (own == 0 || peer_baud == 0 ||
        std::fabs(static_cast<double>(peer_baud) - own) > kRxTolerance * own) {
        // Bits sampled at the wrong places: some other byte, no valid stop bit.
        byte = static_cast<uint8_t>((byte * 0x6Du) ^ (own > peer_baud ? 0xF0u : 0x0Fu));
        framing = true;
    }
    // On overrun the queued bytes stay and the new one is lost, along with its framing and noise
    // flags.
    if (rx_fifo_.size() >= rx_depth()) {
        flags_ |= kIsrOre;
    } else {
        rx_fifo_.push_back(byte);
        if (framing) {
            flags_ |= kIsrFe;
        }
        if (noise) {
            flags_ |= kIsrNe;
        }
    }
    update_irq();
}

UsartModel& usart_model(unsigned index) {
    struct Port {
        const char* name;
        uint32_t base;
        int irqn;
        uint32_t enr, rstr, bit;  // bus clock gate
    };
    static const Port ports[UsartModel::kPorts] = {
        {"USART1", 0x40013800u, 61, RccModel::APB2ENR, RccModel::APB2RSTR, 1u << 14},
        {"USART2", 0x40004400u, 62, RccModel::APB1ENR1, RccModel::APB1RSTR1, 1u << 17},
        {"USART3", 0x40004800u, 63, RccModel::APB1ENR1, RccModel::APB1RSTR1, 1u << 18},
        {"UART4", 0x40004C00u, 64, RccModel::APB1ENR1, RccModel::APB1RSTR1, 1u << 19},
        {"UART5", 0x40005000u, 65, RccModel::APB1ENR1, RccModel::APB1RSTR1, 1u << 20},
        {"USART6", 0x40006400u, 126, RccModel::APB1ENR1, RccModel::APB1RSTR1, 1u << 25},
    };
    static UsartModel* models[UsartModel::kPorts] = {};
    if (index >= UsartModel::kPorts) {
        std::fprintf(stderr, "usart_model: no port %u\n", index);
        std::abort();
    }
    if (!models[index]) {
        const Port& p = ports[index];
        // Never freed, so the returned reference and the pointer held by the bus stay valid until
        // the process ends.
        models[index] = new UsartModel(p.name, p.base, p.irqn);
        models[index]->declare_clock_gate({p.enr, p.rstr, p.bit, nullptr});
        bus_attach(p.base, 0x400u, models[index], p.name);
    }
    return *models[index];
}

}  // namespace mcu
