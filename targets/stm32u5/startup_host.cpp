// The simulated device's side of the start-up: the virtual core learns where
// the image's vector table lives before SystemInit points VTOR at it.
#include "platform/mcu/mcu.h"
#include "targets/stm32u5/startup.h"
#include "targets/stm32u5/vectors.h"

extern "C" void startup_register_vector_table(void) {
    static_assert(sizeof(mcu::Vector) == sizeof(QuorVector));
    mcu::register_vector_table(STARTUP_IMAGE_BASE,
                               reinterpret_cast<const mcu::Vector*>(quor_vector_table),
                               QUOR_VECTOR_COUNT);
}
