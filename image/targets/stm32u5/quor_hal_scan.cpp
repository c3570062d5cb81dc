/*
 * Feeds a byte table to SPI2 in an endless DMA loop, one byte per hardware trigger, while TIM5
 * drives the latch pin and its update event starts bursts of clock pulses from TIM8. Once started,
 * this runs without the CPU, apart from two optional interrupts: TIM5 compare 1, which calls the
 * registered callback, and the channel's transfer-complete, whose handler belongs to the caller.
 * The timers and the feed are set up separately, and starting TIM5 comes last, since TIM8 waits
 * for its trigger.
 */
#include "targets/hal/quor_hal_scan.h"
#include "targets/hal/quor_hal_bus.h"

#include "core/check.h"
#include "targets/board/quor_hal_resources.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/hal/quor_hal_cpu.h"
#include "targets/hal/quor_hal_dma.h"
#include "targets/stm32u5/quor_hal_dma_regs.h"
#include "targets/stm32u5/quor_hal_gpio.h"
#include "targets/stm32u5/quor_hal_spi_regs.h"
#include "targets/stm32u5/reg.h"

namespace {

constexpr uint32_t kRccCcipr1 = 0x46020C00u + 0x0E0u;
constexpr uint32_t kCcipr1Spi2SelMask = 3u << 16;
constexpr uint32_t kCcipr1Spi2SelSysclk = 1u << 16;

// Timer registers (offsets).
constexpr uint32_t kTim5 = 0x40000C00u;
constexpr uint32_t kTim8 = 0x40013400u;
constexpr uint32_t kCr1 = 0x00u, kCr2 = 0x04u, kSmcr = 0x08u, kDier = 0x0Cu, kSr = 0x10u,
                   kEgr = 0x14u, kCcmr1 = 0x18u, kCcmr2 = 0x1Cu, kCcer = 0x20u, kPsc = 0x28u,
                   kArr = 0x2Cu, kRcr = 0x30u, kCcr1 = 0x34u, kCcr2 = 0x38u, kCcr4 = 0x40u,
                   kBdtr = 0x44u;
constexpr uint32_t kCr1Cen = 1u << 0, kCr1Opm = 1u << 3, kCr1Arpe = 1u << 7;
constexpr uint32_t kCr2MmsUpdate = 2u << 4;
constexpr uint32_t kSmcrTriggerFromTim5 = (1u << 20) | 6u;  // TS = ITR4, SMS = trigger mode
constexpr uint32_t kDierCc1ie = 1u << 1;
constexpr uint32_t kSrCc1if = 1u << 1;
constexpr uint32_t kEgrUg = 1u << 0;
constexpr uint32_t kOcToggle = 3u, kOcPwm1 = 6u;
constexpr uint32_t kCcmr1Oc1m = kOcToggle << 4;
constexpr uint32_t kCcmr1Oc2m = kOcPwm1 << 12;
constexpr uint32_t kCcmr2Oc4m = kOcPwm1 << 12;
constexpr uint32_t kCcmr2Oc4pe = 1u << 11;
constexpr uint32_t kCcerCc1e = 1u << 0, kCcerCc1p = 1u << 1, kCcerCc2e = 1u << 4,
                   kCcerCc2p = 1u << 5, kCcerCc4ne = 1u << 14, kCcerCc4np = 1u << 15;
constexpr uint32_t kBdtrMoe = 1u << 15;

constexpr int kTim5Irqn = 48;
constexpr uint32_t kNvicIser = 0xE000E100u;
constexpr uint32_t kNvicIcer = 0xE000E180u;
constexpr uint32_t kNvicIcpr = 0xE000E280u;
constexpr uint32_t kNvicIpr = 0xE000E400u;

// SPI2: 8-bit frames, 160 MHz / 8, simplex transmit master, software select.
constexpr uint32_t kSpiCr1 = QUOR_SPI2_BASE + QUOR_SPI_CR1;
constexpr uint32_t kSpiCfg1 = QUOR_SPI2_BASE + QUOR_SPI_CFG1;
constexpr uint32_t kSpiCfg2 = QUOR_SPI2_BASE + QUOR_SPI_CFG2;
constexpr uint32_t kSpiTxdr = QUOR_SPI2_BASE + QUOR_SPI_TXDR;
// Frame size is stored minus one, so 7 means 8 bits; divider code 2 means divide by 8.
constexpr uint32_t kSpiCfg1Value = 7u | QUOR_SPI_CFG1_TXDMAEN | (2u << QUOR_SPI_CFG1_MBR_SHIFT);
constexpr uint32_t kSpiCfg2Value =
    (1u << QUOR_SPI_CFG2_COMM_SHIFT) | QUOR_SPI_CFG2_MASTER | QUOR_SPI_CFG2_SSM;
constexpr uint32_t kDmaTriggerScan = 46;

QuorHalScanTimerCallback scan_timer_cb;
void* scan_timer_ctx;

// The scan channel's one linked-list item, loaded into CTR1, CTR2, CBR1,
// CSAR, CDAR and CLLR at the end of every pass.
struct ScanNode {
    uint32_t ctr1, ctr2, cbr1, csar, cdar, cllr;
};
// Static because the DMA reads it again after every pass. There is only one, so only one feed can
// run at a time.
ScanNode scan_node;

// An input with pull-down keeps the released line low instead of floating.
void pin_off(const GpioPin* pin) {
    quor_hal_gpio_init(pin, GpioModeInput, GpioPullDown, GpioSpeedLow);
}

}  // namespace

