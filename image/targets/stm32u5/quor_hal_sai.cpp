/*
 * Sets up SAI1 block A as an I2S transmit master near 44.1 kHz and reserves a GPDMA channel whose
 * interrupts become callbacks or crashes. Init routes the pins, stops the block, programs divider,
 * frame and slots, then claims the channel. It leaves the block disabled and the channel's
 * transfer registers unwritten, so whoever plays audio fills those in, enables the channel and
 * then the block. The global quor_hal_sai joins the two sides: the interrupt handler takes the
 * channel number, callback and context from it.
 */
#include "targets/hal/quor_hal_sai.h"
#include "targets/hal/quor_hal_bus.h"

#include "core/check.h"
#include "core/log.h"
#include "targets/board/quor_hal_resources.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/hal/quor_hal_clock.h"
#include "targets/hal/quor_hal_dma.h"
#include "targets/hal/quor_hal_interrupt.h"
#include "targets/stm32u5/quor_hal_dma_regs.h"
#include "targets/stm32u5/quor_hal_gpio.h"
#include "targets/stm32u5/reg.h"

#define TAG "QuorHalSAI"

namespace {

constexpr uint32_t kSai1 = 0x40015400u;
constexpr uint32_t kGcr = kSai1 + 0x00u, kAcr1 = kSai1 + 0x04u, kAcr2 = kSai1 + 0x08u,
                   kAfrcr = kSai1 + 0x0Cu, kAslotr = kSai1 + 0x10u, kPdmcr = kSai1 + 0x44u;

constexpr uint32_t kCr1Mode_MasterTx = 0u << 0;
constexpr uint32_t kCr1Ds16 = 4u << 5;
constexpr uint32_t kCr1Ckstr = 1u << 9;
// With two slots in the frame, mono mode repeats slot 0 in slot 1, so memory holds one 16-bit
// sample per frame.
constexpr uint32_t kCr1Mono = 1u << 12;
constexpr uint32_t kCr1SaiEn = 1u << 16;
constexpr uint32_t kCr1DmaEn = 1u << 17;
constexpr unsigned kCr1MckdivShift = 20;
constexpr uint32_t kCr2FthEmpty = 0u;
// An I2S frame: 32 bit clocks (31 + 1), with frame sync active for 16 of them (15 + 1) and
// asserted one bit ahead of the data.
constexpr uint32_t kFrcrFrl32 = 31u;
constexpr uint32_t kFrcrFsall16 = 15u << 8;
constexpr uint32_t kFrcrFsdef = 1u << 16;
constexpr uint32_t kFrcrFsoff = 1u << 18;
constexpr uint32_t kSlotrSlotsz16 = 1u << 6;
constexpr uint32_t kSlotrNbslot2 = 1u << 8;
constexpr uint32_t kSlotrSloten = 0xFFFFu << 16;

// RCC.
constexpr uint32_t kRcc = 0x46020C00u;
constexpr uint32_t kRccCcipr2 = kRcc + 0x0E4u;
constexpr uint32_t kCcipr2Sai1SelMask = 7u << 5;
constexpr uint32_t kCcipr2Sai1SelPll1P = 2u << 5;

constexpr uint32_t kAudioMclkHz = 44100u * 256u;

// Runs in interrupt context, and so does the callback. The flag is cleared before the callback, so
// an event that arrives meanwhile raises the interrupt again instead of being wiped afterwards.
// With no callback set the event is dropped.
void isr(void*) {
    const uint32_t ch = QUOR_GPDMA_CH(quor_hal_sai.dma_channel);
    const uint32_t sr = quor_reg_read32(ch + QUOR_GPDMA_CSR);
    if (sr & QUOR_GPDMA_SR_TCF) {
        quor_reg_write32(ch + QUOR_GPDMA_CFCR, QUOR_GPDMA_SR_TCF);
        if (quor_hal_sai.callback) {
            quor_hal_sai.callback(QuorHalSaiEventTransferComplete, quor_hal_sai.callback_context);
        }
    }
    if (sr & QUOR_GPDMA_SR_HTF) {
        quor_reg_write32(ch + QUOR_GPDMA_CFCR, QUOR_GPDMA_SR_HTF);
        if (quor_hal_sai.callback) {
            quor_hal_sai.callback(QuorHalSaiEventHalfTransfer, quor_hal_sai.callback_context);
        }
    }
    if (sr & QUOR_GPDMA_SR_TOF) {
        quor_reg_write32(ch + QUOR_GPDMA_CFCR, QUOR_GPDMA_SR_TOF);
        quor_crash("SAI DMA trigger overrun");
    } else if (sr & QUOR_GPDMA_SR_USEF) {
        quor_reg_write32(ch + QUOR_GPDMA_CFCR, QUOR_GPDMA_SR_USEF);
        quor_crash("SAI DMA user setting error Hi");
    } else if (sr & QUOR_GPDMA_SR_ULEF) {
        quor_reg_write32(ch + QUOR_GPDMA_CFCR, QUOR_GPDMA_SR_ULEF);
        quor_crash("SAI DMA user setting error Lo");
    } else if (sr & QUOR_GPDMA_SR_DTEF) {
        quor_reg_write32(ch + QUOR_GPDMA_CFCR, QUOR_GPDMA_SR_DTEF);
        quor_crash("SAI DMA data transfer error");
    }
}

// Claims the channel and prepares only its interrupts; having no free channel fails the check.
void init_dma() {
    quor_check(quor_hal_dma_allocate_gpdma_channel(&quor_hal_sai.dma_channel));
    const uint32_t ch = QUOR_GPDMA_CH(quor_hal_sai.dma_channel);
    quor_reg_set(ch + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_TCIE | QUOR_GPDMA_CR_HTIE | QUOR_GPDMA_CR_TOIE |
                                          QUOR_GPDMA_CR_USEIE | QUOR_GPDMA_CR_ULEIE |
                                          QUOR_GPDMA_CR_DTEIE);
    quor_hal_interrupt_set_isr(
        (QuorHalInterruptId)quor_hal_dma_get_gpdma_interrupt_id(quor_hal_sai.dma_channel), isr,
        nullptr);
}

}  // namespace

