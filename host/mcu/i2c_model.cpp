/*
 * Plays bus transfers as a chain of scheduled steps. A START written to CR2 runs begin(), then
 * address_phase(), then send_next()/send_done() or receive_next()/receive_done() for each byte,
 * until end_of_chunk() either reports to software or leads to stop_condition() and stop_done(). At
 * most one step is pending, held in event_. When the chain has to wait for software nothing is
 * scheduled, and a write to TXDR or CR2 or a read of RXDR sets it going again. The attached device
 * can refuse the address or a byte, and can stretch the clock.
 */
#include "mcu/i2c_model.h"

#include "mcu/rcc_model.h"

namespace mcu {

namespace {

constexpr uint32_t kCr1Pe = 1u << 0;
constexpr uint32_t kCr2SaddMask = 0x3FFu;
constexpr uint32_t kCr2RdWrn = 1u << 10;
constexpr uint32_t kCr2Add10 = 1u << 11;
constexpr uint32_t kCr2Start = 1u << 13;
constexpr uint32_t kCr2Stop = 1u << 14;
constexpr uint32_t kCr2Reload = 1u << 24;
constexpr uint32_t kCr2Autoend = 1u << 25;
constexpr unsigned kCr2NbytesShift = 16;
// ICR bits have the positions of the ISR flags they clear; other flags cannot be cleared through
// it.
constexpr uint32_t kIcrMask = (1u << 3) | (1u << 4) | (1u << 5) | (1u << 8) | (1u << 9) |
                              (1u << 10) | (1u << 11) | (1u << 12) | (1u << 13);
constexpr uint32_t kApb1Enr1I2c1 = 1u << 21;
constexpr uint32_t kCcipr1I2c1SelMask = 3u << 10;

}  // namespace

I2cModel::I2cModel() {
    declare_clock_gate({RccModel::APB1ENR1, RccModel::APB1RSTR1, kApb1Enr1I2c1});
    reset();
}

// Clears the settings as well as the transfer state. The attached devices and the trace are left
// alone.
void I2cModel::reset() {
    cancel(event_);
    event_ = 0;
    cr1_ = cr2_ = oar1_ = oar2_ = timingr_ = 0;
    soft_reset();
}

// Drops the transfer but keeps the settings, as when software clears PE. The pending step is
// cancelled and the device is let go without a stop() call.
void I2cModel::soft_reset() {
    cancel(event_);
    event_ = 0;
    isr_ = 0;
    txdr_full_ = false;
    active_ = shifting_ = rx_waiting_ = false;
    remaining_ = 0;
    device_ = nullptr;
}

void I2cModel::attach(uint8_t address7, I2cDevice* device) {
    // A later device at the same address replaces the earlier one. A transfer under way holds its
    // own pointer in device_, so the device must live until that transfer ends.
    devices_[address7] = device;
}

void I2cModel::detach(uint8_t address7) {
    devices_.erase(address7);
}

// Derives the length of one SCL clock from TIMINGR. With a 16 MHz PCLK1 and fields PRESC 3, SCLL
// 19 and SCLH 15, it is (20 + 16) * 4 = 144 cycles, or 9000 ns.
uint64_t I2cModel::scl_period_ns() const {
    const RccModel& rcc = rcc_model();
    if (rcc.reg(RccModel::CCIPR1) & kCcipr1I2c1SelMask) {
        bus_unimplemented("I2C1 (kernel clock other than PCLK1)", kBase + TIMINGR, false);
    }
    uint32_t ppre1 = (rcc.reg(RccModel::CFGR2) >> 4) & 7u;
    uint64_t pclk = core_clock_hz();
    if (ppre1 & 4u) {
        // Values 4 to 7 divide by 2, 4, 8 and 16: for 5 the shift is 1 + 1 = 2, a quarter of the
        // clock.
        pclk >>= (ppre1 & 3u) + 1;
    }
    uint64_t presc = ((timingr_ >> 28) & 0xFu) + 1;
    uint64_t scll = (timingr_ & 0xFFu) + 1;
    uint64_t sclh = ((timingr_ >> 8) & 0xFFu) + 1;
    uint64_t ns = (scll + sclh) * presc * 1'000'000'000ull / (pclk ? pclk : 1);
    return ns ? ns : 1;
}

// Replaces any step still pending, which is how a STOP from software cuts off the byte in
// progress.
void I2cModel::schedule(uint64_t delay_ns, std::function<void()> fn) {
    cancel(event_);
    event_ = schedule_in(delay_ns, std::move(fn));
}

uint32_t I2cModel::read(uint32_t offset, unsigned size) {
    if (size != 4) {
        bus_unimplemented("I2C1", kBase + offset, false);
    }
    switch (offset) {
        case CR1:
            return cr1_;
        case CR2:
            return cr2_;
        case OAR1:
            return oar1_;
        case OAR2:
            return oar2_;
        case TIMINGR:
            return timingr_;
        case ISR:
            // TXE is not kept in isr_ but derived from txdr_full_, so the two cannot disagree.
            return (isr_ & ~uint32_t(kIsrTxe)) | (txdr_full_ ? 0u : uint32_t(kIsrTxe));
        case RXDR: {
            uint8_t v = rxdr_;
            // Reading has side effects: RXNE must be cleared before receive_next(), which would
            // otherwise see a full register and go back to waiting.
            isr_ &= ~kIsrRxne;
            if (rx_waiting_) {
                rx_waiting_ = false;
                receive_next();
            }
            return v;
        }
        default:
            bus_unimplemented("I2C1", kBase + offset, false);
    }
}

void I2cModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4) {
        bus_unimplemented("I2C1", kBase + offset, true);
    }
    switch (offset) {
        case CR1: {
            bool was_on = cr1_ & kCr1Pe;
            cr1_ = value;
            if (was_on && !(value & kCr1Pe)) {
                soft_reset();
            }
            break;
        }
        case CR2: {
            uint32_t old = cr2_;
            // START and STOP are commands, carried out below and not stored, so they read back as
            // 0. With PE off only the settings are kept.
            cr2_ = value & ~(kCr2Start | kCr2Stop);
            if (!(cr1_ & kCr1Pe)) {
                break;
            }
            if (value & kCr2Start) {
                begin();
            } else if ((value & kCr2Stop) && active_) {
                // Software ends a transfer that was left open with TC set, or one still running.
                isr_ &= ~kIsrTc;
                stop_condition();
            } else if ((isr_ & kIsrTcr) && ((old ^ value) & (0xFFu << kCr2NbytesShift))) {
                // A new NBYTES after a reload continues the transfer.
                isr_ &= ~kIsrTcr;
                // Direction and device stay as they were; no new address phase takes place.
                remaining_ = (value >> kCr2NbytesShift) & 0xFFu;
                if (read_) {
                    receive_next();
                } else {
                    send_next();
                }
            }
            break;
        }
        case OAR1:
            oar1_ = value;
            break;
        case OAR2:
            oar2_ = value;
            break;
        case TIMINGR:
            if (cr1_ & kCr1Pe) {
                bus_unimplemented("I2C1 (TIMINGR written while enabled)", kBase + offset, true);
            }
            timingr_ = value;
            break;
        case ISR:
            // TXE written to 1 flushes the transmit register.
            if (value & kIsrTxe) {
                txdr_full_ = false;
            }
            break;
        case ICR:
            isr_ &= ~(value & kIcrMask);
            break;
        case TXDR:
            txdr_ = static_cast<uint8_t>(value);
            txdr_full_ = true;
            isr_ &= ~kIsrTxis;
            // Restarts a transfer that was waiting for data. While a byte is still shifting out,
            // send_done() finds the new one instead.
            if (active_ && !read_ && !shifting_ && device_ && remaining_ > 0 &&
                !(isr_ & (kIsrTcr | kIsrTc))) {
                send_next();
            }
            break;
        default:
            bus_unimplemented("I2C1", kBase + offset, true);
    }
}

