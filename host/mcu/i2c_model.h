// I2C1 of the virtual STM32U5 as a bus master, with the devices on its bus.
//
// CR1 (PE as the soft reset), CR2 (address, direction, NBYTES, RELOAD,
// AUTOEND, START, STOP), TIMINGR, ISR, ICR, RXDR and TXDR. Bytes move at the
// SCL rate that TIMINGR and the kernel clock give; TXDR is double-buffered
// as on the chip, so a byte written while a NACK ends the transfer stays in
// TXDR (TXE 0) until software flushes it (ISR.TXE = 1) or resets the
// peripheral. A NACK sends STOP on its own. Registers the image does not use,
// and any access with the bus clock off, are a loud error.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "mcu/mcu.h"

namespace mcu {

// A slave on the bus. Calls come at the virtual time of each bus phase.
class I2cDevice {
  public:
    virtual ~I2cDevice() = default;
    // Address phase; false: the address is not acknowledged.
    virtual bool start(bool read) = 0;
    // A byte from the master; false: not acknowledged.
    virtual bool write(uint8_t byte) = 0;
    virtual uint8_t read() = 0;
    virtual void stop() {}
    // How long the slave holds SCL low before the next byte; kForever: for
    // ever (the transfer never completes).
    static constexpr uint64_t kForever = UINT64_MAX;
    virtual uint64_t stretch_ns() { return 0; }
};

class I2cModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x40005400u;
    static constexpr uint32_t kSize = 0x400u;

    enum : uint32_t {
        CR1 = 0x00,
        CR2 = 0x04,
        OAR1 = 0x08,
        OAR2 = 0x0C,
        TIMINGR = 0x10,
        ISR = 0x18,
        ICR = 0x1C,
        RXDR = 0x24,
        TXDR = 0x28,
    };
    enum : uint32_t {
        kIsrTxe = 1u << 0,
        kIsrTxis = 1u << 1,
        kIsrRxne = 1u << 2,
        kIsrNackf = 1u << 4,
        kIsrStopf = 1u << 5,
        kIsrTc = 1u << 6,
        kIsrTcr = 1u << 7,
        kIsrBerr = 1u << 8,
        kIsrArlo = 1u << 9,
        kIsrBusy = 1u << 15,
    };

    I2cModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // 7-bit address. A device stays attached until detached.
    void attach(uint8_t address7, I2cDevice* device);
    void detach(uint8_t address7);

    // Fault hooks: the next transfer's address phase ends in a bus error or
    // in lost arbitration (no STOP follows, as on the chip).
    void inject_bus_error() { pending_fault_ = kIsrBerr; }
    void inject_arbitration_lost() { pending_fault_ = kIsrArlo; }

    // SCL period in ns from TIMINGR and the kernel clock (PCLK1).
    uint64_t scl_period_ns() const;
    // Bytes seen on the bus, for tests: each START as 0x100 | address byte,
    // each data byte, 0x200 for STOP.
    const std::vector<uint16_t>& trace() const { return trace_; }
    void clear_trace() { trace_.clear(); }

  private:
    // Devices may be written without RTTI (tests are image code), so calls
    // into them must not be vptr-checked.
#define QUOR_I2C_DEVICE_CALL __attribute__((no_sanitize("vptr")))
    void soft_reset();
    void begin();  // START or repeated START
    QUOR_I2C_DEVICE_CALL void address_phase();
    QUOR_I2C_DEVICE_CALL void send_next();
    QUOR_I2C_DEVICE_CALL void send_done(uint8_t byte);
    QUOR_I2C_DEVICE_CALL void receive_next();
    QUOR_I2C_DEVICE_CALL void receive_done();
    void end_of_chunk();
    void nack();
    void stop_condition();
    QUOR_I2C_DEVICE_CALL void stop_done();
    void schedule(uint64_t delay_ns, std::function<void()> fn);

    uint32_t cr1_ = 0, cr2_ = 0, oar1_ = 0, oar2_ = 0, timingr_ = 0, isr_ = 0;
    uint8_t rxdr_ = 0, txdr_ = 0;
    bool txdr_full_ = false;
    bool active_ = false;  // between START and STOP
    bool read_ = false;
    bool shifting_ = false;
    bool rx_waiting_ = false;  // the next byte waits for RXDR to be read
    unsigned remaining_ = 0;   // bytes of the chunk not yet on the wire
    uint32_t pending_fault_ = 0;
    I2cDevice* device_ = nullptr;
    EventId event_ = 0;
    std::map<uint8_t, I2cDevice*> devices_;
    std::vector<uint16_t> trace_;
};

// The board's I2C1, attached to the bus on first use.
I2cModel& i2c1_model();

}  // namespace mcu
