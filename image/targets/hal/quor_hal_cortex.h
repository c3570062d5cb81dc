// The processor core: cycle counter, caches, reset, the jump into another
// image, debug behaviour.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    QuorHalCortexJumpDFU = 0,    // the chip's system-memory boot loader
    QuorHalCortexJumpSRAM = 1,   // an image at the start of RAM
    QuorHalCortexJumpFlash = 2,  // the image at the start of flash
} QuorHalCortexJumpType;

// Trace and debug monitor, cycle counter from 0, flash prefetch, and the
// instruction cache direct-mapped and on.
void quor_hal_cortex_init_early(void);
QUOR_NORETURN void quor_hal_cortex_system_reset(void);
// Leaves this image for the one whose vector table lies at the jump type's
// address, with interrupts off. quor_hal_deinit_early first.
QUOR_NORETURN void quor_hal_cortex_jump(QuorHalCortexJumpType jump_type);
uint32_t quor_hal_cortex_resolve_jump_address(QuorHalCortexJumpType jump_type);
// Main stack from the table's first word, then its second word's entry.
void quor_hal_cortex_switch(void* address);
// Free-running, wraps at 2^32; callers subtract unsigned.
uint32_t quor_hal_cpu_get_cycle_count(void);
uint32_t quor_hal_cpu_get_cycles_per_us(void);
// Keep (or stop keeping) the debug interface alive in Stop and Standby.
void quor_hal_debug_enable(void);
void quor_hal_debug_disable(void);
// A debugger is attached (core debug status).
bool quor_hal_debug_is_attached(void);

#ifdef __cplusplus
}
#endif
