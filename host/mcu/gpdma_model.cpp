/*
 * Moves data for the DMA channels in virtual time, one scheduled burst after another. Setting EN
 * in CR leads to enable(), which checks the block or loads a first list item and calls kick().
 * kick() schedules a burst only if the channel is enabled, not suspended, not busy, and has its
 * request and trigger; burst() then copies the beats and calls kick() again or hands over to
 * end_of_block(). set_request() and trigger() feed the same kick(), so whichever condition arrives
 * last starts the burst. The methods share the Channel record, and update_irq() must follow
 * changes to its flags or enables.
 */
#include "mcu/gpdma_model.h"

#include <cstring>

#include "mcu/rcc_model.h"

namespace mcu {

namespace {

// Channel n's registers start at 0x50 + n * 0x80 and the offsets below count from there, so TR1 of
// channel 1 is at 0x50 + 0x80 + 0x40 = 0x110.
constexpr uint32_t kChBase = 0x50, kChStride = 0x80;
enum : uint32_t {
    LBAR = 0x00,
    FCR = 0x0C,
    SR = 0x10,
    CR = 0x14,
    TR1 = 0x40,
    TR2 = 0x44,
    BR1 = 0x48,
    SAR = 0x4C,
    DAR = 0x50,
    TR3 = 0x54,
    BR2 = 0x58,
    LLR = 0x7C,
};
constexpr uint32_t kMisr = 0x0C;

constexpr uint32_t kSrIdle = 1u << 0, kSrTc = 1u << 8, kSrHt = 1u << 9, kSrDte = 1u << 10,
                   kSrUle = 1u << 11, kSrUse = 1u << 12, kSrSusp = 1u << 13, kSrTo = 1u << 14;
// Bits 8 to 14 are the event flags that FCR can clear; the idle bit lies outside this mask.
constexpr uint32_t kSrFlags = 0x7F00u;
constexpr uint32_t kCrEn = 1u << 0, kCrReset = 1u << 1, kCrSusp = 1u << 2, kCrLsm = 1u << 16;
// The enables in CR sit at the same positions as their flags in SR, so `sr & cr & kCrIeMask`
// yields the events that interrupt.
constexpr uint32_t kCrIeMask = 0x7F00u;
// kCrReset is left out, so a reset request acts once and is not stored.
constexpr uint32_t kCrWritable = kCrEn | kCrSusp | kCrIeMask | kCrLsm | (1u << 17) | (3u << 22);
constexpr uint32_t kTr1Sinc = 1u << 3, kTr1Dinc = 1u << 19;
constexpr uint32_t kTr2Swreq = 1u << 9, kTr2Breq = 1u << 11;
constexpr uint32_t kLlrUt1 = 1u << 31, kLlrUt2 = 1u << 30, kLlrUb1 = 1u << 29, kLlrUsa = 1u << 28,
                   kLlrUda = 1u << 27, kLlrUll = 1u << 16, kLlrLa = 0xFFFCu;
constexpr uint32_t kLlrUpdates = kLlrUt1 | kLlrUt2 | kLlrUb1 | kLlrUsa | kLlrUda | kLlrUll;
constexpr uint32_t kTrigmBlock = 0, kTrigmRepeated = 1, kTrigmLli = 2, kTrigmBurst = 3;
constexpr uint32_t kTcemLastLli = 3;
constexpr uint32_t kAhb1EnrGpdma1 = 1u << 0;

// Peripheral registers live in 0x40000000..0x5FFFFFFF; the rest is memory.
bool is_peripheral(uint32_t address) {
    return address >= 0x40000000u && address < 0x60000000u;
}

// The 2-bit code is a power of two: 0, 1 and 2 give 1, 2 and 4 bytes. Code 3 gives 8, which
// enable() and end_of_block() refuse.
unsigned width_of(uint32_t tr1, unsigned shift) {
    return 1u << ((tr1 >> shift) & 3u);
}

uint32_t trigm(uint32_t tr2) {
    return (tr2 >> 14) & 3u;
}
uint32_t trigsel(uint32_t tr2) {
    return (tr2 >> 16) & 0x3Fu;
}
// 0 means no trigger is needed, 1 selects rising and 2 falling edges.
uint32_t trigpol(uint32_t tr2) {
    return (tr2 >> 24) & 3u;
}

}  // namespace

GpdmaModel::GpdmaModel() {
    declare_clock_gate({RccModel::AHB1ENR, RccModel::AHB1RSTR, kAhb1EnrGpdma1});
    // reset() cancels whatever id it finds in `event`, so the ids must hold 0 before its first
    // run.
    for (Channel& c : ch_) {
        c.event = 0;
    }
    reset();
}

void GpdmaModel::reset() {
    for (unsigned n = 0; n < kChannels; n++) {
        // The pending burst goes first; otherwise it would still fire on a cleared channel.
        cancel(ch_[n].event);
        Channel& c = ch_[n];
        c.lbar = c.cr = c.tr1 = c.tr2 = c.br1 = c.sar = c.dar = c.llr = 0;
        c.sr = kSrIdle;
        c.event = 0;
        c.busy = c.half_sent = c.block_started = false;
        c.block_bytes = 0;
        c.triggers = 0;
        c.moved = 0;
        c.items.clear();
        irq_clear(irqn(n));
    }
    requests_.reset();
}

uint64_t GpdmaModel::beat_ns() const {
    // A beat is a read and a write on the AHB: two bus cycles.
    const uint64_t hz = core_clock_hz() ? core_clock_hz() : 1;
    // At 160 MHz this gives 2,000,000,000 / 160,000,000 = 12 ns, with the half cut off. A clock
    // above 2 GHz would give 0, hence the floor of 1.
    const uint64_t ns = 2'000'000'000ull / hz;
    return ns ? ns : 1;
}

uint32_t GpdmaModel::read(uint32_t offset, unsigned size) {
    if (size != 4) {
        bus_unimplemented("GPDMA1", kBase + offset, false);
    }
    // MISR is derived on each read from the same test as update_irq(), one bit per channel, so it
    // cannot drift from the flags.
    if (offset == kMisr) {
        uint32_t misr = 0;
        for (unsigned n = 0; n < kChannels; n++) {
            if (ch_[n].sr & ch_[n].cr & kCrIeMask) {
                misr |= 1u << n;
            }
        }
        return misr;
    }
    if (offset < kChBase || offset >= kChBase + kChannels * kChStride) {
        bus_unimplemented("GPDMA1", kBase + offset, false);
    }
    // Offset 0x164, for example, is 0x114 past the base: channel 0x114 / 0x80 = 2, register 0x14,
    // which is CR.
    const unsigned n = (offset - kChBase) / kChStride;
    const Channel& c = ch_[n];
    switch ((offset - kChBase) % kChStride) {
        case LBAR:
            return c.lbar;
        case SR:
            return c.sr;
        case CR:
            return c.cr;
        case TR1:
            return c.tr1;
        case TR2:
            return c.tr2;
        case BR1:
            return c.br1;
        case SAR:
            return c.sar;
        case DAR:
            return c.dar;
        case LLR:
            return c.llr;
        default:
            bus_unimplemented("GPDMA1", kBase + offset, false);
    }
}

void GpdmaModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4) {
        bus_unimplemented("GPDMA1", kBase + offset, true);
    }
    if (offset < kChBase || offset >= kChBase + kChannels * kChStride) {
        bus_unimplemented("GPDMA1", kBase + offset, true);
    }
    const unsigned n = (offset - kChBase) / kChStride;
    Channel& c = ch_[n];
    const uint32_t reg = (offset - kChBase) % kChStride;
    // The transfer registers are the channel's own while it runs.
    const bool locked = (c.cr & kCrEn) && !(c.sr & kSrSusp);
    switch (reg) {
        case FCR:
            // Writing 1 clears a flag, and the interrupt is worked out again because its last
            // cause may be gone.
            c.sr &= ~(value & kSrFlags);
            update_irq(n);
            return;
        case CR: {
            // Reset wins over the other bits in the same write: EN and SUSP are dropped, while the
            // interrupt enables and the rest are kept.
            if (value & kCrReset) {
                channel_reset(n);
                c.cr = value & kCrWritable & ~(kCrEn | kCrSusp);
                update_irq(n);
                return;
            }
            if (value & kCrLsm) {
                bus_unimplemented("GPDMA1 (link step mode)", kBase + offset, true);
            }
            const uint32_t old = c.cr;
            c.cr = value & kCrWritable;
            if (!(old & kCrEn) && (value & kCrEn)) {
                // enable() sets EN itself, and its stop() path takes EN away again, so the outcome
                // there is what CR shows.
                c.cr &= ~kCrEn;
                enable(n);
            } else if ((old & kCrEn) && !(value & kCrEn)) {
                // EN only falls by itself; software suspends and resets.
                c.cr |= kCrEn;
            }
            // Resuming calls kick() because requests and triggers that came during the suspension
            // started nothing.
            if ((old & kCrSusp) && !(c.cr & kCrSusp)) {
                c.sr &= ~kSrIdle;
                kick(n);
            } else if (!(old & kCrSusp) && (c.cr & kCrSusp) && (c.cr & kCrEn) && !c.busy) {
                c.sr |= kSrSusp | kSrIdle;
            }
            update_irq(n);
            return;
        }
        case TR3:
        case BR2:
            bus_unimplemented("GPDMA1 (2D addressing)", kBase + offset, true);
        default:
            break;
    }
    // Checked after the first switch, so FCR and CR stay writable while the channel runs.
    if (locked) {
        bus_unimplemented("GPDMA1 (transfer register written while the channel runs)",
                          kBase + offset, true);
    }
    switch (reg) {
        case LBAR:
            c.lbar = value & 0xFFFF0000u;
            break;
        case TR1:
            c.tr1 = value;
            break;
        case TR2:
            c.tr2 = value;
            break;
        case BR1:
            c.br1 = value & 0xFFFFu;
            break;
        case SAR:
            c.sar = value;
            break;
        case DAR:
            c.dar = value;
            break;
        case LLR:
            // Bits outside the update flags and the link address are dropped, so `llr` is zero
            // exactly when there is no link.
            c.llr = value & (kLlrUpdates | kLlrLa);
            break;
        default:
            bus_unimplemented("GPDMA1", kBase + offset, true);
    }
}

