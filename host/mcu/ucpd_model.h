// UCPD1 of the virtual STM32U5: the USB Type-C and Power Delivery port in
// the sink role, with the far end of the cable (the port partner).
//
// Type-C: the voltage state of CC1 and CC2 as the sink's comparators see
// the partner's Rp (SR.TYPEC_VSTATE_CCx), with a Type-C event when a state
// changes while that line's detector is on (CR.CCxTCDIS = 0).
//
// PD physical layer: ordered sets (SOP and friends, Hard Reset and Cable
// Reset as K-codes), payload bytes through TXDR / RXDR with TXIS / RXNE (and
// the GPDMA1 requests 90 and 91 they raise with CFG1.TXDMAEN / RXDMAEN),
// the CRC-32 appended on transmit and checked on receive (RXERR), receive
// overrun (RXOVR), transmit underrun, and a transmission asked for while
// the line is busy discarded (TXMSGDISC). Bits move at the BMC rate that
// CFG1 gives from the 16 MHz kernel clock. Frames reach the partner only on
// the CC line the PHY has selected. Registers the image does not use are a
// loud error; the bus refuses any access while the APB1 clock gate is off.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "mcu/mcu.h"

namespace mcu {

// Ordered sets, numbered as RX_ORDSETR reports them.
enum class PdOrderedSet : uint8_t {
    Sop = 0,
    SopPrime = 1,
    SopDoublePrime = 2,
    SopPrimeDebug = 3,
    SopDoublePrimeDebug = 4,
    CableReset = 5,
    HardReset = 8,  // reported by its own flag, never in RX_ORDSETR
};

// The K-codes of the 4b5b line code.
enum : uint8_t {
    kKSync1 = 0x18,
    kKSync2 = 0x11,
    kKSync3 = 0x06,
    kKRst1 = 0x07,
    kKRst2 = 0x19,
    kKEop = 0x0D,
};

// The 20-bit TX_ORDSETR value of an ordered set (four K-codes, first in the
// low bits).
uint32_t pd_ordered_set_code(PdOrderedSet set);

// CRC-32 of USB PD over header and data objects (reflected, polynomial
// 0x04C11DB7, initial and final inversion).
uint32_t pd_crc32(const uint8_t* data, size_t len);

// A frame on the wire: ordered set, payload (header and data objects) and
// the CRC it carried. A Hard Reset has no payload and no CRC.
struct PdFrame {
    PdOrderedSet set = PdOrderedSet::Sop;
    std::vector<uint8_t> payload;
    uint32_t crc = 0;
    bool from_sink = false;
    uint64_t start_ns = 0;
};

// The frame as line bits, in the order they are sent: preamble (64
// alternating bits starting with 0), the ordered set, payload and CRC in
// 4b5b (low nibble first, each symbol least significant bit first) and EOP.
// A Hard Reset ends after its ordered set.
std::vector<uint8_t> pd_line_bits(const PdFrame& frame);
// Biphase-mark coding of line bits as half-bit levels, starting from `level`
// (the idle line): a transition at every bit boundary and one more in the
// middle of a 1, a closing transition after the last bit, and the line
// returned low.
std::vector<uint8_t> pd_bmc(const std::vector<uint8_t>& bits, uint8_t level = 0);

// The partner at the other end of the cable. Calls come at the virtual time
// the frame ends on the wire.
class PdPartner {
  public:
    virtual ~PdPartner() = default;
    virtual void frame_from_sink(const PdFrame& frame) = 0;
};

class UcpdModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x4000DC00u;
    static constexpr uint32_t kSize = 0x400u;
    static constexpr int kIrqn = 106;
    static constexpr uint32_t kKernelHz = 16'000'000u;

