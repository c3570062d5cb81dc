/*
 * Drives OCTOSPI1 as a data-only output on two lines, fed by single bytes or by a GPDMA channel
 * that the caller picks. Init sets up clocks, pins and the peripheral. For a DMA transfer the
 * channel is initialised once, then armed with a buffer and started for each block, and completion
 * is seen through the idle or transfer-complete flag or its interrupt. All channel state lives in
 * the GPDMA registers.
 */
#include "targets/hal/quor_hal_octospi.h"

#include "targets/board/quor_hal_resources.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/hal/quor_hal_dma.h"
#include "targets/stm32u5/quor_hal_dma_regs.h"
#include "targets/stm32u5/quor_hal_gpio.h"
#include "targets/stm32u5/reg.h"

namespace {

constexpr uint32_t kOctospi = 0x420D1400u;
constexpr uint32_t kCr = kOctospi + 0x000u;
constexpr uint32_t kDcr1 = kOctospi + 0x008u;
constexpr uint32_t kDcr2 = kOctospi + 0x00Cu;
constexpr uint32_t kDlr = kOctospi + 0x040u;
constexpr uint32_t kDr = kOctospi + 0x050u;
constexpr uint32_t kCcr = kOctospi + 0x100u;
constexpr uint32_t kWccr = kOctospi + 0x180u;
constexpr uint32_t kCrEn = 1u << 0;
constexpr uint32_t kCrDmaen = 1u << 2;
constexpr uint32_t kDcr1MemoryType2DevSize = 0x021F0000u;
constexpr uint32_t kDataOnTwoLines = 0x02000000u;

constexpr uint32_t kOctospim = 0x420C4000u;
constexpr uint32_t kPcr1 = kOctospim + 0x04u;
constexpr uint32_t kPcrClken = 1u << 0;
constexpr uint32_t kPcrDqsen = 1u << 4;

}  // namespace

extern "C" {

void quor_hal_octospi_init(uint32_t prescaler) {
    quor_hal_bus_enable(QuorHalBusOCTOSPI1);
    quor_hal_bus_enable(QuorHalBusOCTOSPIM);
    static const GpioPin* const pins[] = {&gpio_front_display_sdi_ospi_d0,
                                          &gpio_front_display_le_ospi_d1,
                                          &gpio_front_display_dclk_ospi_clk};
    for (const GpioPin* pin : pins) {
        quor_hal_gpio_init_ex(pin, GpioModeAltFunctionPushPull, GpioPullNo, GpioSpeedMedium,
                              GpioAltFn10OCTOSPI1);
    }
    quor_reg_write32(kDcr1, kDcr1MemoryType2DevSize);
    // The field is eight bits wide and the peripheral divides by its value plus one: 0 leaves the
    // clock undivided, 3 divides it by 4.
    quor_reg_write32(kDcr2, prescaler & 0xFFu);
    // All ones leaves the length undefined, so no byte count ends the transfer.
    quor_reg_write32(kDlr, 0xFFFFFFFFu);
    // The instruction and address fields stay zero, so bytes go out with no command phase ahead of
    // them.
    quor_reg_write32(kCcr, kDataOnTwoLines);
    quor_reg_write32(kWccr, kDataOnTwoLines);
    quor_reg_set(kCr, kCrDmaen);
    quor_reg_set(kCr, kCrEn);
    quor_reg_set(kPcr1, kPcrClken | kPcrDqsen);
}

void quor_hal_octospi_deinit(void) {
    quor_reg_clear(kCr, kCrEn | kCrDmaen);
}

void quor_hal_octospi_write_byte(uint8_t byte) {
    // The access width sets how much enters the FIFO, so this has to stay a byte write.
    quor_reg_write8(kDr, byte);
}

void quor_hal_octospi_dma_init(uint32_t ch) {
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_RESET);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CFCR, QUOR_GPDMA_SR_ALL);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_PRIO(3));
}

void quor_hal_octospi_dma_deinit(uint32_t ch) {
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_SUSP);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_RESET);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CFCR, QUOR_GPDMA_SR_ALL);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, 0);
}

// Prepares one block but does not start it. The buffer must stay valid until the transfer is
// complete.
void quor_hal_octospi_dma_arm(uint32_t ch, const uint8_t* data, uint32_t size) {
    // Read first, because the whole-register writes below would lose the caller's interrupt
    // setting.
    const uint32_t tcie = quor_reg_read32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR) & QUOR_GPDMA_CR_TCIE;
    quor_reg_set(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_SUSP);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_RESET);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_PRIO(3) | tcie);
    // Burst fields hold the length minus one, so 63 means 64 beats. Only the source increments;
    // the destination stays on the data register.
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CTR1,
                     QUOR_GPDMA_TR1_SINC | QUOR_GPDMA_TR1_SBL(63) | QUOR_GPDMA_TR1_DBL(63));
    quor_reg_write32(
        QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CTR2,
        QUOR_GPDMA_TR2_REQSEL(QUOR_GPDMA_REQ_OCTOSPI1) | QUOR_GPDMA_TR2_DREQ | QUOR_GPDMA_TR2_BREQ);
    // With no linked item to load, the channel stops after this block.
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CLLR, 0);
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CSAR, quor_hal_dma_address(data));
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CDAR, kDr);
    // The count has 16 bits: 65535 is the largest size, and 65536 would become 0.
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CBR1, size & 0xFFFFu);
}

void quor_hal_octospi_dma_start(uint32_t ch) {
    quor_reg_set(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_EN);
}

bool quor_hal_octospi_dma_is_idle(uint32_t ch) {
    return (quor_reg_read32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CSR) & QUOR_GPDMA_SR_IDLEF) != 0;
}

bool quor_hal_octospi_dma_tc_flag(uint32_t ch) {
    return (quor_reg_read32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CSR) & QUOR_GPDMA_SR_TCF) != 0;
}

void quor_hal_octospi_dma_tc_clear(uint32_t ch) {
    // Flags clear by writing one, so a plain write leaves the others standing.
    quor_reg_write32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CFCR, QUOR_GPDMA_SR_TCF);
}

void quor_hal_octospi_dma_tc_irq(uint32_t ch, bool enable) {
    if (enable) {
        quor_reg_set(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_TCIE);
    } else {
        quor_reg_clear(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_TCIE);
    }
}

bool quor_hal_octospi_dma_tc_irq_enabled(uint32_t ch) {
    return (quor_reg_read32(QUOR_GPDMA_CH(ch) + QUOR_GPDMA_CCR) & QUOR_GPDMA_CR_TCIE) != 0;
}

}  // extern "C"