// Starts a transfer from the settings in CR2. It also serves a repeated START, so the completion
// flags of the previous part are cleared here.
void I2cModel::begin() {
    if (cr2_ & kCr2Add10) {
        bus_unimplemented("I2C1 (10-bit addressing)", kBase + CR2, true);
    }
    if (timingr_ == 0) {
        // No SCL low or high time, no set-up or hold time: the chip's bus
        // timing comes from TIMINGR alone.
        model_error("I2C1: START with TIMINGR 0 (the bus timing was never set)");
    }
    isr_ &= ~(kIsrTc | kIsrTcr);
    isr_ |= kIsrBusy;
    active_ = true;
    read_ = cr2_ & kCr2RdWrn;
    remaining_ = (cr2_ >> kCr2NbytesShift) & 0xFFu;
    // START plus the address byte and its acknowledge.
    uint64_t t = scl_period_ns() * 10;
    schedule(t, [this] { address_phase(); });
}

void I2cModel::address_phase() {
    event_ = 0;
    // Bit 0 of SADD gives way to the direction: SADD 0xA0 with a read becomes 0xA1, is traced as
    // 0x1A1 and looks up the device at 0x50. In the trace 0x100 marks an address, 0x200 a STOP,
    // and plain values are data.
    uint8_t addr8 = static_cast<uint8_t>((cr2_ & kCr2SaddMask) & 0xFEu) | (read_ ? 1u : 0u);
    trace_.push_back(0x100u | addr8);
    // The fault is used up by this one transfer, and the device is not contacted.
    if (pending_fault_) {
        isr_ |= pending_fault_;
        pending_fault_ = 0;
        // The master leaves the bus without a STOP.
        active_ = false;
        isr_ &= ~kIsrBusy;
        device_ = nullptr;
        return;
    }
    auto it = devices_.find(addr8 >> 1);
    device_ = it == devices_.end() ? nullptr : it->second;
    // A missing device and one that refuses look the same to software: NACKF followed by a STOP.
    if (!device_ || !device_->start(read_)) {
        nack();
        return;
    }
    if (read_) {
        receive_next();
    } else {
        send_next();
    }
}

