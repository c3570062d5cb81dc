// Processor faults end in the decoded fault text and the crash report that
// names the fault exception: faults a model raises with chosen status bits,
// and real null and wild pointers, undefined instructions and divisions by
// zero in image code on the host.
#include <gtest/gtest.h>

#include <string>

#include "core/check.h"
#include "core/critical.h"
#include "core/thread.h"
#include "core/thread_test.h"
#include "harness/harness.h"
#include "mcu/flash_model.h"
#include "mcu/mcu.h"
#include "mcu/rcc_model.h"
#include "targets/hal/quor_hal_cpu.h"
#include "targets/hal/quor_hal_interrupt.h"
#include "targets/stm32u5/reg.h"

namespace {

namespace fs = mcu::fault_status;

struct FaultCase {
    const char* name;
    void (*body)();
    const char* place;    // exception name in the report's place
    const char* message;  // crash message
    const char* text;     // decoded text that precedes the report; null: none; null: none
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class CpuFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(CpuFaults, DecodeBeforeTheCrashReport) {
    const FaultCase& c = GetParam();
    static void (*body)();
    body = c.body;
    bool returned = false;
    harness::Result result = core_test::run_crash([&] {
        body();
        returned = true;
    });
    EXPECT_FALSE(returned);
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted) << result.report;
    EXPECT_TRUE(harness::is_crash_report(result.report, c.message)) << result.log;
    const size_t head =
        result.log.find(core_test::crash_head(std::string("ISR ") + c.place, c.message));
    ASSERT_NE(head, std::string::npos) << result.log;
    if (c.text == nullptr) {
        EXPECT_EQ(result.log.find("fault"), std::string::npos) << result.log;
    } else {
        const size_t text = result.log.find(c.text);
        ASSERT_NE(text, std::string::npos) << result.log;
        EXPECT_LT(text, head);
    }
    // Interrupt context: no stack watermark of a task.
    EXPECT_EQ(result.log.find("stack watermark", head), std::string::npos);
}

// Read through pointers the compiler cannot see through, without the
// sanitizer's own null check, so that the access itself faults.
int* volatile wild_pointer;

int* wild(uintptr_t address) {
    wild_pointer = reinterpret_cast<int*>(address);
    return wild_pointer;
}
void (*volatile wild_function)();
volatile int divisor;

__attribute__((noinline, no_sanitize("undefined"))) void read_through(int* p) {
    volatile int value = *static_cast<volatile int*>(p);
    (void)value;
}
__attribute__((noinline, no_sanitize("undefined"))) void divide_by(int d) {
    divisor = d;
    volatile int q = 7 / divisor;
    (void)q;
}
__attribute__((noinline, no_sanitize("undefined"))) void write_through(int* p) {
    *p = 1;
}

INSTANTIATE_TEST_SUITE_P(
    CpuFault, CpuFaults,
    testing::Values(
        FaultCase{
            "MemManageNearNull",
            [] { mcu::raise_fault(mcu::Fault::MemManage, fs::kDaccViol | fs::kMmarValid, 0x20); },
            "MemMgmt", "MemManage",
            "\r\n\x1b[0;31mMem fault:\r\n - data access violation\r\n -- at 0x20\r\n"
            " -- NULL pointer dereference\x1b[0m\r\n"},
        FaultCase{"MemManageStackGuard",
                  [] {
                      mcu::raise_fault(mcu::Fault::MemManage,
                                       fs::kMStkErr | fs::kDaccViol | fs::kMmarValid, 0x20001000u);
                  },
                  "MemMgmt", "MemManage",
                  "Mem fault:\r\n - stacking for exception entry\r\n - data access violation\r\n"
                  " -- at 0x20001000\r\n -- MPU fault, possibly stack overflow\x1b[0m\r\n"},
        FaultCase{"MemManageWithoutAddress",
                  [] { mcu::raise_fault(mcu::Fault::MemManage, fs::kMLspErr | fs::kIaccViol, 0); },
                  "MemMgmt", "MemManage",
                  "Mem fault:\r\n - lazy stacking for exception entry\r\n"
                  " - instruction access violation\r\n\x1b[0m\r\n"},
        FaultCase{
            "BusFaultAtZero",
            [] { mcu::raise_fault(mcu::Fault::BusFault, fs::kPreciseErr | fs::kBfarValid, 0); },
            "BusFault", "BusFault",
            "\r\n\x1b[0;31mBus fault:\r\n - precise data access\r\n -- at 0x0\r\n"
            " -- NULL pointer dereference\x1b[0m\r\n"},
        FaultCase{"BusFaultImprecise",
                  [] {
                      mcu::raise_fault(mcu::Fault::BusFault,
                                       fs::kUnstkErr | fs::kImpreciseErr | fs::kIBusErr, 0);
                  },
                  "BusFault", "BusFault",
                  "Bus fault:\r\n - unstacking for exception return\r\n - imprecise data access\r\n"
                  " - instruction\r\n\x1b[0m\r\n"},
        FaultCase{"UsageFaultInOrder",
                  [] {
                      mcu::raise_fault(mcu::Fault::UsageFault,
                                       fs::kUndefInstr | fs::kDivByZero | fs::kUnaligned, 0);
                  },
                  "UsageFault", "UsageFault",
                  "\r\n\x1b[0;31mUsage fault\r\n - division by zero\r\n - unaligned access\r\n"
                  " - undefined instruction\r\n\x1b[0m\r\n\x1b[0;31m[CRASH]"},
        FaultCase{"HardFault", [] { mcu::raise_fault(mcu::Fault::HardFault, fs::kHardVectTbl, 0); },
                  "HardFault", "HardFault", nullptr},
        // With PRIMASK set no configurable fault can run: it escalates.
        FaultCase{"EscalatedUnderPrimask",
                  [] {
                      quor_cpu_disable_irq();
                      mcu::raise_fault(mcu::Fault::BusFault, fs::kPreciseErr | fs::kBfarValid, 8);
                  },
                  "HardFault", "HardFault", nullptr},
        FaultCase{"FpuInterrupt",
                  [] {
                      mcu::irq_raise(95);
                      quor_thread_yield();
                  },
                  "FPU", "FpuFault", nullptr},
        FaultCase{"HostNullRead", [] { read_through(wild(0x20)); }, "MemMgmt", "MemManage",
                  "Mem fault:\r\n - data access violation\r\n -- at 0x20\r\n"
                  " -- NULL pointer dereference\x1b[0m\r\n"},
        FaultCase{"HostNullWrite", [] { write_through(wild(0)); }, "MemMgmt", "MemManage",
                  "Mem fault:\r\n - data access violation\r\n -- at 0x0\r\n"
                  " -- NULL pointer dereference\x1b[0m\r\n"},
        FaultCase{"HostNullCall",
                  [] {
                      wild_function = nullptr;
                      wild_function();
                  },
                  "MemMgmt", "MemManage",
                  "Mem fault:\r\n - instruction access violation\r\n\x1b[0m\r\n"},
        FaultCase{"HostWildRead", [] { read_through(wild(0xdeadbee0u)); }, "BusFault", "BusFault",
                  "Bus fault:\r\n - precise data access\r\n -- at 0xdeadbee0\r\n\x1b[0m\r\n"},
        FaultCase{"HostUndefinedInstruction", [] { __builtin_trap(); }, "UsageFault", "UsageFault",
                  "Usage fault\r\n - undefined instruction\r\n\x1b[0m"},
        FaultCase{"HostDivisionByZero", [] { divide_by(0); }, "UsageFault", "UsageFault",
                  "Usage fault\r\n - division by zero\r\n\x1b[0m"}),
    [](const testing::TestParamInfo<FaultCase>& i) { return std::string(i.param.name); });

TEST(FaultPath, NullPointerInAnInterruptHandlerFaultsThere) {
    harness::Result result =
        core_test::run_crash([] { core_test::run_in_isr([] { write_through(wild(4)); }); });
    EXPECT_TRUE(harness::is_crash_report(result.report, "MemManage")) << result.log;
    EXPECT_NE(result.log.find(" -- at 0x4\r\n -- NULL pointer dereference"), std::string::npos)
        << result.log;
    EXPECT_NE(result.log.find("[CRASH][ISR MemMgmt] MemManage"), std::string::npos) << result.log;
}

TEST(FaultPath, WithoutTheDebugFlagTheDeviceReboots) {
    harness::Result result = core_test::run_crash([] { write_through(wild(0)); }, /*halt=*/false);
    EXPECT_EQ(result.stop, rtos_host::Stop::Reset) << result.report;
    EXPECT_NE(result.log.find("[CRASH][ISR MemMgmt] MemManage"), std::string::npos) << result.log;
    EXPECT_NE(result.log.find("Rebooting system."), std::string::npos) << result.log;
}

// The NMI's sources: a failed HSE resets; a double ECC error in flash stops
// the system with a message instead of letting the bad data be used.
TEST(Nmi, FlashDoubleEccErrorCrashesWithItsAddress) {
    harness::Result result = core_test::run_crash([] {
        mcu::flash_model().double_ecc_error(0x201238u);  // bank 2
        (void)quor_cpu_get_primask();
        quor_thread_yield();
    });
    EXPECT_TRUE(harness::is_crash_report(result.report, "NMI: flash double ECC error"))
        << result.report;
    EXPECT_NE(result.log.find("Flash double ECC error:\r\n -- at 0x8201238\r\n"), std::string::npos)
        << result.log;
    EXPECT_NE(result.log.find("[CRASH][ISR NMI] NMI: flash double ECC error"), std::string::npos)
        << result.log;
}

TEST(Nmi, HseFailureResetsTheSystem) {
    harness::Options options;
    options.expect_stop = true;
    harness::Result result = harness::run(
        [] {
            mcu::rcc_model().fail_hse();
            quor_thread_yield();
            ADD_FAILURE() << "the NMI returned";
        },
        options);
    EXPECT_EQ(result.stop, rtos_host::Stop::Reset) << result.report;
    EXPECT_EQ(mcu::rcc_model().reg(mcu::RccModel::CIFR), 0u);
    EXPECT_EQ(result.log.find("[CRASH]"), std::string::npos);
}

TEST(Nmi, WithoutASourceItReturns) {
    harness::run([] {
        mcu::irq_raise(-14);
        quor_thread_yield();
        EXPECT_FALSE(mcu::irq_is_pending(-14));
    });
}

constexpr uint32_t kBdcr = 0x46020C00u + 0x0F0u;
constexpr uint32_t kLseOn = 1u << 0, kLseCssOn = 1u << 5;

TEST(LseCss, AFailedLseResetsTheSystem) {
    harness::Options options;
    options.expect_stop = true;
    harness::Result result = harness::run(
        [] {
            quor_reg_set(kBdcr, kLseOn | kLseCssOn);
            mcu::rcc_model().set_lse_failed(true);
            quor_thread_yield();
            ADD_FAILURE() << "the tamper interrupt returned";
        },
        options);
    mcu::rcc_model().set_lse_failed(false);
    EXPECT_EQ(result.stop, rtos_host::Stop::Reset) << result.report;
}

TEST(LseCss, AnLseThatRunsAgainKeepsItsSecuritySystem) {
    harness::run([] {
        quor_reg_set(kBdcr, kLseOn | kLseCssOn);
        {
            // The tamper interrupt comes after the LSE has recovered.
            QUOR_CRITICAL_ENTER();
            quor_cpu_disable_irq();
            mcu::rcc_model().set_lse_failed(true);
            mcu::rcc_model().set_lse_failed(false);
            quor_cpu_enable_irq();
            QUOR_CRITICAL_EXIT();
        }
        EXPECT_FALSE(mcu::irq_is_pending(4));
        EXPECT_TRUE(quor_reg_read32(kBdcr) & kLseCssOn);
    });
}

TEST(ExceptionNames, FollowTheVectorTable) {
    struct Name {
        uint8_t number;
        const char* name;
    };
    const Name names[] = {{2, "NMI"},       {3, "HardFault"},
                          {4, "MemMgmt"},   {7, "SecureFault"},
                          {15, "SysTick"},  {0, nullptr},
                          {8, nullptr},     {13, nullptr},
                          {16, "WWDG"},     {20, "TAMP"},
                          {25, "RCC"},      {43, "IWDG"},
                          {44, nullptr},    {45, "GPDMA1_Channel0"},
                          {77, "USART1"},   {89, "OTG_HS"},
                          {94, "SDMMC1"},   {109, nullptr},
                          {110, "RNG"},     {111, "FPU"},
                          {112, "HASH"},    {113, nullptr},
                          {122, "UCPD1"},   {124, nullptr},
                          {125, nullptr},   {126, "LPTIM4"},
                          {141, "LSECSSD"}, {142, "USART6"},
                          {147, "HSPI1"},   {148, nullptr},
                          {255, nullptr}};
    for (const Name& n : names) {
        const char* got = quor_hal_interrupt_get_name(n.number);
        if (n.name == nullptr) {
            EXPECT_EQ(got, nullptr) << int(n.number);
        } else {
            ASSERT_NE(got, nullptr) << int(n.number);
            EXPECT_STREQ(got, n.name) << int(n.number);
        }
    }
}

// An interrupt without a name is reported by its exception number.
TEST(ExceptionNames, AnUnnamedInterruptIsReportedByNumber) {
    harness::Result result = core_test::run_crash([] {
        constexpr int kReserved = 28;  // exception 44
        mcu::irq_set_handler(kReserved, [] { quor_crash("in a reserved vector"); });
        mcu::bus_write(0xE000E100u, 1u << kReserved, 4);
        mcu::irq_raise(kReserved);
        quor_thread_yield();
    });
    EXPECT_NE(result.log.find("[CRASH][ISR 44] in a reserved vector"), std::string::npos)
        << result.log;
}

}  // namespace
