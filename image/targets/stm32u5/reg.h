// The one way image code touches a peripheral register. On the chip an access
// is a plain volatile load or store; on the host it goes over the virtual
// MCU's register bus to the model that claims the address. The side's
// accessors come from its port header, which the build puts on the include
// path.
#pragma once

#include <stdint.h>

#include "reg_side.h"

static inline void quor_reg_set(uint32_t a, uint32_t bits) {
    quor_reg_write32(a, quor_reg_read32(a) | bits);
}
static inline void quor_reg_clear(uint32_t a, uint32_t bits) {
    quor_reg_write32(a, quor_reg_read32(a) & ~bits);
}
static inline void quor_reg_modify(uint32_t a, uint32_t clear, uint32_t set) {
    quor_reg_write32(a, (quor_reg_read32(a) & ~clear) | set);
}
