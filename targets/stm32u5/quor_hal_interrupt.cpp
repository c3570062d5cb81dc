#include "targets/hal/quor_hal_interrupt.h"

#include "core/check.h"
#include "core/kernel.h"
#include "core/log.h"
#include "targets/stm32u5/reg.h"

#define TAG "QuorHalInterrupt"

namespace {

constexpr uint32_t kNvicIser = 0xE000E100u;
constexpr uint32_t kNvicIcer = 0xE000E180u;
constexpr uint32_t kNvicIcpr = 0xE000E280u;
constexpr uint32_t kNvicIpr = 0xE000E400u;
constexpr uint32_t kScbShpr3 = 0xE000ED20u;
constexpr uint32_t kScbShcsr = 0xE000ED24u;
constexpr uint32_t kShcsrFaultsEnable = (1u << 16) | (1u << 17) | (1u << 18);

constexpr int16_t kTampIrqn = 4;
constexpr int16_t kFpuIrqn = 100;

// One slot per interrupt id. A null isr marks the slot as free, and registration and dispatch both
// test for that.
struct QuorHalInterrupt {
    QuorHalInterruptISRPair isr[QuorHalInterruptIdMax];
    uint32_t counter_time_in_isr_total;
};

QuorHalInterrupt quor_hal_interrupt;

// The chip implements only the top four bits of each priority byte, so levels run from 0 to 15 and
// a lower number is more urgent. Level 15 is stored as 0xF0.
void nvic_set_priority(int16_t irqn, uint32_t priority) {
    quor_reg_write8(kNvicIpr + (uint32_t)irqn, (uint8_t)(priority << 4));
}
// Each register covers 32 interrupts, one bit each. Interrupt 61 is bit 29 of the second word.
// Zeros written to these registers have no effect, so the enable, disable and clear helpers need
// no read first and leave other interrupts alone.
void nvic_enable(int16_t irqn) {
    quor_reg_write32(kNvicIser + 4u * ((uint32_t)irqn / 32u), 1u << ((uint32_t)irqn % 32u));
}
void nvic_disable(int16_t irqn) {
    quor_reg_write32(kNvicIcer + 4u * ((uint32_t)irqn / 32u), 1u << ((uint32_t)irqn % 32u));
}
void nvic_clear_pending(int16_t irqn) {
    quor_reg_write32(kNvicIcpr + 4u * ((uint32_t)irqn / 32u), 1u << ((uint32_t)irqn % 32u));
}

// Runs in interrupt context and takes no lock. It relies on registration filling the slot before
// the interrupt is enabled and emptying it after the interrupt is disabled.
void dispatch(QuorHalInterruptId id) {
    const QuorHalInterruptISRPair& pair = quor_hal_interrupt.isr[id];
    // An interrupt nobody asked for is a programming error.
    quor_check(pair.isr);
    pair.isr(pair.context);
}

}  // namespace