    enum : uint32_t {
        CFG1 = 0x00,
        CFG2 = 0x04,
        CR = 0x0C,
        IMR = 0x10,
        SR = 0x14,
        ICR = 0x18,
        TX_ORDSETR = 0x1C,
        TX_PAYSZR = 0x20,
        TXDR = 0x24,
        RX_ORDSETR = 0x28,
        RX_PAYSZR = 0x2C,
        RXDR = 0x30,
    };
    enum : uint32_t {
        kSrTxis = 1u << 0,
        kSrTxMsgDisc = 1u << 1,
        kSrTxMsgSent = 1u << 2,
        kSrTxMsgAbt = 1u << 3,
        kSrHrstDisc = 1u << 4,
        kSrHrstSent = 1u << 5,
        kSrTxUnd = 1u << 6,
        kSrRxne = 1u << 8,
        kSrRxOrdDet = 1u << 9,
        kSrRxHrstDet = 1u << 10,
        kSrRxOvr = 1u << 11,
        kSrRxMsgEnd = 1u << 12,
        kSrRxErr = 1u << 13,
        kSrTypeCEvt1 = 1u << 14,
        kSrTypeCEvt2 = 1u << 15,
    };

    UcpdModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // Type-C: the voltage states (0 vRa/open, 1 default USB, 2 1.5 A,
    // 3 3.0 A) the partner's pull-up gives on each line.
    void set_cc(uint8_t cc1, uint8_t cc2);
    uint8_t cc_state(unsigned line) const { return line == 1 ? cc1_ : cc2_; }

    // The partner and the CC line it talks on (1 or 2; 0: none).
    void attach_partner(PdPartner* partner, unsigned line);
    // The partner starts sending a frame now. False: the line is busy (the
    // sink is sending), nothing is sent. A bad_crc frame carries a wrong CRC.
    bool send_to_sink(PdOrderedSet set, const std::vector<uint8_t>& payload, bool bad_crc = false);
    // Someone is sending on the wire.
    bool line_busy() const;

    // The sink's bit time (from CFG1) and the partner's (300 kbit/s).
    uint64_t bit_ns() const;
    static constexpr uint64_t kPartnerBitNs = 3333;
    // A whole frame with this payload, CRC and EOP included.
    static uint64_t frame_ns(size_t payload_bytes, uint64_t bit_ns);
    bool enabled() const;

    // Every frame on the wire, both directions, in order.
    const std::vector<PdFrame>& wire() const { return wire_; }
    void clear_wire() { wire_.clear(); }

  private:
    void update_irq();
    void detector_event(unsigned line);
    void start_tx();
    void tx_byte_due();
    void end_tx();
    void start_hard_reset();
    void rx_byte(size_t index);
    void end_rx();

    uint32_t cfg1_ = 0, cfg2_ = 0, cr_ = 0, imr_ = 0, sr_ = 0;
    uint32_t tx_ordset_ = 0, tx_paysz_ = 0;
    uint32_t rx_ordset_ = 0, rx_paysz_ = 0;
    uint8_t rxdr_ = 0;
    uint8_t cc1_ = 0, cc2_ = 0;
    // The states the detectors last reported (they hold while disabled).
    uint8_t seen_cc1_ = 0, seen_cc2_ = 0;
    PdPartner* partner_ = nullptr;
    unsigned partner_line_ = 0;

    // Transmission in progress.
    bool tx_busy_ = false;
    bool tx_byte_pending_ = false;  // TXIS raised, TXDR not yet written
    std::vector<uint8_t> tx_bytes_;
    EventId tx_event_ = 0;

    // Reception in progress.
    bool rx_busy_ = false;
    bool rx_listening_ = false;  // the PHY takes this frame
    PdFrame rx_frame_;
    bool rx_bad_crc_ = false;
    size_t rx_count_ = 0;
    EventId rx_event_ = 0;
    EventId typec_event_ = 0;

    std::vector<PdFrame> wire_;
};

// The board's UCPD1, attached to the bus on first use.
UcpdModel& ucpd1_model();

}  // namespace mcu
