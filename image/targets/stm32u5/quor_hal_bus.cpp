/*
 * Gates a peripheral's clock and drives its reset line as one step, from a table of bit masks and
 * a table of register pairs. The public calls go through operate, which looks up the mask in
 * quor_hal_bus, finds the register pair in kGroups and changes both registers inside a critical
 * section. On the APB groups the current state is checked before a change, so
 * quor_hal_bus_init_early has to put them in reset before the first enable. The AHB groups have no
 * such check.
 */
#include "targets/hal/quor_hal_bus.h"

#include "core/check.h"
#include "core/critical.h"
#include "targets/stm32u5/quor_hal_rcc.h"
#include "targets/stm32u5/reg.h"

// Indexed by QuorHalBus, so the order must follow the enum exactly. A zero entry makes operate
// return without touching a register; bits_of cuts an all-ones entry down to the bits its group
// implements, which addresses the whole group at once.
extern "C" const uint32_t quor_hal_bus[QuorHalBusMAX] = {
    // AHB1
    0, 1u << 0, 1u << 1, 1u << 2, 1u << 3, 1u << 8, 1u << 12, 1u << 16, 1u << 17, 1u << 18,
    1u << 24, 1u << 28,
    0,  // ICACHE1: always clocked, it has no enable bit
    1u << 30, 1u << 31,
    // AHB2, first register (OTG_HS and USBHS name the same controller)
    0, 1u << 0, 1u << 1, 1u << 2, 1u << 3, 1u << 4, 1u << 5, 1u << 6, 1u << 7, 1u << 8, 1u << 9,
    1u << 10, 1u << 12, 1u << 14, 1u << 14, 1u << 15, 1u << 18, 0, 1u << 21, 0, 1u << 27, 1u << 28,
    1u << 30, 1u << 31,
    // AHB3
    0, 1u << 0, 1u << 2, 1u << 5, 1u << 6, 1u << 9, 1u << 10, 1u << 12, 1u << 31,
    // AHB2, second register
    0, 1u << 0, 1u << 4, 1u << 8, 1u << 12, 1u << 31,
    // APB1, first register
    0xFFFFFFFFu, 1u << 0, 1u << 1, 1u << 2, 1u << 3, 1u << 4, 1u << 5, 1u << 11, 1u << 14, 1u << 17,
    1u << 18, 1u << 19, 1u << 20, 1u << 21, 1u << 22, 1u << 24, 1u << 25,
    // APB1, second register
    0xFFFFFFFFu, 1u << 1, 1u << 5, 1u << 9, 1u << 23, 1u << 6, 1u << 7,
    // APB2
    0, 1u << 11, 1u << 12, 1u << 13, 1u << 14, 1u << 16, 1u << 17, 1u << 18, 1u << 21, 1u << 22,
    // APB3
    0xFFFFFFFFu, 1u << 1, 1u << 5, 1u << 6, 1u << 7, 1u << 11, 1u << 12, 1u << 13, 1u << 14,
    1u << 15, 1u << 20, 1u << 21};