// Puts the channel back to idle but keeps the transfer registers and the event flags other than
// suspend. The caller must run update_irq() afterwards.
void GpdmaModel::channel_reset(unsigned n) {
    Channel& c = ch_[n];
    cancel(c.event);
    c.event = 0;
    c.busy = c.half_sent = c.block_started = false;
    c.triggers = 0;
    c.items.clear();
    c.cr &= ~(kCrEn | kCrSusp);
    c.sr = (c.sr & kSrFlags) | kSrIdle;
    c.sr &= ~kSrSusp;
}

// Ends the channel's run with `flag` as the cause, or 0 for a normal end. Flags raised earlier,
// such as transfer complete, stay set, and the interrupt is updated here.
void GpdmaModel::stop(unsigned n, uint32_t flag) {
    Channel& c = ch_[n];
    cancel(c.event);
    c.event = 0;
    c.busy = false;
    c.cr &= ~kCrEn;
    c.sr |= kSrIdle | flag;
    update_irq(n);
}

// Starts a fresh run: the record of loaded items, the byte count and any old trigger are dropped
// before the first kick().
void GpdmaModel::enable(unsigned n) {
    Channel& c = ch_[n];
    c.items.clear();
    c.moved = 0;
    c.triggers = 0;
    c.cr |= kCrEn;
    c.sr &= ~(kSrIdle | kSrSusp);
    if ((c.tr1 & 3u) != ((c.tr1 >> 16) & 3u)) {
        bus_unimplemented("GPDMA1 (source and destination widths differ)",
                          kBase + kChBase + n * kChStride + TR1, true);
    }
    // A channel enabled with an empty block starts by loading its first item.
    if ((c.br1 & 0xFFFFu) == 0) {
        if ((c.llr & (kLlrUpdates | kLlrLa)) == 0 || !load_item(n)) {
            // A failed load_item() has already stopped the channel with a link update error. EN is
            // still set only when there was no link at all, and that is the user setting error.
            if (c.cr & kCrEn) {
                stop(n, kSrUse);
            }
            return;
        }
    }
    const unsigned width = width_of(c.tr1, 0);
    // The block must divide evenly into beats: 10 bytes with a 4-byte width is refused, since the
    // count could never reach exactly 0.
    if ((c.tr1 & 3u) == 3u || (c.br1 & 0xFFFFu) % width != 0) {
        stop(n, kSrUse);
        return;
    }
    c.block_bytes = c.br1 & 0xFFFFu;
    c.half_sent = c.block_started = false;
    kick(n);
}

