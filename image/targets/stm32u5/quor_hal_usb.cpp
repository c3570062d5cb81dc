#include "targets/hal/quor_hal_usb.h"

#include "core/log.h"
#include "lib/toolbox/timers.h"
#include "targets/board/quor_hal_resources.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/stm32u5/quor_hal_gpio.h"
#include "targets/stm32u5/quor_hal_rcc.h"
#include "targets/stm32u5/reg.h"
#include "targets/stm32u5/stm32u5_regs.h"

#define TAG "QuorHalUsb"

namespace {

constexpr uint32_t kWaitUs = 10000;

constexpr uint32_t kRccCcipr2OtgHsSelMask = 3u << 26;  // 0: HSE

// The PHY's control in SYSCFG.
constexpr uint32_t kSyscfgOtgHsPhyCr = 0x46000400u + 0x74u;
constexpr uint32_t kPhyEn = 1u << 0;
constexpr uint32_t kPhyClkSelMask = 0xFu << 2;
constexpr uint32_t kPhyClkSel16MHz = 3u << 2;

// The OTG_HS controller.
constexpr uint32_t kOtg = 0x42040000u;
constexpr uint32_t kGotgctl = kOtg + 0x000u;
constexpr uint32_t kGahbcfg = kOtg + 0x008u;
constexpr uint32_t kGrstctl = kOtg + 0x010u;
constexpr uint32_t kGccfg = kOtg + 0x038u;
constexpr uint32_t kDctl = kOtg + 0x804u;
constexpr uint32_t kGotgctlBvaloen = 1u << 6;
constexpr uint32_t kGotgctlBvaloval = 1u << 7;
constexpr uint32_t kGahbcfgGintmsk = 1u << 0;
constexpr uint32_t kGrstctlCsrst = 1u << 0;
constexpr uint32_t kGrstctlAhbidl = 1u << 31;
constexpr uint32_t kGccfgVbden = 1u << 21;
constexpr uint32_t kDctlSdis = 1u << 1;

struct Wait {
    uint32_t reg;
    uint32_t mask;
    uint32_t value;
};

bool condition(void* context) {
    const Wait* w = static_cast<const Wait*>(context);
    return (quor_reg_read32(w->reg) & w->mask) == w->value;
}

// True when the bits under mask reached value within the time limit.
bool wait_for(uint32_t reg, uint32_t mask, uint32_t value) {
    Wait w = {reg, mask, value};
    return precise_timer_wait_for(precise_timer_create(kWaitUs), condition, &w);
}

bool power_up() {
    quor_reg_set(QUOR_PWR_SVMCR, QUOR_PWR_SVMCR_USV);
    quor_reg_set(QUOR_PWR_VOSR, QUOR_PWR_VOSR_BOOSTEN);
    if (!wait_for(QUOR_PWR_VOSR, QUOR_PWR_VOSR_BOOSTRDY, QUOR_PWR_VOSR_BOOSTRDY)) {
        QUOR_LOG_E(TAG, "Failed to enable EPOD booster");
        return false;
    }
    quor_reg_set(QUOR_PWR_VOSR, QUOR_PWR_VOSR_USBPWREN | QUOR_PWR_VOSR_USBBOOSTEN);
    if (!wait_for(QUOR_PWR_VOSR, QUOR_PWR_VOSR_USBBOOSTRDY, QUOR_PWR_VOSR_USBBOOSTRDY)) {
        QUOR_LOG_E(TAG, "Failed to enable USBEPOD booster");
        return false;
    }
    return true;
}

bool core_reset() {
    if (!wait_for(kGrstctl, kGrstctlAhbidl, kGrstctlAhbidl)) {
        QUOR_LOG_E(TAG, "AHB is not idle before core reset");
        return false;
    }
    quor_reg_set(kGrstctl, kGrstctlCsrst);
    if (!wait_for(kGrstctl, kGrstctlCsrst, 0)) {
        QUOR_LOG_E(TAG, "Failed to reset USB core");
        return false;
    }
    if (!wait_for(kGrstctl, kGrstctlAhbidl, kGrstctlAhbidl)) {
        QUOR_LOG_E(TAG, "AHB is not idle after core reset");
        return false;
    }
    return true;
}

}  // namespace

extern "C" void quor_hal_usb_init(void) {
    quor_hal_bus_enable(QuorHalBusUSBPHY);
    quor_hal_bus_enable(QuorHalBusOTG_HS);

    quor_reg_clear(QUOR_RCC_CCIPR2, kRccCcipr2OtgHsSelMask);
    quor_reg_modify(kSyscfgOtgHsPhyCr, kPhyClkSelMask, kPhyClkSel16MHz | kPhyEn);
    quor_hal_gpio_init_ex(&gpio_usb_dm, GpioModeAltFunctionPushPull, GpioPullNo, GpioSpeedHigh,
                          GpioAltFn10USB);
    quor_hal_gpio_init_ex(&gpio_usb_dp, GpioModeAltFunctionPushPull, GpioPullNo, GpioSpeedHigh,
                          GpioAltFn10USB);

    if (!power_up()) {
        return;
    }
    quor_reg_clear(kGahbcfg, kGahbcfgGintmsk);
    if (!core_reset()) {
        return;
    }
    // Invisible on the bus: no VBUS sensing, a B-session forced valid, and
    // soft-disconnected.
    quor_reg_clear(kGccfg, kGccfgVbden);
    quor_reg_set(kGotgctl, kGotgctlBvaloen | kGotgctlBvaloval);
    quor_reg_set(kDctl, kDctlSdis);
    QUOR_LOG_I(TAG, "Init OK");
}
