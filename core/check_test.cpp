// Crashes: the report's text for every source, the place it names (thread,
// interrupt, start-up), the real heap figures, and the halt-or-reboot policy
// with the fault record it leaves.
#include "core/check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "core/core_init.h"
#include "core/memmgr_heap.h"
#include "core/thread.h"
#include "core/thread_test.h"
#include "platform/mcu/mcu.h"
#include "platform/rtos/host.h"
#include "platform/rtos/rtos.h"
#include "sim/board.h"
#include "targets/stm32u5/quor_hal.h"
#include "targets/stm32u5/quor_hal_nvm.h"
#include "tests/harness/harness.h"

// The host program's first byte: device addresses of image objects count from it.
extern "C" char __executable_start;

namespace {

using core_test::crash_head;
using core_test::run_crash;

// The closing escape sequence resets the red that the crash head switches on.
const char kHaltNotice[] = "\r\nSystem halted. Connect debugger for more info\r\n\x1b[0m\r\n";
const char kRebootNotice[] = "\r\nRebooting system.\r\n\x1b[0m\r\n";

struct HeapSeen {
    size_t total;
    size_t free;
};

// Filled inside the simulated run and read after it ends, hence a global.
HeapSeen heap_seen;

void note_heap() {
    heap_seen.total = xPortGetTotalHeapSize();
    heap_seen.free = xPortGetFreeHeapSize();
}

// Everything after the message, as the report lays it out in thread context.
const std::regex kThreadTail(
    "(\r\n\tr([0-9]|1[01]) : [0-9a-f]+){12}"
    "\r\n\tlr : [0-9a-f]+"
    "\r\n\tstack watermark: ([0-9]+)"
    "\r\n\t     heap total: ([0-9]+)"
    "\r\n\t      heap free: ([0-9]+)"
    "\r\n\t heap watermark: ([0-9]+)"
    "\r\n\n");

// The thread is the name the crash must be reported under; the message must appear both in the log
// and as the run's report.
struct SourceCase {
    const char* name;
    const char* thread;
    void (*crash)();
    const char* message;
};

class CrashReport : public ::testing::TestWithParam<SourceCase> {};

TEST_P(CrashReport, NamesThePlaceAndMessageAndShowsRegistersStackAndHeap) {
    // Static so the lambda can use it without a capture. The assignment is separate because an
    // initializer would run only for the first case and leave its values in place for the rest.
    static SourceCase c;
    c = GetParam();
    harness::Result result = run_crash(
        [] {
            // Taken right before the crash, so the report's total and free figures can be compared
            // exactly.
            note_heap();
            c.crash();
        },
        true, c.thread);
    // The run halts because the debug flag is passed as true; with false the device resets
    // instead.
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted);
    EXPECT_EQ(result.report, c.message);

    const std::string head = crash_head(c.thread, c.message);
    const size_t at = result.log.find(head);
    ASSERT_NE(at, std::string::npos) << result.log;
    // The head ends with "\r\n\tr0 : "; match from the register lines on.
    const std::string tail = result.log.substr(at + head.size() - std::strlen("\r\n\tr0 : "));
    std::smatch match;
    // The match must start at the first character, so nothing may stand between the message and
    // the registers.
    ASSERT_TRUE(std::regex_search(tail, match, kThreadTail, std::regex_constants::match_continuous))
        << tail;
    // Groups 1 and 2 belong to the repeated register line, so the figures start at 3: stack
    // watermark, heap total, heap free, heap watermark.
    EXPECT_LE(std::stoul(match[3].str()), 8192u) << "stack watermark above the stack size";
    EXPECT_EQ(std::stoul(match[4].str()), heap_seen.total);
    EXPECT_EQ(std::stoul(match[5].str()), heap_seen.free);
    // The watermark is the lowest free size so far, so it can equal the current free size but not
    // exceed it.
    EXPECT_LE(std::stoul(match[6].str()), heap_seen.free);
    // The notice must begin exactly where the matched report ends.
    EXPECT_EQ(tail.substr(match.length(), std::strlen(kHaltNotice)), kHaltNotice);
    // Registers print bare: "0", never "0x0" or padded.
    EXPECT_EQ(tail.substr(0, match.length()).find("0x"), std::string::npos);
    EXPECT_NE(tail.find("\r\n\tr0 : 0\r\n"), std::string::npos);
}

