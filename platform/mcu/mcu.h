// The virtual STM32U5 core as device models and the host see it.
//
// Host only. Image code never includes this: it reaches registers through
// targets/stm32u5/reg.h and the core through platform/mcu/cpu.h.
//
// Time is virtual, in nanoseconds since power-on. Device-model callbacks
// (scheduled events, register handlers) run on the simulated core while it is
// held by whoever advances time; they must not call the kernel. They change
// model state, schedule further events and raise interrupt lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mcu {

// ---- Register bus -------------------------------------------------------------

// A peripheral model claims an address window. Offsets are relative to the
// window's base; size is 1, 2 or 4 bytes.
class Peripheral {
public:
    virtual ~Peripheral() = default;
    virtual uint32_t read(uint32_t offset, unsigned size) = 0;
    virtual void write(uint32_t offset, uint32_t value, unsigned size) = 0;
    // System reset: back to the reset values.
    virtual void reset() {}
};

void bus_attach(uint32_t base, uint32_t size, Peripheral* model, const char* name);
void bus_detach(Peripheral* model);
uint32_t bus_read(uint32_t address, unsigned size);
void bus_write(uint32_t address, uint32_t value, unsigned size);
// A register the model does not implement: a loud error naming the address.
[[noreturn]] void bus_unimplemented(const char* model, uint32_t address, bool write);

// ---- Virtual time -----------------------------------------------------------------

using EventId = uint64_t;
uint64_t now_ns();
// Runs fn when virtual time reaches at_ns (events at the same time run in the
// order they were scheduled).
EventId schedule_at(uint64_t at_ns, std::function<void()> fn);
EventId schedule_in(uint64_t delay_ns, std::function<void()> fn);
void cancel(EventId id);

// ---- Interrupts (NVIC lines, IRQn as on the STM32U5; negative = system) -----

void irq_raise(int irqn);  // set pending
void irq_clear(int irqn);

// ---- System ------------------------------------------------------------------------

uint32_t core_clock_hz();  // SystemCoreClock as configured
// A system reset (AIRCR SYSRESETREQ or the crash policy): the run ends with
// the reset outcome; models keep what survives a reset (backup SRAM, card).
[[noreturn]] void system_reset();

}  // namespace mcu