// Loads the next list item over the channel's registers. The item holds only the words whose
// update bits are set, packed in the fixed order below: with UB1, USA and ULL it is 12 bytes, BR1,
// SAR, then LLR. On an unreadable address it stops the channel itself and returns false, so
// callers just leave.
bool GpdmaModel::load_item(unsigned n) {
    Channel& c = ch_[n];
    const uint32_t address = (c.lbar & 0xFFFF0000u) | (c.llr & kLlrLa);
    const uint32_t updates = c.llr;
    unsigned words = 0;
    for (uint32_t bit : {kLlrUt1, kLlrUt2, kLlrUb1, kLlrUsa, kLlrUda, kLlrUll}) {
        words += (updates & bit) ? 1 : 0;
    }
    const uint8_t* item = dma_pointer(address, words * 4u);
    if (item == nullptr) {
        stop(n, kSrUle);
        return false;
    }
    uint32_t w[6];
    std::memcpy(w, item, words * 4u);
    unsigned i = 0;
    if (updates & kLlrUt1) {
        c.tr1 = w[i++];
    }
    if (updates & kLlrUt2) {
        c.tr2 = w[i++];
    }
    if (updates & kLlrUb1) {
        c.br1 = w[i++] & 0xFFFFu;
    }
    if (updates & kLlrUsa) {
        c.sar = w[i++];
    }
    if (updates & kLlrUda) {
        c.dar = w[i++];
    }
    // Without a new link the list ends with this item.
    c.llr = (updates & kLlrUll) ? (w[i] & (kLlrUpdates | kLlrLa)) : 0;
    // last_item() looks for this address to notice that a list has come round.
    c.items.insert(address);
    return true;
}