extern "C" {

void TIM5_IRQHandler(void) {
    uint32_t sr = quor_reg_read32(kTim5 + kSr);
    // The compare flag is set on a match even while its interrupt is disabled, so the enable bit
    // is checked too. This also stops a callback from an interrupt that was already pending when
    // it was switched off.
    if ((sr & kSrCc1if) && (quor_reg_read32(kTim5 + kDier) & kDierCc1ie)) {
        // Writing 1 leaves a status flag alone and writing 0 clears it, so this clears compare 1
        // without losing another flag raised since the read.
        quor_reg_write32(kTim5 + kSr, ~kSrCc1if);
        if (scan_timer_cb) {
            scan_timer_cb(scan_timer_ctx);
        }
    }
}

// Leaves the counter stopped and the compare interrupt as it was in the timer;
// quor_hal_scan_timer_start and quor_hal_scan_timer_cc1_irq switch them on. The callback runs in
// interrupt context and must not be null.
void quor_hal_scan_timer_init(uint32_t prescaler, uint32_t reload, uint32_t cc1, uint32_t cc2,
                              QuorHalScanTimerCallback cb, void* context) {
    quor_check(cb);
    scan_timer_cb = cb;
    scan_timer_ctx = context;
    quor_hal_bus_enable(QuorHalBusTIM5);
    quor_reg_write32(kTim5 + kCr1, kCr1Arpe);
    quor_reg_write32(kTim5 + kPsc, prescaler);
    quor_reg_write32(kTim5 + kArr, reload);
    quor_reg_write32(kTim5 + kCr2, kCr2MmsUpdate);
    quor_reg_write32(kTim5 + kCcmr1, kCcmr1Oc1m | kCcmr1Oc2m);
    quor_reg_write32(kTim5 + kCcr1, cc1);
    quor_reg_write32(kTim5 + kCcr2, cc2);
    quor_reg_write32(kTim5 + kCcer, kCcerCc1e | kCcerCc1p | kCcerCc2e | kCcerCc2p);
    // Prescaler and reload are buffered, and this forced update loads them before the first
    // period. It also sets the update flag, hence the status clear after it. The update goes out
    // as a trigger too, so a TIM8 already armed would start on it.
    quor_reg_write32(kTim5 + kEgr, kEgrUg);
    quor_reg_write32(kTim5 + kSr, 0);
    quor_hal_gpio_init_ex(&gpio_front_display_scan_latch, GpioModeAltFunctionPushPull, GpioPullNo,
                          GpioSpeedLow, GpioAltFn2TIM5);
    quor_reg_write8(kNvicIpr + kTim5Irqn, 0);
    // Interrupt 48 is bit 16 of the second register (48 / 32 = 1, 48 % 32 = 16). A stale pending
    // state is dropped before enabling, or the handler could run at once.
    quor_reg_write32(kNvicIcpr + 4u * (kTim5Irqn / 32), 1u << (kTim5Irqn % 32));
    quor_reg_write32(kNvicIser + 4u * (kTim5Irqn / 32), 1u << (kTim5Irqn % 32));
}

void quor_hal_scan_timer_start(void) {
    quor_reg_set(kTim5 + kCr1, kCr1Cen);
}

void quor_hal_scan_timer_cc1_irq(bool enable) {
    if (enable) {
        // Matches set the flag while the interrupt is off; without this clear, enabling would fire
        // for an old match.
        quor_reg_write32(kTim5 + kSr, ~kSrCc1if);
        quor_reg_set(kTim5 + kDier, kDierCc1ie);
    } else {
        quor_reg_clear(kTim5 + kDier, kDierCc1ie);
    }
}

void quor_hal_scan_timer_deinit(void) {
    quor_reg_write32(kNvicIcer + 4u * (kTim5Irqn / 32), 1u << (kTim5Irqn % 32));
    // The barriers make the disable take effect before the timer loses its clock and the callback
    // is cleared, so the handler cannot run in between.
    quor_cpu_dsb();
    quor_cpu_isb();
    quor_hal_bus_disable(QuorHalBusTIM5);
    pin_off(&gpio_front_display_scan_latch);
    scan_timer_cb = nullptr;
}

// Arms a one-shot burst: each TIM5 update starts the counter, and one-pulse mode stops it at its
// own update event, which comes after repetition + 1 periods. A repetition of 63 thus gives 64
// pulses. One period lasts (prescaler + 1) * (reload + 1) timer clocks.
void quor_hal_gclk_timer_init(uint32_t prescaler, uint32_t reload, uint32_t repetition,
                              uint32_t compare) {
    quor_hal_bus_enable(QuorHalBusTIM8);
    quor_reg_write32(kTim8 + kCr1, kCr1Opm);
    quor_reg_write32(kTim8 + kPsc, prescaler);
    quor_reg_write32(kTim8 + kArr, reload);
    quor_reg_write32(kTim8 + kRcr, repetition);
    quor_reg_write32(kTim8 + kSmcr, kSmcrTriggerFromTim5);
    quor_reg_write32(kTim8 + kCcmr2, kCcmr2Oc4m | kCcmr2Oc4pe);
    quor_reg_write32(kTim8 + kCcr4, compare);
    // Only the complementary output is used, with inverted polarity: the pin is low while the
    // count is below compare and high for the rest of the period.
    quor_reg_write32(kTim8 + kCcer, kCcerCc4ne | kCcerCc4np);
    // An advanced timer drives no output until its main output enable is set.
    quor_reg_write32(kTim8 + kBdtr, kBdtrMoe);
    // Loads the buffered prescaler, reload, repetition and compare values, so the first burst
    // already uses them.
    quor_reg_write32(kTim8 + kEgr, kEgrUg);
    quor_hal_gpio_init_ex(&gpio_front_display_gclk, GpioModeAltFunctionPushPull, GpioPullNo,
                          GpioSpeedLow, GpioAltFn3TIM8);
}

void quor_hal_gclk_timer_deinit(void) {
    quor_hal_bus_disable(QuorHalBusTIM8);
    pin_off(&gpio_front_display_gclk);
}

// The caller supplies the channel and must keep the table in place until
// quor_hal_scan_feed_deinit, as the DMA reads it over and over. The size is in bytes and must fit
// the channel's 16-bit block count.
void quor_hal_scan_feed_init(uint32_t ch, const uint8_t* table, uint32_t size, uint8_t preload) {
    // SPI2: transmit-only master, 20 MHz from the system clock.
    quor_reg_modify(kRccCcipr1, kCcipr1Spi2SelMask, kCcipr1Spi2SelSysclk);
    quor_hal_bus_enable(QuorHalBusSPI2);
    quor_reg_write32(kSpiCfg1, kSpiCfg1Value);
    quor_reg_write32(kSpiCfg2, kSpiCfg2Value);
    // With software select, the internal select level must be high before enabling, or the master
    // would see a mode fault.
    quor_reg_write32(kSpiCr1, QUOR_SPI_CR1_SSI);
    quor_reg_write32(kSpiCr1, QUOR_SPI_CR1_SSI | QUOR_SPI_CR1_SPE);
    // A byte-wide write queues exactly one 8-bit frame; a word-wide one would queue four.
    quor_reg_write8(kSpiTxdr, preload);
    quor_reg_write32(kSpiCr1, QUOR_SPI_CR1_SSI | QUOR_SPI_CR1_SPE | QUOR_SPI_CR1_CSTART);
    quor_hal_gpio_init_ex(&gpio_front_display_scan_clk, GpioModeAltFunctionPushPull, GpioPullNo,
                          GpioSpeedMedium, GpioAltFn5SPI2);
    quor_hal_gpio_init_ex(&gpio_front_display_scan_sdi, GpioModeAltFunctionPushPull, GpioPullNo,
                          GpioSpeedMedium, GpioAltFn3SPI2);

    // The channel: one self-linked item, a byte per trigger.
    const uint32_t node = quor_hal_dma_address(&scan_node);
    // Byte width on both sides, and only the source advances; the destination stays on the SPI
    // data register.
    scan_node.ctr1 = QUOR_GPDMA_TR1_SINC;
    // Each byte needs its own trigger edge, and transfer-complete is raised at the end of each
    // item, so once per pass over the table.
    scan_node.ctr2 = QUOR_GPDMA_TR2_REQSEL(QUOR_GPDMA_REQ_SPI2_TX) | QUOR_GPDMA_TR2_DREQ |
                     QUOR_GPDMA_TR2_TRIGM(QUOR_GPDMA_TRIGM_BURST) |
                     QUOR_GPDMA_TR2_TRIGSEL(kDmaTriggerScan) | QUOR_GPDMA_TR2_TRIGPOL(1) |
                     QUOR_GPDMA_TR2_TCEM(QUOR_GPDMA_TCEM_EACH_LLI);
    scan_node.cbr1 = size;
    scan_node.csar = quor_hal_dma_address(table);
    scan_node.cdar = kSpiTxdr;
    // The update bits reload all six registers. Reloading the source address and byte count is
    // what takes the next pass back to the start of the table.
    scan_node.cllr = QUOR_GPDMA_LLR_UT1 | QUOR_GPDMA_LLR_UT2 | QUOR_GPDMA_LLR_UB1 |
                     QUOR_GPDMA_LLR_USA | QUOR_GPDMA_LLR_UDA | QUOR_GPDMA_LLR_ULL |
                     ((node)&QUOR_GPDMA_LLR_LA_MASK);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_RESET);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CFCR, QUOR_GPDMA_SR_ALL);
    // A link address is split: the upper 16 bits go here, the lower ones into CLLR. A node at
    // 0x20001234 gives 0x20000000 and 0x1234.
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CLBAR, node & 0xFFFF0000u);
    // The node is only loaded at the end of a pass, so the first pass needs the same values
    // written by hand.
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CTR1, scan_node.ctr1);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CTR2, scan_node.ctr2);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CBR1, scan_node.cbr1);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CSAR, scan_node.csar);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CDAR, scan_node.cdar);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CLLR, scan_node.cllr);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_PRIO(3));
    quor_reg_set(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_EN);
}

// The channel is stopped and unlinked before SPI2 is disabled and loses its clock, so no further
// byte is written to a dead peripheral.
void quor_hal_scan_feed_deinit(uint32_t ch) {
    quor_reg_set(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_SUSP);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_RESET);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CFCR, QUOR_GPDMA_SR_ALL);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CLLR, 0);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, 0);
    quor_reg_write32(kSpiCr1, QUOR_SPI_CR1_SSI);
    quor_hal_bus_disable(QuorHalBusSPI2);
    pin_off(&gpio_front_display_scan_clk);
    pin_off(&gpio_front_display_scan_sdi);
}

void quor_hal_scan_feed_tc_clear(uint32_t ch) {
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CFCR, QUOR_GPDMA_SR_TCF);
}

// Unlike the TIM5 counterpart, enabling does not clear the flag. Every finished pass sets it, so
// call quor_hal_scan_feed_tc_clear first to wait for the end of the current pass and not fire for
// an earlier one.
void quor_hal_scan_feed_tc_irq(uint32_t ch, bool enable) {
    if (enable) {
        quor_reg_set(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_TCIE);
    } else {
        quor_reg_clear(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_TCIE);
    }
}

}  // extern "C"
