// The BQ25798 buck-boost charger on an I2C bus (7-bit address 0x6B) with the cell
// behind it. Host only.
//
// The register map the image uses: 8-bit registers with 16-bit ones stored
// big-endian, auto-incrementing register pointer, the datasheet's clamps on
// the voltage and current limits, REG_RST restoring the power-on defaults,
// status computed from the input and the cell, flags that clear on read and
// masks that gate the interrupt line: a 256 us low pulse on its pin. The charge
// cycle (trickle, pre-charge, fast, taper, termination, re-charge) follows
// the cell's voltage, brought up to date on every bus access; the ADC
// reports what flows.
//
// Fault hooks: a fault bit set on request, a NACK on the address or on data
// bytes, clock stretching, a charger that is absent.
#pragma once

#include <cstdint>

#include "devices/battery_model.h"
#include "devices/pin.h"
#include "mcu/i2c_model.h"

namespace board {

class Bq25798Model : public mcu::I2cDevice {
  public:
    static constexpr uint8_t kAddress7 = 0x6B;
    static constexpr unsigned kRegs = 0x49;
    static constexpr uint64_t kStepNs = 100'000'000;  // charge cycle resolution
    static constexpr uint64_t kIntPulseNs = 256'000;

    enum Phase : uint8_t {
        PhaseNot = 0,
        PhaseTrickle = 1,
        PhasePre = 2,
        PhaseFast = 3,
        PhaseTaper = 4,
        PhaseTopOff = 6,
        PhaseTermination = 7,
    };

    // Attaches to I2C1 and drives the interrupt line high. One per process
    // (the board's charger).
    // On i2c at its address, its interrupt line on irq.
    Bq25798Model(BatteryModel* battery, mcu::I2cModel& i2c, const Pin& irq);
    ~Bq25798Model() override;

    // Power-on: registers to their defaults.
    void power_on_reset();

    // Input from the USB-C port (0: nothing plugged) and what the source
    // can deliver.
    void set_vbus(uint32_t mv, uint32_t source_max_ma = 3000);
    uint32_t vbus_mv() const { return vbus_mv_; }
    void set_system_load_ma(uint32_t ma) { sys_load_ma_ = ma; }

    // Brings the cell and the status up to now; every bus access does.
    void update();

    // Fault hooks.
    void set_absent(bool absent) { absent_ = absent; }
    void set_nack_address(bool nack) { nack_address_ = nack; }
    void set_nack_data(bool nack) { nack_data_ = nack; }
    void set_stretch_ns(uint64_t ns) { stretch_ns_ = ns; }
    // Sets fault bit `bit` of REG20 (byte 0) or REG21 (byte 1) and its flag.
    void raise_fault(unsigned byte, unsigned bit);
    // The thermistor's state, REG1F bits (0 TS_HOT, 1 TS_WARM, 2 TS_COOL,
    // 3 TS_COLD), with the flags of those that changed (REG25).
    void set_ts_status(uint8_t bits);
    void clear_faults();

    Phase phase() const { return phase_; }
    int32_t battery_current_ma() const { return ibat_ma_; }
    uint8_t reg(uint8_t address) const { return regs_[address]; }
    uint16_t reg16(uint8_t address) const;
    unsigned int_pulses() const { return int_pulses_; }
    // Input current limit the charger runs with, mA.
    uint32_t input_limit_ma() const;

    // I2cDevice.
    bool start(bool read) override;
    bool write(uint8_t byte) override;
    uint8_t read() override;
    void stop() override;
    uint64_t stretch_ns() override { return stretch_ns_; }

  private:
    void store(uint8_t address, uint8_t value);
    void clamp_limits();
    void set16(uint8_t address, uint16_t value);
    void set_flags(uint8_t flag_reg, uint8_t bits);
    void step();
    void pulse_int();

    BatteryModel* battery_;
    mcu::I2cModel& i2c_;
    const Pin irq_;
    uint8_t regs_[kRegs] = {};
    uint8_t pointer_ = 0;
    bool first_byte_ = false;
    bool absent_ = false, nack_address_ = false, nack_data_ = false;
    uint64_t stretch_ns_ = 0;
    uint32_t vbus_mv_ = 0, source_max_ma_ = 0, sys_load_ma_ = 150;
    Phase phase_ = PhaseNot;
    bool terminated_ = false;
    int32_t ibat_ma_ = 0;
    uint32_t ibus_ma_ = 0;
    uint64_t last_step_ns_ = 0;
    bool int_low_ = false;
    bool quiet_ = false;
    unsigned int_pulses_ = 0;
};

}  // namespace board