bool GpdmaModel::last_item(const Channel& c) const {
    if ((c.llr & (kLlrUpdates | kLlrLa)) == 0) {
        return true;
    }
    // A list that links back to an item already run has come round: this is
    // the last item of one pass.
    return c.items.count((c.lbar & 0xFFFF0000u) | (c.llr & kLlrLa)) != 0;
}

void GpdmaModel::set_request(unsigned line, bool active) {
    // An unchanged level is ignored. A line that stays active needs no further call, because
    // kick() reads the level again after each burst.
    if (line >= kRequests || requests_[line] == active) {
        return;
    }
    requests_[line] = active;
    if (active) {
        for (unsigned n = 0; n < kChannels; n++) {
            if ((ch_[n].tr2 & 0x7Fu) == line && !(ch_[n].tr2 & kTr2Swreq)) {
                kick(n);
            }
        }
    }
}

// Passes an edge to the enabled channels that listen to this input with this polarity. One edge is
// held until kick() uses it; a second one before that is lost and only sets the overrun flag.
void GpdmaModel::trigger(unsigned input, bool rising) {
    for (unsigned n = 0; n < kChannels; n++) {
        Channel& c = ch_[n];
        const uint32_t pol = trigpol(c.tr2);
        if (!(c.cr & kCrEn) || pol == 0 || trigsel(c.tr2) != input || (pol == 1) != rising ||
            pol == 3) {
            continue;
        }
        if (c.triggers != 0) {
            c.sr |= kSrTo;
            update_irq(n);
        } else {
            c.triggers = 1;
            kick(n);
        }
    }
}

// Starts the next burst if nothing stands in the way, else returns without a trace. It may be
// called at any time, as `busy` keeps a second burst from being scheduled.
void GpdmaModel::kick(unsigned n) {
    Channel& c = ch_[n];
    if (!(c.cr & kCrEn) || c.busy || (c.cr & kCrSusp)) {
        return;
    }
    if (!(c.tr2 & kTr2Swreq)) {
        // A block request is looked at once per block.
        const bool block_request = (c.tr2 & kTr2Breq) && c.block_started;
        // The request is tested before the trigger, so a trigger is not used up while the line is
        // inactive. The 7-bit line number always fits the 128 request bits.
        if (!block_request && !requests_[c.tr2 & 0x7Fu]) {
            return;
        }
    }
    if (trigpol(c.tr2) != 0) {
        const uint32_t mode = trigm(c.tr2);
        // Burst mode uses a trigger for each burst; the other three modes need one only for a
        // block's first burst.
        const bool needs = mode == kTrigmBurst ||
                           ((mode == kTrigmBlock || mode == kTrigmRepeated || mode == kTrigmLli) &&
                            !c.block_started);
        if (needs) {
            if (c.triggers == 0) {
                return;
            }
            c.triggers = 0;
        }
    }
    c.busy = true;
    c.block_started = true;
    // The delay comes before the data: with 12 ns beats, a 16-beat burst moves its bytes 192 ns
    // from now, and the registers advance only then.
    c.event = schedule_in(beat_ns() * beats(c), [this, n] { burst(n); });
}

unsigned GpdmaModel::beats(const Channel& c) const {
    const unsigned width = width_of(c.tr1, 0);
    // An untriggered memory copy runs back to back: move it in 64-byte steps.
    const bool free_running = (c.tr2 & kTr2Swreq) && trigpol(c.tr2) == 0;
    // With 4-byte beats a free-running copy takes 64 / 4 = 16 beats; otherwise a length field of 3
    // means 4 beats. The last burst shrinks to what remains, so 20 bytes left give 5.
    const unsigned burst = free_running ? 64u / width : ((c.tr1 >> 4) & 0x3Fu) + 1u;
    return std::min<unsigned>(burst, (c.br1 & 0xFFFFu) / width);
}

