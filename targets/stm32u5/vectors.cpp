#include "targets/stm32u5/vectors.h"

#include "targets/hal/quor_hal_os.h"

// Device interrupts in vector order; R() marks a position this chip leaves
// reserved.
#define QUOR_DEVICE_IRQS(X, R) \
    X(WWDG)                    \
    X(PVD_PVM)                 \
    X(RTC)                     \
    X(RTC_S)                   \
    X(TAMP)                    \
    X(RAMCFG)                  \
    X(FLASH)                   \
    X(FLASH_S)                 \
    X(GTZC)                    \
    X(RCC)                     \
    X(RCC_S)                   \
    X(EXTI0)                   \
    X(EXTI1)                   \
    X(EXTI2)                   \
    X(EXTI3)                   \
    X(EXTI4)                   \
    X(EXTI5)                   \
    X(EXTI6)                   \
    X(EXTI7)                   \
    X(EXTI8)                   \
    X(EXTI9)                   \
    X(EXTI10)                  \
    X(EXTI11)                  \
    X(EXTI12)                  \
    X(EXTI13)                  \
    X(EXTI14)                  \
    X(EXTI15)                  \
    X(IWDG)                    \
    R()                        \
    X(GPDMA1_Channel0)         \
    X(GPDMA1_Channel1)         \
    X(GPDMA1_Channel2)         \
    X(GPDMA1_Channel3)         \
    X(GPDMA1_Channel4)         \
    X(GPDMA1_Channel5)         \
    X(GPDMA1_Channel6)         \
    X(GPDMA1_Channel7)         \
    X(ADC1_2)                  \
    X(DAC1)                    \
    X(FDCAN1_IT0)              \
    X(FDCAN1_IT1)              \
    X(TIM1_BRK)                \
    X(TIM1_UP)                 \
    X(TIM1_TRG_COM)            \
    X(TIM1_CC)                 \
    X(TIM2)                    \
    X(TIM3)                    \
    X(TIM4)                    \
    X(TIM5)                    \
    X(TIM6)                    \
    X(TIM7)                    \
    X(TIM8_BRK)                \
    X(TIM8_UP)                 \
    X(TIM8_TRG_COM)            \
    X(TIM8_CC)                 \
    X(I2C1_EV)                 \
    X(I2C1_ER)                 \
    X(I2C2_EV)                 \
    X(I2C2_ER)                 \
    X(SPI1)                    \
    X(SPI2)                    \
    X(USART1)                  \
    X(USART2)                  \
    X(USART3)                  \
    X(UART4)                   \
    X(UART5)                   \
    X(LPUART1)                 \
    X(LPTIM1)                  \
    X(LPTIM2)                  \
    X(TIM15)                   \
    X(TIM16)                   \
    X(TIM17)                   \
    X(COMP)                    \
    X(OTG_HS)                  \
    X(CRS)                     \
    X(FMC)                     \
    X(OCTOSPI1)                \
    X(PWR_S3WU)                \
    X(SDMMC1)                  \
    X(SDMMC2)                  \
    X(GPDMA1_Channel8)         \
    X(GPDMA1_Channel9)         \
    X(GPDMA1_Channel10)        \
    X(GPDMA1_Channel11)        \
    X(GPDMA1_Channel12)        \
    X(GPDMA1_Channel13)        \
    X(GPDMA1_Channel14)        \
    X(GPDMA1_Channel15)        \
    X(I2C3_EV)                 \
    X(I2C3_ER)                 \
    X(SAI1)                    \
    X(SAI2)                    \
    X(TSC)                     \
    R()                        \
    X(RNG)                     \
    X(FPU)                     \
    X(HASH)                    \
    R()                        \
    X(LPTIM3)                  \
    X(SPI3)                    \
    X(I2C4_ER)                 \
    X(I2C4_EV)                 \
    X(MDF1_FLT0)               \
    X(MDF1_FLT1)               \
    X(MDF1_FLT2)               \
    X(MDF1_FLT3)               \
    X(UCPD1)                   \
    X(ICACHE)                  \
    R()                        \
    R()                        \
    X(LPTIM4)                  \
    X(DCACHE1)                 \
    X(ADF1)                    \
    X(ADC4)                    \
    X(LPDMA1_Channel0)         \
    X(LPDMA1_Channel1)         \
    X(LPDMA1_Channel2)         \
    X(LPDMA1_Channel3)         \
    X(DMA2D)                   \
    X(DCMI_PSSI)               \
    X(OCTOSPI2)                \
    X(MDF1_FLT4)               \
    X(MDF1_FLT5)               \
    X(CORDIC)                  \
    X(FMAC)                    \
    X(LSECSSD)                 \
    X(USART6)                  \
    X(I2C5_ER)                 \
    X(I2C5_EV)                 \
    X(I2C6_ER)                 \
    X(I2C6_EV)                 \
    X(HSPI1)

extern "C" {

// Top of the main stack, from the linker script (on the host a stand-in).
// Declared as a function so that its address fits the table without a cast.
void _estack(void);
// Weak: the hardware layer boots without the image's main (tests); the
// image's link always brings the reset handler in.
void Reset_Handler(void) __attribute__((weak));

void Default_Handler(void) {
    for (;;) {
    }
}

// Every handler is weak: drivers and the kernel port define the ones they own.
#define QUOR_WEAK_HANDLER(name) void name(void) __attribute__((weak, alias("Default_Handler")));
QUOR_WEAK_HANDLER(NMI_Handler)
QUOR_WEAK_HANDLER(HardFault_Handler)
QUOR_WEAK_HANDLER(MemManage_Handler)
QUOR_WEAK_HANDLER(BusFault_Handler)
QUOR_WEAK_HANDLER(UsageFault_Handler)
QUOR_WEAK_HANDLER(SecureFault_Handler)
QUOR_WEAK_HANDLER(SVC_Handler)
QUOR_WEAK_HANDLER(DebugMon_Handler)
QUOR_WEAK_HANDLER(PendSV_Handler)
// Until the interrupt layer supplies its own, the tick goes to the kernel
// glue directly.
void QuorKernelTick_Handler(void) {
    quor_hal_os_tick();
}
void QuorSysTick_Handler(void) __attribute__((weak, alias("QuorKernelTick_Handler")));

#define QUOR_DECLARE_IRQ(name) QUOR_WEAK_HANDLER(name##_IRQHandler)
#define QUOR_DECLARE_RESERVED()
QUOR_DEVICE_IRQS(QUOR_DECLARE_IRQ, QUOR_DECLARE_RESERVED)

#define QUOR_IRQ_ENTRY(name) name##_IRQHandler,
#define QUOR_RESERVED_ENTRY() nullptr,

__attribute__((section(".isr_vector"), used))
const QuorVector quor_vector_table[QUOR_VECTOR_COUNT] = {
    _estack,
    Reset_Handler,
    NMI_Handler,
    HardFault_Handler,
    MemManage_Handler,
    BusFault_Handler,
    UsageFault_Handler,
    SecureFault_Handler,
    nullptr,
    nullptr,
    nullptr,
    SVC_Handler,
    DebugMon_Handler,
    nullptr,
    PendSV_Handler,
    QuorSysTick_Handler,
    QUOR_DEVICE_IRQS(QUOR_IRQ_ENTRY, QUOR_RESERVED_ENTRY)};
}
