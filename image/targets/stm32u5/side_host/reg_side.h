// Register access on the host: calls into the virtual MCU's register bus
// (platform/mcu/reg_host.cpp).
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
// The size is in bytes; the wrappers below pass 4, 2 or 1.
uint32_t quor_bus_read(uint32_t address, unsigned size);
void quor_bus_write(uint32_t address, uint32_t value, unsigned size);
#ifdef __cplusplus
}
#endif
static inline uint32_t quor_reg_read32(uint32_t a) {
    return quor_bus_read(a, 4);
}
static inline uint16_t quor_reg_read16(uint32_t a) {
    // The bus returns 32 bits whatever the size, and the cast keeps the low 16: 0x00012345 would
    // come back as 0x2345.
    return (uint16_t)quor_bus_read(a, 2);
}
static inline uint8_t quor_reg_read8(uint32_t a) {
    return (uint8_t)quor_bus_read(a, 1);
}
static inline void quor_reg_write32(uint32_t a, uint32_t v) {
    quor_bus_write(a, v, 4);
}
static inline void quor_reg_write16(uint32_t a, uint16_t v) {
    // The value widens with zero upper bits, so the size alone tells the bus the width.
    quor_bus_write(a, v, 2);
}
static inline void quor_reg_write8(uint32_t a, uint8_t v) {
    quor_bus_write(a, v, 1);
}
