// The one way image code touches a peripheral register. On the chip an access
// is a plain volatile load or store; on the host it goes over the virtual
// MCU's register bus to the model that claims the address.
#pragma once

#include <stdint.h>

#if defined(QUOR_HOST)
#ifdef __cplusplus
extern "C" {
#endif
uint32_t quor_bus_read(uint32_t address, unsigned size);
void quor_bus_write(uint32_t address, uint32_t value, unsigned size);
#ifdef __cplusplus
}
#endif
static inline uint32_t quor_reg_read32(uint32_t a) {
    return quor_bus_read(a, 4);
}
static inline uint16_t quor_reg_read16(uint32_t a) {
    return (uint16_t)quor_bus_read(a, 2);
}
static inline uint8_t quor_reg_read8(uint32_t a) {
    return (uint8_t)quor_bus_read(a, 1);
}
static inline void quor_reg_write32(uint32_t a, uint32_t v) {
    quor_bus_write(a, v, 4);
}
static inline void quor_reg_write16(uint32_t a, uint16_t v) {
    quor_bus_write(a, v, 2);
}
static inline void quor_reg_write8(uint32_t a, uint8_t v) {
    quor_bus_write(a, v, 1);
}
#else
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
static inline void quor_reg_write16(uint32_t a, uint16_t v) {
    *(volatile uint16_t*)(uintptr_t)a = v;
}
static inline void quor_reg_write8(uint32_t a, uint8_t v) {
    *(volatile uint8_t*)(uintptr_t)a = v;
}
#endif

static inline void quor_reg_set(uint32_t a, uint32_t bits) {
    quor_reg_write32(a, quor_reg_read32(a) | bits);
}
static inline void quor_reg_clear(uint32_t a, uint32_t bits) {
    quor_reg_write32(a, quor_reg_read32(a) & ~bits);
}
static inline void quor_reg_modify(uint32_t a, uint32_t clear, uint32_t set) {
    quor_reg_write32(a, (quor_reg_read32(a) & ~clear) | set);
}
