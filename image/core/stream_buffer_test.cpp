// Stream buffers: capacity, byte order across the wrap, the trigger level for
// receivers and event loops, and interrupt-side sending.
#include "core/stream_buffer.h"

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

// Capacity is exact: all 16 bytes asked for at allocation can be filled, with none held back to
// tell a full buffer from an empty one.
TEST(StreamBuffer, HoldsExactlyItsSizeAndKeepsByteOrderAcrossTheWrap) {
    harness::run([] {
        QuorStreamBuffer* buffer = quor_stream_buffer_alloc(16, 1);
        uint8_t data[40];
        for (int i = 0; i < 40; i++) {
            // Seven is odd, so all 40 values differ even after the cast wraps (i = 39 gives 274,
            // stored as 18), and a misplaced byte cannot match by accident.
            data[i] = (uint8_t)(i * 7 + 1);
        }
        EXPECT_EQ(quor_stream_buffer_send(buffer, data, 16, 0), 16u);
        // With a timeout of 0 a full buffer takes nothing and reports 0 bytes sent.
        EXPECT_EQ(quor_stream_buffer_send(buffer, data, 1, 0), 0u);
        EXPECT_EQ(quor_stream_buffer_bytes_available(buffer), 16u);

        // Read part, refill past the end of the storage, read it all back.
        uint8_t out[40] = {};
        EXPECT_EQ(quor_stream_buffer_receive(buffer, out, 10, 0), 10u);
        // Six bytes are still queued, so only 10 of the 20 offered fit. They are data[16] to
        // data[25], which is why the check below runs over 26 bytes in one sequence.
        EXPECT_EQ(quor_stream_buffer_send(buffer, data + 16, 20, 0), 10u);
        EXPECT_EQ(quor_stream_buffer_receive(buffer, out + 10, sizeof(out) - 10, 0), 16u);
        for (int i = 0; i < 26; i++) {
            EXPECT_EQ(out[i], data[i]) << "byte " << i;
        }
        EXPECT_EQ(quor_stream_buffer_bytes_available(buffer), 0u);
        quor_stream_buffer_free(buffer);
    });
}

TEST(StreamBuffer, AnEmptyBufferTimesOut) {
    harness::run([] {
        QuorStreamBuffer* buffer = quor_stream_buffer_alloc(8, 1);
        uint8_t byte;
        const uint32_t start = quor_get_tick();
        EXPECT_EQ(quor_stream_buffer_receive(buffer, &byte, 1, 0), 0u);
        // A timeout of 0 must return within the same tick; the next receive must use up its 5
        // ticks exactly.
        EXPECT_EQ(quor_get_tick(), start);
        EXPECT_EQ(quor_stream_buffer_receive(buffer, &byte, 1, 5), 0u);
        EXPECT_EQ(quor_get_tick() - start, 5u);
        quor_stream_buffer_free(buffer);
    });
}

// Shared with thread functions and interrupt bodies that capture nothing. A test assigns a new
// buffer before it starts its thread and frees it only after the join.
QuorStreamBuffer* shared;

// Byte number n goes out n ticks after the start, so elapsed ticks tell how many bytes had
// arrived. Six are sent, two more than the trigger level of 4.
int32_t send_one_per_tick(void*) {
    for (uint8_t i = 0; i < 6; i++) {
        quor_delay_tick(1);
        quor_stream_buffer_send(shared, &i, 1, 0);
    }
    return 0;
}

TEST(StreamBuffer, AReceiverWakesOnceTheTriggerLevelIsReached) {
    harness::run([] {
        shared = quor_stream_buffer_alloc(16, 4);
        QuorThread* thread = quor_thread_alloc_ex("Sender", 1024, send_one_per_tick, nullptr);
        quor_thread_start(thread);
        const uint32_t start = quor_get_tick();
        uint8_t out[8] = {};
        // The receive asks for 8 bytes but returns at the trigger level, after 4 ticks with 4
        // bytes, instead of waiting for a full output or the 100-tick timeout.
        EXPECT_EQ(quor_stream_buffer_receive(shared, out, sizeof(out), 100), 4u);
        EXPECT_EQ(quor_get_tick() - start, 4u);
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[3], 3);
        // The sender still has two bytes to send at this point, so the buffer has to outlive it.
        quor_thread_join(thread);
        quor_thread_free(thread);
        quor_stream_buffer_free(shared);
    });
}

int32_t receive_all(void* context) {
    uint8_t* out = static_cast<uint8_t*>(context);
    // The byte count becomes the thread's return code, which the test reads after the join.
    return (int32_t)quor_stream_buffer_receive(shared, out, 4, QuorWaitForever);
}