namespace {

// One enable register and its reset register, with the bits the chip
// implements in each: a peripheral without a reset bit (the watchdog, the
// RTC's bus interface, the memories) is only gated.
struct Group {
    // Lowest enum value of the group, which runs up to the next entry's first.
    QuorHalBus first;
    uint32_t enr;
    uint32_t rstr;
    uint32_t enr_bits;
    uint32_t rstr_bits;
    // Marks the groups that for_each_apb sweeps and whose state operate checks.
    bool apb;
};

// Must stay sorted by rising first, because group_of takes the last match.
constexpr Group kGroups[] = {
    {QuorHalBusAHB1_GRP1, QUOR_RCC_AHB1ENR, QUOR_RCC_AHB1RSTR, 0xD13F910Fu, 0x003F900Fu, false},
    {QuorHalBusAHB2_GRP1, QUOR_RCC_AHB2ENR1, QUOR_RCC_AHB2RSTR1, 0xD9BFD7FFu, 0x19BF57FFu, false},
    {QuorHalBusAHB3_GRP1, QUOR_RCC_AHB3ENR, QUOR_RCC_AHB3RSTR, 0x80001665u, 0x00000661u, false},
    {QuorHalBusAHB2_GRP2, QUOR_RCC_AHB2ENR2, QUOR_RCC_AHB2RSTR2, 0xC0001111u, 0x00001111u, false},
    {QuorHalBusAPB1_GRP1, QUOR_RCC_APB1ENR1, QUOR_RCC_APB1RSTR1, 0x037E483Fu, 0x037E403Fu, true},
    {QuorHalBusAPB1_GRP2, QUOR_RCC_APB1ENR2, QUOR_RCC_APB1RSTR2, 0x008002E2u, 0x008002E2u, true},
    {QuorHalBusAPB2_GRP1, QUOR_RCC_APB2ENR, QUOR_RCC_APB2RSTR, 0x0C777800u, 0x0C777800u, true},
    {QuorHalBusAPB3_GRP1, QUOR_RCC_APB3ENR, QUOR_RCC_APB3RSTR, 0x0030F8E2u, 0x0010F8E2u, true},
};

const Group& group_of(QuorHalBus bus) {
    const Group* g = &kGroups[0];
    for (const Group& candidate : kGroups) {
        // Later matches overwrite earlier ones, so the last group starting at or below bus wins;
        // stopping at the first match would send everything to the first group.
        if (bus >= candidate.first) {
            g = &candidate;
        }
    }
    return *g;
}

struct Bits {
    const Group* group;
    uint32_t enable;
    uint32_t reset;
};

// False for a zero mask: nothing to do.
bool bits_of(QuorHalBus bus, Bits* bits) {
    quor_check((uint32_t)bus < QuorHalBusMAX);
    uint32_t mask = quor_hal_bus[bus];
    if (mask == 0) {
        return false;
    }
    // For mask 1u << 11 in the first APB1 group, 0x037E483F keeps the bit and 0x037E403F drops it:
    // enable is 0x800 and reset is 0, so the reset writes change nothing and the reset checks
    // pass.
    const Group& g = group_of(bus);
    *bits = {&g, mask & g.enr_bits, mask & g.rstr_bits};
    return true;
}

void check_disabled_in_reset(const Bits& b) {
    quor_check((quor_reg_read32(b.group->enr) & b.enable) == 0);
    quor_check((quor_reg_read32(b.group->rstr) & b.reset) == b.reset);
}

void check_enabled_out_of_reset(const Bits& b) {
    quor_check((quor_reg_read32(b.group->enr) & b.enable) == b.enable);
    quor_check((quor_reg_read32(b.group->rstr) & b.reset) == 0);
}

void for_each_apb(bool into_reset) {
    QUOR_CRITICAL_ENTER();
    for (const Group& g : kGroups) {
        if (!g.apb) {
            continue;
        }
        if (into_reset) {
            // Reset goes on before the clock goes off; the release below runs in the opposite
            // order, so reset is lifted with the clock already running.
            quor_reg_write32(g.rstr, g.rstr_bits);
            quor_reg_write32(g.enr, 0);
        } else {
            quor_reg_write32(g.enr, g.enr_bits);
            (void)quor_reg_read32(g.enr);
            quor_reg_write32(g.rstr, 0);
        }
    }
    QUOR_CRITICAL_EXIT();
}

enum class Operation { Enable, Disable, Pulse };

void operate(QuorHalBus bus, Operation op) {
    Bits b;
    if (!bits_of(bus, &b)) {
        return;
    }
    const Group& g = *b.group;
    // Peripherals of a group share these registers, so an interrupted read-modify-write could lose
    // another driver's bit.
    QUOR_CRITICAL_ENTER();
    if (g.apb) {
        // Catches a second enable, or a disable of what was never enabled.
        if (op == Operation::Enable) {
            check_disabled_in_reset(b);
        } else {
            // Pulse is checked here too: an APB peripheral can be reset only while it is enabled.
            check_enabled_out_of_reset(b);
        }
    }
    switch (op) {
        case Operation::Enable:
            quor_reg_set(g.enr, b.enable);
            // The clock must run before the peripheral's first access.
            (void)quor_reg_read32(g.enr);
            quor_reg_clear(g.rstr, b.reset);
            break;
        case Operation::Disable:
            quor_reg_set(g.rstr, b.reset);
            quor_reg_clear(g.enr, b.enable);
            break;
        case Operation::Pulse:
            // The enable bit is left alone, so the peripheral stays clocked through the pulse.
            quor_reg_set(g.rstr, b.reset);
            quor_reg_clear(g.rstr, b.reset);
            break;
    }
    QUOR_CRITICAL_EXIT();
}

}  // namespace

extern "C" {

void quor_hal_bus_init_early(void) {
    for_each_apb(true);
}

// Leaves the APB groups clocked and out of reset, a state in which quor_hal_bus_enable on one of
// their peripherals fails its check.
void quor_hal_bus_deinit_early(void) {
    for_each_apb(false);
}

void quor_hal_bus_enable(QuorHalBus bus) {
    operate(bus, Operation::Enable);
}

void quor_hal_bus_disable(QuorHalBus bus) {
    operate(bus, Operation::Disable);
}

void quor_hal_bus_reset(QuorHalBus bus) {
    operate(bus, Operation::Pulse);
}
}
