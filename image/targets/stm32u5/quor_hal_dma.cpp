#include "targets/hal/quor_hal_dma.h"

#include "core/check.h"
#include "core/critical.h"
#include "lib/toolbox/timers.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/hal/quor_hal_interrupt.h"
#include "targets/stm32u5/quor_hal_dma_regs.h"
#include "targets/stm32u5/reg.h"

namespace {

// Channels 12..15 are the two-dimensional ones; they are kept for drivers
// that need them.
constexpr uint32_t kLastLinearChannel = 11;
// A running channel stops at the end of its current burst.
constexpr uint32_t kSuspendTimeoutUs = 1000;

void channel_reset(uint32_t channel) {
    const uint32_t ch = QUOR_GPDMA_CH(channel);
    if (quor_reg_read32(ch + QUOR_GPDMA_CCR) & QUOR_GPDMA_CR_EN) {
        quor_reg_set(ch + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_SUSP);
        const PreciseTimer timer = precise_timer_create(kSuspendTimeoutUs);
        while (
            !(quor_reg_read32(ch + QUOR_GPDMA_CSR) & (QUOR_GPDMA_SR_SUSPF | QUOR_GPDMA_SR_IDLEF))) {
            // A channel that will not suspend is a broken bus: nothing safe is left.
            quor_check(!precise_timer_is_expired(timer));
        }
    }
    quor_reg_write32(ch + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_RESET);
    quor_reg_write32(ch + QUOR_GPDMA_CCR, 0);
    quor_reg_write32(ch + QUOR_GPDMA_CTR1, 0);
    quor_reg_write32(ch + QUOR_GPDMA_CTR2, 0);
    quor_reg_write32(ch + QUOR_GPDMA_CBR1, 0);
    quor_reg_write32(ch + QUOR_GPDMA_CSAR, 0);
    quor_reg_write32(ch + QUOR_GPDMA_CDAR, 0);
    quor_reg_write32(ch + QUOR_GPDMA_CLLR, 0);
    quor_reg_write32(ch + QUOR_GPDMA_CLBAR, 0);
    quor_reg_write32(ch + QUOR_GPDMA_CFCR, QUOR_GPDMA_SR_ALL);
}

}  // namespace

extern "C" {

QuorHalGpdmaChannel quor_hal_gpdma_channel[QUOR_HAL_GPDMA_CHANNELS];
QuorHalLpdmaChannel quor_hal_lpdma_channel[QUOR_HAL_LPDMA_CHANNELS];

void quor_hal_dma_init_early(void) {
    quor_hal_bus_enable(QuorHalBusGPDMA1);
    quor_hal_bus_enable(QuorHalBusLPDMA1);
}

void quor_hal_dma_deinit_early(void) {
    quor_hal_bus_disable(QuorHalBusGPDMA1);
    quor_hal_bus_disable(QuorHalBusLPDMA1);
}

bool quor_hal_dma_allocate_gpdma_channel(uint32_t* gpdma_channel) {
    quor_check(gpdma_channel);
    QUOR_CRITICAL_ENTER();
    uint32_t channel = kLastLinearChannel + 1;
    for (uint32_t i = kLastLinearChannel + 1; i-- > 0;) {
        if (!quor_hal_gpdma_channel[i].allocated) {
            channel = i;
            break;
        }
    }
    if (channel > kLastLinearChannel) {
        QUOR_CRITICAL_EXIT();
        return false;
    }
    quor_hal_gpdma_channel[channel].allocated = true;
    quor_hal_gpdma_channel[channel].interrupt_id = QuorHalInterruptIdGPDMA1Channel0 + channel;
    quor_hal_interrupt_set_isr((QuorHalInterruptId)(QuorHalInterruptIdGPDMA1Channel0 + channel),
                               nullptr, nullptr);
    channel_reset(channel);
    *gpdma_channel = channel;
    QUOR_CRITICAL_EXIT();
    return true;
}

void quor_hal_dma_free_gpdma_channel(uint32_t gpdma_channel) {
    // A bad number would write outside the table or unhook another driver's
    // interrupt (SD/MMC sits on the id below channel 0).
    quor_check(gpdma_channel < QUOR_HAL_GPDMA_CHANNELS);
    quor_check(quor_hal_gpdma_channel[gpdma_channel].allocated);
    channel_reset(gpdma_channel);
    quor_hal_interrupt_set_isr(
        (QuorHalInterruptId)quor_hal_gpdma_channel[gpdma_channel].interrupt_id, nullptr, nullptr);
    // Free last: another thread may take the channel the moment it is.
    __atomic_store_n(&quor_hal_gpdma_channel[gpdma_channel].allocated, false, __ATOMIC_SEQ_CST);
}

uint32_t quor_hal_dma_get_gpdma_interrupt_id(uint32_t gpdma_channel) {
    if (gpdma_channel >= QUOR_HAL_GPDMA_CHANNELS) {
        quor_crash("Invalid GPDMA channel");
    }
    if (!quor_hal_gpdma_channel[gpdma_channel].allocated) {
        quor_crash("GPDMA channel is not allocated");
    }
    return quor_hal_gpdma_channel[gpdma_channel].interrupt_id;
}
}
