#include "core/record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/kernel.h"
#include "core/thread.h"
#include "core/thread_test.h"
#include "harness/harness.h"

namespace {

struct Opener {
    const char* record;
    uint32_t timeout;
    void* result = nullptr;
    uint32_t returned_at = 0;
    bool done = false;
};

int32_t open_record(void* context) {
    Opener* opener = static_cast<Opener*>(context);
    opener->result = quor_record_open_ex(opener->record, opener->timeout);
    opener->returned_at = quor_get_tick();
    opener->done = true;
    return 0;
}

void start_opener(const char* name, Opener* opener) {
    quor_thread_start(quor_thread_alloc_ex(name, 4096, open_record, opener));
}

harness::Result expect_crash(std::function<void()> body) {
    // Halts, so the report stays the last word.
    harness::Result result = core_test::run_crash(std::move(body));
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted) << result.report;
    return result;
}

TEST(Record, OpenersBlockUntilTheRecordIsCreatedAndAllWakeAtOnce) {
    harness::run([] {
        static int gui_object;
        Opener first{"gui", QuorWaitForever};
        Opener second{"gui", QuorWaitForever};
        Opener patient{"gui", 500};
        start_opener("First", &first);
        start_opener("Second", &second);
        start_opener("Patient", &patient);
        quor_delay_tick(100);
        EXPECT_FALSE(first.done || second.done || patient.done);

        const uint32_t created_at = quor_get_tick();
        quor_record_create("gui", &gui_object);
        quor_delay_tick(1);
        for (const Opener* opener : {&first, &second, &patient}) {
            EXPECT_TRUE(opener->done);
            EXPECT_EQ(opener->result, &gui_object);
            EXPECT_EQ(opener->returned_at, created_at);
        }
        // Published: an open returns at once, whatever its time-out.
        EXPECT_EQ(quor_record_open_ex("gui", 0), &gui_object);
        EXPECT_EQ(quor_record_open("gui"), &gui_object);
        EXPECT_EQ(quor_get_tick(), created_at + 1);
        // Five opens, five closes.
        for (int i = 0; i < 5; i++) {
            quor_record_close("gui");
        }
    });
}

TEST(Record, OpenWithATimeOutReturnsNullWhenItEndsAndLeavesAnAnnouncedEntry) {
    harness::run([] {
        static int storage_object;
        const uint32_t start = quor_get_tick();
        EXPECT_EQ(quor_record_open_ex("storage", 0), nullptr);
        EXPECT_EQ(quor_get_tick(), start);
        EXPECT_EQ(quor_record_open_ex("storage", 40), nullptr);
        EXPECT_EQ(quor_get_tick(), start + 40);

        // The entry left behind is published like any other.
        quor_record_create("storage", &storage_object);
        EXPECT_EQ(quor_record_open_ex("storage", 0), &storage_object);
        quor_record_close("storage");

        // Names are compared as whole texts, and each has its own entry.
        EXPECT_EQ(quor_record_open_ex("storag", 0), nullptr);
        EXPECT_EQ(quor_record_open_ex("storage2", 0), nullptr);
    });
}

TEST(Record, ClosingMoreOftenThanOpenedStopsTheSystem) {
    harness::Result result = expect_crash([] {
        static int power_object;
        quor_record_create("power", &power_object);
        quor_record_open("power");
        quor_record_open("power");
        quor_record_close("power");
        quor_record_close("power");
        quor_record_close("power");
    });
    EXPECT_NE(result.log.find("Closed more times than opened"), std::string::npos) << result.log;
}

struct Misuse {
    const char* name;
    void (*body)();
};

int some_object;

const Misuse kMisuses[] = {
    {"CreatingANameTwice",
     [] {
         quor_record_create("twice", &some_object);
         quor_record_create("twice", &some_object);
     }},
    {"CreatingWithoutData", [] { quor_record_create("empty", nullptr); }},
    {"ClosingAnUnknownName", [] { quor_record_close("never"); }},
    {"OpeningANullName", [] { quor_record_open_ex(nullptr, 0); }},
};

class RecordMisuse : public testing::TestWithParam<Misuse> {};

TEST_P(RecordMisuse, StopsTheSystem) {
    harness::Result result = expect_crash(GetParam().body);
    EXPECT_NE(result.log.find("quor_check failed"), std::string::npos) << result.log;
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordMisuse, testing::ValuesIn(kMisuses),
                         [](const testing::TestParamInfo<Misuse>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
