// The vector table on the host: the virtual core learns where it lives
// before SystemInit points VTOR at it.
#include "mcu/mcu.h"
#include "targets/stm32u5/startup.h"
#include "targets/stm32u5/vectors.h"

extern "C" {

// The host has no main stack to point the table's first word at.
void _estack(void) {}

void startup_port_vector_table(void) {
    static_assert(sizeof(mcu::Vector) == sizeof(QuorVector));
    mcu::register_vector_table(STARTUP_IMAGE_BASE,
                               reinterpret_cast<const mcu::Vector*>(quor_vector_table),
                               QUOR_VECTOR_COUNT);
    // Idle may then count quiet ticks in one step; a SysTick handler of the
    // image's own is not this one and sees every tick.
    mcu::declare_kernel_tick_vector(QuorSysTick_Handler);
}
}
