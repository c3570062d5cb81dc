// Registration of shared peripheral interrupts and their dispatch through the
// vector table.
#include "targets/hal/quor_hal_interrupt.h"

#include <gtest/gtest.h>

#include "core/core_init.h"
#include "harness/harness.h"
#include "mcu/mcu.h"
#include "mcu/system_models.h"
#include "sim/board.h"
#include "targets/hal/quor_hal.h"
#include "targets/stm32u5/reg.h"
#include "targets/stm32u5/startup.h"
#include "targets/stm32u5/stm32u5_regs.h"

namespace {

// The context must point at an int, since it is incremented without a null check. The one test
// that registers a null context never raises its interrupt.
void count_call(void* context) {
    ++*static_cast<int*>(context);
}

// Follows a slot through registration, delivery, removal and registration again. Removal has to
// disable the line and also free the slot, because registering on an occupied slot stops the
// system.
TEST(QuorHalInterrupt, RegisteredHandlerRunsWithItsContextUntilRemoved) {
    harness::run([] {
        static int calls = 0;
        const int irqn = quor_hal_interrupt_irqn[QuorHalInterruptIdSdMmc1];
        EXPECT_EQ(irqn, 78);
        quor_hal_interrupt_set_isr(QuorHalInterruptIdSdMmc1, count_call, &calls);
        EXPECT_TRUE(mcu::irq_is_enabled(irqn));
        // Registered with the scheduler running: level Normal, priority 10.
        EXPECT_EQ(mcu::irq_priority(irqn), 10u << 4);
        mcu::irq_raise(irqn);
        (void)quor_reg_read32(QUOR_DWT_CYCCNT);  // a point where interrupts are taken
        EXPECT_EQ(calls, 1);

        quor_hal_interrupt_set_isr(QuorHalInterruptIdSdMmc1, nullptr, nullptr);
        EXPECT_FALSE(mcu::irq_is_enabled(irqn));
        // Raised while disabled, the interrupt only becomes pending, so the count must not move.
        mcu::irq_raise(irqn);
        (void)quor_reg_read32(QUOR_DWT_CYCCNT);
        EXPECT_EQ(calls, 1);
        // Drops the pending request, which could otherwise be delivered when the line is enabled
        // again below.
        mcu::irq_clear(irqn);

        // The slot is free again; a new registration may take another level.
        quor_hal_interrupt_set_isr_ex(QuorHalInterruptIdUsart1, QuorHalInterruptPriorityHighest,
                                      count_call, &calls);
        // IRQ 61 is USART1. The four priority bits sit at the top of the byte, so level 7 reads as
        // 0x70, more urgent than the 0xA0 of the normal level.
        EXPECT_EQ(mcu::irq_priority(61), 7u << 4);
        quor_hal_interrupt_set_isr(QuorHalInterruptIdSdMmc1, count_call, &calls);
        quor_hal_interrupt_set_isr(QuorHalInterruptIdSdMmc1, nullptr, nullptr);
        quor_hal_interrupt_set_isr(QuorHalInterruptIdUsart1, nullptr, nullptr);
    });
}

// Before the scheduler runs, a registration takes the level above the
// kernel's mask.
TEST(QuorHalInterrupt, RegisteredBeforeTheSchedulerRunsAboveTheKernel) {
    // Brings the board up by hand, because the registration has to happen before the scheduler
    // starts.
    harness::forgive_leaks();
    std::string error;
    ASSERT_TRUE(sim::board_setup(sim::BoardConfig{}, &error)) << error;
    mcu::usart6_set_sink([](uint8_t) {});
    rtos_host::RunResult result = rtos_host::run(
        [](void*) {
            SystemInit();
            quor_init();
            quor_hal_init_early();
            quor_hal_interrupt_set_isr(QuorHalInterruptIdUsart3, count_call, nullptr);
            // IRQ 63 is USART3. 4 << 4 is 0x40, a lower number and so more urgent than the 0x70
            // seen with the scheduler running.
            EXPECT_EQ(mcu::irq_priority(63), 4u << 4);
            EXPECT_TRUE(mcu::irq_is_enabled(63));
            rtos_host::finish();
        },
        nullptr);
    EXPECT_EQ(result.stop, rtos_host::Stop::Finished) << result.report;
}

// What the hardware layer's start-up left (quor_hal_init runs it).
TEST(QuorHalInterrupt, InitSetsThePrioritiesAndEnablesTheFaults) {
    harness::run([] {
        EXPECT_TRUE(mcu::irq_is_enabled(4));  // TAMP: the LSE's security event
        EXPECT_EQ(mcu::irq_priority(4), 0u);
        EXPECT_TRUE(mcu::irq_is_enabled(95));  // FPU
        EXPECT_EQ(mcu::irq_priority(95), 15u << 4);
        // Negative numbers are the core's own exceptions. 15 << 4 is 0xF0, the least urgent level,
        // so PendSV preempts no other handler.
        EXPECT_EQ(mcu::irq_priority(-2), 15u << 4);  // PendSV
        EXPECT_EQ(mcu::syscfg_model().fpu_interrupts(), 0u);
        const uint32_t shcsr = quor_reg_read32(0xE000ED24u);
        // Bits 16 to 18 enable the memory-management, bus and usage faults; while clear, these
        // escalate to HardFault.
        EXPECT_EQ(shcsr & (7u << 16), 7u << 16);
    });
}

// The name becomes part of a test name, so it may hold only letters and digits. The body is a
// plain function pointer, so its lambda cannot capture.
struct Misuse {
    const char* name;
    void (*body)();
};

void PrintTo(const Misuse& c, std::ostream* os) {
    *os << c.name;
}

class QuorHalInterruptMisuse : public testing::TestWithParam<Misuse> {};

// The body must stop inside the layer: the flag after it stays false, and the log has to show that
// a check caused the stop.
TEST_P(QuorHalInterruptMisuse, StopsTheSystem) {
    harness::Options options;
    options.expect_stop = true;
    bool returned = false;
    harness::Result result = harness::run(
        [&] {
            GetParam().body();
            returned = true;
        },
        options);
    EXPECT_FALSE(returned);
    // The crash policy decides between halting and resetting.
    EXPECT_TRUE(result.stop == rtos_host::Stop::Halted || result.stop == rtos_host::Stop::Reset)
        << result.report;
    EXPECT_NE(result.log.find("quor_check failed"), std::string::npos) << result.log;
}

int dummy;

INSTANTIATE_TEST_SUITE_P(
    Cases, QuorHalInterruptMisuse,
    testing::Values(Misuse{"SecondRegistration",
                           [] {
                               quor_hal_interrupt_set_isr(QuorHalInterruptIdUsart1, count_call,
                                                          &dummy);
                               // Even an identical handler and context are refused while the slot
                               // is taken.
                               quor_hal_interrupt_set_isr(QuorHalInterruptIdUsart1, count_call,
                                                          &dummy);
                           }},
                    Misuse{"PriorityOutOfRange",
                           [] {
                               quor_hal_interrupt_set_isr_ex(QuorHalInterruptIdUsart2,
                                                             (QuorHalInterruptPriority)4,
                                                             count_call, &dummy);
                           }},
                    Misuse{"InterruptWithoutHandler",
                           [] {
                               // Enabled behind the layer's back, as a stray driver would.
                               quor_reg_write32(0xE000E100u + 4u * (78u / 32u), 1u << (78u % 32u));
                               // The write above sets bit 14 (78 % 32) of enable word 2 (78 / 32),
                               // at 0xE000E108. With no handler registered, taking the interrupt
                               // has to stop the system.
                               mcu::irq_raise(78);
                               (void)quor_reg_read32(QUOR_DWT_CYCCNT);
                           }}),
    [](const testing::TestParamInfo<Misuse>& i) { return std::string(i.param.name); });

}  // namespace