TEST(StreamBuffer, AnInterruptSendsWithoutWaitingAndWakesTheReader) {
    harness::run([] {
        shared = quor_stream_buffer_alloc(4, 1);
        static uint8_t out[4];
        QuorThread* reader = quor_thread_alloc_ex("Reader", 1024, receive_all, out);
        // Set before the start, so that the reader gets ahead of the test thread and is already
        // waiting on the empty buffer when the interrupt sends.
        quor_thread_set_priority(reader, QuorThreadPriorityHigh);
        quor_thread_start(reader);
        run_in_isr([] {
            const uint8_t bytes[6] = {9, 8, 7, 6, 5, 4};
            // The timeout of 100 has no effect here because three bytes fit into four. The reader
            // wants 4 but the trigger level is 1, so these three complete its receive.
            EXPECT_EQ(quor_stream_buffer_send(shared, bytes, 3, 100), 3u);
        });
        // The reader ran to its end on the interrupt's exit.
        EXPECT_NE(quor_thread_get_state(reader), QuorThreadStateRunning);
        quor_thread_join(reader);
        EXPECT_EQ(quor_thread_get_return_code(reader), 3);
        EXPECT_EQ(out[0], 9);
        EXPECT_EQ(out[2], 7);
        run_in_isr([] {
            const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
            // The reader has emptied the buffer, so 4 of the 6 bytes are accepted and the rest are
            // refused without waiting.
            EXPECT_EQ(quor_stream_buffer_send(shared, bytes, 6, 0), 4u);
        });
        EXPECT_EQ(quor_stream_buffer_bytes_available(shared), 4u);
        quor_thread_free(reader);
        quor_stream_buffer_free(shared);
    });
}

// ---- Event loop -------------------------------------------------------------------------

struct LoopView {
    QuorEventLoop* loop;
    size_t available_when_called;
    uint32_t called_at;
};

LoopView view;

void on_bytes(QuorEventLoopObject* object, void*) {
    QuorStreamBuffer* buffer = static_cast<QuorStreamBuffer*>(object);
    // Taken before the receive below, which drains the buffer and would leave nothing to measure.
    view.available_when_called = quor_stream_buffer_bytes_available(buffer);
    view.called_at = quor_get_tick();
    uint8_t sink[16];
    quor_stream_buffer_receive(buffer, sink, sizeof(sink), 0);
    // Makes quor_event_loop_run return, so the callback's first call is the one the test examines.
    quor_event_loop_stop(view.loop);
}

TEST(StreamBuffer, TheEventLoopIsWokenOnlyWhenAReceiveWouldNotBlock) {
    harness::run([] {
        view.loop = quor_event_loop_alloc();
        shared = quor_stream_buffer_alloc(16, 4);
        quor_event_loop_subscribe_stream_buffer(view.loop, shared, QuorEventLoopEventIn, on_bytes,
                                                nullptr);
        QuorThread* thread = quor_thread_alloc_ex("Sender", 1024, send_one_per_tick, nullptr);
        const uint32_t start = quor_get_tick();
        quor_thread_start(thread);
        quor_event_loop_run(view.loop);
        EXPECT_EQ(view.available_when_called, 4u);
        EXPECT_EQ(view.called_at - start, 4u);
        // The subscription has to end before the buffer is freed; the FreeWhileSubscribed case
        // shows that the other order crashes.
        quor_event_loop_unsubscribe(view.loop, shared);
        quor_thread_join(thread);
        quor_thread_free(thread);
        quor_event_loop_free(view.loop);
        quor_stream_buffer_free(shared);
    });
}

class StreamBufferCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(StreamBufferCrash, StopsTheSystem) {
    core_test::expect_crash(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamBufferCrash,
    ::testing::Values(CrashCase{"SizeZero", [] { quor_stream_buffer_alloc(0, 1); }},
                      CrashCase{"SendNull", [] { quor_stream_buffer_send(nullptr, "x", 1, 0); }},
                      CrashCase{"FreeWhileSubscribed",
                                [] {
                                    // Nothing is cleaned up here, since the free below has to stop
                                    // the system.
                                    QuorEventLoop* loop = quor_event_loop_alloc();
                                    QuorStreamBuffer* buffer = quor_stream_buffer_alloc(4, 1);
                                    quor_event_loop_subscribe_stream_buffer(
                                        loop, buffer, QuorEventLoopEventIn, on_bytes, nullptr);
                                    quor_stream_buffer_free(buffer);
                                }}),
    core_test::crash_case_name);

}  // namespace
