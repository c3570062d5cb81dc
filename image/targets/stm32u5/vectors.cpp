#include "targets/stm32u5/vectors.h"

#include "targets/hal/quor_hal_os.h"
#include "targets/stm32u5/device_irqs.h"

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
