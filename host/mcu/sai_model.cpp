/*
 * Plays samples out of a small FIFO on a timed event that books its own successor. Setting the
 * enable in ACR1 schedules the first frame(); each frame moves samples from fifo_ to sent_, then
 * books the next one or stops if the enable was cleared meanwhile. Writes to ADR fill the FIFO.
 * After a register write or a frame, update_lines() derives the DMA request and the interrupt from
 * the FIFO level and the flags.
 */
#include "mcu/sai_model.h"

#include "mcu/gpdma_model.h"
#include "mcu/rcc_model.h"

namespace mcu {

namespace {

constexpr uint32_t kCr1SaiEn = 1u << 16, kCr1DmaEn = 1u << 17, kCr1Mono = 1u << 12;
constexpr uint32_t kCr2Fflush = 1u << 3;
constexpr uint32_t kSrOvrudr = 1u << 0;
constexpr uint32_t kApb2EnrSai1 = 1u << 21;
constexpr unsigned kFifoWords = 8;
constexpr unsigned kRequest = 36;
constexpr int kIrqn = 90;

}  // namespace

SaiModel::SaiModel() {
    declare_clock_gate({RccModel::APB2ENR, RccModel::APB2RSTR, kApb2EnrSai1});
    reset();
}

void SaiModel::reset() {
    cancel(event_);
    event_ = 0;
    gcr_ = cr1_ = cr2_ = frcr_ = slotr_ = im_ = pdmcr_ = 0;
    cr1_ = 0x00000040u;  // DS reset value: 8 bits
    frcr_ = 0x00000007u;
    sr_ = 0;
    fifo_.clear();
    sent_.clear();
    running_ = false;
}

uint32_t SaiModel::frame_hz() const {
    const RccModel& rcc = rcc_model();
    uint32_t kernel = 0;
    switch ((rcc.reg(RccModel::CCIPR2) >> 5) & 7u) {
        case 2:
            kernel = rcc.pll1_p_hz();
            break;
        case 4:
            kernel = 16'000'000u;
            break;
        default:
            bus_unimplemented("SAI1 (kernel clock other than PLL1 P or HSI16)", kBase + ACR1, true);
    }
    const uint32_t mckdiv = (cr1_ >> 20) & 0x3Fu;
    // MCKDIV 0 divides like 1. With HSI16 and MCKDIV 1 the result is 16000000 / 256 = 62500 frames
    // a second, so frame() runs every 16000 ns.
    return kernel / ((mckdiv ? mckdiv : 1u) * 256u);
}

uint32_t SaiModel::read(uint32_t offset, unsigned size) {
    if (size != 4) {
        bus_unimplemented("SAI1", kBase + offset, false);
    }
    switch (offset) {
        case GCR:
            return gcr_;
        case ACR1:
            // The enable reads set until the frame under way has ended.
            return (cr1_ & ~kCr1SaiEn) | (running_ ? kCr1SaiEn : 0u);
        case ACR2:
            return cr2_;
        case AFRCR:
            return frcr_;
        case ASLOTR:
            return slotr_;
        case AIM:
            return im_;
        case ASR: {
            // The level is coarse: 0 for empty, 5 for full and 1 for anything between, so 1 and 7
            // queued words read the same.
            const uint32_t level = fifo_.empty() ? 0u : fifo_.size() == kFifoWords ? 5u : 1u;
            return sr_ | (level << 16);
        }
        case PDMCR:
            return pdmcr_;
        default:
            bus_unimplemented("SAI1", kBase + offset, false);
    }
}

void SaiModel::write(uint32_t offset, uint32_t value, unsigned size) {
    // ADR alone accepts narrow writes, because samples may be stored as halfwords; the FIFO keeps
    // the low 16 bits.
    if (size != 4 && offset != ADR) {
        bus_unimplemented("SAI1", kBase + offset, true);
    }
    switch (offset) {
        case GCR:
            gcr_ = value;
            break;
        case ACR1:
            if ((value & 3u) != 0) {
                bus_unimplemented("SAI1 (only master transmit is modelled)", kBase + offset, true);
            }
            cr1_ = value;
            // Testing running_ keeps a second enable write from booking a parallel chain of
            // frames. Re-enabling before the current frame ends simply lets the existing chain go
            // on.
            if ((value & kCr1SaiEn) && !running_) {
                running_ = true;
                event_ = schedule_in(1'000'000'000ull / (frame_hz() ? frame_hz() : 1),
                                     [this] { frame(); });
            }
            break;
        case ACR2:
            // The flush bit is an action, not a state: it empties the FIFO and does not read back.
            cr2_ = value & ~kCr2Fflush;
            if (value & kCr2Fflush) {
                fifo_.clear();
            }
            break;
        case AFRCR:
            frcr_ = value;
            break;
        case ASLOTR:
            slotr_ = value;
            break;
        case AIM:
            im_ = value;
            break;
        case ACLRFR:
            sr_ &= ~value;
            break;
        case ADR:
            if (fifo_.size() < kFifoWords) {
                fifo_.push_back(uint16_t(value));
            } else {
                // A sample written to a full FIFO is dropped and flagged; those already queued
                // keep their order.
                sr_ |= kSrOvrudr;
            }
            break;
        case PDMCR:
            pdmcr_ = value;
            break;
        default:
            bus_unimplemented("SAI1", kBase + offset, true);
    }
    update_lines();
}

void SaiModel::frame() {
    // The event has fired, so its id is forgotten before a new one may be stored.
    event_ = 0;
    const unsigned samples = (cr1_ & kCr1Mono) ? 1 : 2;
    for (unsigned i = 0; i < samples; i++) {
        if (fifo_.empty()) {
            // An underrun sends a zero in place of the missing sample, so sent_ keeps its timing.
            sr_ |= kSrOvrudr;
            sent_.push_back(0);
        } else {
            sent_.push_back(fifo_.front());
            fifo_.pop_front();
        }
    }
    if (!(cr1_ & kCr1SaiEn)) {
        running_ = false;
    } else {
        event_ = schedule_in(1'000'000'000ull / (frame_hz() ? frame_hz() : 1), [this] { frame(); });
    }
    update_lines();
}

void SaiModel::update_lines() {
    // Filling the eighth word drops the request; the next frame takes words out and raises it
    // again.
    gpdma_model().set_request(kRequest, (cr1_ & kCr1DmaEn) && fifo_.size() < kFifoWords);
    if (sr_ & im_) {
        irq_raise(kIrqn);
    } else {
        irq_clear(kIrqn);
    }
}

SaiModel& sai1_model() {
    static SaiModel* model = [] {
        auto* m = new SaiModel();
        bus_attach(SaiModel::kBase, SaiModel::kSize, m, "SAI1");
        return m;
    }();
    return *model;
}

}  // namespace mcu
