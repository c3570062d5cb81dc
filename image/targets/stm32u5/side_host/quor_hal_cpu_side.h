// The core instructions on the host: calls into the simulated core
// (platform/mcu/cpu_host.cpp). See targets/hal/quor_hal_cpu.h.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint32_t quor_cpu_get_ipsr(void);
uint32_t quor_cpu_get_primask(void);
void quor_cpu_set_primask(uint32_t value);
uint32_t quor_cpu_get_basepri(void);
void quor_cpu_set_basepri(uint32_t value);
void quor_cpu_disable_irq(void);
void quor_cpu_enable_irq(void);
void quor_cpu_wfi(void);
void quor_cpu_nop(void);
__attribute__((noreturn)) void quor_cpu_halt(const char* reason);
// One simulated core: nothing to order.
static inline void quor_cpu_dsb(void) {}
static inline void quor_cpu_isb(void) {}
static inline void quor_cpu_dmb(void) {}

// The crash entry takes the message and the place of the failure (source
// file, line, the failed condition or null) for the run's report.
#define QUOR_HAL_CPU_CRASH_ENTRY(name) \
    void name(const char* message, const char* file, int line, const char* condition)
#define QUOR_HAL_CPU_CRASH_CALL(entry, message, file, line, condition) \
    entry((const char*)(message), file, line, condition)

#ifdef __cplusplus
}
#endif
