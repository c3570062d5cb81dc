// The switch into another image on the host: the code at the address (the
// chip's boot loader, another image) is not part of the simulation, so the
// device stops there with a report naming it.
#include <cstdio>

#include "targets/hal/quor_hal_cortex.h"
#include "targets/hal/quor_hal_cpu.h"

extern "C" void quor_hal_cortex_switch(void* address) {
    char reason[80];
    std::snprintf(reason, sizeof reason, "left the image: jump to 0x%08lX",
                  (unsigned long)(uintptr_t)address);
    quor_cpu_halt(reason);
}
