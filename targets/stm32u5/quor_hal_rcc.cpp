#include "targets/hal/quor_hal_rcc.h"

#include "core/check.h"
#include "targets/stm32u5/reg.h"

namespace {

constexpr uint32_t kCr = QUOR_RCC_BASE + 0x000u;
constexpr uint32_t kPll1Cfgr = QUOR_RCC_BASE + 0x028u;
constexpr uint32_t kPll1Divr = QUOR_RCC_BASE + 0x034u;
constexpr uint32_t kAhb2Rstr1 = QUOR_RCC_BASE + 0x064u;
constexpr uint32_t kAhb2Enr1 = QUOR_RCC_BASE + 0x08Cu;
constexpr uint32_t kCcipr2 = QUOR_RCC_BASE + 0x0E4u;

constexpr uint32_t kCrHseOn = 1u << 16;
constexpr uint32_t kCrHseRdy = 1u << 17;
constexpr uint32_t kCrPll1On = 1u << 24;
constexpr uint32_t kCrPll1Rdy = 1u << 25;

constexpr uint32_t kPllSrcHse = 3u;
constexpr uint32_t kPllRge8To16 = 3u << 2;
constexpr uint32_t kPllPEn = 1u << 16;
constexpr uint32_t kPllREn = 1u << 18;
constexpr uint32_t kPllCfgMask = 0x3u | (0xFu << 8);  // source, M
// N - 1 = 9, P - 1 = 0, Q - 1 = 1 (reset), R - 1 = 0.
constexpr uint32_t kPll1Div = 9u | (0u << 9) | (1u << 16) | (0u << 24);
constexpr uint32_t kPllDivNP = 0x1FFu | (0x7Fu << 9);

constexpr uint32_t kSdmmc1 = 1u << 27;
constexpr uint32_t kGpioAll = 0x3FFu;  // GPIOA..GPIOJ
constexpr uint32_t kSdmmcSel = 1u << 14;

}  // namespace

extern "C" {

void quor_hal_rcc_pll1_init(void) {
    quor_reg_set(kCr, kCrHseOn);
    while (!(quor_reg_read32(kCr) & kCrHseRdy)) {
    }
    // PLL1 must be off while it is configured.
    quor_reg_clear(kCr, kCrPll1On);
    while (quor_reg_read32(kCr) & kCrPll1Rdy) {
    }
    quor_reg_write32(kPll1Cfgr, kPllSrcHse | kPllRge8To16 | kPllPEn | kPllREn);
    quor_reg_write32(kPll1Divr, kPll1Div);
    quor_reg_set(kCr, kCrPll1On);
    while (!(quor_reg_read32(kCr) & kCrPll1Rdy)) {
    }
}

void quor_hal_rcc_gpio_enable_all(void) {
    quor_reg_set(kAhb2Enr1, kGpioAll);
    (void)quor_reg_read32(kAhb2Enr1);
}

void quor_hal_rcc_gpio_disable_all(void) {
    quor_reg_clear(kAhb2Enr1, kGpioAll);
}

void quor_hal_rcc_sdmmc_select_pll1p(void) {
    quor_reg_set(kCcipr2, kSdmmcSel);
}

void quor_hal_rcc_sdmmc1_enable(void) {
    quor_reg_set(kAhb2Enr1, kSdmmc1);
    (void)quor_reg_read32(kAhb2Enr1);
    quor_reg_clear(kAhb2Rstr1, kSdmmc1);
}

uint32_t quor_hal_rcc_get_sdmmc_clock_hz(void) {
    quor_check(quor_reg_read32(kCcipr2) & kSdmmcSel);
    quor_check((quor_reg_read32(kPll1Cfgr) & kPllCfgMask) == kPllSrcHse);
    quor_check((quor_reg_read32(kPll1Divr) & kPllDivNP) == (kPll1Div & kPllDivNP));
    return 160000000u;
}
}