extern "C" {

// Indexed by QuorHalInterruptId, so the order must follow that enum. A wrong number would enable
// one interrupt while the handler waits in the slot of another.
const int16_t quor_hal_interrupt_irqn[QuorHalInterruptIdMax] = {
    78,                                  // SDMMC1
    29,  30,  31,  32,  33, 34, 35, 36,  // GPDMA1 channels 0-7
    80,  81,  82,  83,  84, 85, 86, 87,  // GPDMA1 channels 8-15
    114, 115, 116, 117,                  // LPDMA1 channels 0-3
    118,                                 // DMA2D
    0,   0,                              // GPU2D, GPU2D error: not on this chip
    61,  62,  63,  126, 64, 65,          // USART1-3, USART6, UART4, UART5
    9,                                   // RCC
    66,                                  // LPUART1
    67,  68,  98,  110,                  // LPTIM1-4
    106,                                 // UCPD1
    73,                                  // OTG_HS
};

void quor_hal_interrupt_init(void) {
    nvic_set_priority(kTampIrqn, 0);
    nvic_enable(kTampIrqn);
    // PendSV is byte 2 of SHPR3.
    quor_reg_modify(kScbShpr3, 0xFFu << 16, 0xF0u << 16);
    nvic_set_priority(kFpuIrqn, 15);
    nvic_enable(kFpuIrqn);
    quor_reg_set(kScbShcsr, kShcsrFaultsEnable);
    QUOR_LOG_I(TAG, "Init OK");
}

// A non-null isr registers a handler and a null one removes it. The index and priority checks
// apply in both cases, so a removal needs a valid priority too.
void quor_hal_interrupt_set_isr_ex(QuorHalInterruptId index, QuorHalInterruptPriority priority,
                                   QuorHalInterruptISR isr, void* context) {
    quor_check((unsigned)index < QuorHalInterruptIdMax);
    quor_check((priority >= QuorHalInterruptPriorityLowest &&
                priority <= QuorHalInterruptPriorityHighest) ||
               priority == QuorHalInterruptPriorityKamiSama);
    const int16_t irqn = quor_hal_interrupt_irqn[index];
    QuorHalInterruptISRPair& slot = quor_hal_interrupt.isr[index];
    if (isr) {
        // A taken slot is not replaced. The old handler must be removed first, otherwise the
        // system stops.
        quor_check(slot.isr == nullptr);
        slot.isr = isr;
        slot.context = context;
        // The vector may fire the moment it is enabled: the slot first.
        __atomic_thread_fence(__ATOMIC_SEQ_CST);
        // Drops a request latched while the interrupt was disabled, so the new handler does not
        // start on an old event. The priority is also set before enabling, so the first run
        // already has the right level.
        nvic_clear_pending(irqn);
        // Turns the scale around, as a larger priority value has to become a smaller hardware
        // level: 3 gives level 7, stored as 0x70.
        nvic_set_priority(irqn, (uint32_t)(10 - (int)priority));
        nvic_enable(irqn);
    } else {
        // The reverse order of registration. If the slot were emptied first, an interrupt arriving
        // in between would find no handler and stop the system in dispatch.
        nvic_disable(irqn);
        nvic_clear_pending(irqn);
        __atomic_thread_fence(__ATOMIC_SEQ_CST);
        slot.isr = nullptr;
        slot.context = context;
    }
}

void quor_hal_interrupt_set_isr(QuorHalInterruptId index, QuorHalInterruptISR isr, void* context) {
    quor_hal_interrupt_set_isr_ex(index,
                                  quor_kernel_is_running() ? QuorHalInterruptPriorityNormal
                                                           : QuorHalInterruptPriorityKamiSama,
                                  isr, context);
}

// The vectors of the ids above; they replace the weak defaults of the table.
#define QUOR_ISR(vector, id) \
    void vector(void) {      \
        dispatch(id);        \
    }
QUOR_ISR(SDMMC1_IRQHandler, QuorHalInterruptIdSdMmc1)
QUOR_ISR(GPDMA1_Channel0_IRQHandler, QuorHalInterruptIdGPDMA1Channel0)
QUOR_ISR(GPDMA1_Channel1_IRQHandler, QuorHalInterruptIdGPDMA1Channel1)
QUOR_ISR(GPDMA1_Channel2_IRQHandler, QuorHalInterruptIdGPDMA1Channel2)
QUOR_ISR(GPDMA1_Channel3_IRQHandler, QuorHalInterruptIdGPDMA1Channel3)
QUOR_ISR(GPDMA1_Channel4_IRQHandler, QuorHalInterruptIdGPDMA1Channel4)
QUOR_ISR(GPDMA1_Channel5_IRQHandler, QuorHalInterruptIdGPDMA1Channel5)
QUOR_ISR(GPDMA1_Channel6_IRQHandler, QuorHalInterruptIdGPDMA1Channel6)
QUOR_ISR(GPDMA1_Channel7_IRQHandler, QuorHalInterruptIdGPDMA1Channel7)
QUOR_ISR(GPDMA1_Channel8_IRQHandler, QuorHalInterruptIdGPDMA1Channel8)
QUOR_ISR(GPDMA1_Channel9_IRQHandler, QuorHalInterruptIdGPDMA1Channel9)
QUOR_ISR(GPDMA1_Channel10_IRQHandler, QuorHalInterruptIdGPDMA1Channel10)
QUOR_ISR(GPDMA1_Channel11_IRQHandler, QuorHalInterruptIdGPDMA1Channel11)
QUOR_ISR(GPDMA1_Channel12_IRQHandler, QuorHalInterruptIdGPDMA1Channel12)
QUOR_ISR(GPDMA1_Channel13_IRQHandler, QuorHalInterruptIdGPDMA1Channel13)
QUOR_ISR(GPDMA1_Channel14_IRQHandler, QuorHalInterruptIdGPDMA1Channel14)
QUOR_ISR(GPDMA1_Channel15_IRQHandler, QuorHalInterruptIdGPDMA1Channel15)
QUOR_ISR(LPDMA1_Channel0_IRQHandler, QuorHalInterruptIdLPDMA1Channel0)
QUOR_ISR(LPDMA1_Channel1_IRQHandler, QuorHalInterruptIdLPDMA1Channel1)
QUOR_ISR(LPDMA1_Channel2_IRQHandler, QuorHalInterruptIdLPDMA1Channel2)
QUOR_ISR(LPDMA1_Channel3_IRQHandler, QuorHalInterruptIdLPDMA1Channel3)
QUOR_ISR(DMA2D_IRQHandler, QuorHalInterruptIdDMA2D)
QUOR_ISR(USART1_IRQHandler, QuorHalInterruptIdUsart1)
QUOR_ISR(USART2_IRQHandler, QuorHalInterruptIdUsart2)
QUOR_ISR(USART3_IRQHandler, QuorHalInterruptIdUsart3)
QUOR_ISR(USART6_IRQHandler, QuorHalInterruptIdUsart6)
QUOR_ISR(UART4_IRQHandler, QuorHalInterruptIdUart4)
QUOR_ISR(UART5_IRQHandler, QuorHalInterruptIdUart5)
QUOR_ISR(RCC_IRQHandler, QuorHalInterruptIdRcc)
QUOR_ISR(LPUART1_IRQHandler, QuorHalInterruptIdLPUART1)
QUOR_ISR(LPTIM1_IRQHandler, QuorHalInterruptIdLPTIM1)
QUOR_ISR(LPTIM2_IRQHandler, QuorHalInterruptIdLPTIM2)
QUOR_ISR(LPTIM3_IRQHandler, QuorHalInterruptIdLPTIM3)
QUOR_ISR(LPTIM4_IRQHandler, QuorHalInterruptIdLPTIM4)
QUOR_ISR(UCPD1_IRQHandler, QuorHalInterruptIdUCPD1)
QUOR_ISR(OTG_HS_IRQHandler, QuorHalInterruptIdUSBHS)
#undef QUOR_ISR
}
