// The Cortex-M33's core instructions, inline (see targets/hal/quor_hal_cpu.h).
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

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

// The crash entry takes its message in r12 and nothing else, so that the
// caller's r0-r11 and lr reach the crash report as they were. The place
// (file, line, condition) is not kept on the chip.
#define QUOR_HAL_CPU_CRASH_ENTRY(name) void name(void)
#define QUOR_HAL_CPU_CRASH_CALL(entry, message, file, line, condition) \
    do {                                                               \
        register const void* r12_ asm("r12") = (const void*)(message); \
        asm volatile("bl " #entry : : "r"(r12_) : "memory");           \
        __builtin_unreachable();                                       \
    } while (0)

#ifdef __cplusplus
}
#endif
