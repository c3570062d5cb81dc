// Crashes: the report's text for every source, the place it names (thread,
// interrupt, start-up), the real heap figures, and the halt-or-reboot policy
// with the fault record it leaves.
#include "core/check.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <link.h>

#include <cstring>
#include <string>

#include "core/core_init.h"
#include "core/memmgr_heap.h"
#include "core/thread.h"
#include "core/thread_test.h"
#include "harness/harness.h"
#include "mcu/mcu.h"
#include "platform/rtos/port_host/host.h"
#include "platform/rtos/rtos.h"
#include "sim/board.h"
#include "targets/hal/quor_hal.h"
#include "targets/hal/quor_hal_memory.h"
#include "targets/hal/quor_hal_nvm.h"

namespace {

using core_test::crash_head;
using core_test::run_crash;

// Both notices run up to the colour reset and the last line break, so matching one also shows that
// the report was closed.
const char kHaltNotice[] = "\r\nSystem halted. Connect debugger for more info\r\n\x1b[0m\r\n";
const char kRebootNotice[] = "\r\nRebooting system.\r\n\x1b[0m\r\n";

// Heap figures read by the crashing code itself, to compare with the ones the report prints.
struct HeapSeen {
    size_t total;
    size_t free;
};

// Global because the crash does not return: the figures have to leave the body by another way than
// a result.
HeapSeen heap_seen;

// Has to be the last step before the crash. An allocation in between would change the free heap,
// which the test compares exactly.
void note_heap() {
    heap_seen.total = xPortGetTotalHeapSize();
    heap_seen.free = xPortGetFreeHeapSize();
}

// Reads the report after the message as it is laid out in thread context:
// literal pieces with numbers between them. Fills the four decimal figures
// (stack watermark, heap total, free, watermark) and the length consumed.
struct Tail {
    unsigned long figures[4] = {};
    size_t length = 0;
};

// Moves *at only past text that matched, so after a failure it still marks the piece that differs.
// It also stays within the text, which keeps compare from throwing.
bool take(const std::string& text, size_t* at, const std::string& literal) {
    if (text.compare(*at, literal.size(), literal) != 0) {
        return false;
    }
    *at += literal.size();
    return true;
}

// Reads the longest run of the given digits. On "1f\r\n" with hexadecimal digits it stops at the
// carriage return, stores 31 and leaves *at there for the next literal.
bool take_number(const std::string& text, size_t* at, const char* digits, unsigned long* value,
                 int base) {
    const size_t end = text.find_first_not_of(digits, *at);
    // The first case is no digit at all. The second is a number that runs to the end of the text,
    // refused because it may have been cut off.
    if (end == *at || end == std::string::npos) {
        return false;
    }
    *value = std::stoul(text.substr(*at, end - *at), nullptr, base);
    *at = end;
    return true;
}

// One cursor walks the fixed layout: r0 to r11, lr, the four figures, the blank line. A change in
// order, spacing or number base ends the parse with false, and the length is set only after the
// whole layout matched.
bool parse_thread_tail(const std::string& text, Tail* tail) {
    size_t at = 0;
    // Register values are checked for their form and then dropped.
    unsigned long unused;
    for (int n = 0; n < 12; n++) {
        if (!take(text, &at, "\r\n\tr" + std::to_string(n) + " : ") ||
            !take_number(text, &at, "0123456789abcdef", &unused, 16)) {
            return false;
        }
    }
    // The padding lines up the colons on the terminal, and the spaces are compared too.
    const char* labels[] = {"\r\n\tstack watermark: ", "\r\n\t     heap total: ",
                            "\r\n\t      heap free: ", "\r\n\t heap watermark: "};
    if (!take(text, &at, "\r\n\tlr : ") ||
        !take_number(text, &at, "0123456789abcdef", &unused, 16)) {
        return false;
    }
    for (int i = 0; i < 4; i++) {
        if (!take(text, &at, labels[i]) ||
            !take_number(text, &at, "0123456789", &tail->figures[i], 10)) {
            return false;
        }
    }
    if (!take(text, &at, "\r\n\n")) {
        return false;
    }
    // Tells the caller where the halt or reboot notice has to begin.
    tail->length = at;
    return true;
}

// One way to crash: the thread it happens in, the call that fails and the message the report must
// show.
struct SourceCase {
    const char* name;
    const char* thread;
    void (*crash)();
    const char* message;
};

class CrashReport : public ::testing::TestWithParam<SourceCase> {};

// The body runs with the flag that leads to a halt (true). The log is then checked from the head
// onwards, piece by piece, so nothing unexpected can stand between the parts.
TEST_P(CrashReport, NamesThePlaceAndMessageAndShowsRegistersStackAndHeap) {
    // Static so that the lambda can use it without a capture; only a lambda without captures
    // converts to a plain function pointer.
    static SourceCase c;
    c = GetParam();
    harness::Result result = run_crash(
        [] {
            note_heap();
            c.crash();
        },
        true, c.thread);
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted);
    EXPECT_TRUE(harness::is_crash_report(result.report, c.message));

