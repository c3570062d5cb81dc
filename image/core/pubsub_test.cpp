#include "core/pubsub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/thread.h"
#include "core/thread_test.h"
#include "harness/harness.h"

namespace {

struct Delivery {
    std::string subscriber;
    const void* message;
    QuorThreadId thread;
    bool operator==(const Delivery&) const = default;
};

std::vector<Delivery>* deliveries = nullptr;

void deliver(const void* message, void* context) {
    deliveries->push_back(
        {static_cast<const char*>(context), message, quor_thread_get_current_id()});
}

TEST(PubSub, PublishCallsNewestSubscriberFirstInThePublishersThread) {
    harness::run([] {
        std::vector<Delivery> seen;
        deliveries = &seen;
        static char a[] = "A";
        static char b[] = "B";
        static char c[] = "C";
        // A channel lives as long as the system: there is no free.
        static QuorPubSub* pubsub = quor_pubsub_alloc();
        int message = 7;
        quor_pubsub_publish(pubsub, &message);  // nobody listens yet
        EXPECT_TRUE(seen.empty());

        QuorPubSubSubscription* sa = quor_pubsub_subscribe(pubsub, deliver, a);
        QuorPubSubSubscription* sb = quor_pubsub_subscribe(pubsub, deliver, b);
        QuorPubSubSubscription* sc = quor_pubsub_subscribe(pubsub, deliver, c);
        const QuorThreadId self = quor_thread_get_current_id();
        quor_pubsub_publish(pubsub, &message);
        EXPECT_EQ(seen, (std::vector<Delivery>{
                            {"C", &message, self}, {"B", &message, self}, {"A", &message, self}}));

        // Unsubscribing from the middle, the head and the tail.
        seen.clear();
        quor_pubsub_unsubscribe(pubsub, sb);
        quor_pubsub_publish(pubsub, nullptr);
        quor_pubsub_unsubscribe(pubsub, sc);
        quor_pubsub_publish(pubsub, nullptr);
        quor_pubsub_unsubscribe(pubsub, sa);
        quor_pubsub_publish(pubsub, nullptr);
        EXPECT_EQ(seen, (std::vector<Delivery>{
                            {"C", nullptr, self}, {"A", nullptr, self}, {"A", nullptr, self}}));
        deliveries = nullptr;
    });
}

void noop(const void*, void*) {}

harness::Result expect_crash(std::function<void()> body) {
    // Halts, so the report stays the last word.
    harness::Result result = core_test::run_crash(std::move(body));
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted) << result.report;
    EXPECT_NE(result.log.find("quor_check failed"), std::string::npos) << result.log;
    return result;
}

TEST(PubSub, UnsubscribingTwiceStopsTheSystem) {
    expect_crash([] {
        QuorPubSub* pubsub = quor_pubsub_alloc();
        QuorPubSubSubscription* subscription = quor_pubsub_subscribe(pubsub, noop, nullptr);
        quor_pubsub_unsubscribe(pubsub, subscription);
        quor_pubsub_unsubscribe(pubsub, subscription);
    });
}

TEST(PubSub, UnsubscribingFromAnotherPubSubStopsTheSystem) {
    expect_crash([] {
        QuorPubSub* mine = quor_pubsub_alloc();
        QuorPubSub* other = quor_pubsub_alloc();
        quor_pubsub_subscribe(other, noop, nullptr);
        quor_pubsub_unsubscribe(mine, quor_pubsub_subscribe(other, noop, nullptr));
    });
}

}  // namespace
