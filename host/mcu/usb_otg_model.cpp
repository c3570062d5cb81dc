/*
 * Register model of the USB OTG block, driven by bus reads and writes. Its registers are mostly
 * plain storage, but a GRSTCTL write can start a core reset that ends later, in an event on the
 * virtual clock, when reset() restores the register values. An offset outside the switches, or an
 * access that is not 32 bits wide, goes to bus_unimplemented.
 */
#include "mcu/usb_otg_model.h"

#include "mcu/rcc_model.h"
#include "mcu/system_models.h"

namespace mcu {

namespace {
constexpr uint32_t kCsrst = 1u << 0;
constexpr uint32_t kAhbIdle = 1u << 31;
constexpr uint32_t kAhb2Enr1OtgHsPhy = 1u << 15;
constexpr uint32_t kCrHseRdy = 1u << 17;
}  // namespace

UsbOtgModel::UsbOtgModel() {
    declare_clock_gate({RccModel::AHB2ENR1, RccModel::AHB2RSTR1, 1u << 14, "OTG_HS"});
    reset();
}

void UsbOtgModel::reset() {
    // A completion still queued from an earlier core reset must not fire on the fresh state;
    // cancel ignores an id that is no longer queued. stuck_reset_ is left alone, so the fault hook
    // outlasts a reset.
    cancel(reset_event_);
    reset_event_ = 0;
    gotgctl_ = 0x00010000u;  // B-device
    gahbcfg_ = 0;
    gusbcfg_ = 0x00001440u;
    grstctl_ = kAhbIdle;
    gccfg_ = 0;
    dctl_ = 0x00000002u;  // soft-disconnected out of reset
}

uint32_t UsbOtgModel::read(uint32_t offset, unsigned size) {
    if (size != 4) {
        bus_unimplemented("OTG_HS", kBase + offset, false);
    }
    switch (offset) {
        case GOTGCTL:
            return gotgctl_;
        case GAHBCFG:
            return gahbcfg_;
        case GUSBCFG:
            return gusbcfg_;
        case GRSTCTL:
            return grstctl_;
        case GCCFG:
            return gccfg_;
        case DCTL:
            return dctl_;
    }
    bus_unimplemented("OTG_HS", kBase + offset, false);
}

void UsbOtgModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4) {
        bus_unimplemented("OTG_HS", kBase + offset, true);
    }
    switch (offset) {
        case GOTGCTL:
            // Only bits 2 to 7 take the written value: 0xFFFFFFFF written after reset reads back
            // as 0x000100FC.
            gotgctl_ = (gotgctl_ & ~0xFCu) | (value & 0xFCu);
            return;
        case GAHBCFG:
            gahbcfg_ = value;
            return;
        case GUSBCFG:
            gusbcfg_ = value;
            return;
        case GRSTCTL: {
            if (!(value & kCsrst) || (grstctl_ & kCsrst)) {
                return;
            }
            // A poll sees CSRST set and AHB idle clear until the event runs. The clocks are
            // sampled only at this write, so a reset begun without them stays pending until
            // reset() is called.
            grstctl_ = (grstctl_ | kCsrst) & ~kAhbIdle;
            // The reset runs in the PHY's clock domain: without the PHY and
            // its reference clock it never ends.
            bool phy_clocked = syscfg_model().usb_phy_on() &&
                               (rcc_model().reg(RccModel::AHB2ENR1) & kAhb2Enr1OtgHsPhy) &&
                               (rcc_model().reg(RccModel::CR) & kCrHseRdy);
            if (phy_clocked && !stuck_reset_) {
                reset_event_ = schedule_in(kCoreResetNs, [this] {
                    reset_event_ = 0;
                    // reset() puts back the soft-disconnected default, so DCTL is carried across a
                    // core reset by hand.
                    uint32_t dctl = dctl_;
                    reset();
                    dctl_ = dctl;
                });
            }
            return;
        }
        case GCCFG:
            gccfg_ = value;
            return;
        case DCTL:
            dctl_ = value;
            return;
    }
    bus_unimplemented("OTG_HS", kBase + offset, true);
}

UsbOtgModel& usb_otg_model() {
    static UsbOtgModel* model = [] {
        auto* m = new UsbOtgModel();
        bus_attach(UsbOtgModel::kBase, UsbOtgModel::kSize, m, "OTG_HS");
        return m;
    }();
    return *model;
}

}  // namespace mcu
