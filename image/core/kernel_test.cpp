// Kernel queries, delays and critical sections, in tasks, interrupts and
// before the scheduler starts.
#include "core/kernel.h"

#include <gtest/gtest.h>

#include "core/core_init.h"
#include "core/critical.h"
#include "core/thread.h"
#include "core/thread_test.h"
#include "harness/harness.h"
#include "mcu/mcu.h"
#include "platform/rtos/port_host/host.h"
#include "platform/rtos/rtos.h"
#include "sim/board.h"
#include "targets/hal/quor_hal.h"
#include "targets/hal/quor_hal_cpu.h"

namespace {

using core_test::CrashCase;
using core_test::run_in_isr;

uint64_t elapsed_us(uint64_t start_ns) {
    return (mcu::now_ns() - start_ns) / 1000u;
}

TEST(KernelDelay, MillisecondsSleepOneTickMoreAndZeroOnlyYields) {
    harness::run([] {
        uint32_t start = quor_get_tick();
        quor_delay_ms(5);
        EXPECT_EQ(quor_get_tick() - start, 6u);

        start = quor_get_tick();
        quor_delay_tick(3);
        EXPECT_EQ(quor_get_tick() - start, 3u);

        start = quor_get_tick();
        quor_delay_ms(0);
        EXPECT_EQ(quor_get_tick(), start);
    });
}

int32_t mark_ran(void* context) {
    *static_cast<bool*>(context) = true;
    return 0;
}

TEST(KernelDelay, ZeroLetsAnEqualPriorityThreadRun) {
    harness::run([] {
        static bool ran = false;
        QuorThread* thread = quor_thread_alloc_ex("Peer", 1024, mark_ran, &ran);
        quor_thread_start(thread);
        EXPECT_FALSE(ran);
        quor_delay_ms(0);
        EXPECT_TRUE(ran);
        quor_thread_join(thread);
        quor_thread_free(thread);
    });
}

TEST(KernelDelay, InAnInterruptMillisecondsAndMicrosecondsSpinOnTheCycleCounter) {
    harness::run([] {
        run_in_isr([] {
            const uint32_t tick = quor_get_tick();
            uint64_t start = mcu::now_ns();
            quor_delay_ms(2);
            EXPECT_GE(elapsed_us(start), 2000u);
            EXPECT_LT(elapsed_us(start), 2200u);
            start = mcu::now_ns();
            quor_delay_us(150);
            EXPECT_GE(elapsed_us(start), 150u);
            EXPECT_LT(elapsed_us(start), 200u);
            // The tick interrupt cannot come in while this handler runs.
            EXPECT_EQ(quor_get_tick(), tick);
        });
    });
}

TEST(KernelDelay, MaskedInterruptsSpinInsteadOfSleeping) {
    harness::run([] {
        quor_cpu_disable_irq();
        const uint64_t start = mcu::now_ns();
        quor_delay_ms(3);
        const uint64_t spun = elapsed_us(start);
        quor_cpu_enable_irq();
        EXPECT_GE(spun, 3000u);
        EXPECT_LT(spun, 3300u);
    });
}

// ---- Before the scheduler -------------------------------------------------------

struct EarlyView {
    bool irq_or_masked_while_masked = true;
    bool running = true;
    uint64_t spun_us = 0;
    uint32_t primask_in_critical = 0;
    uint32_t primask_after = 1;
    bool critical_from_isr = true;
    bool critical_kernel_running = true;
};

EarlyView early;

int32_t finish_run(void*) {
    rtos_host::finish();
}

void early_boot(void*) {
    quor_init();
    quor_hal_init_early();
    early.running = quor_kernel_is_running();

    quor_cpu_disable_irq();
    early.irq_or_masked_while_masked = quor_kernel_is_irq_or_masked();
    quor_cpu_enable_irq();

    const uint64_t start = mcu::now_ns();
    quor_delay_ms(5);
    early.spun_us = elapsed_us(start);

    __QuorCriticalInfo info = __quor_critical_enter();
    early.primask_in_critical = quor_cpu_get_primask();
    early.critical_from_isr = info.from_isr;
    early.critical_kernel_running = info.kernel_running;
    __quor_critical_exit(info);
    early.primask_after = quor_cpu_get_primask();

    quor_thread_start(quor_thread_alloc_ex("Finish", 1024, finish_run, nullptr));
    quor_run();
}

TEST(KernelEarly, BeforeTheSchedulerMaskingDoesNotCountAndDelaysSpin) {
    std::string error;
    ASSERT_TRUE(sim::board_setup({}, &error)) << error;
    rtos_host::RunResult result = rtos_host::run(early_boot, nullptr);
    ASSERT_EQ(result.stop, rtos_host::Stop::Finished) << result.report;
    EXPECT_FALSE(early.running);
    EXPECT_FALSE(early.irq_or_masked_while_masked);
    EXPECT_GE(early.spun_us, 5000u);
    EXPECT_LT(early.spun_us, 5500u);
    // No scheduler: the critical section is a plain interrupt disable.
    EXPECT_FALSE(early.critical_from_isr);
    EXPECT_FALSE(early.critical_kernel_running);
    EXPECT_EQ(early.primask_in_critical, 1u);
    EXPECT_EQ(early.primask_after, 0u);
}

// ---- Queries -------------------------------------------------------------------------

TEST(KernelState, InterruptContextMaskingAndSchedulerState) {
    harness::run([] {
        EXPECT_TRUE(quor_kernel_is_running());
        EXPECT_FALSE(quor_kernel_is_irq_or_masked());
        quor_cpu_disable_irq();
        EXPECT_TRUE(quor_kernel_is_irq_or_masked());
        quor_cpu_enable_irq();

        vTaskSuspendAll();
        EXPECT_FALSE(quor_kernel_is_running());
        EXPECT_FALSE(quor_kernel_is_irq_or_masked());
        xTaskResumeAll();

        quor_delay_tick(7);
        const uint32_t tick = xTaskGetTickCount();
        run_in_isr([tick] {
            EXPECT_TRUE(quor_kernel_is_irq_or_masked());
            EXPECT_EQ(quor_get_tick(), tick);
        });
        EXPECT_EQ(quor_get_tick(), tick);
        EXPECT_GE(tick, 7u);
    });
}

// The kernel's own two tasks get their memory from this runtime's hooks. The
// host never touches a task's stack buffer, so the high-water mark is its size.
TEST(KernelHooks, IdleAndTimerTasksHaveTheirStacksAndTheTimerTaskItsPriority) {
    harness::run([] {
        EXPECT_EQ(uxTaskGetStackHighWaterMark(xTaskGetIdleTaskHandle()), 128u);
        TaskHandle_t timer_task = xTimerGetTimerDaemonTaskHandle();
        ASSERT_NE(timer_task, nullptr);
        EXPECT_EQ(uxTaskGetStackHighWaterMark(timer_task), 256u);
        EXPECT_EQ(uxTaskPriorityGet(timer_task), 2u);
        EXPECT_STREQ(pcTaskGetName(timer_task), "TimersSrv");
    });
}

// ---- Critical sections ------------------------------------------------------------------

bool taken = false;

TEST(KernelCritical, NestedSectionsHoldOffInterruptsUntilTheOuterExit) {
    harness::run([] {
        mcu::irq_set_handler(core_test::kTestIrq, [] { taken = true; });
        mcu::bus_write(core_test::kNvic + 0x300u + core_test::kTestIrq, 0x80u, 1);
        mcu::bus_write(core_test::kNvic + 4u * (core_test::kTestIrq / 32),
                       1u << (core_test::kTestIrq % 32), 4);

        __QuorCriticalInfo outer = __quor_critical_enter();
        EXPECT_FALSE(outer.from_isr);
        EXPECT_TRUE(outer.kernel_running);
        __QuorCriticalInfo inner = __quor_critical_enter();
        mcu::irq_raise(core_test::kTestIrq);
        (void)xTaskGetTickCount();
        __quor_critical_exit(inner);
        (void)xTaskGetTickCount();
        EXPECT_FALSE(taken) << "the inner exit let an interrupt in";
        __quor_critical_exit(outer);
        (void)xTaskGetTickCount();
        EXPECT_TRUE(taken);
        mcu::irq_set_handler(core_test::kTestIrq, nullptr);
    });
}

TEST(KernelCritical, FromAnInterruptTheMaskIsRaisedAndRestored) {
    harness::run([] {
        run_in_isr([] {
            const uint32_t before = quor_cpu_get_basepri();
            __QuorCriticalInfo info = __quor_critical_enter();
            EXPECT_TRUE(info.from_isr);
            EXPECT_EQ(quor_cpu_get_basepri(), configMAX_SYSCALL_INTERRUPT_PRIORITY);
            __quor_critical_exit(info);
            EXPECT_EQ(quor_cpu_get_basepri(), before);
        });
    });
}

// ---- Checks --------------------------------------------------------------------------------

class KernelCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(KernelCrash, StopsTheSystem) {
    core_test::expect_crash(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KernelCrash,
    ::testing::Values(CrashCase{"DelayTickInAnInterrupt",
                                [] { run_in_isr([] { quor_delay_tick(1); }); }},
                      CrashCase{"DelayTickMasked",
                                [] {
                                    quor_cpu_disable_irq();
                                    quor_delay_tick(1);
                                }},
                      // 160 cycles per microsecond: 26843545 us would overflow the cycle count.
                      CrashCase{"DelayUsTooLong", [] { quor_delay_us(0xFFFFFFFFu / 160u); }}),
    core_test::crash_case_name);

}  // namespace
