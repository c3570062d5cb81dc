/*
 * Models a transmit FIFO and its serial wire without storing any data: the queue is a single time,
 * wire_free_at_, when the last accepted byte will have left. A write to DR goes through push(),
 * which moves that time on and hands the byte to the listener; the FIFO level, the status register
 * and the DMA request are worked out from its distance to now. Two scheduled events cover what
 * happens between register accesses: the wire falling idle, and a full FIFO gaining room.
 * Configuration has to be written before CR enables the peripheral. The I/O manager's model only
 * keeps the pin routing.
 */
#include "mcu/octospi_model.h"

#include "mcu/gpdma_model.h"
#include "mcu/rcc_model.h"

namespace mcu {

namespace {

constexpr uint32_t kCrEn = 1u << 0;
constexpr uint32_t kCrAbort = 1u << 1;
constexpr uint32_t kCrDmaen = 1u << 2;
constexpr uint32_t kCrFmodeMask = 3u << 28;
constexpr uint32_t kSrBusy = 1u << 5;
constexpr uint32_t kSrFtf = 1u << 2;
constexpr uint32_t kDualLineData = 0x02000000u;  // DMODE 2, no other phase
constexpr uint32_t kAhb2Enr1Octospim = 1u << 21;
constexpr uint32_t kAhb2Enr2Octospi1 = 1u << 4;
constexpr uint32_t kPcrClken = 1u << 0;
constexpr uint32_t kPcrClksrc = 1u << 1;
constexpr uint32_t kPcrIolen = 1u << 16;
constexpr uint32_t kPcrIolsrcMask = 3u << 17;
constexpr uint32_t kPcr1Reset = 0x03010111u;
constexpr uint32_t kPcr2Reset = 0x07050333u;

}  // namespace

OctospiModel::OctospiModel() {
    declare_clock_gate({RccModel::AHB2ENR2, RccModel::AHB2RSTR2, kAhb2Enr2Octospi1});
    reset();
}

// Also run by the constructor, where request_ is still false and so the GPDMA model is not called.
// The listeners and bytes_sent_ survive a reset.
void OctospiModel::reset() {
    cancel(idle_event_);
    cancel(room_event_);
    idle_event_ = room_event_ = 0;
    if (request_) {
        request_ = false;
        gpdma_model().set_request(kDmaRequest, false);
    }
    cr_ = dcr1_ = dcr2_ = dcr3_ = dcr4_ = dlr_ = ar_ = ccr_ = 0;
    tcr_ = ir_ = wccr_ = wtcr_ = wir_ = 0;
    wire_free_at_ = 0;
}

bool OctospiModel::clocked() const {
    return gate_state(clock_gate(0)) == GateState::Open;
}

// Prescaler 3 on a 160 MHz core gives 160 / (3 + 1) = 40 MHz. Code that divides by this must first
// know that EN is set, since the result is 0 otherwise.
uint64_t OctospiModel::dclk_hz() const {
    if (!(cr_ & kCrEn)) {
        return 0;
    }
    // The kernel clock keeps its reset selection, the system clock.
    return core_clock_hz() / ((dcr2_ & 0xFFu) + 1);
}

unsigned OctospiModel::fifo_level() const {
    uint64_t now = now_ns();
    // The EN test also keeps the division below away from a zero DCLK.
    if (wire_free_at_ <= now || !(cr_ & kCrEn)) {
        return 0;
    }
    // Four DCLK cycles per byte, in nanoseconds: 100 at 40 MHz. The level rounds up, so a byte
    // partly shifted out still takes its place: 250 ns left gives (250 + 99) / 100 = 3.
    uint64_t byte_ns = 4'000'000'000ull / dclk_hz();
    uint64_t level = (wire_free_at_ - now + byte_ns - 1) / byte_ns;
    return level > kFifoBytes ? kFifoBytes : unsigned(level);
}

bool OctospiModel::dma_request() const {
    return clocked() && (cr_ & kCrEn) && (cr_ & kCrDmaen) && (cr_ & kCrFmodeMask) == 0 &&
           fifo_level() < kFifoBytes;
}

// Runs when CR enables the peripheral and again on each DR write. CCR and DCR1 must therefore hold
// their final values before EN is set.
void OctospiModel::check_mode(uint32_t offset) const {
    if ((cr_ & kCrFmodeMask) != 0 || ccr_ != kDualLineData || (dcr1_ & (7u << 24)) != (2u << 24)) {
        bus_unimplemented("OCTOSPI1 (a mode other than dual-line indirect write)", kBase + offset,
                          true);
    }
}

void OctospiModel::push(uint8_t byte) {
    uint64_t now = now_ns();
    uint64_t byte_ns = 4'000'000'000ull / dclk_hz();
    // Bytes follow each other without a gap. At 100 ns a byte, two pushed at 1000 start at 1000
    // and 1100 and leave the wire free at 1200.
    uint64_t start = wire_free_at_ > now ? wire_free_at_ : now;
    wire_free_at_ = start + byte_ns;
    bytes_sent_++;
    if (on_byte_) {
        // Called as the byte is queued, so the start time passed may lie ahead of now.
        on_byte_(byte, start);
    }
    // One idle event serves a whole burst: later bytes only move wire_free_at_, and idle_check()
    // arms itself again if it fires too early.
    if (!idle_event_) {
        idle_event_ = schedule_at(wire_free_at_, [this] { idle_check(); });
    }
    update_request();
}

void OctospiModel::update_request() {
    bool active = dma_request();
    // The GPDMA model hears of changes only, not of each byte.
    if (active != request_) {
        request_ = active;
        gpdma_model().set_request(kDmaRequest, active);
    }
    bool waiting = clocked() && (cr_ & kCrEn) && (cr_ & kCrDmaen) && !active;
    if (waiting && !room_event_) {
        uint64_t byte_ns = 4'000'000'000ull / dclk_hz();
        // At this time 31 bytes are left, the first level below full. With 100 ns bytes that is
        // 3100 ns before the wire falls free, and it holds too when the CPU has queued more than
        // 32 bytes.
        uint64_t at = wire_free_at_ - (kFifoBytes - 1) * byte_ns;
        room_event_ = schedule_at(at, [this] {
            // Cleared first so that update_request() can arm a new event if the FIFO is full
            // again.
            room_event_ = 0;
            update_request();
        });
    }
}

void OctospiModel::idle_check() {
    idle_event_ = 0;
    // More bytes were queued after this event was armed, so wait for the new end instead of
    // reporting idle.
    if (wire_free_at_ > now_ns()) {
        idle_event_ = schedule_at(wire_free_at_, [this] { idle_check(); });
        return;
    }
    if (on_idle_) {
        on_idle_();
    }
}

uint32_t OctospiModel::read(uint32_t offset, unsigned size) {
    if (size != 4) {
        bus_unimplemented("OCTOSPI1", kBase + offset, false);
    }
    switch (offset) {
        case CR:
            return cr_;
        case DCR1:
            return dcr1_;
        case DCR2:
            return dcr2_;
        case DCR3:
            return dcr3_;
        case DCR4:
            return dcr4_;
        case SR: {
            unsigned level = fifo_level();
            // The level sits from bit 8 up. BUSY and FTF overlap while the FIFO is partly full: 3
            // bytes read as 0x324, a full FIFO as 0x2020.
            uint32_t sr = uint32_t(level) << 8;
            if (level > 0) {
                sr |= kSrBusy;
            }
            if (level < kFifoBytes) {
                sr |= kSrFtf;
            }
            return sr;
        }
        case DLR:
            return dlr_;
        case AR:
            return ar_;
        case CCR:
            return ccr_;
        case TCR:
            return tcr_;
        case IR:
            return ir_;
        case WCCR:
            return wccr_;
        case WTCR:
            return wtcr_;
        case WIR:
            return wir_;
        default:
            bus_unimplemented("OCTOSPI1", kBase + offset, false);
    }
}

void OctospiModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (offset != DR && size != 4) {
        bus_unimplemented("OCTOSPI1", kBase + offset, true);
    }
    // Configuration is locked while the peripheral runs, as on the chip.
    bool locked = (cr_ & kCrEn) && offset != CR && offset != DR && offset != FCR;
    // The lock also keeps the DCR2 prescaler fixed while bytes are queued, as their times were
    // computed from it.
    if (locked) {
        bus_unimplemented("OCTOSPI1 (configured while enabled)", kBase + offset, true);
    }
    switch (offset) {
        case CR: {
            bool was_on = cr_ & kCrEn;
            // ABORT acts at once and is not stored, so it reads back as 0.
            cr_ = value & ~kCrAbort;
            if ((value & kCrAbort) || (was_on && !(value & kCrEn))) {
                wire_free_at_ = 0;  // the FIFO is flushed
            }
            if (cr_ & kCrEn) {
                check_mode(offset);
            }
            // Comes after the flush, so the request line follows the emptied FIFO and the new EN
            // and DMAEN bits.
            update_request();
            return;
        }
        case DCR1:
            dcr1_ = value;
            return;
        case DCR2:
            dcr2_ = value;
            return;
        case DCR3:
            dcr3_ = value;
            return;
        case DCR4:
            dcr4_ = value;
            return;
        case FCR:
            // Accepted without effect: SR is computed on each read and has no latched flags to
            // clear.
            return;
        case DLR:
            dlr_ = value;
            return;
        case AR:
            ar_ = value;
            return;
        case CCR:
            ccr_ = value;
            return;
        case TCR:
            tcr_ = value;
            return;
        case IR:
            ir_ = value;
            return;
        case WCCR:
            wccr_ = value;
            return;
        case WTCR:
            wtcr_ = value;
            return;
        case WIR:
            wir_ = value;
            return;
        case DR:
            if (!(cr_ & kCrEn)) {
                return;  // nothing is shifted while disabled
            }
            check_mode(offset);
            // Lowest byte first: a 32-bit write of 0x44332211 sends 0x11, 0x22, 0x33, 0x44, while
            // a byte write queues just one.
            for (unsigned i = 0; i < size; ++i) {
                push(uint8_t(value >> (8 * i)));
            }
            return;
        default:
            bus_unimplemented("OCTOSPI1", kBase + offset, true);
    }
}

