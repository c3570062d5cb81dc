#include "core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kernel.h"
#include "core/thread.h"
#include "core/thread_test.h"
#include "harness/harness.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "platform/rtos/rtos.h"

namespace {

// Keeps every byte handed to it and counts the calls.
struct Capture {
    std::string bytes;
    int calls = 0;
};

void capture_handler(const uint8_t* data, size_t size, void* context) {
    Capture* capture = static_cast<Capture*>(context);
    capture->bytes.append(reinterpret_cast<const char*>(data), size);
    capture->calls++;
}

QuorLogHandler capture_of(Capture* capture) {
    return QuorLogHandler{capture_handler, capture};
}

std::string line(uint32_t tick, const char* colour, const char* letter, const char* tag,
                 const std::string& message) {
    return std::to_string(tick) + " " + colour + "[" + letter + "][" + tag + "] \x1b[0m" + message +
           "\r\n";
}

// A device line of our own, so tests can run code in interrupt context.
constexpr int kTestIrq = 100;

void install_irq(std::function<void()> handler) {
    mcu::processor::HostScope host;
    mcu::irq_set_handler(kTestIrq, std::move(handler));
    mcu::bus_write(0xE000E400u + kTestIrq, 0x80u, 1);  // below the kernel's syscall level
    mcu::bus_write(0xE000E100u + 4u * (kTestIrq / 32), 1u << (kTestIrq % 32), 4);
}

void run_in_interrupt() {
    mcu::irq_raise(kTestIrq);
    quor_delay_tick(1);  // a kernel call: the pending line is taken here
}

void wait_finished(QuorThread* thread) {
    while (quor_thread_get_state(thread) == QuorThreadStateStarting ||
           quor_thread_get_state(thread) == QuorThreadStateRunning) {
        quor_delay_tick(1);
    }
}

harness::Result expect_crash(std::function<void()> body) {
    // Halts, so the report stays the last word.
    harness::Result result = core_test::run_crash(std::move(body));
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted) << result.report;
    return result;
}

struct Decoration {
    QuorLogLevel level;
    const char* letter;
    const char* colour;
};

const Decoration kDecorations[] = {
    {QuorLogLevelError, "E", "\x1b[0;31m"}, {QuorLogLevelWarn, "W", "\x1b[0;33m"},
    {QuorLogLevelInfo, "I", "\x1b[0;32m"},  {QuorLogLevelDebug, "D", "\x1b[0;34m"},
    {QuorLogLevelTrace, "T", "\x1b[0;35m"}, {QuorLogLevelDefault, " ", "\x1b[0m"},
    {QuorLogLevelNone, " ", "\x1b[0m"},
};

TEST(Log, LinesCarryTickLetterColourTagAndMessageOnTheLogPort) {
    std::string expected;
    harness::Options options;
    options.log_level = QuorLogLevelTrace;
    harness::Result result = harness::run(
        [&] {
            Capture capture;
            ASSERT_TRUE(quor_log_add_handler(capture_of(&capture)));
            quor_delay_ms(1234);
            for (const Decoration& d : kDecorations) {
                capture.bytes.clear();
                const uint32_t tick = quor_get_tick();
                quor_log_print_format(d.level, "LogTest", "value %d, text %s", 42, "ok");
                const std::string want =
                    line(tick, d.colour, d.letter, "LogTest", "value 42, text ok");
                EXPECT_EQ(capture.bytes, want) << "level " << d.level;
                expected += want;
                quor_delay_ms(7);
            }
            quor_log_remove_handler(capture_of(&capture));
        },
        options);
    // The same bytes, in one piece, reached USART6.
    EXPECT_NE(result.log.find(expected), std::string::npos) << result.log;
}