    const std::string head = crash_head(c.thread, c.message);
    const size_t at = result.log.find(head);
    ASSERT_NE(at, std::string::npos) << result.log;
    // The head ends with "\r\n\tr0 : "; match from the register lines on.
    const std::string tail = result.log.substr(at + head.size() - std::strlen("\r\n\tr0 : "));
    Tail parsed;
    ASSERT_TRUE(parse_thread_tail(tail, &parsed)) << tail;
    // Only a bound: the least free stack depends on how deep the calls went, but it cannot exceed
    // the stack.
    EXPECT_LE(parsed.figures[0], 8192u) << "stack watermark above the stack size";
    EXPECT_EQ(parsed.figures[1], heap_seen.total);
    EXPECT_EQ(parsed.figures[2], heap_seen.free);
    // The watermark is the lowest free amount so far, so it is at most what is free now.
    EXPECT_LE(parsed.figures[3], heap_seen.free);
    // Compared at the exact position where the parse ended, not searched for.
    EXPECT_EQ(tail.substr(parsed.length, std::strlen(kHaltNotice)), kHaltNotice);
    // Registers print bare: "0", never "0x0" or padded.
    EXPECT_EQ(tail.substr(0, parsed.length).find("0x"), std::string::npos);
    // The closing line break matters: without it a longer number starting with 0 would match as
    // well.
    EXPECT_NE(tail.find("\r\n\tr0 : 0\r\n"), std::string::npos);
}

void fail_container_assertion() {
    __wrap___assert_func("string.c", 42, "string_set", "size <= capacity");
}

// The thread names vary as well as the sources, which shows that the place follows the running
// thread. Sending to a null queue trips the kernel's own assertion.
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

// The place is cut out between the ISR marker and the closing bracket, because it may be a name or
// a number. An interrupt has no thread stack to measure, while the heap figures still apply.
TEST(CrashPlace, AnInterruptHandlerIsNamedAndHasNoStackWatermark) {
    harness::Result result = run_crash([] { core_test::run_in_isr([] { quor_check(false); }); });
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted);
    const size_t at = result.log.find("\x1b[0;31m[CRASH][ISR ");
    ASSERT_NE(at, std::string::npos) << result.log;
    const size_t name_at = at + std::strlen("\x1b[0;31m[CRASH][ISR ");
    const size_t end = result.log.find("] quor_check failed\r\n", name_at);
    ASSERT_NE(end, std::string::npos) << result.log;
    const std::string name = result.log.substr(name_at, end - name_at);
    // Without a name from the hardware layer the exception number stands in.
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
        // Sixteen system exceptions come before the first interrupt, so interrupt 5, for example,
        // is exception 21.
        EXPECT_EQ(name, std::to_string(16 + core_test::kTestIrq));
    } else {
        // Reached with a real name or with an empty one; the empty one fails here.
        EXPECT_FALSE(name.empty());
    }
    EXPECT_EQ(result.log.find("stack watermark"), std::string::npos);
    EXPECT_NE(result.log.find("\r\n\t     heap total: "), std::string::npos);
    EXPECT_NE(result.log.find(kHaltNotice), std::string::npos);
}

// Brings up the core and the hardware layer but stops short of starting the scheduler, so no
// thread can be current when the check fails.
void crash_before_the_scheduler(void*) {
    quor_init();
    quor_hal_init_early();
    quor_hal_init();
    quor_check(false);
}

