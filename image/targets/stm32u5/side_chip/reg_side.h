// Register access on the chip: plain volatile loads and stores.
#pragma once

#include <stdint.h>

// Volatile makes the compiler repeat the load on each call; without it a wait such as SystemInit's
// poll of MSISRDY could test one stale value forever.
static inline uint32_t quor_reg_read32(uint32_t a) {
    return *(volatile uint32_t*)(uintptr_t)a;
}
static inline uint16_t quor_reg_read16(uint32_t a) {
    return *(volatile uint16_t*)(uintptr_t)a;
}
static inline uint8_t quor_reg_read8(uint32_t a) {
    return *(volatile uint8_t*)(uintptr_t)a;
}
static inline void quor_reg_write32(uint32_t a, uint32_t v) {
    *(volatile uint32_t*)(uintptr_t)a = v;
}
// Stores two bytes only, with no read of the surrounding word.
static inline void quor_reg_write16(uint32_t a, uint16_t v) {
    *(volatile uint16_t*)(uintptr_t)a = v;
}
static inline void quor_reg_write8(uint32_t a, uint8_t v) {
    *(volatile uint8_t*)(uintptr_t)a = v;
}
