/*
 * Simulates a charger as a register file plus a charge cycle that is caught up on demand. A bus
 * start, a VBUS change or enabling the ADC calls update(), which moves charge through the cell for
 * the elapsed time and lets step() choose the next phase and current from the registers. step()
 * then rewrites the status registers, and whatever differs from the previous status goes through
 * set_flags(), which latches it and may pulse the interrupt line. Between updates the current in
 * ibat_ma_ stays constant.
 */
#include "devices/bq25798_model.h"

#include <algorithm>
#include <cmath>

#include "mcu/exti_model.h"
#include "mcu/gpio_model.h"

namespace board {

namespace {

// Power-on values of the registers the model keeps (one cell).
struct Default {
    uint8_t address;
    uint8_t value;
};
// clang-format off
constexpr Default kDefaults[] = {
    {0x00, 0x0C},  // VSYSMIN 3.5 V
    {0x01, 0x01},  // VREG 4.2 V
    {0x02, 0xA4},
    {0x03, 0x00},  // ICHG 1 A
    {0x04, 0x64},
    {0x05, 0x24},  // VINDPM 3.6 V
    {0x06, 0x01},  // IINDPM 3 A
    {0x07, 0x2C},
    {0x08, 0xC3},  // VBAT_LOWV 71.4 %, IPRECHG 120 mA
    {0x09, 0x05},  // ITERM 200 mA
    {0x0A, 0x23},  // VRECHG 200 mV
    {0x0B, 0x00},
    {0x0C, 0xDC},
    {0x0D, 0x4B},
    {0x0E, 0x3D},
    {0x0F, 0xA2},  // EN_AUTO_IBATDIS, EN_CHG, EN_TERM
    {0x10, 0x85},
    {0x11, 0x40},
    {0x12, 0x00},
    {0x13, 0x00},
    {0x14, 0x16},
    {0x15, 0xAA},
    {0x16, 0xC0},
    {0x17, 0x7A},
    {0x18, 0x54},
    {0x2E, 0x30},
    {0x48, 0x19},  // PN 3 (BQ25798), DEV_REV 1
};
// clang-format on

constexpr uint8_t kReg09 = 0x09, kReg0F = 0x0F, kReg2E = 0x2E, kReg48 = 0x48;
constexpr uint8_t kRegRst = 1u << 6;
constexpr uint8_t kEnChg = 1u << 5, kEnHiz = 1u << 2, kEnTerm = 1u << 1;
constexpr uint8_t kAdcEn = 1u << 7, kAdcOneShot = 1u << 6;
constexpr uint8_t kStatus0 = 0x1B, kFault0 = 0x20, kFlag0 = 0x22, kMask0 = 0x28;

// Status, fault and flag registers, ADC results and the part number. store() drops writes to them
// but still acknowledges the byte, so a multi-byte write can run across them.
bool read_only(uint8_t a) {
    return (a >= kStatus0 && a <= 0x27) || (a >= 0x31 && a <= 0x47) || a == kReg48;
}

}  // namespace

// The cell is borrowed, not owned, and has to be valid already here: the reset at the end reads it
// through update().
Bq25798Model::Bq25798Model(BatteryModel* battery, mcu::I2cModel& i2c, const Pin& irq)
    : battery_(battery), i2c_(i2c), irq_(irq) {
    i2c_.attach(kAddress7, this);
    mcu::exti_model();
    mcu::gpio_model().drive_input(irq_.port, irq_.number, true);
    power_on_reset();
}

Bq25798Model::~Bq25798Model() {
    i2c_.detach(kAddress7);
}

void Bq25798Model::power_on_reset() {
    int_low_ = false;
    mcu::gpio_model().drive_input(irq_.port, irq_.number, true);
    // Starting the clock at now keeps time before the reset from moving any charge. Input voltage,
    // system load and the cell itself are left as they were.
    last_step_ns_ = mcu::now_ns();
    std::fill(std::begin(regs_), std::end(regs_), 0);
    for (const Default& d : kDefaults) {
        regs_[d.address] = d.value;
    }
    terminated_ = false;
    // Power-on status is there from the start, not news to flag.
    quiet_ = true;
    update();
    quiet_ = false;
}

uint16_t Bq25798Model::reg16(uint8_t address) const {
    return uint16_t(regs_[address] << 8 | regs_[address + 1]);
}

void Bq25798Model::set16(uint8_t address, uint16_t value) {
    regs_[address] = uint8_t(value >> 8);
    regs_[address + 1] = uint8_t(value);
}

// The register counts in 10 mA: the default 300 is 3000 mA.
uint32_t Bq25798Model::input_limit_ma() const {
    return uint32_t(reg16(0x06) & 0x1FFu) * 10u;
}

// Updating here lets a plug event raise its flags and the interrupt without any bus access.
void Bq25798Model::set_vbus(uint32_t mv, uint32_t source_max_ma) {
    vbus_mv_ = mv;
    source_max_ma_ = source_max_ma;
    update();
}

// A refused address leaves the model untouched. Otherwise the state is caught up first, so the
// bytes that follow show the present. A read goes on from the pointer that an earlier write left.
bool Bq25798Model::start(bool read) {
    if (absent_ || nack_address_) {
        return false;
    }
    update();
    first_byte_ = !read;
    return true;
}

// The first byte of a write sets the register pointer and later ones are data. An out-of-range
// pointer is refused but still kept, so a read after it returns 0xFF.
bool Bq25798Model::write(uint8_t byte) {
    if (nack_data_) {
        return false;
    }
    if (first_byte_) {
        first_byte_ = false;
        pointer_ = byte;
        return byte < kRegs;
    }
    if (pointer_ >= kRegs) {
        return false;
    }
    store(pointer_++, byte);
    return true;
}

uint8_t Bq25798Model::read() {
    if (pointer_ >= kRegs) {
        return 0xFF;
    }
    uint8_t a = pointer_++;
    uint8_t v = regs_[a];
    if (a >= kFlag0 && a <= 0x27) {
        regs_[a] = 0;  // flags clear on read
    }
    return v;
}

// Clamping waits for the end of the transfer because a 16-bit limit arrives as two bytes; after
// the first one the register mixes a new high byte with an old low one.
void Bq25798Model::stop() {
    clamp_limits();
}

void Bq25798Model::store(uint8_t address, uint8_t value) {
    if (read_only(address)) {
        return;
    }
    // The reset replaces the whole register file, so the rest of this byte is lost and the reset
    // bit is never stored.
    if (address == kReg09 && (value & kRegRst)) {
        power_on_reset();
        return;
    }
    regs_[address] = value;
    // Converting at once puts results in place, and ends a one-shot, before the write returns.
    if (address == kReg2E && (value & kAdcEn)) {
        update();
    }
}

// Each field is cut to its width before it is limited. Charge voltage counts in 10 mV (3000 to
// 18800 mV), charge and input current in 10 mA (50 to 5000 mA and 100 to 3300 mA).
void Bq25798Model::clamp_limits() {
    set16(0x01, uint16_t(std::clamp<unsigned>(reg16(0x01) & 0x7FFu, 300, 1880)));
    set16(0x03, uint16_t(std::clamp<unsigned>(reg16(0x03) & 0x1FFu, 5, 500)));
    set16(0x06, uint16_t(std::clamp<unsigned>(reg16(0x06) & 0x1FFu, 10, 330)));
    regs_[0x05] = uint8_t(std::clamp<unsigned>(regs_[0x05], 36, 220));
}

// The fault bit stays until clear_faults() or a reset, while its flag goes away when read.
// Charging stops at the next step(), which looks at the fault registers. byte must be 0 or 1.
void Bq25798Model::raise_fault(unsigned byte, unsigned bit) {
    regs_[kFault0 + byte] |= uint8_t(1u << bit);
    set_flags(uint8_t(0x26 + byte), uint8_t(1u << bit));
}

void Bq25798Model::set_ts_status(uint8_t bits) {
    // Exclusive-or marks bits that went either way, so a condition that ends is flagged like one
    // that begins.
    const uint8_t changed = uint8_t((regs_[0x1F] ^ bits) & 0x0Fu);
    regs_[0x1F] = uint8_t((regs_[0x1F] & ~0x0Fu) | (bits & 0x0Fu));
    set_flags(0x25, changed);
}

void Bq25798Model::clear_faults() {
    regs_[kFault0] = regs_[kFault0 + 1] = 0;
}

// Masks sit in the same order as the flags, so flag 0x26 is gated by mask 0x2C. A set mask bit
// only silences the pulse; the flag is latched all the same.
void Bq25798Model::set_flags(uint8_t flag_reg, uint8_t bits) {
    if (quiet_) {
        return;
    }
    regs_[flag_reg] |= bits;
    uint8_t mask = regs_[kMask0 + (flag_reg - kFlag0)];
    if (bits & ~mask) {
        pulse_int();
    }
}

void Bq25798Model::pulse_int() {
    // Events during a pulse merge into it: the line is already low, and the pulse is neither
    // extended nor counted again.
    if (int_low_) {
        return;
    }
    int_low_ = true;
    int_pulses_++;
    mcu::gpio_model().drive_input(irq_.port, irq_.number, false);
    mcu::schedule_in(kIntPulseNs, [this] {
        int_low_ = false;
        mcu::gpio_model().drive_input(irq_.port, irq_.number, true);
    });
}

// Each stretch of time is charged with the current chosen at its start, and only then does step()
// choose a new one. After 250 ms that makes two full steps of 100 ms and a rest of 50 ms.
void Bq25798Model::update() {
    uint64_t now = mcu::now_ns();
    if (now < last_step_ns_) {
        last_step_ns_ = now;  // a new run: time starts again
    }
    // The cycle moves in steps, so a phase change shows at its time.
    while (now - last_step_ns_ > kStepNs) {
        battery_->flow(ibat_ma_, kStepNs);
        last_step_ns_ += kStepNs;
        step();
    }
    battery_->flow(ibat_ma_, now - last_step_ns_);
    last_step_ns_ = now;
    step();
}

void Bq25798Model::step() {
    const bool vbus = vbus_mv_ >= 3400;
    const bool bat = battery_->present();
    const uint32_t vreg = uint32_t(reg16(0x01) & 0x7FFu) * 10u;
    const uint32_t ichg = uint32_t(reg16(0x03) & 0x1FFu) * 10u;
    const uint32_t iprechg = uint32_t(regs_[0x08] & 0x3Fu) * 40u;
    const uint32_t iterm = uint32_t(regs_[0x09] & 0x1Fu) * 40u;
    static constexpr float kLowV[4] = {0.15f, 0.622f, 0.667f, 0.714f};
    // The top two bits of 0x08 select the ratio: the default 0xC3 picks 0.714, and with 4200 mV
    // pre-charge ends at 2998 mV.
    const uint32_t vbat_lowv = uint32_t(float(vreg) * kLowV[regs_[0x08] >> 6]);
    const uint32_t vrechg = uint32_t(regs_[0x0A] & 0x0Fu) * 50u + 50u;
    const bool faulted = regs_[kFault0] || regs_[kFault0 + 1];
    const bool enabled =
        vbus && bat && (regs_[kReg0F] & kEnChg) && !(regs_[kReg0F] & kEnHiz) && !faulted;

    Phase phase = PhaseNot;
    int32_t ibat = 0;
    const uint32_t ocv = bat ? battery_->ocv_mv() : 0;
    if (!bat) {
        terminated_ = false;
    } else if (!vbus) {
        ibat = -int32_t(sys_load_ma_);
        terminated_ = false;
    } else if (enabled) {
        // With the defaults of 4200 and 200 mV, a finished charge starts again once the resting
        // voltage is below 4000 mV.
        if (terminated_ && ocv + vrechg < vreg) {
            terminated_ = false;
        }
        // What the input can give the cell once the system is fed.
        uint32_t in_ma = std::min(input_limit_ma(), source_max_ma_);
        // Worked in power, at 90 % efficiency: 3000 mA at 5000 mV gives 13500 mW, a 150 mA load at
        // 3500 mV takes 525, and a 3000 mV cell can then get 4325 mA.
        float in_mw = float(in_ma) * float(vbus_mv_) / 1000.0f * 0.9f;
        float sys_mw = float(sys_load_ma_) * float(std::max(ocv, 3500u)) / 1000.0f;
        int32_t avail =
            int32_t(std::max(0.0f, in_mw - sys_mw) * 1000.0f / float(std::max(ocv, 1u)));
        if (terminated_) {
            phase = PhaseTermination;
        } else if (ocv < 2200) {
            phase = PhaseTrickle;
            ibat = std::min<int32_t>(100, avail);
        } else if (ocv < vbat_lowv) {
            phase = PhasePre;
            ibat = std::min<int32_t>(int32_t(iprechg), avail);
        } else {
            // The current that would lift the terminals to the charge voltage: 100 mV of headroom
            // over 0.08 ohm is about 1250 mA. Signed arithmetic matters, as a cell above the limit
            // gives a negative value, held at 0 below.
            int32_t cv = int32_t(float(int32_t(vreg) - int32_t(ocv)) / battery_->resistance_ohm());
            int32_t cc = std::min<int32_t>(int32_t(ichg), avail);
            if (cv < cc) {
                phase = PhaseTaper;
                ibat = std::max(cv, 0);
                // Tested only in taper, so a weak input that keeps the current low cannot end the
                // charge early. The latch holds the current at 0 until recharge, unplugging,
                // removal or a reset.
                if ((regs_[kReg0F] & kEnTerm) && ibat < int32_t(iterm)) {
                    terminated_ = true;
                    phase = PhaseTermination;
                    ibat = 0;
                }
            } else {
                phase = PhaseFast;
                ibat = cc;
            }
        }
    }
    ibat_ma_ = ibat;
    const uint32_t vbat = battery_->terminal_mv(ibat);
    const uint32_t vsys = vbus ? std::max(vbat + 50u, uint32_t(regs_[0x00]) * 250u + 2500u) : vbat;
    ibus_ma_ = vbus ? uint32_t((float(std::max(ibat, 0)) * float(vbat) / 0.9f +
                                float(sys_load_ma_) * float(vsys)) /
                               float(vbus_mv_))
                    : 0;

    // Status and the flags of what changed.
    uint8_t s0 = uint8_t((vbus ? 0x01u : 0u) | (vbus ? 0x08u : 0u));
    // The phase fills the top three bits: fast charge with VBUS present reads 0x76.
    uint8_t s1 = uint8_t(phase << 5 | (vbus ? 0xBu << 1 : 0u));
    uint8_t s2 = bat ? 0x01u : 0u;
    float t = battery_->temperature_c();
    uint8_t s4 = uint8_t((t >= 60 ? 0x01u : 0u) | (t >= 45 && t < 60 ? 0x02u : 0u) |
                         (t <= 10 && t > 0 ? 0x04u : 0u) | (t <= 0 ? 0x08u : 0u));
    // Changes have to be worked out before the new status overwrites the old one below.
    uint8_t f0 = uint8_t((regs_[kStatus0] ^ s0) & 0x09u);
    // Flag 1: CHG 7, VBUS 4, VBAT_PRESENT 1.
    const uint8_t d1 = regs_[kStatus0 + 1] ^ s1;
    uint8_t f1 = uint8_t(((d1 & 0xE0u) ? 0x80u : 0u) | ((d1 & 0x1Eu) ? 0x10u : 0u) |
                         (((regs_[kStatus0 + 2] ^ s2) & 0x01u) ? 0x02u : 0u));
    uint8_t f4 = uint8_t((regs_[kStatus0 + 4] ^ s4) & 0x0Fu);
    regs_[kStatus0] = s0;
    regs_[kStatus0 + 1] = s1;
    regs_[kStatus0 + 2] = s2;
    regs_[kStatus0 + 4] = s4;
    phase_ = phase;

    if (regs_[kReg2E] & kAdcEn) {
        set16(0x31, uint16_t(ibus_ma_));
        // Stored as two's complement, so a discharge of 150 mA reads 0xFF6A.
        set16(0x33, uint16_t(int16_t(ibat)));
        set16(0x35, uint16_t(vbus_mv_));
        set16(0x37, uint16_t(vbus_mv_));
        set16(0x3B, uint16_t(vbat));
        set16(0x3D, uint16_t(vsys));
        // Thermistor divider, percent of REGN: falls as the cell warms.
        float ts = std::clamp(73.0f - 0.55f * t, 0.0f, 100.0f);
        // At 25 degrees the divider is at 59.25 %, which reads 607.
        set16(0x3F, uint16_t(std::lround(ts / 0.0976563f)));
        set16(0x41, uint16_t(int16_t(std::lround((t + 5.0f) * 2.0f))));
        regs_[0x1E] |= 1u << 5;  // ADC_DONE
        // A one-shot conversion switches the ADC off again and flags that it is done; in
        // continuous mode the results are refreshed on each step without that flag.
        if (regs_[kReg2E] & kAdcOneShot) {
            regs_[kReg2E] &= uint8_t(~kAdcEn);
            set_flags(0x24, 1u << 5);
        }
    }
    // Flags come last, so the status registers already hold their new values when the interrupt
    // line falls.
    if (f0) {
        set_flags(kFlag0, f0);
    }
    if (f1) {
        set_flags(kFlag0 + 1, f1);
    }
    if (f4) {
        set_flags(kFlag0 + 3, f4);
    }
}

}  // namespace board