// Drives the board and the host port directly, because run_crash puts its body in a named thread
// and this crash must happen before there is one.
TEST(CrashPlace, BeforeAnyTaskRunsThePlaceIsMain) {
    std::string error;
    // Keeps backup memory written by an earlier test out of this start.
    mcu::bkpsram_clear();
    ASSERT_TRUE(sim::board_setup({}, &error)) << error;
    sim::board_set_nvm(true, -1);
    // The sink swallows the bytes; the log is read from the capture instead.
    mcu::usart6_set_sink([](uint8_t) {});
    mcu::usart6_capture_start();
    rtos_host::RunResult result = rtos_host::run(crash_before_the_scheduler, nullptr);
    const std::string log = mcu::usart6_captured();
    mcu::usart6_set_sink(nullptr);
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted) << result.report;
    EXPECT_NE(log.find(crash_head("main", "quor_check failed")), std::string::npos) << log;
    EXPECT_EQ(log.find("stack watermark"), std::string::npos);
    EXPECT_NE(log.find(kHaltNotice), std::string::npos);
}

// ---- Where, on the host -------------------------------------------------------------------
// The device prints the message alone; the run's report adds the source and
// line of the failure and, for a check, the condition that failed.

// Each sets its line just before the failure, so that layout cannot move it.
int check_line = 0;
void failing_check() {
    // Nothing may come between this line and the check, not even a comment, since __LINE__ + 1
    // means the very next line.
    check_line = __LINE__ + 1;
    quor_check(2 + 2 == 5);
}
int assert_line = 0;
void failing_assert() {
    // The same adjacency rule as in failing_check.
    assert_line = __LINE__ + 1;
    quor_assert(sizeof(int) == 0);
}
// A variable rather than a literal, because PlaceCase takes the line's address.
const int container_line = 42;  // fail_container_assertion's

struct PlaceCase {
    const char* name;
    void (*crash)();
    const char* message;
    const char* file;
    // A pointer, because check_line and assert_line get their value when the crash runs. The cases
    // are built earlier and would copy 0.
    const int* line;
    const char* condition;  // null: none in the report
};

class CrashPlaceOnTheHost : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(CrashPlaceOnTheHost, TheReportNamesSourceLineAndCondition) {
    static PlaceCase c;
    c = GetParam();
    harness::Result result = run_crash([] { c.crash(); });
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted);
    // Built after the run, when the line is known. The container case gives "size <= capacity at
    // string.c:42" and stops there, as its message already is the condition.
    std::string expected = std::string(c.message) + " at " + c.file + ":" + std::to_string(*c.line);
    if (c.condition != nullptr) {
        expected += std::string(": ") + c.condition;
    }
    EXPECT_EQ(result.report, expected);
    // The device's own text stays as it was.
    EXPECT_NE(result.log.find(crash_head("TestBody", c.message)), std::string::npos) << result.log;
    EXPECT_EQ(result.log.find(std::string(" at ") + c.file), std::string::npos) << result.log;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CrashPlaceOnTheHost,
    ::testing::Values(PlaceCase{"Check", failing_check, "quor_check failed", "core/check_test.cpp",
                                &check_line, "2 + 2 == 5"},
                      PlaceCase{"Assert", failing_assert, "quor_assert failed",
                                "core/check_test.cpp", &assert_line, nullptr},
                      PlaceCase{"ContainerAssertion", fail_container_assertion, "size <= capacity",
                                "string.c", &container_line, nullptr}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// Compares the start of the report up to the colon and leaves the line number open, so that edits
// to the kernel source do not break the test.
TEST(CrashPlaceOnTheHost, AKernelAssertionNamesTheKernelSource) {
    harness::Result result = run_crash([] { xQueueGenericSend(nullptr, nullptr, 0, pdFALSE); });
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted);
    EXPECT_TRUE(harness::is_crash_report(result.report, "FreeRTOS Assert"));
    EXPECT_EQ(result.report.find("FreeRTOS Assert at platform/rtos/queue.cpp:"), 0u)
        << result.report;
}

// A test whose body fails a check, unexpectedly, fails with the check's
// source and line.
TEST(CrashPlaceOnTheHost, AnUnexpectedFailedCheckFailsTheTestWithItsPlace) {
    // The line is known once the body has run; the failure is checked after.
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
        // harness::run expects no crash, so the failed check turns into a test failure, which the
        // reporter collects instead of failing this test. The block must end before the assertions
        // below, or their failures would be collected too.
        harness::run(failing_check);
    }
    ASSERT_EQ(failures.size(), 1);
    const std::string place = "core/check_test.cpp:" + std::to_string(check_line) + ": 2 + 2 == 5";
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(place), std::string::npos)
        << failures.GetTestPartResult(0).message();
}

