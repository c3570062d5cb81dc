// The processor core as image code sees it: interrupt state and masking,
// barriers, wait-for-interrupt, halt. The target supplies the definitions in
// its port header for the side being built (plain instructions on the chip,
// calls into the simulated core on the host); the build puts that side's
// folder on the include path.
//
//   uint32_t quor_cpu_get_ipsr(void);  active exception number, 0 in thread mode
//   uint32_t quor_cpu_get_primask(void);
//   void quor_cpu_set_primask(uint32_t value);
//   uint32_t quor_cpu_get_basepri(void);
//   void quor_cpu_set_basepri(uint32_t value);
//   void quor_cpu_disable_irq(void);
//   void quor_cpu_enable_irq(void);
//   void quor_cpu_wfi(void);
//   void quor_cpu_nop(void);
//   void quor_cpu_dsb(void), quor_cpu_isb(void), quor_cpu_dmb(void);
//   noreturn void quor_cpu_halt(const char* reason);
//     Stops the device for good (the crash policy "halt"); on the host the
//     run ends with the Halted outcome and the reason as its report.
#pragma once

#include <stdint.h>

#include "quor_hal_cpu_side.h"
