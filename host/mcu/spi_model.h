// SPI1 and SPI2 of the virtual STM32U5 as masters, with the device on the
// wire.
//
// CR1 (SPE, CSTART, CSUSP, SSI), CR2 (TSIZE), CFG1 (frame size, FIFO
// threshold, DMA enables, CRC enable, baud-rate divider), CFG2 (mode,
// direction, clock polarity and phase, bit order, slave-select management),
// IER, SR, IFCR, TXDR, RXDR, CRCPOLY. Frames leave the 16-byte transmit FIFO
// at the bit rate the kernel clock and divider give; the device gets each
// frame when its last bit has gone. With TXDMAEN the transmit request line
// of GPDMA1 is active while the FIFO has room. Enabling a master whose
// internal slave select is active is a mode fault, as on the chip. Slave
// mode, half-duplex, receive-only, CRC and hardware slave select are a loud
// error, as are registers the image does not use.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "mcu/mcu.h"

namespace mcu {

// The device on a bus. frame() runs at the virtual time the frame's last bit
// is clocked out; its result is what the device shifted back on MISO.
class SpiDevice {
  public:
    virtual ~SpiDevice() = default;
    virtual uint32_t frame(uint32_t mosi, unsigned bits) = 0;
};

class SpiModel : public Peripheral {
  public:
    static constexpr uint32_t kSpi1Base = 0x40013000u;
    static constexpr uint32_t kSpi2Base = 0x40003800u;
    static constexpr uint32_t kSize = 0x400u;
    static constexpr unsigned kFifoBytes = 16;

    enum : uint32_t {
        CR1 = 0x00,
        CR2 = 0x04,
        CFG1 = 0x08,
        CFG2 = 0x0C,
        IER = 0x10,
        SR = 0x14,
        IFCR = 0x18,
        TXDR = 0x20,
        RXDR = 0x30,
        CRCPOLY = 0x40,
    };
    enum : uint32_t {
        kSrRxp = 1u << 0,
        kSrTxp = 1u << 1,
        kSrDxp = 1u << 2,
        kSrEot = 1u << 3,
        kSrTxtf = 1u << 4,
        kSrOvr = 1u << 6,
        kSrModf = 1u << 9,
        kSrSusp = 1u << 11,
        kSrTxc = 1u << 12,
    };

    // index 1 or 2.
    explicit SpiModel(unsigned index);
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // One device per bus; nullptr detaches (frames then go nowhere).
    void attach(SpiDevice* device) { device_ = device; }
    // Nanoseconds one frame takes on the wire with the current settings.
    uint64_t frame_ns() const;
    uint32_t kernel_hz() const;
    uint64_t frames_sent() const { return frames_; }
    // Fault hook: the bit clock stops (frames under way never finish).
    void set_stalled(bool stalled) { stalled_ = stalled; }
    // SPI mode as (CPOL << 1) | CPHA, for devices that check it.
    unsigned clock_mode() const { return ((cfg2_ >> 25) & 1u) << 1 | ((cfg2_ >> 24) & 1u); }

  private:
    void enable();
    void disable();
    void start_next();
    // The device may be written without RTTI (tests are image code): its
    // calls must not be vptr-checked.
    __attribute__((no_sanitize("vptr"))) void frame_done();
    bool tx_room() const;
    uint32_t status() const;
    void update_lines();

    const unsigned index_;
    const uint32_t base_;
    const char* const name_;
    uint32_t cr1_ = 0, cr2_ = 0, cfg1_ = 0, cfg2_ = 0, ier_ = 0, crcpoly_ = 0;
    uint32_t flags_ = 0;  // EOT, TXTF, OVR, MODF, SUSP
    std::deque<uint32_t> tx_, rx_;
    bool shifting_ = false;
    bool stalled_ = false;
    uint32_t shift_value_ = 0;
    unsigned sent_in_transfer_ = 0;
    uint64_t frames_ = 0;
    EventId event_ = 0;
    SpiDevice* device_ = nullptr;
};

// The board's SPI1 (rear display) and SPI2 (front scan selector), attached to
// the bus on first use.
SpiModel& spi1_model();
SpiModel& spi2_model();

}  // namespace mcu
