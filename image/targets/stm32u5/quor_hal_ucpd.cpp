#include "targets/hal/quor_hal_ucpd.h"

#include "core/check.h"
#include "core/critical.h"
#include "lib/toolbox/timers.h"
#include "targets/board/quor_hal_resources.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/hal/quor_hal_dma.h"
#include "targets/stm32u5/quor_hal_dma_regs.h"
#include "targets/stm32u5/quor_hal_gpio.h"
#include "targets/stm32u5/reg.h"
#include "targets/stm32u5/stm32u5_regs.h"

namespace {

constexpr uint32_t kBase = 0x4000DC00u;
constexpr uint32_t kCfg1 = kBase + 0x00u, kCr = kBase + 0x0Cu, kImr = kBase + 0x10u,
                   kSr = kBase + 0x14u, kIcr = kBase + 0x18u, kTxOrdSet = kBase + 0x1Cu,
                   kTxPaySz = kBase + 0x20u, kTxdr = kBase + 0x24u, kRxOrdSet = kBase + 0x28u,
                   kRxdr = kBase + 0x30u;

constexpr uint32_t kCfg1HbitClkDiv = 13u;
constexpr uint32_t kCfg1IfrGap = 14u << 6;
constexpr uint32_t kCfg1TransWin = 9u << 11;
constexpr uint32_t kCfg1PscUcpdClk = 1u << 17;  // 16 MHz / 2
constexpr uint32_t kCfg1RxOrdSetSopHrst = 0x009u << 20;
constexpr uint32_t kCfg1TxDmaEn = 1u << 29;
constexpr uint32_t kCfg1RxDmaEn = 1u << 30;
constexpr uint32_t kCfg1UcpdEn = 1u << 31;

constexpr uint32_t kCrTxSend = 1u << 2;
constexpr uint32_t kCrTxHrst = 1u << 3;
constexpr uint32_t kCrPhyRxEn = 1u << 5;
constexpr uint32_t kCrPhyCcSel = 1u << 6;
constexpr uint32_t kCrAnaSubMode1 = 1u << 7;
constexpr uint32_t kCrAnaModeSink = 1u << 9;
constexpr uint32_t kCrCcEnableBoth = 3u << 10;
constexpr uint32_t kCrFrsRxEn = 1u << 16;
constexpr uint32_t kCrCc1TcDis = 1u << 20;
constexpr uint32_t kCrCc2TcDis = 1u << 21;

constexpr uint32_t kRxPaySz = kBase + 0x2Cu;
constexpr uint32_t kTxEnd =
    QUOR_HAL_UCPD_TXMSGSENT | QUOR_HAL_UCPD_TXMSGDISC | QUOR_HAL_UCPD_TXMSGABT;

constexpr uint32_t kPwrUcpdr = QUOR_PWR_BASE + 0x2Cu;
constexpr uint32_t kPwrUcpdrDbDis = 1u << 0;

// GPDMA1 request lines of UCPD1.
constexpr uint32_t kDmaReqTx = 90u;
constexpr uint32_t kDmaReqRx = 91u;
constexpr uint32_t kDmaPriorityHigh = 3u;

struct {
    QuorHalInterruptISR isr;
    void* context;
    uint32_t rx_channel;
    uint32_t tx_channel;
    size_t rx_size;
    bool rx_armed;
    bool tx_busy;
} ucpd;

uint32_t ch(uint32_t channel, uint32_t reg) {
    return QUOR_GPDMA_CH(channel) + reg;
}

// Stops a channel (whatever it was doing) and clears its flags.
void dma_stop(uint32_t channel) {
    quor_reg_write32(ch(channel, QUOR_GPDMA_CCR), QUOR_GPDMA_CR_RESET);
    quor_reg_write32(ch(channel, QUOR_GPDMA_CFCR), QUOR_GPDMA_SR_ALL);
}

// Byte transfers between RXDR and memory (receive) or memory and TXDR
// (transmit), one byte per request of the peripheral.
void dma_setup(uint32_t channel, bool receive) {
    dma_stop(channel);
    if (receive) {
        quor_reg_write32(ch(channel, QUOR_GPDMA_CTR1), QUOR_GPDMA_TR1_DINC);
        quor_reg_write32(ch(channel, QUOR_GPDMA_CTR2), QUOR_GPDMA_TR2_REQSEL(kDmaReqRx));
        quor_reg_write32(ch(channel, QUOR_GPDMA_CSAR), kRxdr);
    } else {
        quor_reg_write32(ch(channel, QUOR_GPDMA_CTR1), QUOR_GPDMA_TR1_SINC);
        quor_reg_write32(ch(channel, QUOR_GPDMA_CTR2),
                         QUOR_GPDMA_TR2_REQSEL(kDmaReqTx) | QUOR_GPDMA_TR2_DREQ);
        quor_reg_write32(ch(channel, QUOR_GPDMA_CDAR), kTxdr);
    }
}

void dma_start(uint32_t channel, uint32_t memory, size_t size, bool receive) {
    dma_stop(channel);
    quor_reg_write32(ch(channel, receive ? QUOR_GPDMA_CDAR : QUOR_GPDMA_CSAR), memory);
    quor_reg_write32(ch(channel, QUOR_GPDMA_CBR1), (uint32_t)size & QUOR_GPDMA_BR1_BNDT_MASK);
    quor_reg_write32(ch(channel, QUOR_GPDMA_CCR),
                     QUOR_GPDMA_CR_PRIO(kDmaPriorityHigh) | QUOR_GPDMA_CR_EN);
}

// Bytes a channel has yet to move of its block.
size_t dma_left(uint32_t channel) {
    return quor_reg_read32(ch(channel, QUOR_GPDMA_CBR1)) & QUOR_GPDMA_BR1_BNDT_MASK;
}

bool first_event(void* context) {
    return quor_reg_read32(kSr) & (QUOR_HAL_UCPD_TYPECEVT1 | QUOR_HAL_UCPD_TYPECEVT2);
}

// The bytes move by DMA; the driver sees the peripheral's events.
void irq_handler(void* context) {
    const uint32_t sr = quor_reg_read32(kSr);
    if (sr & kTxEnd) {
        ucpd.tx_busy = false;
    }
    const uint32_t events = sr & quor_reg_read32(kImr);
    if (events && ucpd.isr) {
        ucpd.isr(ucpd.context);
    }
}

}  // namespace

