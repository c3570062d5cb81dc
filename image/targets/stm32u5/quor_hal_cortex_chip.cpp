// The switch into another image on the chip.
#include "targets/hal/quor_hal_cortex.h"

extern "C" void quor_hal_cortex_switch(void* address) {
    const volatile uint32_t* table = (const volatile uint32_t*)address;
    uint32_t stack = table[0];
    uint32_t entry = table[1];
    // Privileged, main stack, no priority mask; interrupts stay disabled for
    // the new image to enable.
    asm volatile(
        "msr basepri, %[zero]\n"
        "msr control, %[zero]\n"
        "isb\n"
        "msr msp, %[stack]\n"
        "bx %[entry]\n"
        :
        : [zero] "r"(0u), [stack] "r"(stack), [entry] "r"(entry)
        : "memory");
}