// ---- Policy --------------------------------------------------------------------------------

struct TextSearch {
    // The structure carries the question and the answer through the one void pointer that
    // dl_iterate_phdr hands to its callback.
    const char* text;
    uint32_t device_address;
    // Stays true once set, whatever the remaining segments hold.
    bool found;
};

// Scans a whole loaded segment byte by byte, padding included, which the
// address sanitizer would take for overflows.
__attribute__((no_sanitize("address"))) void search_segment(const char* start, const char* end,
                                                            TextSearch* search) {
    // Counts the terminating zero, so the start of a longer string does not match.
    const size_t length = std::strlen(search->text) + 1;
    // The bound keeps the comparison inside the segment; a segment shorter than the text is not
    // read at all.
    for (const char* at = start; at + length <= end; at++) {
        size_t i = 0;
        while (i < length && at[i] == search->text[i]) {
            i++;
        }
        // The same bytes may occur more than once in the program, so a copy counts only if its own
        // address translates to the recorded one.
        if (i == length && quor_hal_memory_device_address(at) == search->device_address) {
            search->found = true;
        }
    }
}

// True when one copy of text in the program's loaded segments has that
// device address.
bool program_has_text_at(const char* text, uint32_t device_address) {
    // The record holds a 32-bit device address that cannot be followed as a host pointer, so the
    // search goes the other way: find the text, then translate where it lies.
    TextSearch search = {text, device_address, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                return 0;  // a shared library, not the program
            }
            for (int i = 0; i < info->dlpi_phnum; i++) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type == PT_LOAD && (segment.p_flags & PF_R)) {
                    // The load offset has to be added, since p_vaddr is the address before the
                    // program was placed in memory.
                    const char* start =
                        reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
                    // Uses p_filesz and not p_memsz: what lies beyond the file's contents is
                    // zero-filled and holds no literal.
                    search_segment(start, start + segment.p_filesz, static_cast<TextSearch*>(data));
                }
            }
            return 0;
        },
        &search);
    return search.found;
}

TEST(CrashPolicy, WithoutDebugFlagTheDeviceRebootsAndPointsTheFaultRecordAtTheLog) {
    harness::Result result = run_crash([] { quor_crash("Storage lost"); }, false);
    EXPECT_EQ(result.stop, rtos_host::Stop::Reset) << result.report;
    const size_t at = result.log.find(crash_head("TestBody", "Storage lost"));
    ASSERT_NE(at, std::string::npos) << result.log;
    // Searched from the crash head on, so a notice printed earlier would not count.
    EXPECT_NE(result.log.find(kRebootNotice, at), std::string::npos) << result.log;
    EXPECT_EQ(result.log.find("System halted"), std::string::npos);

    // The message lies in RAM, not flash, so the record names the fixed text.
    NvmData record;
    // Copied into a real NvmData, so that the test does not depend on the alignment of backup
    // memory.
    std::memcpy(&record, mcu::bkpsram(), sizeof(record));
    EXPECT_TRUE(program_has_text_at("Check serial logs", record.fault_data))
        << std::hex << record.fault_data;
}

// The two inputs of the policy and the expected answer of quor_crash_handler, where true means
// reboot.
struct PolicyCase {
    bool nvm_debug;
    bool debugger;
    bool reboot;
};

class CrashPolicyTable : public ::testing::TestWithParam<PolicyCase> {};

// Asks the handler for its decision without crashing, so all four combinations can run to their
// end.
TEST_P(CrashPolicyTable, HaltsForADebuggerOrTheDebugFlagRebootsOtherwise) {
    static PolicyCase c;
    c = GetParam();
    harness::Options options;
    options.nvm_debug = c.nvm_debug;
    harness::run([] { EXPECT_EQ(quor_crash_handler(c.debugger), c.reboot); }, options);
}

INSTANTIATE_TEST_SUITE_P(Cases, CrashPolicyTable,
                         ::testing::Values(PolicyCase{false, false, true},
                                           PolicyCase{false, true, false},
                                           PolicyCase{true, false, false},
                                           PolicyCase{true, true, false}),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) {
                             return std::string(info.param.nvm_debug ? "Flag" : "NoFlag") +
                                    (info.param.debugger ? "Debugger" : "NoDebugger");
                         });

}  // namespace
