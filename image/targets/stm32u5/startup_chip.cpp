// From the reset vector to main on the chip: stack, SystemInit, memory,
// constructors.
#include <stdint.h>

#include "targets/board/main.h"
#include "targets/stm32u5/startup.h"

extern "C" {

extern uint32_t _sidata[];
extern uint32_t _sdata[];
extern uint32_t _edata[];
extern uint32_t _sbss[];
extern uint32_t _ebss[];
void __libc_init_array(void);

// The C library's init-array walk calls it; the constructors it would run
// live in .init_array instead.
void _init(void) {}

__attribute__((noreturn, used, noinline)) void startup_after_stack(void) {
    SystemInit();

    // Word by word through volatile pointers, so that this stays a plain
    // loop and never becomes a library call before memory is ready.
    const uint32_t* src = _sidata;
    for (volatile uint32_t* dst = _sdata; dst < _edata;) {
        *dst++ = *src++;
    }
    for (volatile uint32_t* dst = _sbss; dst < _ebss;) {
        *dst++ = 0;
    }

    __libc_init_array();
    main();
    for (;;) {
    }
}

// Naked: nothing may touch the stack before it is set.
__attribute__((naked, noreturn)) void Reset_Handler(void) {
    asm volatile(
        "movw r0, #:lower16:_estack\n"
        "movt r0, #:upper16:_estack\n"
        "msr msp, r0\n"
        "b startup_after_stack\n");
}
}
