// USART1-3, UART4, UART5 and USART6 of the virtual STM32U5.
//
// Control, baud rate, prescaler, status, clear, request and data registers
// with the 8-byte FIFOs. Frames take ten bit times of the programmed rate
// (8N1). A device on the line (a peer) gets each byte the MCU sends when its
// stop bit ends and sends bytes back with its own rate: a byte whose rate is
// off by more than the receiver's tolerance arrives garbled with a framing
// error. Automatic baud detection on a 0x55 frame measures the peer's rate.
// Receive, error and parity interrupts drive the port's NVIC line.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "mcu/mcu.h"

namespace mcu {

class UsartModel : public Peripheral {
  public:
    static constexpr unsigned kPorts = 6;  // USART1, USART2, USART3, UART4, UART5, USART6
    static constexpr unsigned kFifoDepth = 8;
    // A receiver samples each bit mid-way: beyond this the frame breaks.
    static constexpr double kRxTolerance = 0.03;

    enum : uint32_t {
        CR1 = 0x00,
        CR2 = 0x04,
        CR3 = 0x08,
        BRR = 0x0C,
        RQR = 0x18,
        ISR = 0x1C,
        ICR = 0x20,
        RDR = 0x24,
        TDR = 0x28,
        PRESC = 0x2C,
    };

    UsartModel(const char* name, uint32_t base, int irqn);
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // Rate the registers give now (0 while the divider is 0).
    uint32_t baud() const;
    bool enabled() const;

    // Bytes the MCU sends, with the rate they were sent at, as their frame
    // ends on the wire. nullptr: nobody listens.
    void set_peer(std::function<void(uint8_t byte, uint32_t baud)> peer);
    // A frame from the peer that ends now. noise marks a frame the line
    // disturbed (the byte arrives, flagged).
    void line_receive(uint8_t byte, uint32_t peer_baud, bool noise = false);

    // Every byte written to TDR, at the moment of the write (the console and
    // captures see the log even if the device stops mid-frame).
    std::function<void(uint8_t)> on_write;

    const char* name() const { return name_; }

  private:
    unsigned tx_depth() const;
    unsigned rx_depth() const;
    uint32_t isr() const;
    uint64_t byte_ns() const;
    uint32_t kernel_hz() const;
    void transmit(uint8_t byte);
    void shift_next();
    void drop_all();
    void update_irq();
    void autobaud_frame(uint8_t byte, uint32_t peer_baud);

    const char* name_;
    uint32_t base_;
    int irqn_;
    uint32_t cr1_ = 0, cr2_ = 0, cr3_ = 0, brr_ = 0, presc_ = 0;
    uint32_t flags_ = 0;  // sticky status: errors, auto-baud
    std::deque<uint8_t> tx_fifo_;
    bool shifting_ = false;
    uint8_t shift_byte_ = 0;
    uint32_t shift_baud_ = 0;
    bool tc_ = true;
    ModelEvent shift_event_;  // the byte on the line has gone out
    std::deque<uint8_t> rx_fifo_;
    bool abr_armed_ = false;
    std::function<void(uint8_t, uint32_t)> peer_;
};

// Port 0 (USART1) .. 5 (USART6), attached to the bus on first use.
UsartModel& usart_model(unsigned index);

}  // namespace mcu