TEST(Log, LevelFiltersLinesAboveIt) {
    struct Case {
        QuorLogLevel set;
        const char* letters;  // levels that still produce a line; Default and None always do
    };
    const Case cases[] = {
        {QuorLogLevelNone, ""},       {QuorLogLevelError, "E"},    {QuorLogLevelWarn, "EW"},
        {QuorLogLevelInfo, "EWI"},    {QuorLogLevelDebug, "EWID"}, {QuorLogLevelTrace, "EWIDT"},
        {QuorLogLevelDefault, "EWI"},
    };
    harness::run([&] {
        Capture capture;
        quor_log_add_handler(capture_of(&capture));
        for (const Case& c : cases) {
            quor_log_set_level(c.set);
            capture.bytes.clear();
            capture.calls = 0;
            QUOR_LOG_E("F", "x");
            QUOR_LOG_W("F", "x");
            QUOR_LOG_I("F", "x");
            QUOR_LOG_D("F", "x");
            QUOR_LOG_T("F", "x");
            quor_log_print_format(QuorLogLevelDefault, "F", "x");
            quor_log_print_format(QuorLogLevelNone, "F", "x");

            std::string seen;
            for (size_t at = capture.bytes.find("]["); at != std::string::npos;
                 at = capture.bytes.find("][", at + 1)) {
                seen += capture.bytes[at - 1];
            }
            EXPECT_EQ(seen, std::string(c.letters) + "  ") << "level " << c.set;
        }
        // A filtered line does not reach the handlers at all.
        quor_log_set_level(QuorLogLevelInfo);
        capture.calls = 0;
        QUOR_LOG_D("F", "dropped");
        QUOR_LOG_T("F", "dropped");
        EXPECT_EQ(capture.calls, 0);
        quor_log_remove_handler(capture_of(&capture));
    });
}

TEST(Log, LevelAboveTraceStopsTheSystem) {
    harness::Result result = expect_crash([] { quor_log_set_level(static_cast<QuorLogLevel>(7)); });
    EXPECT_NE(result.log.find("quor_check failed"), std::string::npos) << result.log;
}

std::vector<std::string>* calls_seen = nullptr;

void named_handler(const uint8_t* data, size_t size, void* context) {
    calls_seen->push_back(std::string(static_cast<const char*>(context)) + ":" +
                          std::string(reinterpret_cast<const char*>(data), size));
}

TEST(Log, HandlersAreUniqueAndCalledNewestFirst) {
    harness::run([] {
        static char a[] = "A";
        static char b[] = "B";
        static char c[] = "C";
        const QuorLogHandler ha{named_handler, a};
        const QuorLogHandler hb{named_handler, b};
        const QuorLogHandler hc{named_handler, c};
        EXPECT_TRUE(quor_log_add_handler(ha));
        EXPECT_FALSE(quor_log_add_handler(ha));
        EXPECT_TRUE(quor_log_add_handler(hb));  // same callback, other context
        std::vector<std::string> seen;
        calls_seen = &seen;
        quor_log_puts("x");
        EXPECT_EQ(seen, (std::vector<std::string>{"B:x", "A:x"}));

        EXPECT_TRUE(quor_log_add_handler(hc));
        EXPECT_TRUE(quor_log_remove_handler(hb));
        EXPECT_FALSE(quor_log_remove_handler(hb));
        seen.clear();
        quor_log_puts("y");
        EXPECT_EQ(seen, (std::vector<std::string>{"C:y", "A:y"}));

        EXPECT_TRUE(quor_log_remove_handler(ha));
        EXPECT_TRUE(quor_log_remove_handler(hc));
        seen.clear();
        quor_log_puts("z");
        EXPECT_TRUE(seen.empty());
        calls_seen = nullptr;
    });
}

TEST(Log, RawNumbers) {
    struct Case {
        void (*put)(uint32_t);
        uint32_t value;
        const char* text;
    };
    const Case cases[] = {
        {quor_log_putu32, 0, "0"},
        {quor_log_putu32, 1234567890u, "1234567890"},
        {quor_log_putu32, 0x7FFFFFFFu, "2147483647"},
        {quor_log_putu32, 0x80000000u, "-2147483648"},
        {quor_log_putu32, 0xFFFFFFFFu, "-1"},
        {quor_log_puthex32, 0, "0"},
        {quor_log_puthex32, 255, "ff"},
        {quor_log_puthex32, 0x1000u, "1000"},
        {quor_log_puthex32, 0xDEADBEEFu, "deadbeef"},
    };
    harness::run([&] {
        Capture capture;
        quor_log_add_handler(capture_of(&capture));
        for (const Case& c : cases) {
            capture.bytes.clear();
            c.put(c.value);
            EXPECT_EQ(capture.bytes, c.text) << c.value;
        }
        quor_log_remove_handler(capture_of(&capture));
    });
}

