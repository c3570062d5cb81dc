// Event groups on the host port: waits, time-outs, deferred interrupt sets.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/kernel_test_rig.h"
#include "platform/rtos/rtos.h"

namespace {

void run(std::function<void()> body) {
    rig::expect_finished(rig::run(std::move(body)));
}

EventGroupHandle_t new_group() {
    static StaticEventGroup_t storage;
    return xEventGroupCreateStatic(&storage);
}

// ---- Waiting -------------------------------------------------------------------------

struct WaitCase {
    const char* name;
    EventBits_t initial;
    EventBits_t wanted;
    BaseType_t all;
    BaseType_t clear;
    EventBits_t result;
    EventBits_t after;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class EventGroupWait : public testing::TestWithParam<WaitCase> {};

// Without a time-out the answer comes at once; only wanted bits of a met
// condition are cleared.
TEST_P(EventGroupWait, ConditionIsTestedAtOnce) {
    run([] {
        const WaitCase& c = GetParam();
        EventGroupHandle_t g = new_group();
        xEventGroupSetBits(g, c.initial);
        TickType_t before = xTaskGetTickCount();
        EXPECT_EQ(xEventGroupWaitBits(g, c.wanted, c.clear, c.all, 0), c.result);
        EXPECT_EQ(xTaskGetTickCount(), before);
        EXPECT_EQ(xEventGroupGetBits(g), c.after);
    });
}

INSTANTIATE_TEST_SUITE_P(
    EventGroups, EventGroupWait,
    testing::Values(WaitCase{"AnyMetClearsWanted", 0x5, 0x3, pdFALSE, pdTRUE, 0x5, 0x4},
                    WaitCase{"AnyNotMet", 0x4, 0x3, pdFALSE, pdTRUE, 0x4, 0x4},
                    WaitCase{"AllNotMetKeepsBits", 0x1, 0x3, pdTRUE, pdTRUE, 0x1, 0x1},
                    WaitCase{"AllMetClearsOnlyWanted", 0x7, 0x3, pdTRUE, pdTRUE, 0x7, 0x4},
                    WaitCase{"AllMetWithoutClear", 0x7, 0x3, pdTRUE, pdFALSE, 0x7, 0x7},
                    WaitCase{"TopUsableBit", 0x800001, 0x800000, pdFALSE, pdTRUE, 0x800001, 0x1}),
    [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

struct Wake {
    std::string task;
    TickType_t tick;
    EventBits_t result;
    bool operator==(const Wake&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Wake& w) {
        return os << "{" << w.task << " " << w.tick << " 0x" << std::hex << w.result << std::dec
                  << "}";
    }
};

std::vector<Wake> wakes;

void waiter(EventGroupHandle_t g, EventBits_t wanted, BaseType_t clear, BaseType_t all,
            TickType_t ticks) {
    EventBits_t result = xEventGroupWaitBits(g, wanted, clear, all, ticks);
    wakes.push_back({pcTaskGetName(nullptr), xTaskGetTickCount(), result});
}

// One set releases every waiter it satisfies; clear-on-exit happens after
// all of them have seen the bits. An unmet wait ends at its time-out.
TEST(EventGroups, SetReleasesSatisfiedWaitersAndOthersTimeOut) {
    wakes.clear();
    run([] {
        EventGroupHandle_t g = new_group();
        rig::spawn("AnyClear", 13, [g] { waiter(g, 0x1, pdTRUE, pdFALSE, 100); });
        rig::spawn("AllKeep", 12, [g] { waiter(g, 0x3, pdFALSE, pdTRUE, 100); });
        rig::spawn("AllTimeout", 11, [g] { waiter(g, 0x11, pdTRUE, pdTRUE, 20); });
        vTaskDelay(5);
        EXPECT_EQ(xEventGroupSetBits(g, 0x2), 0x2u);
        EXPECT_TRUE(wakes.empty());
        vTaskDelay(2);
        EXPECT_EQ(xEventGroupSetBits(g, 0x1), 0x2u);  // 0x1 went with AnyClear
        vTaskDelay(18);
        EXPECT_EQ(xEventGroupGetBits(g), 0x2u);
    });
    std::vector<Wake> expected = {
        {"AnyClear", 7, 0x3}, {"AllKeep", 7, 0x3}, {"AllTimeout", 20, 0x2}};
    EXPECT_EQ(wakes, expected);
}

// The tick that ends a wait can also wake a task that sets the bits: the
// waiter, already off the list, still finds them and clears them.
TEST(EventGroups, WaitEndingAsTheBitsArriveStillTakesThem) {
    wakes.clear();
    run([] {
        EventGroupHandle_t g = new_group();
        rig::spawn("Waiter", 11, [g] { waiter(g, 0x1, pdTRUE, pdFALSE, 10); });
        rig::spawn("Setter", 12, [g] {
            vTaskDelay(10);
            xEventGroupSetBits(g, 0x1);
        });
        vTaskDelay(11);
        EXPECT_EQ(xEventGroupGetBits(g), 0u);
    });
    std::vector<Wake> expected = {{"Waiter", 10, 0x1}};
    EXPECT_EQ(wakes, expected);
}

// Waiters of equal standing rendezvous: each sets its bit, the last one in
// releases all, and the bits are gone for the next round.
TEST(EventGroups, SyncReleasesAllWhenTheLastArrives) {
    wakes.clear();
    run([] {
        EventGroupHandle_t g = new_group();
        const struct {
            const char* name;
            UBaseType_t priority;
            TickType_t delay;
            EventBits_t bit;
        } members[] = {{"A", 11, 0, 0x1}, {"B", 12, 3, 0x2}, {"C", 13, 8, 0x4}};
        for (const auto& m : members) {
            rig::spawn(m.name, m.priority, [g, m] {
                vTaskDelay(m.delay);
                EventBits_t result = xEventGroupSync(g, m.bit, 0x7, 100);
                wakes.push_back({pcTaskGetName(nullptr), xTaskGetTickCount(), result & 0x7});
            });
        }
        vTaskDelay(10);
        EXPECT_EQ(xEventGroupGetBits(g), 0u);
        // Alone, the rendezvous times out and leaves its own bit set.
        EXPECT_EQ(xEventGroupSync(g, 0x1, 0x3, 10), 0x1u);
        EXPECT_EQ(xTaskGetTickCount(), 20u);
        EXPECT_EQ(xEventGroupGetBits(g), 0x1u);
    });
    std::vector<Wake> expected = {{"C", 8, 0x7}, {"B", 8, 0x7}, {"A", 8, 0x7}};
    EXPECT_EQ(wakes, expected);
}

// ---- From interrupts ----------------------------------------------------------------

// Set and clear from an interrupt only queue a call: the bits change when the
// timer service task (priority 2) gets to run, not before.
TEST(EventGroups, InterruptSetAndClearWaitForTheServiceTask) {
    run([] {
        static EventGroupHandle_t g;
        g = new_group();
        rig::in_interrupt([] {
            EXPECT_EQ(xEventGroupSetBitsFromISR(g, 0x30, nullptr), pdPASS);
            EXPECT_EQ(xEventGroupGetBitsFromISR(g), 0u);
        });
        EXPECT_EQ(xEventGroupGetBits(g), 0u);  // still: this task outranks the service
        TickType_t before = xTaskGetTickCount();
        EXPECT_EQ(xEventGroupWaitBits(g, 0x20, pdTRUE, pdFALSE, 50), 0x30u);
        EXPECT_EQ(xTaskGetTickCount(), before);
        EXPECT_EQ(xEventGroupGetBits(g), 0x10u);

        rig::in_interrupt([] { EXPECT_EQ(xEventGroupClearBitsFromISR(g, 0x10), pdPASS); });
        EXPECT_EQ(xEventGroupGetBits(g), 0x10u);
        vTaskDelay(1);
        EXPECT_EQ(xEventGroupGetBits(g), 0u);
    });
}

// ---- The 24-bit limit ---------------------------------------------------------------

TEST(EventGroups, AllTwentyFourBitsAreUsable) {
    run([] {
        EventGroupHandle_t g = new_group();
        EXPECT_EQ(xEventGroupSetBits(g, 0xFFFFFF), 0xFFFFFFu);
        EXPECT_EQ(xEventGroupWaitBits(g, 0xFFFFFF, pdTRUE, pdTRUE, 0), 0xFFFFFFu);
        EXPECT_EQ(xEventGroupGetBits(g), 0u);
    });
}

struct MisuseCase {
    const char* name;
    void (*call)(EventGroupHandle_t g);
};

void PrintTo(const MisuseCase& c, std::ostream* os) {
    *os << c.name;
}

class EventGroupMisuse : public testing::TestWithParam<MisuseCase> {};

// A reserved bit or an empty wait is a caller's mistake: a kernel assertion
// stops the device.
TEST_P(EventGroupMisuse, FailsAKernelAssertion) {
    rtos_host::RunResult result = rig::run([] {
        GetParam().call(new_group());
        ADD_FAILURE() << "the call returned";
    });
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted) << result.report;
    EXPECT_NE(result.report.find("event_groups.cpp"), std::string::npos) << result.report;
}

INSTANTIATE_TEST_SUITE_P(
    EventGroups, EventGroupMisuse,
    testing::Values(
        MisuseCase{"SetBit24", [](EventGroupHandle_t g) { xEventGroupSetBits(g, 0x1000000); }},
        MisuseCase{"ClearBit31",
                   [](EventGroupHandle_t g) { xEventGroupClearBits(g, 0x80000000u); }},
        MisuseCase{
            "WaitBit24",
            [](EventGroupHandle_t g) { xEventGroupWaitBits(g, 0x1000001, pdFALSE, pdFALSE, 0); }},
        MisuseCase{"WaitForNothing",
                   [](EventGroupHandle_t g) { xEventGroupWaitBits(g, 0, pdFALSE, pdFALSE, 0); }},
        MisuseCase{"SetFromIsrBit24",
                   [](EventGroupHandle_t g) {
                       static EventGroupHandle_t group;
                       group = g;
                       rig::in_interrupt(
                           [] { xEventGroupSetBitsFromISR(group, 0x1000000, nullptr); });
                   }}),
    [](const testing::TestParamInfo<MisuseCase>& info) { return info.param.name; });

}  // namespace
