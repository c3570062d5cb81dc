// Stream buffers on the host port: the ring, the trigger level, blocking
// and interrupt-side transfers.
#include <gtest/gtest.h>

#include <deque>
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

// A buffer of `size` bytes whose storage is followed by guard bytes that
// must stay untouched.
struct Buffer {
    static constexpr size_t kGuard = 8;
    StaticStreamBuffer_t control;
    std::vector<uint8_t> storage;
    StreamBufferHandle_t sb;

    Buffer(size_t size, size_t trigger) : storage(size + 1 + kGuard, 0xA5) {
        sb = xStreamBufferCreateStatic(size, trigger, storage.data(), &control);
    }
    bool guard_intact() const {
        for (size_t i = storage.size() - kGuard; i < storage.size(); i++) {
            if (storage[i] != 0xA5) {
                return false;
            }
        }
        return true;
    }
};

size_t send(StreamBufferHandle_t sb, const std::string& text, TickType_t ticks = 0) {
    return xStreamBufferSend(sb, text.data(), text.size(), ticks);
}

std::string receive(StreamBufferHandle_t sb, size_t length, TickType_t ticks = 0) {
    std::string out(length, '\0');
    out.resize(xStreamBufferReceive(sb, out.data(), length, ticks));
    return out;
}

// ---- The ring -------------------------------------------------------------------------

class StreamBufferRing : public testing::TestWithParam<size_t> {};

// Writes and reads of changing lengths walk the indices round the storage
// many times; a plain queue of bytes says what must come out.
TEST_P(StreamBufferRing, KeepsBytesInOrderAcrossTheWrap) {
    run([] {
        const size_t size = GetParam();
        Buffer buffer(size, 1);
        std::deque<uint8_t> model;
        uint8_t next = 0;
        for (size_t step = 0; step < 300; step++) {
            size_t want_write = (step * 7) % (size + 3);
            std::vector<uint8_t> data(want_write);
            for (uint8_t& byte : data) {
                byte = next++;
            }
            size_t fits = std::min(want_write, size - model.size());
            ASSERT_EQ(xStreamBufferSend(buffer.sb, data.data(), data.size(), 0), fits);
            model.insert(model.end(), data.begin(), data.begin() + fits);
            next = static_cast<uint8_t>(next - (want_write - fits));  // unsent bytes go again

            size_t want_read = (step * 5) % (size + 3);
            std::vector<uint8_t> out(want_read);
            size_t got = xStreamBufferReceive(buffer.sb, out.data(), out.size(), 0);
            ASSERT_EQ(got, std::min(want_read, model.size()));
            for (size_t i = 0; i < got; i++) {
                ASSERT_EQ(out[i], model.front()) << "step " << step << " byte " << i;
                model.pop_front();
            }
            ASSERT_EQ(xStreamBufferBytesAvailable(buffer.sb), model.size());
            ASSERT_EQ(xStreamBufferSpacesAvailable(buffer.sb), size - model.size());
            ASSERT_EQ(xStreamBufferIsEmpty(buffer.sb), model.empty() ? pdTRUE : pdFALSE);
            ASSERT_EQ(xStreamBufferIsFull(buffer.sb), model.size() == size ? pdTRUE : pdFALSE);
        }
        EXPECT_TRUE(buffer.guard_intact());
    });
}

INSTANTIATE_TEST_SUITE_P(StreamBuffers, StreamBufferRing, testing::Values(1, 5, 16, 64));

// ---- Blocking --------------------------------------------------------------------------

struct Got {
    TickType_t tick;
    std::string data;
    bool operator==(const Got&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Got& g) {
        return os << "{" << g.tick << " \"" << g.data << "\"}";
    }
};

std::vector<Got> got;

