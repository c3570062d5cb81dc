// GPIO ports A to J of the virtual STM32U5.
//
// Mode, output type, speed, pull and alternate-function registers as the
// image programs them, the output data register with its atomic set/reset
// forms, and input levels that device models drive. A port whose clock is
// off is a loud error, as is every register the image does not use.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "mcu/mcu.h"

namespace mcu {

class GpioModel : public Peripheral {
  public:
    // Each port behind its own bus clock (AHB2ENR1/AHB2RSTR1 bit n).
    ClockGate clock_gate(uint32_t offset) const override;
    static constexpr uint32_t kBase = 0x42020000u;  // port A; ports are 0x400 apart
    static constexpr uint32_t kPortStride = 0x400u;
    static constexpr unsigned kPorts = 10;  // A..J

    enum : uint32_t {
        MODER = 0x00,
        OTYPER = 0x04,
        OSPEEDR = 0x08,
        PUPDR = 0x0C,
        IDR = 0x10,
        ODR = 0x14,
        BSRR = 0x18,
        AFRL = 0x20,
        AFRH = 0x24,
        BRR = 0x28,
    };
    enum Mode : uint8_t { Input = 0, Output = 1, Alternate = 2, Analog = 3 };

    struct PinState {
        Mode mode;
        bool open_drain;
        uint8_t speed;
        uint8_t pull;  // 0 none, 1 up, 2 down
        uint8_t alt_fn;
        bool output;  // ODR bit
    };

    GpioModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // port 0 = A .. 9 = J; pin 0..15.
    PinState pin(unsigned port, unsigned pin) const;
    // The level the pin's input stage sees (IDR), without a bus access.
    bool level(unsigned port, unsigned pin) const { return (idr(port) >> pin) & 1u; }
    // True when the pin is an alternate-function pin with function `af`.
    bool routed(unsigned port, unsigned pin, unsigned af) const;
    // Level a device drives onto an input pin (pins without a driver read
    // their pull: high with pull-up, else low).
    void drive_input(unsigned port, unsigned pin, bool level);
    // Adds a listener called whenever an output pin changes level.
    void on_output(std::function<void(unsigned port, unsigned pin, bool level)> cb);
    // Called whenever a device changes the level it drives onto a pin.
    void on_input(std::function<void(unsigned port, unsigned pin, bool level)> cb);

  private:
    struct Port {
        uint32_t moder, otyper, ospeedr, pupdr, odr, afrl, afrh;
        uint16_t driven_mask, driven_level;
    };
    void set_odr(unsigned port, uint32_t value);
    uint32_t idr(unsigned port) const;
    Port ports_[kPorts];
    std::vector<std::function<void(unsigned, unsigned, bool)>> on_output_;
    std::function<void(unsigned, unsigned, bool)> on_input_;
};

// The board's GPIO ports, attached to the bus on first use.
GpioModel& gpio_model();

}  // namespace mcu