// Calls the assertion hook directly. Only the expression is expected as the message, not the file,
// line or function.
void fail_container_assertion() {
    __wrap___assert_func("string.c", 42, "string_set", "size <= capacity");
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CrashReport,
    ::testing::Values(
        SourceCase{"Check", "Gui", [] { quor_check(1 + 1 == 3); }, "quor_check failed"},
        SourceCase{"Assert", "TestBody", [] { quor_assert(false); }, "quor_assert failed"},
        SourceCase{"CrashWithoutMessage", "TestBody", [] { quor_crash(); }, "Fatal Error"},
        SourceCase{"CrashWithMessage", "UpdateExecutorSvc",
                   [] { quor_crash("Flash write failed"); }, "Flash write failed"},
        SourceCase{"KernelAssertion", "TestBody",
                   [] { xQueueGenericSend(nullptr, nullptr, 0, pdFALSE); }, "FreeRTOS Assert"},
        SourceCase{"ContainerAssertion", "TestBody", fail_container_assertion, "size <= capacity"}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// An interrupt has no thread whose stack could be measured, so that line must be missing while the
// heap figures still print.
TEST(CrashPlace, AnInterruptHandlerIsNamedAndHasNoStackWatermark) {
    harness::Result result = run_crash([] { core_test::run_in_isr([] { quor_check(false); }); });
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted);
    const size_t at = result.log.find("\x1b[0;31m[CRASH][ISR ");
    ASSERT_NE(at, std::string::npos) << result.log;
    const size_t name_at = at + std::strlen("\x1b[0;31m[CRASH][ISR ");
    const size_t end = result.log.find("] quor_check failed\r\n", name_at);
    ASSERT_NE(end, std::string::npos) << result.log;
    // The text between the ISR prefix and the closing bracket, which may be a name or a bare
    // number.
    const std::string name = result.log.substr(name_at, end - name_at);
    // Without a name from the hardware layer the exception number stands in.
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
        // Cortex-M numbers external interrupts after 16 system exceptions, so IRQ 5 would print as
        // 21.
        EXPECT_EQ(name, std::to_string(16 + core_test::kTestIrq));
    } else {
        EXPECT_FALSE(name.empty());
    }
    EXPECT_EQ(result.log.find("stack watermark"), std::string::npos);
    EXPECT_NE(result.log.find("\r\n\t     heap total: "), std::string::npos);
    EXPECT_NE(result.log.find(kHaltNotice), std::string::npos);
}

// Runs the start-up steps by hand and fails while no thread exists yet.
void crash_before_the_scheduler(void*) {
    quor_init();
    quor_hal_init_early();
    quor_hal_init();
    quor_check(false);
}

// Sets up the board itself instead of using run_crash, because the crash must come before a test
// thread starts.
TEST(CrashPlace, BeforeAnyTaskRunsThePlaceIsMain) {
    std::string error;
    // Clears what an earlier test may have left in backup RAM.
    mcu::bkpsram_clear();
    ASSERT_TRUE(sim::board_setup({}, &error)) << error;
    // The debug flag is on, so the crash ends in a halt.
    sim::board_set_nvm(true, -1);
    mcu::usart6_set_sink([](uint8_t) {});
    mcu::usart6_capture_start();
    rtos_host::RunResult result = rtos_host::run(crash_before_the_scheduler, nullptr);
    // The log is copied before the sink is removed.
    const std::string log = mcu::usart6_captured();
    mcu::usart6_set_sink(nullptr);
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted) << result.report;
    EXPECT_NE(log.find(crash_head("main", "quor_check failed")), std::string::npos) << log;
    EXPECT_EQ(log.find("stack watermark"), std::string::npos);
    EXPECT_NE(log.find(kHaltNotice), std::string::npos);
}

// ---- Policy --------------------------------------------------------------------------------

TEST(CrashPolicy, WithoutDebugFlagTheDeviceRebootsAndPointsTheFaultRecordAtTheLog) {
    harness::Result result = run_crash([] { quor_crash("Storage lost"); }, false);
    EXPECT_EQ(result.stop, rtos_host::Stop::Reset) << result.report;
    const size_t at = result.log.find(crash_head("TestBody", "Storage lost"));
    ASSERT_NE(at, std::string::npos) << result.log;
    // Searching from the crash head on proves that the notice follows this message.
    EXPECT_NE(result.log.find(kRebootNotice, at), std::string::npos) << result.log;
    EXPECT_EQ(result.log.find("System halted"), std::string::npos);

    // The message lies in RAM, not flash, so the record names the fixed text.
    NvmData record;
    // The record is still readable in the backup RAM model after the reset has ended the run.
    std::memcpy(&record, mcu::bkpsram(), sizeof(record));
    // Guards the unsigned subtraction below, which would wrap for a smaller address. An address of
    // 0x20001234 maps to offset 0x1234 from the program's first byte.
    ASSERT_GE(record.fault_data, 0x20000000u);
    const char* text = &__executable_start + (record.fault_data - 0x20000000u);
    EXPECT_STREQ(text, "Check serial logs");
}

// The first two fields are inputs; reboot is the value the handler must return for them.
struct PolicyCase {
    bool nvm_debug;
    bool debugger;
    bool reboot;
};

class CrashPolicyTable : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(CrashPolicyTable, HaltsForADebuggerOrTheDebugFlagRebootsOtherwise) {
    static PolicyCase c;
    c = GetParam();
    harness::Options options;
    options.nvm_debug = c.nvm_debug;
    // Calls only the policy decision, without a crash, so the run carries on and the result can be
    // checked inside it.
    harness::run([] { EXPECT_EQ(quor_crash_handler(c.debugger), c.reboot); }, options);
}

// All four input combinations: either input alone is enough to halt, and only the case with
// neither reboots.
INSTANTIATE_TEST_SUITE_P(Cases, CrashPolicyTable,
                         ::testing::Values(PolicyCase{false, false, true},
                                           PolicyCase{false, true, false},
                                           PolicyCase{true, false, false},
                                           PolicyCase{true, true, false}),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) {
                             // Builds the case name from both inputs, for example NoFlagDebugger
                             // for {false, true, false}.
                             return std::string(info.param.nvm_debug ? "Flag" : "NoFlag") +
                                    (info.param.debugger ? "Debugger" : "NoDebugger");
                         });

}  // namespace