extern "C" {

QuorHalSai quor_hal_sai;

void quor_hal_sai_init_pins(QuorHalSaiPinDriver driver) {
    static const GpioPin* const pins[] = {&gpio_i2s_sd, &gpio_i2s_fs, &gpio_i2s_sck};
    for (const GpioPin* pin : pins) {
        if (driver == QuorHalSaiPinDriverPeripheral) {
            quor_hal_gpio_init_ex(pin, GpioModeAltFunctionPushPull, GpioPullNo, GpioSpeedLow,
                                  GpioAltFn13SAI1);
        } else {
            quor_hal_gpio_init(pin, GpioModeOutputPushPull, GpioPullNo, GpioSpeedLow);
        }
    }
}

// Clearing the enable bit is a request: it reads back as 1 until the current frame ends. The wait
// is counted in register reads, 91428 of them at a 160 MHz core clock (22857 * 4); false means the
// block was still on after the last.
bool quor_hal_sai_disable(void) {
    quor_reg_clear(kAcr1, kCr1SaiEn);
    // The block stops at the end of its frame.
    const uint32_t polls = (SystemCoreClock / 7000u) * 4u;
    for (uint32_t i = 0; i < polls; i++) {
        if (!(quor_reg_read32(kAcr1) & kCr1SaiEn)) {
            return true;
        }
    }
    return false;
}

bool quor_hal_sai_init(void) {
    quor_reg_modify(kRccCcipr2, kCcipr2Sai1SelMask, kCcipr2Sai1SelPll1P);
    quor_hal_bus_enable(QuorHalBusSAI1);

    quor_hal_sai_init_pins(QuorHalSaiPinDriverPeripheral);

    // The configuration registers below may only change while the block is off.
    if (!quor_hal_sai_disable()) {
        QUOR_LOG_E(TAG, "quor_hal_sai_disable failed");
        return false;
    }
    quor_reg_write32(kGcr, 0);

    const uint32_t f = quor_hal_clock_get_freq(QuorHalClockHwSAI1);
    // The divider in tenths, where only a last digit of 9 rounds up: 160 MHz gives 141 and so 14,
    // while 149 would give 15.
    const uint32_t q = (uint32_t)((uint64_t)f * 10u / kAudioMclkHz);
    const uint32_t mckdiv = q / 10u + (q % 10u == 9u ? 1u : 0u);
    quor_check(mckdiv != 0);
    const uint32_t rate = f / (mckdiv * 256u);
    QUOR_LOG_I(TAG, "mckdiv: %lu, real_freq: %lu", (unsigned long)mckdiv, (unsigned long)rate);
    // Hundredths of a percent, rounded; the logger has no floating point.
    const int64_t diff = (int64_t)rate - 44100;
    // For 44642 Hz: 542 * 10000 + 22050, over 44100, is 123, logged as 1.23%.
    const int64_t bp = (diff * 10000 + (diff < 0 ? -22050 : 22050)) / 44100;
    const int64_t mag = bp < 0 ? -bp : bp;
    QUOR_LOG_I(TAG, "error: %s%ld.%02ld%%", bp < 0 ? "-" : "", (long)(mag / 100),
               (long)(mag % 100));
    // The divider field has six bits; a larger value would spill into the bits above it.
    quor_check(mckdiv <= 63);

    quor_reg_write32(
        kAcr1, kCr1Mode_MasterTx | kCr1Ds16 | kCr1Ckstr | kCr1Mono | (mckdiv << kCr1MckdivShift));
    quor_reg_write32(kAcr2, kCr2FthEmpty);
    quor_reg_write32(kAfrcr, kFrcrFrl32 | kFrcrFsall16 | kFrcrFsdef | kFrcrFsoff);
    quor_reg_write32(kAslotr, kSlotrSlotsz16 | kSlotrNbslot2 | kSlotrSloten);
    quor_reg_write32(kPdmcr, 0);

    init_dma();
    // Must follow the full write of this register above, which leaves the DMA bit clear.
    quor_reg_set(kAcr1, kCr1DmaEn);
    QUOR_LOG_I(TAG, "quor_hal_sai_init done");
    return true;
}
}