extern "C" {

bool quor_hal_ucpd_init(uint32_t rx_dma_channel, uint32_t tx_dma_channel, uint32_t timeout_ms) {
    quor_hal_gpio_init_simple(&gpio_ucpd_cc1, GpioModeAnalog);
    quor_hal_gpio_init_simple(&gpio_ucpd_cc2, GpioModeAnalog);
    quor_hal_bus_enable(QuorHalBusUCPD1);

    quor_reg_write32(kCfg1, kCfg1PscUcpdClk | kCfg1TransWin | kCfg1IfrGap | kCfg1HbitClkDiv |
                                kCfg1RxOrdSetSopHrst);
    quor_reg_clear(kCr, kCrFrsRxEn);
    ucpd.rx_channel = rx_dma_channel;
    ucpd.tx_channel = tx_dma_channel;
    dma_setup(rx_dma_channel, true);
    dma_setup(tx_dma_channel, false);
    quor_reg_write32(kImr,
                     QUOR_HAL_UCPD_TYPECEVT1 | QUOR_HAL_UCPD_TYPECEVT2 | QUOR_HAL_UCPD_RXHRSTDET);
    quor_reg_set(kPwrUcpdr, kPwrUcpdrDbDis);
    quor_reg_set(kCfg1, kCfg1UcpdEn);
    quor_reg_write32(kCr, kCrCcEnableBoth | kCrAnaSubMode1 | kCrAnaModeSink);
    quor_reg_set(kCfg1, kCfg1RxDmaEn | kCfg1TxDmaEn);

    const PreciseTimer timer = precise_timer_create(timeout_ms * 1000u);
    const bool seen = precise_timer_wait_for(timer, first_event, nullptr);
    quor_reg_write32(kIcr, QUOR_HAL_UCPD_TYPECEVT1 | QUOR_HAL_UCPD_TYPECEVT2);
    return seen;
}

void quor_hal_ucpd_set_isr(QuorHalInterruptISR isr, void* context) {
    if (isr) {
        ucpd.isr = isr;
        ucpd.context = context;
        quor_hal_interrupt_set_isr_ex(QuorHalInterruptIdUCPD1, QuorHalInterruptPriorityHighest,
                                      irq_handler, nullptr);
    } else {
        quor_hal_interrupt_set_isr_ex(QuorHalInterruptIdUCPD1, QuorHalInterruptPriorityHighest,
                                      nullptr, nullptr);
        ucpd.isr = nullptr;
    }
}

uint32_t quor_hal_ucpd_get_status(void) {
    return quor_reg_read32(kSr);
}

void quor_hal_ucpd_clear(uint32_t flags) {
    quor_reg_write32(kIcr, flags);
}

uint8_t quor_hal_ucpd_cc_state(uint8_t line) {
    quor_check(line == 1 || line == 2);
    return (uint8_t)((quor_reg_read32(kSr) >> (line == 1 ? 16 : 18)) & 3u);
}

void quor_hal_ucpd_irq_enable(uint32_t flags, bool enable) {
    QUOR_CRITICAL_ENTER();
    if (enable) {
        quor_reg_set(kImr, flags);
    } else {
        quor_reg_clear(kImr, flags);
    }
    QUOR_CRITICAL_EXIT();
}

void quor_hal_ucpd_cc_detectors(bool enable) {
    if (enable) {
        quor_reg_clear(kCr, kCrCc1TcDis | kCrCc2TcDis);
    } else {
        quor_reg_set(kCr, kCrCc1TcDis | kCrCc2TcDis);
    }
}

void quor_hal_ucpd_phy_select(uint8_t line) {
    quor_check(line == 1 || line == 2);
    quor_reg_modify(kCr, kCrPhyCcSel, line == 2 ? kCrPhyCcSel : 0u);
}

void quor_hal_ucpd_rx_enable(bool enable) {
    if (enable) {
        quor_reg_set(kCr, kCrPhyRxEn);
    } else {
        quor_reg_clear(kCr, kCrPhyRxEn);
    }
}

void quor_hal_ucpd_rx_arm(uint8_t* buffer, size_t size) {
    quor_check(buffer);
    QUOR_CRITICAL_ENTER();
    ucpd.rx_size = size;
    ucpd.rx_armed = true;
    dma_start(ucpd.rx_channel, quor_hal_dma_address(buffer), size, true);
    QUOR_CRITICAL_EXIT();
}

size_t quor_hal_ucpd_rx_stop(void) {
    QUOR_CRITICAL_ENTER();
    size_t count = 0;
    if (ucpd.rx_armed) {
        const size_t moved = ucpd.rx_size - dma_left(ucpd.rx_channel);
        const size_t payload = quor_reg_read32(kRxPaySz) & 0x3FFu;
        // A message longer than the buffer counts in full, so that it is
        // seen as damaged; bytes the channel missed make it short.
        count = moved == (payload < ucpd.rx_size ? payload : ucpd.rx_size) ? payload : moved;
    }
    ucpd.rx_armed = false;
    dma_stop(ucpd.rx_channel);
    QUOR_CRITICAL_EXIT();
    return count;
}

uint8_t quor_hal_ucpd_rx_ordset(void) {
    return (uint8_t)(quor_reg_read32(kRxOrdSet) & 7u);
}

bool quor_hal_ucpd_tx_start(const uint8_t* buffer, size_t len, uint32_t ordset) {
    quor_check(buffer && len > 0);
    QUOR_CRITICAL_ENTER();
    const bool busy = ucpd.tx_busy;
    if (!busy) {
        ucpd.tx_busy = true;
        dma_start(ucpd.tx_channel, quor_hal_dma_address(buffer), len, false);
        quor_reg_write32(kTxOrdSet, ordset);
        quor_reg_write32(kTxPaySz, (uint32_t)len);
        quor_reg_set(kCr, kCrTxSend);
    }
    QUOR_CRITICAL_EXIT();
    return !busy;
}

void quor_hal_ucpd_tx_hard_reset(void) {
    QUOR_CRITICAL_ENTER();
    ucpd.tx_busy = false;
    dma_stop(ucpd.tx_channel);
    quor_reg_set(kCr, kCrTxHrst);
    QUOR_CRITICAL_EXIT();
}
}
