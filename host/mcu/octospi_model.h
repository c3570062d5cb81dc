// OCTOSPI1 of the virtual STM32U5 and its I/O manager (OCTOSPIM), in the
// one mode the board uses: indirect write with no instruction, address or
// alternate-byte phase and data on two lines (IO0, IO1) under an unlimited
// data length. Every byte written to DR goes out as four DCLK cycles at the
// kernel clock over the prescaler, most significant bit pair first (odd bit
// on IO1, even bit on IO0); the 32-byte FIFO drains at that rate and asks for
// DMA while it has room. Other modes, registers the image does not use, and
// any access with the bus clock off are a loud error.
#pragma once

#include <cstdint>
#include <functional>

#include "mcu/mcu.h"

namespace mcu {

class OctospiModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x420D1400u;
    static constexpr uint32_t kSize = 0x400u;
    static constexpr uint32_t kDmaRequest = 40;
    static constexpr unsigned kFifoBytes = 32;

    enum : uint32_t {
        CR = 0x000,
        DCR1 = 0x008,
        DCR2 = 0x00C,
        DCR3 = 0x010,
        DCR4 = 0x014,
        SR = 0x020,
        FCR = 0x024,
        DLR = 0x040,
        AR = 0x048,
        DR = 0x050,
        CCR = 0x100,
        TCR = 0x108,
        IR = 0x110,
        WCCR = 0x180,
        WTCR = 0x188,
        WIR = 0x190,
    };

    OctospiModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // Every byte as it goes onto the wire (its first DCLK at at_ns), and the
    // moment the wire falls idle after the last one.
    void on_byte(std::function<void(uint8_t byte, uint64_t at_ns)> cb) { on_byte_ = std::move(cb); }
    void on_idle(std::function<void()> cb) { on_idle_ = std::move(cb); }
    // The DMA request line: enabled, in the board's mode, with FIFO room.
    bool dma_request() const;
    // DCLK frequency in Hz (0 when disabled).
    uint64_t dclk_hz() const;
    uint64_t bytes_sent() const { return bytes_sent_; }
    unsigned fifo_level() const;

  private:
    bool clocked() const;
    void check_mode(uint32_t offset) const;
    void push(uint8_t byte);
    void idle_check();
    // Drives GPDMA1's request line; while the FIFO is full, looks again when it has room.
    void update_request();

    uint32_t cr_ = 0, dcr1_ = 0, dcr2_ = 0, dcr3_ = 0, dcr4_ = 0, dlr_ = 0, ar_ = 0, ccr_ = 0;
    uint32_t tcr_ = 0, ir_ = 0, wccr_ = 0, wtcr_ = 0, wir_ = 0;
    uint64_t wire_free_at_ = 0;
    uint64_t bytes_sent_ = 0;
    EventId idle_event_ = 0;
    EventId room_event_ = 0;
    bool request_ = false;
    std::function<void(uint8_t, uint64_t)> on_byte_;
    std::function<void()> on_idle_;
};

// The I/O manager: port 1's clock and IO[3:0] from OCTOSPI1 at reset.
class OctospimModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x420C4000u;
    static constexpr uint32_t kSize = 0x400u;
    enum : uint32_t { CR = 0x00, PCR1 = 0x04, PCR2 = 0x08 };

    OctospimModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;
    // Port 1 carries OCTOSPI1's clock and its low I/O lines.
    bool port1_routed() const;

  private:
    uint32_t cr_ = 0, pcr1_ = 0, pcr2_ = 0;
};

// The board's OCTOSPI1 and OCTOSPIM, attached to the bus on first use.
OctospiModel& octospi1_model();
OctospimModel& octospim_model();

}  // namespace mcu
