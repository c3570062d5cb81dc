// The processor core as image code sees it: interrupt state and masking,
// barriers, wait-for-interrupt. Plain instructions on the chip; calls into the
// simulated core on the host.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(QUOR_HOST)
uint32_t quor_cpu_get_ipsr(void);  // active exception number, 0 in thread mode
uint32_t quor_cpu_get_primask(void);
void quor_cpu_set_primask(uint32_t value);
uint32_t quor_cpu_get_basepri(void);
void quor_cpu_set_basepri(uint32_t value);
void quor_cpu_disable_irq(void);
void quor_cpu_enable_irq(void);
void quor_cpu_wfi(void);
void quor_cpu_nop(void);
// Stops the device for good (the crash policy "halt"); on the host the run
// ends with the Halted outcome and the reason as its report.
__attribute__((noreturn)) void quor_cpu_halt(const char* reason);
static inline void quor_cpu_dsb(void) {}
static inline void quor_cpu_isb(void) {}
static inline void quor_cpu_dmb(void) {}
#else
static inline uint32_t quor_cpu_get_ipsr(void) {
    uint32_t r;
    __asm volatile("mrs %0, ipsr" : "=r"(r));
    return r;
}
static inline uint32_t quor_cpu_get_primask(void) {
    uint32_t r;
    __asm volatile("mrs %0, primask" : "=r"(r));
    return r;
}
static inline void quor_cpu_set_primask(uint32_t v) {
    __asm volatile("msr primask, %0" ::"r"(v) : "memory");
}
static inline uint32_t quor_cpu_get_basepri(void) {
    uint32_t r;
    __asm volatile("mrs %0, basepri" : "=r"(r));
    return r;
}
static inline void quor_cpu_set_basepri(uint32_t v) {
    __asm volatile("msr basepri, %0" ::"r"(v) : "memory");
}
static inline void quor_cpu_disable_irq(void) {
    __asm volatile("cpsid i" ::: "memory");
}
static inline void quor_cpu_enable_irq(void) {
    __asm volatile("cpsie i" ::: "memory");
}
static inline void quor_cpu_wfi(void) {
    __asm volatile("wfi");
}
static inline void quor_cpu_nop(void) {
    __asm volatile("nop");
}
__attribute__((noreturn)) static inline void quor_cpu_halt(const char* reason) {
    (void)reason;
    __asm volatile("cpsid i" ::: "memory");
    for (;;) {
        __asm volatile("wfi");
    }
}
static inline void quor_cpu_dsb(void) {
    __asm volatile("dsb 0xF" ::: "memory");
}
static inline void quor_cpu_isb(void) {
    __asm volatile("isb 0xF" ::: "memory");
}
static inline void quor_cpu_dmb(void) {
    __asm volatile("dmb 0xF" ::: "memory");
}
#endif

#ifdef __cplusplus
}
#endif
