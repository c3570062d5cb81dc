// GPDMA1 of the virtual STM32U5: sixteen channels that move data between
// memory (buffers given out by dma_address) and peripheral registers in
// virtual time.
//
// Per channel: CLBAR, CFCR, CSR, CCR (enable, reset, suspend, interrupt
// enables, priority), CTR1 (widths, increments, burst lengths), CTR2
// (request line, software request, block request, trigger mode, input and
// polarity, transfer-complete event mode), CBR1, CSAR, CDAR, CLLR with linked
// transfers loaded from memory (a list that links back to itself runs for
// ever; with the last-item event mode, each pass ends at the item whose link
// leads back to one already run, so a channel enabled with an empty block
// that loads a self-linked item signals every pass). SAR, DAR and BNDT
// advance as the data moves, as on the chip. The global MISR. Peripherals
// drive request lines (a level: the channel moves a burst whenever its line
// is active) and timers send trigger edges. Errors: an address nothing
// answers is a data transfer error, an unreadable list item a link update
// error, an impossible setting at enable a user setting error, a trigger
// before the last one was served a trigger overrun. A peripheral whose bus
// clock is off or held in reset answers the channel with a data transfer
// error. Source and destination widths that differ, link step mode and the
// 2D registers are a loud error.
#pragma once

#include <bitset>
#include <cstdint>
#include <set>

#include "mcu/mcu.h"

namespace mcu {

class GpdmaModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x40020000u;
    static constexpr uint32_t kSize = 0x1000u;
    static constexpr unsigned kChannels = 16;
    static constexpr unsigned kRequests = 128;
    static constexpr unsigned kTriggers = 64;

    GpdmaModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // A peripheral's request line; channels waiting on it move while it is
    // active. May be called from inside a transfer (the peripheral drops its
    // request when its FIFO fills).
    void set_request(unsigned line, bool active);
    // An edge on a trigger input (rising when `rising`).
    void trigger(unsigned input, bool rising = true);

    // For tests: a channel's bytes moved since it was last enabled, and its
    // processor interrupt number.
    uint64_t bytes_moved(unsigned channel) const { return ch_[channel].moved; }
    static int irqn(unsigned channel) {
        return channel < 8 ? 29 + int(channel) : 72 + int(channel);
    }

  private:
    struct Channel {
        uint32_t lbar, cr, sr, tr1, tr2, br1, sar, dar, llr;
        uint32_t block_bytes;  // BNDT at the block's start, for the half-transfer point
        bool half_sent;
        bool busy;           // a burst is under way
        bool block_started;  // the block's first burst has gone
        unsigned triggers;   // trigger edges not yet served (0 or 1)
        uint64_t moved;
        EventId event;
        std::set<uint32_t> items;  // list items loaded since enable
    };
    void channel_reset(unsigned n);
    void enable(unsigned n);
    void stop(unsigned n, uint32_t flag);
    void kick(unsigned n);
    unsigned beats(const Channel& c) const;
    void burst(unsigned n);
    void end_of_block(unsigned n);
    bool load_item(unsigned n);
    bool last_item(const Channel& c) const;
    void update_irq(unsigned n);
    uint64_t beat_ns() const;

    Channel ch_[kChannels];
    std::bitset<kRequests> requests_;
};

// The board's GPDMA1, attached to the bus on first use.
GpdmaModel& gpdma_model();

}  // namespace mcu
