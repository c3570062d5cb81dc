// Message queues: capacity and order, copies, time-outs, interrupt rules,
// waking order, and the event loop's view of them.
#include "core/message_queue.h"

#include <gtest/gtest.h>

#include <string>

#include "core/event_loop.h"
#include "core/kernel.h"
#include "core/thread.h"
#include "core/thread_test.h"
#include "harness/harness.h"

namespace {

using core_test::CrashCase;
using core_test::run_in_isr;

struct Message {
    uint32_t id;
    char text[12];
};

TEST(MessageQueue, EightSlotsTakeEightCopiesInOrderAndRefuseTheNinth) {
    harness::run([] {
        QuorMessageQueue* queue = quor_message_queue_alloc(8, sizeof(Message));
        Message message = {0, "copy"};
        for (uint32_t i = 0; i < 8; i++) {
            message.id = i;
            ASSERT_EQ(quor_message_queue_put(queue, &message, 0), QuorStatusOk);
            EXPECT_EQ(quor_message_queue_get_count(queue) + quor_message_queue_get_space(queue),
                      8u);
        }
        message.id = 99;
        EXPECT_EQ(quor_message_queue_put(queue, &message, 0), QuorStatusErrorResource);
        EXPECT_EQ(quor_message_queue_get_space(queue), 0u);

        // The queue kept copies: changing the source does not reach them.
        message.text[0] = 'X';
        for (uint32_t i = 0; i < 8; i++) {
            Message out = {};
            ASSERT_EQ(quor_message_queue_get(queue, &out, 0), QuorStatusOk);
            EXPECT_EQ(out.id, i);
            EXPECT_STREQ(out.text, "copy");
        }
        EXPECT_EQ(quor_message_queue_get_count(queue), 0u);
        EXPECT_EQ(quor_message_queue_get_space(queue), 8u);
        quor_message_queue_free(queue);
    });
}

TEST(MessageQueue, TimeoutsAndMissingMessagesAreStatuses) {
    harness::run([] {
        QuorMessageQueue* queue = quor_message_queue_alloc(1, sizeof(uint32_t));
        uint32_t value = 7;
        uint32_t start = quor_get_tick();
        EXPECT_EQ(quor_message_queue_get(queue, &value, 0), QuorStatusErrorResource);
        EXPECT_EQ(quor_message_queue_get(queue, &value, 5), QuorStatusErrorTimeout);
        EXPECT_EQ(quor_get_tick() - start, 5u);

        ASSERT_EQ(quor_message_queue_put(queue, &value, 0), QuorStatusOk);
        start = quor_get_tick();
        EXPECT_EQ(quor_message_queue_put(queue, &value, 5), QuorStatusErrorTimeout);
        EXPECT_EQ(quor_get_tick() - start, 5u);

        EXPECT_EQ(quor_message_queue_put(queue, nullptr, 0), QuorStatusErrorParameter);
        EXPECT_EQ(quor_message_queue_get(queue, nullptr, 0), QuorStatusErrorParameter);
        EXPECT_EQ(quor_message_queue_get_count(queue), 1u);
        quor_message_queue_free(queue);
    });
}

QuorMessageQueue* shared;

TEST(MessageQueue, InterruptsNeverWaitAndBadArgumentsQueueNothing) {
    harness::run([] {
        shared = quor_message_queue_alloc(2, sizeof(uint32_t));
        run_in_isr([] {
            uint32_t value = 1;
            EXPECT_EQ(quor_message_queue_put(shared, &value, 1), QuorStatusErrorParameter);
            EXPECT_EQ(quor_message_queue_put(shared, nullptr, 0), QuorStatusErrorParameter);
            EXPECT_EQ(quor_message_queue_get_count(shared), 0u);
            EXPECT_EQ(quor_message_queue_put(shared, &value, 0), QuorStatusOk);
            value = 2;
            EXPECT_EQ(quor_message_queue_put(shared, &value, 0), QuorStatusOk);
            EXPECT_EQ(quor_message_queue_put(shared, &value, 0), QuorStatusErrorResource);
            EXPECT_EQ(quor_message_queue_get_space(shared), 0u);
            EXPECT_EQ(quor_message_queue_get(shared, &value, 1), QuorStatusErrorParameter);
            EXPECT_EQ(quor_message_queue_get(shared, &value, 0), QuorStatusOk);
            EXPECT_EQ(value, 1u);
            EXPECT_EQ(quor_message_queue_get_space(shared), 1u);
        });
        uint32_t value = 0;
        EXPECT_EQ(quor_message_queue_get(shared, &value, 0), QuorStatusOk);
        EXPECT_EQ(value, 2u);
        run_in_isr([] {
            uint32_t out;
            EXPECT_EQ(quor_message_queue_get(shared, &out, 0), QuorStatusErrorResource);
        });
    });
}

struct Reader {
    uint32_t got = 0;
    uint32_t at = 0;
};

Reader readers[2];

int32_t read_one(void* context) {
    Reader* reader = static_cast<Reader*>(context);
    if (quor_message_queue_get(shared, &reader->got, QuorWaitForever) == QuorStatusOk) {
        reader->at = quor_get_tick();
    }
    return 0;
}

TEST(MessageQueue, WaitingReadersAreServedHighestPriorityFirst) {
    harness::run([] {
        shared = quor_message_queue_alloc(4, sizeof(uint32_t));
        QuorThread* low = quor_thread_alloc_ex("Low", 1024, read_one, &readers[0]);
        quor_thread_set_priority(low, QuorThreadPriorityHigh);
        QuorThread* high = quor_thread_alloc_ex("High", 1024, read_one, &readers[1]);
        quor_thread_set_priority(high, QuorThreadPriorityHighest);
        quor_thread_start(low);  // waits first
        quor_thread_start(high);
        quor_delay_tick(3);
        uint32_t value = 11;
        quor_message_queue_put(shared, &value, 0);
        EXPECT_EQ(readers[1].got, 11u);
        EXPECT_EQ(readers[0].got, 0u);
        value = 22;
        run_in_isr([] {
            uint32_t from_isr = 22;
            EXPECT_EQ(quor_message_queue_put(shared, &from_isr, 0), QuorStatusOk);
        });
        EXPECT_EQ(readers[0].got, 22u);
        quor_thread_join(low);
        quor_thread_join(high);
        quor_thread_free(low);
        quor_thread_free(high);
    });
}

int32_t fill_beyond(void*) {
    for (uint32_t i = 0; i < 4; i++) {
        if (quor_message_queue_put(shared, &i, QuorWaitForever) != QuorStatusOk) {
            return -1;
        }
    }
    return quor_get_tick();
}

TEST(MessageQueue, ABlockedWriterGoesOnWhenRoomIsMade) {
    harness::run([] {
        shared = quor_message_queue_alloc(2, sizeof(uint32_t));
        QuorThread* writer = quor_thread_alloc_ex("Writer", 1024, fill_beyond, nullptr);
        quor_thread_start(writer);
        quor_delay_tick(10);
        const uint32_t first_get = quor_get_tick();
        uint32_t out[4];
        for (uint32_t i = 0; i < 4; i++) {
            ASSERT_EQ(quor_message_queue_get(shared, &out[i], 100), QuorStatusOk);
            EXPECT_EQ(out[i], i);
        }
        quor_thread_join(writer);
        EXPECT_EQ(quor_thread_get_return_code(writer), (int32_t)first_get);
        quor_thread_free(writer);
    });
}

// ---- Event loop ---------------------------------------------------------------------------

struct LoopView {
    QuorEventLoop* loop;
    uint32_t received[3];
    int count;
};

LoopView view;

void on_message(QuorEventLoopObject* object, void*) {
    QuorMessageQueue* queue = static_cast<QuorMessageQueue*>(object);
    ASSERT_EQ(quor_message_queue_get(queue, &view.received[view.count], 0), QuorStatusOk);
    if (++view.count == 3) {
        quor_event_loop_stop(view.loop);
    }
}

int32_t put_three(void*) {
    for (uint32_t i = 1; i <= 3; i++) {
        quor_delay_tick(2);
        quor_message_queue_put(shared, &i, 0);
    }
    return 0;
}

TEST(MessageQueue, EveryPutWakesTheEventLoopThatWaitsOnIt) {
    harness::run([] {
        view.loop = quor_event_loop_alloc();
        shared = quor_message_queue_alloc(4, sizeof(uint32_t));
        quor_event_loop_subscribe_message_queue(view.loop, shared, QuorEventLoopEventIn, on_message,
                                                nullptr);
        QuorThread* thread = quor_thread_alloc_ex("Putter", 1024, put_three, nullptr);
        quor_thread_start(thread);
        quor_event_loop_run(view.loop);
        ASSERT_EQ(view.count, 3);
        EXPECT_EQ(view.received[0], 1u);
        EXPECT_EQ(view.received[2], 3u);
        quor_event_loop_unsubscribe(view.loop, shared);
        quor_thread_join(thread);
        quor_thread_free(thread);
        quor_event_loop_free(view.loop);
    });
}

class MessageQueueCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(MessageQueueCrash, StopsTheSystem) {
    core_test::expect_crash(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageQueueCrash,
    ::testing::Values(
        CrashCase{"CountZero", [] { quor_message_queue_alloc(0, 4); }, "quor_check failed"},
        CrashCase{"SizeZero", [] { quor_message_queue_alloc(4, 0); }, "quor_check failed"},
        CrashCase{"AllocInAnInterrupt", [] { run_in_isr([] { quor_message_queue_alloc(1, 4); }); },
                  "quor_check failed"},
        CrashCase{"PutNull",
                  [] {
                      uint32_t value = 0;
                      quor_message_queue_put(nullptr, &value, 0);
                  },
                  "quor_check failed"},
        CrashCase{"UnknownReadiness",
                  [] {
                      QuorMessageQueue* queue = quor_message_queue_alloc(1, 4);
                      quor_message_queue_event_loop_contract.get_level(queue,
                                                                       QuorEventLoopEventFlagEdge);
                  },
                  "Fatal Error"}),
    core_test::crash_case_name);

}  // namespace