int32_t log_lines(void* context) {
    const char* tag = static_cast<const char*>(context);
    for (int i = 0; i < 3; i++) {
        QUOR_LOG_I(tag, "line %d %s", i, std::string(300, tag[0]).c_str());
        quor_delay_tick(3);
    }
    return 0;
}

TEST(Log, LinesOfTwoThreadsAreNeverInterleaved) {
    harness::run([] {
        Capture capture;
        quor_log_add_handler(capture_of(&capture));
        // A long line takes the log port several ticks; the higher-priority
        // thread wakes in the middle of it and wants to log too.
        char tag_a[] = "Alpha";
        QuorThread* other = quor_thread_alloc_ex("Other", 4096, log_lines, tag_a);
        quor_thread_set_priority(other, QuorThreadPriorityHigh);
        quor_thread_start(other);
        char tag_b[] = "Beta";
        log_lines(tag_b);
        wait_finished(other);
        quor_log_remove_handler(capture_of(&capture));

        int alpha = 0;
        int beta = 0;
        size_t start = 0;
        for (size_t end = capture.bytes.find("\r\n"); end != std::string::npos;
             start = end + 2, end = capture.bytes.find("\r\n", start)) {
            const std::string one = capture.bytes.substr(start, end - start);
            const bool is_alpha = one.find("[I][Alpha] \x1b[0mline ") != std::string::npos &&
                                  one.find(std::string(300, 'A')) != std::string::npos;
            const bool is_beta = one.find("[I][Beta] \x1b[0mline ") != std::string::npos &&
                                 one.find(std::string(300, 'B')) != std::string::npos;
            EXPECT_TRUE(is_alpha != is_beta) << one;
            alpha += is_alpha;
            beta += is_beta;
        }
        EXPECT_EQ(alpha, 3);
        EXPECT_EQ(beta, 3);
    });
}

TEST(Log, InterruptsDropLinesButRawOutputPassesWhileNoThreadLogs) {
    harness::run([] {
        Capture capture;
        static bool raise_during_line = false;
        quor_log_add_handler(capture_of(&capture));
        install_irq([] {
            QUOR_LOG_E("Isr", "never");
            quor_log_puts("<raw>");
        });

        capture.bytes.clear();
        capture.calls = 0;
        run_in_interrupt();
        EXPECT_EQ(capture.bytes, "<raw>");
        EXPECT_EQ(capture.calls, 1);

        // An interrupt that arrives while a thread is in the middle of a line
        // (the log port polls USART6 with the mutex held) loses its raw output.
        capture.bytes.clear();
        quor_log_add_handler(QuorLogHandler{[](const uint8_t*, size_t, void*) {
                                                if (raise_during_line) {
                                                    raise_during_line = false;
                                                    mcu::irq_raise(kTestIrq);
                                                }
                                            },
                                            nullptr});
        raise_during_line = true;
        const uint32_t tick = quor_get_tick();
        QUOR_LOG_I("Thread", "whole");
        quor_delay_tick(1);
        EXPECT_FALSE(raise_during_line);  // the interrupt was raised
        EXPECT_EQ(capture.bytes, line(tick, "\x1b[0;32m", "I", "Thread", "whole"));
    });
}

// The same simulation twice must print the same bytes with the same stamps.
void chatter() {
    static char tag[] = "Worker";
    QuorThread* worker = quor_thread_alloc_ex(
        "Worker", 4096,
        [](void* context) -> int32_t {
            for (int i = 0; i < 20; i++) {
                QUOR_LOG_W(static_cast<const char*>(context), "tick %lu step %d",
                           (unsigned long)quor_get_tick(), i);
                quor_delay_ms(3);
            }
            return 0;
        },
        tag);
    quor_thread_start(worker);
    for (int i = 0; i < 20; i++) {
        QUOR_LOG_I("Body", "round %d", i);
        quor_delay_ms(5);
    }
    wait_finished(worker);
}

TEST(Log, TwoRunsOfOneSimulationPrintIdenticalLogs) {
    const harness::Result first = harness::run(chatter);
    const harness::Result second = harness::run(chatter);
    EXPECT_NE(first.log.find("[W][Worker] \x1b[0mtick"), std::string::npos) << first.log;
    EXPECT_EQ(first.log, second.log);
    EXPECT_EQ(first.end_ns, second.end_ns);
}

}  // namespace
