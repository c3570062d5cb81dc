// The USB OTG high-speed controller of the virtual STM32U5, as far as a
// device that stays off the bus uses it: the global AHB and reset control,
// VBUS sensing, the session-valid override and the soft disconnect. Its
// core reset completes only while the PHY runs from its clock.
#pragma once

#include <cstdint>

#include "mcu/mcu.h"

namespace mcu {

class UsbOtgModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x42040000u;
    static constexpr uint32_t kSize = 0x40000u;
    static constexpr uint64_t kCoreResetNs = 3'000;
    enum : uint32_t {
        GOTGCTL = 0x000,
        GAHBCFG = 0x008,
        GUSBCFG = 0x00C,
        GRSTCTL = 0x010,
        GCCFG = 0x038,
        DCTL = 0x804,
    };

    UsbOtgModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // Invisible to a host: soft-disconnected, or never connected.
    bool soft_disconnected() const { return dctl_ & 2u; }
    uint32_t gotgctl() const { return gotgctl_; }
    uint32_t gccfg() const { return gccfg_; }
    // Fault hook: the core soft reset never completes.
    void set_stuck_reset(bool stuck) { stuck_reset_ = stuck; }

  private:
    uint32_t gotgctl_ = 0, gahbcfg_ = 0, gusbcfg_ = 0, grstctl_ = 0, gccfg_ = 0, dctl_ = 0;
    bool stuck_reset_ = false;
    EventId reset_event_ = 0;
};

UsbOtgModel& usb_otg_model();

}  // namespace mcu