// Copies one burst, beat by beat. An error stops the channel at the failing beat, so SAR, DAR and
// the byte count still point at it and the earlier beats stay counted.
void GpdmaModel::burst(unsigned n) {
    Channel& c = ch_[n];
    c.event = 0;
    // Cleared before the copy, as the kick() at the end would otherwise refuse to go on.
    c.busy = false;
    const unsigned width = width_of(c.tr1, 0);
    for (unsigned left = beats(c); left > 0; left--) {
        uint32_t value = 0;
        // Peripheral registers go through the bus so that their side effects happen; memory is
        // reached by pointer.
        if (is_peripheral(c.sar)) {
            if (!bus_master_read(c.sar, width, &value)) {
                stop(n, kSrDte);
                return;
            }
        } else {
            const uint8_t* p = dma_pointer(c.sar, width);
            if (p == nullptr) {
                stop(n, kSrDte);
                return;
            }
            std::memcpy(&value, p, width);
        }
        if (is_peripheral(c.dar)) {
            if (!bus_master_write(c.dar, value, width)) {
                stop(n, kSrDte);
                return;
            }
        } else {
            uint8_t* p = dma_pointer(c.dar, width);
            if (p == nullptr) {
                stop(n, kSrDte);
                return;
            }
            std::memcpy(p, &value, width);
        }
        if (!(c.cr & kCrEn)) {
            return;  // reset by what the write set off
        }
        c.sar += (c.tr1 & kTr1Sinc) ? width : 0;
        c.dar += (c.tr1 & kTr1Dinc) ? width : 0;
        c.br1 = (c.br1 & ~0xFFFFu) | ((c.br1 & 0xFFFFu) - width);
        c.moved += width;
    }
    const uint32_t left = c.br1 & 0xFFFFu;
    const bool events = ((c.tr2 >> 30) & 3u) != kTcemLastLli || last_item(c);
    // In a 100-byte block moved by 64-byte bursts, 36 bytes are left after the first, below half
    // of 100, so the flag rises there. With nothing left, end_of_block() sets it together with
    // transfer complete.
    if (!c.half_sent && left <= c.block_bytes / 2 && left != 0 && events) {
        c.half_sent = true;
        c.sr |= kSrHt;
    }
    if (left == 0) {
        end_of_block(n);
        return;
    }
    // A suspend asked for during the burst takes effect here, and kick() then refuses to start
    // another.
    if (c.cr & kCrSusp) {
        c.sr |= kSrSusp | kSrIdle;
    }
    update_irq(n);
    kick(n);
}

void GpdmaModel::end_of_block(unsigned n) {
    Channel& c = ch_[n];
    // Must be evaluated before load_item(), which replaces the link and the event mode of the
    // block just finished.
    const bool last = last_item(c);
    if (((c.tr2 >> 30) & 3u) != kTcemLastLli || last) {
        c.sr |= kSrTc;
        if (!c.half_sent) {
            c.sr |= kSrHt;  // a block of one beat is half done at its end
        }
    }
    if ((c.llr & (kLlrUpdates | kLlrLa)) == 0) {
        stop(n, 0);
        return;
    }
    if (!load_item(n)) {
        return;
    }
    const unsigned width = width_of(c.tr1, 0);
    // The loaded item gets its own check, as its widths and count replaced those that enable()
    // looked at. A count of 0 is an error here.
    if ((c.tr1 & 3u) == 3u || (c.br1 & 0xFFFFu) == 0 || (c.br1 & 0xFFFFu) % width != 0) {
        stop(n, kSrUse);
        return;
    }
    c.block_bytes = c.br1 & 0xFFFFu;
    c.half_sent = c.block_started = false;
    if (c.cr & kCrSusp) {
        c.sr |= kSrSusp | kSrIdle;
    }
    update_irq(n);
    kick(n);
}

// Sets the interrupt line from the current flags and enables. It holds no state, so calling it
// once too often does no harm.
void GpdmaModel::update_irq(unsigned n) {
    if (ch_[n].sr & ch_[n].cr & kCrIeMask) {
        irq_raise(irqn(n));
    } else {
        irq_clear(irqn(n));
    }
}

GpdmaModel& gpdma_model() {
    // Built and attached once, on the first call, and not deleted here, so the bus keeps a valid
    // pointer.
    static GpdmaModel* model = [] {
        auto* m = new GpdmaModel();
        bus_attach(GpdmaModel::kBase, GpdmaModel::kSize, m, "GPDMA1");
        return m;
    }();
    return *model;
}

}  // namespace mcu