// Puts the next byte on the bus, or ends the chunk, or waits for software to fill TXDR. It needs
// device_ to be set as soon as bytes remain.
void I2cModel::send_next() {
    if (remaining_ == 0) {
        end_of_chunk();
        return;
    }
    if (!txdr_full_) {
        isr_ |= kIsrTxis;  // the bus waits with SCL low for TXDR
        return;
    }
    uint64_t stretch = device_->stretch_ns();
    // Nothing is scheduled, so the bus stays busy with the byte still in TXDR; clearing PE or
    // writing STOP gets out of it.
    if (stretch == I2cDevice::kForever) {
        return;
    }
    uint8_t byte = txdr_;
    txdr_full_ = false;
    shifting_ = true;
    remaining_--;
    if (remaining_ > 0) {
        isr_ |= kIsrTxis;  // double-buffered: the next byte may be loaded now
    }
    // Eight data bits and the acknowledge make nine clocks, plus the device's stretch. The byte is
    // captured because TXDR may be refilled meanwhile.
    schedule(stretch + scl_period_ns() * 9, [this, byte] { send_done(byte); });
}

void I2cModel::send_done(uint8_t byte) {
    event_ = 0;
    shifting_ = false;
    trace_.push_back(byte);
    if (!device_->write(byte)) {
        nack();
        return;
    }
    // If bytes remain but TXDR is empty, nothing happens here; TXIS is already set and the write
    // to TXDR goes on.
    if (remaining_ == 0) {
        end_of_chunk();
    } else if (txdr_full_) {
        send_next();
    }
}

void I2cModel::receive_next() {
    // Tested before RXNE, so the chunk ends without waiting for software to read the last byte.
    if (remaining_ == 0) {
        end_of_chunk();
        return;
    }
    if (isr_ & kIsrRxne) {
        rx_waiting_ = true;  // held until software empties RXDR
        return;
    }
    uint64_t stretch = device_->stretch_ns();
    if (stretch == I2cDevice::kForever) {
        return;
    }
    schedule(stretch + scl_period_ns() * 9, [this] { receive_done(); });
}

void I2cModel::receive_done() {
    event_ = 0;
    rxdr_ = device_->read();
    trace_.push_back(rxdr_);
    isr_ |= kIsrRxne;
    remaining_--;
    // RXNE has just been set, so with bytes remaining this only notes the wait, and the next byte
    // starts once RXDR is read.
    receive_next();
}

// RELOAD is tested before AUTOEND. To move 300 bytes, software sets NBYTES 255 with RELOAD, gets
// TCR, then writes 45 with AUTOEND and gets the STOP. With TCR or TC the transfer stays active and
// waits for CR2.
void I2cModel::end_of_chunk() {
    if (cr2_ & kCr2Reload) {
        isr_ |= kIsrTcr;
    } else if (cr2_ & kCr2Autoend) {
        stop_condition();
    } else {
        isr_ |= kIsrTc;
    }
}

// Ends the transfer early. A byte already loaded in TXDR stays there and would open the next write
// unless software flushes it through TXE.
void I2cModel::nack() {
    isr_ |= kIsrNackf;
    isr_ &= ~kIsrTxis;
    shifting_ = false;
    stop_condition();
}

void I2cModel::stop_condition() {
    // BUSY stays set and STOPF clear for one more SCL clock.
    schedule(scl_period_ns(), [this] { stop_done(); });
}

void I2cModel::stop_done() {
    event_ = 0;
    trace_.push_back(0x200u);
    // Null when no device answered the address; a device that refused is still told of the STOP.
    if (device_) {
        device_->stop();
    }
    device_ = nullptr;
    active_ = false;
    rx_waiting_ = false;
    isr_ &= ~kIsrBusy;
    isr_ |= kIsrStopf;
}

I2cModel& i2c1_model() {
    // The first call builds the model and attaches it to the bus; it is not deleted here.
    static I2cModel* model = [] {
        auto* m = new I2cModel();
        bus_attach(I2cModel::kBase, I2cModel::kSize, m, "I2C1");
        return m;
    }();
    return *model;
}

}  // namespace mcu