// A blocked reader wakes once the trigger level is reached, or at its
// time-out with whatever is there; the level can change between waits.
TEST(StreamBuffers, BlockedReaderWakesAtTheTriggerLevel) {
    got.clear();
    run([] {
        static Buffer buffer(16, 4);
        rig::spawn("Reader", 12, [] {
            for (TickType_t ticks : {100u, 10u, 100u}) {
                std::string data = receive(buffer.sb, 16, ticks);
                got.push_back({xTaskGetTickCount(), data});
            }
        });
        vTaskDelay(1);
        send(buffer.sb, "a");
        vTaskDelay(1);
        send(buffer.sb, "bc");
        EXPECT_TRUE(got.empty());
        vTaskDelay(1);
        send(buffer.sb, "d");  // 4 bytes: the reader takes them now
        EXPECT_EQ(got.size(), 1u);
        vTaskDelay(2);
        send(buffer.sb, "xy");  // below the level: the reader sleeps on to its time-out
        vTaskDelay(9);
        EXPECT_EQ(xStreamBufferReset(buffer.sb), pdFAIL);  // the reader waits again
        EXPECT_EQ(xStreamBufferSetTriggerLevel(buffer.sb, 17), pdFAIL);
        EXPECT_EQ(xStreamBufferSetTriggerLevel(buffer.sb, 2), pdPASS);
        send(buffer.sb, "1");
        vTaskDelay(1);
        send(buffer.sb, "2");
        EXPECT_EQ(got.size(), 3u);
        // A reader that finds bytes takes them whatever the level.
        xStreamBufferSetTriggerLevel(buffer.sb, 16);
        send(buffer.sb, "z");
        EXPECT_EQ(receive(buffer.sb, 16, 100), "z");
        EXPECT_EQ(xTaskGetTickCount(), 15u);
        send(buffer.sb, "left");
        EXPECT_EQ(xStreamBufferReset(buffer.sb), pdPASS);
        EXPECT_EQ(xStreamBufferBytesAvailable(buffer.sb), 0u);
        EXPECT_TRUE(buffer.guard_intact());
    });
    std::vector<Got> expected = {{3, "abcd"}, {13, "xy"}, {15, "12"}};
    EXPECT_EQ(got, expected);
}

// A sender waits until all of its bytes fit; at its time-out it writes what
// fits by then.
TEST(StreamBuffers, FullBufferHoldsTheSenderUntilAllFits) {
    got.clear();
    run([] {
        static Buffer buffer(16, 1);
        EXPECT_EQ(send(buffer.sb, "0123456789abcdef"), 16u);
        EXPECT_EQ(send(buffer.sb, "!"), 0u);
        EXPECT_EQ(xStreamBufferSpacesAvailable(buffer.sb), 0u);
        rig::spawn("Writer", 12, [] {
            for (const auto& [text, ticks] : {std::pair{"WXYZ", 50u}, std::pair{"wxyz", 10u}}) {
                size_t written = send(buffer.sb, text, ticks);
                got.push_back({xTaskGetTickCount(), std::to_string(written)});
            }
        });
        vTaskDelay(5);
        EXPECT_EQ(receive(buffer.sb, 3), "012");
        EXPECT_TRUE(got.empty());  // room for 3 of 4
        vTaskDelay(1);
        EXPECT_EQ(receive(buffer.sb, 1), "3");
        vTaskDelay(2);
        EXPECT_EQ(receive(buffer.sb, 2), "45");
        vTaskDelay(10);
        EXPECT_EQ(receive(buffer.sb, 16), "6789abcdefWXYZwx");
        EXPECT_TRUE(buffer.guard_intact());
    });
    std::vector<Got> expected = {{6, "4"}, {16, "2"}};
    EXPECT_EQ(got, expected);
}

// ---- From interrupts ------------------------------------------------------------------

std::vector<std::string> order;

// An interrupt's send wakes a reader that outranks the interrupted task, and
// its receive frees a blocked writer, before that task goes on.
TEST(StreamBuffers, InterruptTransfersWakeTheWaitingTask) {
    order.clear();
    run([] {
        static Buffer buffer(4, 1);
        rig::spawn("Reader", 12, [] { order.push_back("reader " + receive(buffer.sb, 16, 100)); });
        rig::in_interrupt([] {
            BaseType_t woken = pdFALSE;
            EXPECT_EQ(xStreamBufferSendFromISR(buffer.sb, "isr", 3, &woken), 3u);
            EXPECT_EQ(woken, pdTRUE);
            portYIELD_FROM_ISR(woken);
        });
        order.push_back("after send");

        rig::in_interrupt([] {
            BaseType_t woken = pdFALSE;
            EXPECT_EQ(xStreamBufferSendFromISR(buffer.sb, "abcdef", 6, &woken), 4u);
            EXPECT_EQ(woken, pdFALSE);  // nobody waits
        });
        rig::spawn("Writer", 12,
                   [] { order.push_back("writer " + std::to_string(send(buffer.sb, "ef", 100))); });
        rig::in_interrupt([] {
            BaseType_t woken = pdFALSE;
            char out[2];
            EXPECT_EQ(xStreamBufferReceiveFromISR(buffer.sb, out, 2, &woken), 2u);
            EXPECT_EQ(std::string(out, 2), "ab");
            EXPECT_EQ(woken, pdTRUE);
            portYIELD_FROM_ISR(woken);
        });
        order.push_back("after receive");
        EXPECT_EQ(receive(buffer.sb, 16), "cdef");
        EXPECT_TRUE(buffer.guard_intact());
    });
    std::vector<std::string> expected = {"reader isr", "after send", "writer 2", "after receive"};
    EXPECT_EQ(order, expected);
}

}  // namespace
