// SDMMC1 host controller of the virtual STM32U5, with the card slot behind it.
//
// Command path (CPSM), data path (DPSM) with its receive FIFO, the internal
// DMA in single-buffer mode, the static flags, the interrupt mask and the
// SDMMC1 interrupt line (78). Bus timing follows the kernel clock from the
// RCC, the clock divider, bus width and DDR; the controller needs its bus
// clock on, power on and the pins routed to alternate function 12 (CK PC12,
// CMD PD2, D0-D3 PC8-PC11) to reach the card.
//
// The IDMA base register holds a 32-bit DMA address, as on the chip; the
// model maps it back to the host buffer it was given out for (dma_pointer in
// mcu.h). A transfer from an address nobody gave out is a loud error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "mcu/mcu.h"

namespace mcu {

// What the card on the bus answers. Card models implement it; the controller
// calls it at the virtual time of the command or data block.
class SdBusCard {
  public:
    virtual ~SdBusCard() = default;

    struct Bus {
        unsigned width;  // 1, 4 or 8 data lines
        bool ddr;
        uint32_t hz;  // bus clock
    };
    struct Response {
        bool present = false;    // false: no answer, the host sees a time-out
        bool long_resp = false;  // R2 (136 bits)
        bool has_crc = true;     // false for R3
        bool crc_ok = true;
        // Short: words[0] is the 32-bit payload. Long: words[0] = bits 127:96.
        uint32_t words[4] = {};
        uint64_t busy_ns = 0;  // R1b: data line 0 held busy after the response
    };
    enum class Block { Ok, CrcError, NoData };

    virtual Response command(uint8_t index, uint32_t argument, const Bus& bus) = 0;
    // Card to host: fills the next `len` bytes; *latency_ns is the access time
    // before the block's start bit.
    virtual Block read_block(uint8_t* data, size_t len, const Bus& bus, uint64_t* latency_ns) = 0;
    // Host to card: *busy_ns is the programming time after the CRC status.
    virtual Block write_block(const uint8_t* data, size_t len, const Bus& bus,
                              uint64_t* busy_ns) = 0;
    virtual bool busy() const = 0;  // data line 0 held low
};

class SdmmcModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x420C8000u;
    static constexpr uint32_t kSize = 0x400u;
    static constexpr int kIrq = 78;

    enum : uint32_t {
        POWER = 0x00,
        CLKCR = 0x04,
        ARGR = 0x08,
        CMDR = 0x0C,
        RESPCMDR = 0x10,
        RESP1R = 0x14,
        RESP2R = 0x18,
        RESP3R = 0x1C,
        RESP4R = 0x20,
        DTIMER = 0x24,
        DLENR = 0x28,
        DCTRL = 0x2C,
        DCNTR = 0x30,
        STAR = 0x34,
        ICR = 0x38,
        MASKR = 0x3C,
        IDMACTRLR = 0x50,
        IDMABSIZER = 0x54,
        IDMABASER = 0x58,
        FIFOR = 0x80,
    };

    SdmmcModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // nullptr: empty slot (every command times out).
    void set_card(SdBusCard* card) { card_ = card; }
    SdBusCard* card() const { return card_; }

    // Fault hook: from virtual time at_ns the state machines stop, as if the
    // kernel clock died; no flag is set again until reset().
    void stall_from(uint64_t at_ns) { stall_from_ns_ = at_ns; }

    // The bus as configured now.
    SdBusCard::Bus bus() const;

    struct Stats {
        uint64_t commands = 0;
        uint64_t blocks_read = 0;
        uint64_t blocks_written = 0;
        uint64_t bytes_dma = 0;
    };
    const Stats& stats() const { return stats_; }

  private:
    uint32_t status() const;
    uint64_t clocks_ns(uint64_t clocks) const;
    uint64_t data_clocks(size_t bytes) const;
    bool stalled() const;
    bool pins_ok_cmd() const;
    bool pins_ok_data(unsigned width, bool* d0) const;
    void start_command(uint32_t cmdr);
    void start_data();
    void next_block(bool first);
    void rx_block_done(SdBusCard::Block result, std::vector<uint8_t> data);
    void fifo_top_up();
    void finish_data();
    void data_error(uint32_t flag);
    void abort_data();
    void cancel_events();
    void update_irq();
    uint8_t* idma_pointer(size_t offset, size_t len);

    SdBusCard* card_ = nullptr;
    uint64_t stall_from_ns_ = UINT64_MAX;

    uint32_t power_ = 0, clkcr_ = 0, arg_ = 0, cmdr_ = 0, respcmd_ = 0, resp_[4] = {};
    uint32_t dtimer_ = 0, dlen_ = 0, dctrl_ = 0, dcount_ = 0, sta_ = 0, mask_ = 0;
    uint32_t idmactrl_ = 0, idmabsize_ = 0, idmabase_ = 0;

    bool cpsm_active_ = false;
    bool dpsm_active_ = false;
    bool irq_level_ = false;
    EventId cmd_event_ = 0;
    EventId data_event_ = 0;

    // Current data transfer.
    bool rx_ = false;
    bool idma_ = false;
    size_t block_size_ = 0;
    size_t blocks_total_ = 0;
    size_t block_index_ = 0;
    uint8_t* dma_base_ = nullptr;
    std::deque<uint32_t> fifo_;
    std::deque<uint32_t> backlog_;    // received words waiting for FIFO space
    bool data_done_pending_ = false;  // all blocks in, waiting for the FIFO to drain

    Stats stats_;
};

// The board's SDMMC1, attached to the bus on first use.
SdmmcModel& sdmmc1_model();

}  // namespace mcu
