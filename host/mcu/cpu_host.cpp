// The core instructions of targets/hal/quor_hal_cpu.h as the simulated core
// runs them.
#include <cstdio>
#include <cstdlib>

#include "mcu/processor.h"
#include "targets/hal/quor_hal_cpu.h"

namespace {

// The hook is consulted only during a run and only if one is installed; otherwise the instruction
// goes straight to the processor state.
void check_caller(const char* what) {
    if (mcu::processor::running() && mcu::processor::hooks().check_caller) {
        mcu::processor::hooks().check_caller(what);
    }
}

}  // namespace

extern "C" {

uint32_t quor_cpu_get_ipsr(void) {
    return mcu::processor::ipsr();
}
uint32_t quor_cpu_get_primask(void) {
    return mcu::processor::primask();
}
// The caller is checked before anything changes. Clearing a set mask can take pending interrupts,
// so handlers may run before this returns.
void quor_cpu_set_primask(uint32_t value) {
    check_caller("PRIMASK write");
    mcu::processor::set_primask(value);
}
uint32_t quor_cpu_get_basepri(void) {
    return mcu::processor::basepri();
}
void quor_cpu_set_basepri(uint32_t value) {
    check_caller("BASEPRI write");
    mcu::processor::set_basepri(value);
}
// Going through the setter keeps the caller check, and gives the enabling twin its delivery of
// pending interrupts.
void quor_cpu_disable_irq(void) {
    quor_cpu_set_primask(1);
}
void quor_cpu_enable_irq(void) {
    quor_cpu_set_primask(0);
}
void quor_cpu_wfi(void) {
    check_caller("WFI");
    mcu::processor::wfi();
}
void quor_cpu_nop(void) {}

void quor_cpu_halt(const char* reason) {
    check_caller("halt");
    // Without a run or a stop hook, control falls through to the message and the abort.
    if (mcu::processor::running() && mcu::processor::hooks().stop) {
        mcu::processor::HostScope host_scope;
        mcu::processor::hooks().stop(mcu::processor::Stop::Halted,
                                     reason != nullptr ? reason : "halted");
    }
    std::fprintf(stderr, "mcu: halt outside a run: %s\n", reason != nullptr ? reason : "");
    std::abort();
}
}
