/*
 * Keeps one register set per port and works out pin levels from it on demand; the input register
 * is not stored but computed by idr(). Writes to ODR, BSRR and BRR end in set_odr(), which
 * compares levels before and after and then tells the input callback and the output listeners.
 * Device models enter from the other side through drive_input(), whose levels idr() merges with
 * mode, pull and output data. pin() and routed() let models ask how a pin is configured.
 */
#include "mcu/gpio_model.h"

#include <string>

#include "mcu/rcc_model.h"

namespace mcu {

namespace {
// Indexed by port number, so the order must follow the address order of the ports.
const char* const kPortNames[GpioModel::kPorts] = {"GPIOA", "GPIOB", "GPIOC", "GPIOD", "GPIOE",
                                                   "GPIOF", "GPIOG", "GPIOH", "GPIOI", "GPIOJ"};
}

GpioModel::GpioModel() {
    reset();
}

// The port follows from the address: offset 0x810 / 0x400 = 2, so GPIOC and bit 2 of the enable
// and reset registers. Past the last port the gate is empty.
ClockGate GpioModel::clock_gate(uint32_t offset) const {
    unsigned port = offset / kPortStride;
    if (port >= kPorts) {
        return {};
    }
    return {RccModel::AHB2ENR1, RccModel::AHB2RSTR1, 1u << port, kPortNames[port]};
}

// Restores registers and releases driven pins without calling anyone; the registered callbacks
// stay.
void GpioModel::reset() {
    for (unsigned i = 0; i < kPorts; ++i) {
        Port& p = ports_[i];
        // Reset values; ports A and B carry the debug pins.
        p.moder = i == 0 ? 0xABFFFFFFu : i == 1 ? 0xFFFFFEBFu : 0xFFFFFFFFu;
        p.otyper = 0;
        p.ospeedr = i == 0 ? 0x0C000000u : i == 1 ? 0x000000C0u : 0;
        // Two bits per pin: 0x64000000 pulls pin 15 up, pin 14 down and pin 13 up on port A, and
        // 0x100 pulls pin 4 up on port B.
        p.pupdr = i == 0 ? 0x64000000u : i == 1 ? 0x00000100u : 0;
        p.odr = p.afrl = p.afrh = 0;
        p.driven_mask = p.driven_level = 0;
    }
}

namespace {

// One bit per pin where the pin's 2-bit field equals `value`.
uint32_t pins_where(uint32_t fields, uint32_t value) {
    // The multiplication copies `value` (0 to 3) into all 16 fields, and the inverted XOR leaves
    // 11 where a field matches. For fields 0x9 (pin 0 is 1, pin 1 is 2) and value 1 it gives
    // 0xAAAAAAA3, and the next two lines reduce that to 0x1: pin 0 only.
    uint32_t match = ~(fields ^ (value * 0x55555555u));
    match &= match >> 1;
    match &= 0x55555555u;
    // Gather the even bits into the low half.
    match = (match | (match >> 1)) & 0x33333333u;
    // Each step closes the gaps between groups of bits. Matches for pins 0 and 2 arrive as 0x11
    // and leave this line as 0x05.
    match = (match | (match >> 2)) & 0x0F0F0F0Fu;
    match = (match | (match >> 4)) & 0x00FF00FFu;
    match = (match | (match >> 8)) & 0x0000FFFFu;
    return match;
}

}  // namespace

// Computes what each pin reads: outputs their ODR bit, analog pins 0, the others the driven level
// or their pull. Pull-down and no pull both read 0. A driven level affects an output only when it
// is open-drain and pulled low.
uint32_t GpioModel::idr(unsigned port) const {
    const Port& p = ports_[port];
    const uint32_t output = pins_where(p.moder, Output);
    const uint32_t analog = pins_where(p.moder, Analog);
    const uint32_t pulled_up = pins_where(p.pupdr, 1u);
    const uint32_t driven = p.driven_mask;
    // An open-drain line that is released reads low when a device pulls it.
    const uint32_t pulled_low = p.otyper & driven & ~uint32_t(p.driven_level);
    const uint32_t out_level = p.odr & ~pulled_low;
    // Inputs (and alternate-function pins) read what drives them, else their pull.
    const uint32_t in_level = (driven & p.driven_level) | (~driven & pulled_up);
    return ((output & out_level) | (~output & ~analog & in_level)) & 0xFFFFu;
}

// Stores a new ODR and reports what changed. The two reports can differ: an open-drain pin
// released while a device holds it low reaches the output listeners as 1, but its read level stays
// 0, so the input callback is not called.
void GpioModel::set_odr(unsigned port, uint32_t value) {
    Port& p = ports_[port];
    uint32_t changed = (p.odr ^ value) & 0xFFFFu;
    // Taken before the store, or there would be nothing to compare with.
    uint32_t level_before = idr(port);
    p.odr = value & 0xFFFFu;
    // The input stage (and so EXTI) sees an output's own level changes.
    uint32_t level_changed = (level_before ^ idr(port)) & changed;
    for (unsigned n = 0; n < 16; ++n) {
        if ((level_changed & (1u << n)) && on_input_) {
            // The level is read afresh for each call, because an earlier callback may have driven
            // a pin meanwhile.
            on_input_(port, n, (idr(port) >> n) & 1u);
        }
    }
    for (unsigned n = 0; n < 16; ++n) {
        if ((changed & (1u << n)) && ((p.moder >> (2 * n)) & 3u) == Output) {
            for (auto& listener : on_output_) {
                listener(port, n, (p.odr >> n) & 1u);
            }
        }
    }
}

uint32_t GpioModel::read(uint32_t offset, unsigned size) {
    unsigned port = offset / kPortStride;
    uint32_t reg = offset % kPortStride;
    if (port >= kPorts || size != 4) {
        bus_unimplemented("GPIO", kBase + offset, false);
    }
    const Port& p = ports_[port];
    switch (reg) {
        case MODER:
            return p.moder;
        case OTYPER:
            return p.otyper;
        case OSPEEDR:
            return p.ospeedr;
        case PUPDR:
            return p.pupdr;
        case IDR:
            return idr(port);
        case ODR:
            return p.odr;
        case AFRL:
            return p.afrl;
        case AFRH:
            return p.afrh;
        default:
            bus_unimplemented(kPortNames[port], kBase + offset, false);
    }
}

void GpioModel::write(uint32_t offset, uint32_t value, unsigned size) {
    unsigned port = offset / kPortStride;
    uint32_t reg = offset % kPortStride;
    if (port >= kPorts || size != 4) {
        bus_unimplemented("GPIO", kBase + offset, true);
    }
    Port& p = ports_[port];
    switch (reg) {
        case MODER:
            p.moder = value;
            break;
        case OTYPER:
            p.otyper = value & 0xFFFFu;
            break;
        case OSPEEDR:
            p.ospeedr = value;
            break;
        case PUPDR:
            p.pupdr = value;
            break;
        case ODR:
            // ODR, BSRR and BRR share set_odr(), so listeners see the same events whichever
            // register software uses.
            set_odr(port, value);
            break;
        case BSRR:
            set_odr(port, (p.odr | (value & 0xFFFFu)) & ~(value >> 16));
            break;
        case BRR:
            set_odr(port, p.odr & ~(value & 0xFFFFu));
            break;
        case AFRL:
            p.afrl = value;
            break;
        case AFRH:
            p.afrh = value;
            break;
        default:
            bus_unimplemented(kPortNames[port], kBase + offset, true);
    }
}

GpioModel::PinState GpioModel::pin(unsigned port, unsigned n) const {
    const Port& p = ports_[port];
    PinState s;
    s.mode = static_cast<Mode>((p.moder >> (2 * n)) & 3u);
    s.open_drain = (p.otyper >> n) & 1u;
    s.speed = (p.ospeedr >> (2 * n)) & 3u;
    s.pull = (p.pupdr >> (2 * n)) & 3u;
    // Four bits per pin, eight pins per register: pin 10 is in AFRH at bit 4 * (10 - 8) = 8.
    s.alt_fn = n < 8 ? (p.afrl >> (4 * n)) & 0xFu : (p.afrh >> (4 * (n - 8))) & 0xFu;
    s.output = (p.odr >> n) & 1u;
    return s;
}

bool GpioModel::routed(unsigned port, unsigned n, unsigned af) const {
    PinState s = pin(port, n);
    return s.mode == Alternate && s.alt_fn == af;
}

// Once driven, a pin stays driven until reset(). The callback follows the level the pin reads, so
// driving a pulled-up input high for the first time reports nothing.
void GpioModel::drive_input(unsigned port, unsigned n, bool level) {
    Port& p = ports_[port];
    bool before = (idr(port) >> n) & 1u;
    p.driven_mask |= uint16_t(1u << n);
    p.driven_level = uint16_t(level ? (p.driven_level | (1u << n)) : (p.driven_level & ~(1u << n)));
    bool after = (idr(port) >> n) & 1u;
    if (on_input_ && before != after) {
        on_input_(port, n, after);
    }
}

void GpioModel::on_input(std::function<void(unsigned, unsigned, bool)> cb) {
    // There is a single input callback, and a new one replaces the old; on_output() below adds to
    // a list.
    on_input_ = std::move(cb);
}

void GpioModel::on_output(std::function<void(unsigned, unsigned, bool)> cb) {
    on_output_.push_back(std::move(cb));
}

GpioModel& gpio_model() {
    // Created and attached on the first call; later calls return the same object.
    static GpioModel* model = [] {
        auto* m = new GpioModel();
        bus_attach(GpioModel::kBase, GpioModel::kPorts * GpioModel::kPortStride, m, "GPIO");
        return m;
    }();
    return *model;
}

}  // namespace mcu