OctospimModel::OctospimModel() {
    declare_clock_gate({RccModel::AHB2ENR1, RccModel::AHB2RSTR1, kAhb2Enr1Octospim});
    reset();
}

void OctospimModel::reset() {
    cr_ = 0;
    pcr1_ = kPcr1Reset;
    pcr2_ = kPcr2Reset;
}

// The reset value 0x03010111 has bits 0 and 16 set and bits 1, 17 and 18 clear, so the port counts
// as routed until PCR1 is changed.
bool OctospimModel::port1_routed() const {
    return (pcr1_ & kPcrClken) && !(pcr1_ & kPcrClksrc) && (pcr1_ & kPcrIolen) &&
           !(pcr1_ & kPcrIolsrcMask);
}

uint32_t OctospimModel::read(uint32_t offset, unsigned size) {
    if (size != 4) {
        bus_unimplemented("OCTOSPIM", kBase + offset, false);
    }
    switch (offset) {
        case CR:
            return cr_;
        case PCR1:
            return pcr1_;
        case PCR2:
            return pcr2_;
        default:
            bus_unimplemented("OCTOSPIM", kBase + offset, false);
    }
}

void OctospimModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4) {
        bus_unimplemented("OCTOSPIM", kBase + offset, true);
    }
    switch (offset) {
        case CR:
            cr_ = value;
            return;
        case PCR1:
            pcr1_ = value;
            return;
        case PCR2:
            pcr2_ = value;
            return;
        default:
            bus_unimplemented("OCTOSPIM", kBase + offset, true);
    }
}

OctospiModel& octospi1_model() {
    // Built and attached once, on the first call. The object is never deleted, as the bus is
    // handed its raw pointer.
    static OctospiModel* model = [] {
        auto* m = new OctospiModel();
        bus_attach(OctospiModel::kBase, OctospiModel::kSize, m, "OCTOSPI1");
        return m;
    }();
    return *model;
}

OctospimModel& octospim_model() {
    static OctospimModel* model = [] {
        auto* m = new OctospimModel();
        bus_attach(OctospimModel::kBase, OctospimModel::kSize, m, "OCTOSPIM");
        return m;
    }();
    return *model;
}

}  // namespace mcu
