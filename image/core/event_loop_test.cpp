/*
 * Exercises the event loop on a real kernel thread inside the harness and checks which callbacks
 * ran, in what order and how often. Most tests go through with_loop, which allocates the loop in
 * the running thread so that this thread becomes its owner, then hands it to the test body.
 * Callbacks append to the trace of the shared rig, run_for bounds each run with a one-shot timer,
 * and the body compares the trace afterwards. Bodies unsubscribe their objects before freeing them
 * and free the loop last. The closing tests run bodies that break the loop's contract and look for
 * the halt and its message in the log.
 */
#include "core/event_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/event_loop_timer.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/message_queue.h"
#include "core/semaphore.h"
#include "core/stream_buffer.h"
#include "core/thread.h"
#include "harness/harness.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"

namespace {

// The loop's own test rig: callbacks note what happened, in order.
struct Rig {
    // Allocated by with_loop but freed by the test body, so that a test can check what happens up
    // to and after the release.
    QuorEventLoop* loop = nullptr;
    // Grows across several runs of one body unless the body clears it, so a later expectation may
    // have to repeat the earlier entries.
    std::vector<std::string> trace;
    // One entry per call of the custom event callback, holding the bits that call received. Merged
    // bits therefore show up as one larger value.
    std::vector<uint32_t> custom;
};

// Loop callbacks are plain function pointers and cannot capture, so they reach the current rig
// through this pointer. It is valid only while a with_loop body is running.
Rig* rig = nullptr;

// Takes exactly one message with a zero timeout, so a queue that was reported ready but is empty
// fails the test instead of blocking the loop. The context is a null-terminated prefix: "q" with
// message 'a' is traced as "qa".
void read_one(QuorEventLoopObject* object, void* context) {
    QuorMessageQueue* queue = static_cast<QuorMessageQueue*>(object);
    char value = 0;
    EXPECT_EQ(quor_message_queue_get(queue, &value, 0), QuorStatusOk);
    rig->trace.push_back(std::string(static_cast<const char*>(context)) + value);
}

// Leaves the object ready, so a level-triggered subscription would call it over and over. It suits
// the edge test, and the misuse cases, where the loop is not run and the null context is not read.
void read_none(QuorEventLoopObject*, void* context) {
    rig->trace.push_back(static_cast<const char*>(context));
}

// Timer callback, so it runs in the loop thread while quor_event_loop_run is still on the stack;
// the stop makes that call return. The context has to be the loop itself.
void stop_loop(void* context) {
    quor_event_loop_stop(static_cast<QuorEventLoop*>(context));
}

// Runs the loop until `ms` ticks from now.
void run_for(QuorEventLoop* loop, uint32_t ms) {
    // The loop is passed twice: first as the timer's owner, last as the context that stop_loop
    // receives. The caller must be the owner thread, because it also runs the loop.
    QuorEventLoopTimer* timer =
        quor_event_loop_timer_alloc(loop, stop_loop, QuorEventLoopTimerTypeOnce, loop);
    quor_event_loop_timer_start(timer, ms);
    quor_event_loop_run(loop);
    // Freed on every run, since quor_event_loop_free demands that no timer is left.
    quor_event_loop_timer_free(timer);
}

// Each character becomes a one-byte message; the terminator is not queued. There is room for 8, so
// a longer string would fail the zero-timeout put. The caller frees the queue.
QuorMessageQueue* queue_with(const char* messages) {
    QuorMessageQueue* queue = quor_message_queue_alloc(8, 1);
    for (const char* p = messages; *p; p++) {
        EXPECT_EQ(quor_message_queue_put(queue, p, 0), QuorStatusOk);
    }
    return queue;
}

// The zero timeout means it does not wait for room, which lets the interrupt handler below use it
// as well as threads.
void put(QuorMessageQueue* queue, char value) {
    EXPECT_EQ(quor_message_queue_put(queue, &value, 0), QuorStatusOk);
}

// Starts a thread running fn; its priority decides who runs first.
QuorThread* spawn(const char* name, QuorThreadPriority priority, std::function<void()>* fn) {
    // The thread receives the address of the function object, not a copy, so fn must outlive the
    // thread's work. Tests keep it in the body and run the loop for longer than the thread's
    // delays add up to.
    QuorThread* thread = quor_thread_alloc_ex(
        name, 4096,
        [](void* context) -> int32_t {
            (*static_cast<std::function<void()>*>(context))();
            return 0;
        },
        fn);
    // Set before the start, so the thread already competes at this priority when it is first
    // scheduled.
    quor_thread_set_priority(thread, priority);
    quor_thread_start(thread);
    return thread;
}

// Runs body with a fresh rig and its loop; the body frees the loop.
void with_loop(std::function<void(Rig&)> body, harness::Options options = {}) {
    // The body runs inside the harness because quor_event_loop_alloc must be called by a
    // QuorThread.
    harness::run(
        [&] {
            Rig local;
            // Set before the body can run any callback and cleared afterwards, because the rig
            // lives on this thread's stack.
            rig = &local;
            local.loop = quor_event_loop_alloc();
            body(local);
            rig = nullptr;
        },
        options);
}

using Trace = std::vector<std::string>;

// The first half needs the subscription itself to look at the level: all three puts precede it, so
// no later notification would wake the loop for them.
TEST(EventLoop, MessagesQueuedBeforeSubscribingAreHandledOneCallbackEach) {
    with_loop([](Rig& r) {
        static char tag[] = "q";
        QuorMessageQueue* queue = queue_with("abc");
        quor_event_loop_subscribe_message_queue(r.loop, queue, QuorEventLoopEventIn, read_one, tag);
        run_for(r.loop, 50);
        EXPECT_EQ(r.trace, (Trace{"qa", "qb", "qc"}));

        // Later messages wake the loop in the order they were put.
        std::function<void()> producer = [queue] {
            // The puts land about 10, 20 and 30 ms after the producer starts, well inside the 100
            // ms run, so the loop goes back to sleep between them.
            for (char c : std::string("xyz")) {
                quor_delay_ms(10);
                put(queue, c);
            }
        };
        spawn("Producer", QuorThreadPriorityNormal, &producer);
        r.trace.clear();
        run_for(r.loop, 100);
        EXPECT_EQ(r.trace, (Trace{"qx", "qy", "qz"}));

        quor_event_loop_unsubscribe(r.loop, queue);
        quor_message_queue_free(queue);
        quor_event_loop_free(r.loop);
    });
}

// An object that is still ready after its callback goes behind the other waiting ones. With "abc"
// and "xy" the two queues alternate until the second is empty after "2y", which leaves "1c" to run
// alone.
TEST(EventLoop, ReadyObjectsAreServedInTurnOneCallbackPerRound) {
    with_loop([](Rig& r) {
        static char first[] = "1";
        static char second[] = "2";
        QuorMessageQueue* a = queue_with("abc");
        QuorMessageQueue* b = queue_with("xy");
        quor_event_loop_subscribe_message_queue(r.loop, a, QuorEventLoopEventIn, read_one, first);
        quor_event_loop_subscribe_message_queue(r.loop, b, QuorEventLoopEventIn, read_one, second);
        run_for(r.loop, 10);
        EXPECT_EQ(r.trace, (Trace{"1a", "2x", "1b", "2y", "1c"}));
        quor_event_loop_unsubscribe(r.loop, a);
        quor_event_loop_unsubscribe(r.loop, b);
        quor_message_queue_free(a);
        quor_message_queue_free(b);
        quor_event_loop_free(r.loop);
    });
}

TEST(EventLoop, SemaphoresAndStreamBuffersAreLevelTriggeredToo) {
    with_loop([](Rig& r) {
        // Three is the limit and two the starting count, so exactly two takes succeed before the
        // semaphore stops being ready.
        QuorSemaphore* semaphore = quor_semaphore_alloc(3, 2);
        QuorStreamBuffer* stream = quor_stream_buffer_alloc(16, 1);
        EXPECT_EQ(quor_stream_buffer_send(stream, "hello", 5, 0), 5u);
        quor_event_loop_subscribe_semaphore(
            r.loop, semaphore, QuorEventLoopEventIn,
            [](QuorEventLoopObject* object, void*) {
                EXPECT_EQ(quor_semaphore_acquire(static_cast<QuorSemaphore*>(object), 0),
                          QuorStatusOk);
                rig->trace.push_back("take");
            },
            nullptr);
        quor_event_loop_subscribe_stream_buffer(
            r.loop, stream, QuorEventLoopEventIn,
            [](QuorEventLoopObject* object, void*) {
                char bytes[3] = {};
                // Reads at most 2 of the 5 bytes per call, so "hello" needs three calls: "he",
                // "ll", "o". The string is built from the returned length and needs no terminator.
                const size_t n =
                    quor_stream_buffer_receive(static_cast<QuorStreamBuffer*>(object), bytes, 2, 0);
                rig->trace.push_back(std::string(bytes, n));
            },
            nullptr);
        run_for(r.loop, 10);
        EXPECT_EQ(r.trace, (Trace{"take", "he", "take", "ll", "o"}));

        // Out: room for a give; a full semaphore is not ready.
        quor_event_loop_unsubscribe(r.loop, semaphore);
        // The takes brought the count down to 0. With a limit of 3, the subscription for room is
        // therefore called three times, and the third give makes the semaphore full and ends the
        // readiness.
        r.trace.clear();
        quor_event_loop_subscribe_semaphore(
            r.loop, semaphore, QuorEventLoopEventOut,
            [](QuorEventLoopObject* object, void*) {
                EXPECT_EQ(quor_semaphore_release(static_cast<QuorSemaphore*>(object)),
                          QuorStatusOk);
                rig->trace.push_back("give");
            },
            nullptr);
        run_for(r.loop, 10);
        EXPECT_EQ(r.trace, (Trace{"give", "give", "give"}));
        EXPECT_EQ(quor_semaphore_get_count(semaphore), 3u);

        quor_event_loop_unsubscribe(r.loop, semaphore);
        quor_event_loop_unsubscribe(r.loop, stream);
        quor_semaphore_free(semaphore);
        quor_stream_buffer_free(stream);
        quor_event_loop_free(r.loop);
    });
}

TEST(EventLoop, EdgeSubscriptionIsCalledOncePerNotification) {
    with_loop([](Rig& r) {
        static char tag[] = "edge";
        // Already holds a message: an edge subscription does not look at it.
        QuorMessageQueue* queue = queue_with("a");
        // Combining enum values with | gives an integer in C++, hence the cast back to the event
        // type.
        quor_event_loop_subscribe_message_queue(
            r.loop, queue, (QuorEventLoopEvent)(QuorEventLoopEventIn | QuorEventLoopEventFlagEdge),
            read_none, tag);
        // The 5 ms pauses let the loop handle the first notification before the second arrives, so
        // the two puts can be counted as two calls.
        std::function<void()> producer = [queue] {
            quor_delay_ms(5);
            put(queue, 'b');
            quor_delay_ms(5);
            put(queue, 'c');
        };
        spawn("Producer", QuorThreadPriorityNormal, &producer);
        run_for(r.loop, 50);
        // Never consumed, yet called only for the two puts.
        EXPECT_EQ(r.trace, (Trace{"edge", "edge"}));
        // The queued 'a' plus 'b' and 'c' are all still there, which shows that the calls followed
        // the puts and not the level.
        EXPECT_EQ(quor_message_queue_get_count(queue), 3u);
        quor_event_loop_unsubscribe(r.loop, queue);
        quor_message_queue_free(queue);
        quor_event_loop_free(r.loop);
    });
}

// The loop drops the subscription itself after "a" is read, although "b" and "c" keep the queue
// ready. The second subscribe doubles as proof: had the first still been in place, it would stop
// the system as in SubscribingTwice.
TEST(EventLoop, OnceSubscriptionIsRemovedAfterItsFirstCall) {
    with_loop([](Rig& r) {
        static char tag[] = "once";
        QuorMessageQueue* queue = queue_with("abc");
        quor_event_loop_subscribe_message_queue(
            r.loop, queue, (QuorEventLoopEvent)(QuorEventLoopEventIn | QuorEventLoopEventFlagOnce),
            read_one, tag);
        run_for(r.loop, 20);
        EXPECT_EQ(r.trace, (Trace{"oncea"}));
        EXPECT_EQ(quor_message_queue_get_count(queue), 2u);
        // No longer subscribed: the queue may be freed and subscribed afresh.
        quor_event_loop_subscribe_message_queue(r.loop, queue, QuorEventLoopEventIn, read_one, tag);
        run_for(r.loop, 20);
        // The trace was not cleared, so the first entry is still the one from the earlier run.
        EXPECT_EQ(r.trace, (Trace{"oncea", "onceb", "oncec"}));
        quor_event_loop_unsubscribe(r.loop, queue);
        quor_message_queue_free(queue);
        quor_event_loop_free(r.loop);
    });
}

// Global because the capture-free callback below has to unsubscribe a queue other than the one it
// is given.
QuorMessageQueue* other_queue = nullptr;

// Both queues are ready when the loop starts, and self is served first because it was subscribed
// first. Its callback removes the item being run, whose release is put off until the callback
// returns, and also an item that is still waiting its turn.
TEST(EventLoop, CallbacksMayUnsubscribeTheirOwnAndOtherObjects) {
    with_loop([](Rig& r) {
        QuorMessageQueue* self = queue_with("ab");
        other_queue = queue_with("xy");
        quor_event_loop_subscribe_message_queue(
            r.loop, self, QuorEventLoopEventIn,
            [](QuorEventLoopObject* object, void*) {
                read_one(object, (void*)"self");
                // Both items are released; the waiting one must not be called.
                quor_event_loop_unsubscribe(rig->loop, object);
                quor_event_loop_unsubscribe(rig->loop, other_queue);
            },
            nullptr);
        quor_event_loop_subscribe_message_queue(r.loop, other_queue, QuorEventLoopEventIn, read_one,
                                                (void*)"other");
        run_for(r.loop, 20);
        EXPECT_EQ(r.trace, (Trace{"selfa"}));
        // Unsubscribed and unlinked: each queue frees cleanly.
        quor_message_queue_free(self);
        quor_message_queue_free(other_queue);
        quor_event_loop_free(r.loop);
    });
}

// The loop has to look at the stop before it serves waiting items. The first run ends with an
// empty trace and both messages queued, and the second finds them without any new put.
TEST(EventLoop, StopFromAnotherThreadReturnsBeforeWaitingItemsWhichTheNextRunHandles) {
    with_loop([](Rig& r) {
        static char tag[] = "q";
        QuorMessageQueue* queue = quor_message_queue_alloc(8, 1);
        quor_event_loop_subscribe_message_queue(r.loop, queue, QuorEventLoopEventIn, read_one, tag);
        QuorEventLoop* loop = r.loop;
        // Higher priority: both puts and the stop land before the loop wakes.
        std::function<void()> meddler = [queue, loop] {
            quor_delay_ms(5);
            put(queue, 'a');
            put(queue, 'b');
            quor_event_loop_stop(loop);
        };
        spawn("Meddler", QuorThreadPriorityHigh, &meddler);
        // Called directly and not through run_for, because here the meddler supplies the stop.
        quor_event_loop_run(r.loop);
        EXPECT_TRUE(r.trace.empty());
        EXPECT_EQ(quor_message_queue_get_count(queue), 2u);

        run_for(r.loop, 10);
        EXPECT_EQ(r.trace, (Trace{"qa", "qb"}));
        quor_event_loop_unsubscribe(r.loop, queue);
        quor_message_queue_free(queue);
        quor_event_loop_free(r.loop);
    });
}

QuorMessageQueue* irq_queue = nullptr;
// Written by the callback in the loop thread and read by the same thread once the run has
// returned.
uint32_t handled_at = 0;

TEST(EventLoop, QueueFilledByAnInterruptWakesTheLoop) {
    with_loop([](Rig& r) {
        irq_queue = quor_message_queue_alloc(4, 1);
        quor_event_loop_subscribe_message_queue(
            r.loop, irq_queue, QuorEventLoopEventIn,
            [](QuorEventLoopObject* object, void*) {
                handled_at = quor_get_tick();
                read_one(object, (void*)"irq");
            },
            nullptr);
        quor_delay_tick(1);  // on a tick boundary
        // Read straight after the tick boundary, so the difference checked below depends on the
        // interrupt's delay and not on where in a tick the test happened to begin.
        const uint32_t start = quor_get_tick();
        constexpr int kIrq = 100;
        {
            mcu::processor::HostScope host;
            mcu::irq_set_handler(kIrq, [] {
                // Confirms that the put really takes place in interrupt context, which is the case
                // under test.
                EXPECT_TRUE(quor_kernel_is_irq_or_masked());
                put(irq_queue, '!');
            });
            // The first write addresses one byte per interrupt, the second one bit per interrupt
            // in 32-bit words. For 100 that is word 100 / 32 = 3, at byte offset 12, and bit 100 %
            // 32 = 4.
            mcu::bus_write(0xE000E400u + kIrq, 0x80u, 1);
            mcu::bus_write(0xE000E100u + 4u * (kIrq / 32), 1u << (kIrq % 32), 4);
            // Scheduled before the loop runs, so the interrupt arrives while the loop is asleep in
            // run_for.
            mcu::schedule_in(7'500'000, [] { mcu::irq_raise(kIrq); });
        }
        run_for(r.loop, 20);
        EXPECT_EQ(r.trace, (Trace{"irq!"}));
        // A loop that slept through the put and woke only for the run_for timer would give about
        // 20 here.
        EXPECT_EQ(handled_at - start, 7u);
        quor_event_loop_unsubscribe(r.loop, irq_queue);
        quor_message_queue_free(irq_queue);
        quor_event_loop_free(r.loop);
    });
}

// The setter has the higher priority, so 0x1 and 0x2 are both set before the loop can run and
// arrive together as 0x3. The last 0x1 comes 5 ms later and gets a call of its own, without the
// bits already taken.
TEST(EventLoop, CustomEventsAccumulateUntilTheLoopTakesThem) {
    with_loop([](Rig& r) {
        QuorEventLoop* loop = r.loop;
        // Set before any callback is installed: kept pending.
        quor_event_loop_set_custom_event(loop, 0x4);
        quor_event_loop_set_custom_event_callback(
            loop, [](uint32_t events, void*) { rig->custom.push_back(events); }, nullptr);
        std::function<void()> setter = [loop] {
            quor_delay_ms(5);
            quor_event_loop_set_custom_event(loop, 0x1);
            quor_event_loop_set_custom_event(loop, 0x2);
            quor_delay_ms(5);
            quor_event_loop_set_custom_event(loop, 0x1);
        };
        spawn("Setter", QuorThreadPriorityHigh, &setter);
        run_for(loop, 50);
        EXPECT_EQ(r.custom, (std::vector<uint32_t>{0x4, 0x3, 0x1}));
        quor_event_loop_free(loop);
    });
}

TEST(EventLoop, DeferredCallsRunInTheLoopThreadInOrder) {
    with_loop([](Rig& r) {
        // Static, so the capture-free callback can compare against it.
        static QuorThreadId loop_thread;
        loop_thread = quor_thread_get_current_id();
        QuorEventLoop* loop = r.loop;
        std::function<void()> caller = [loop] {
            quor_delay_ms(3);
            // Both calls are queued before the lower-priority loop thread can run, so the trace
            // shows their queue order. The names are string literals and stay valid until then.
            for (const char* name : {"first", "second"}) {
                quor_event_loop_pend_callback(
                    loop,
                    [](void* context) {
                        EXPECT_EQ(quor_thread_get_current_id(), loop_thread);
                        rig->trace.push_back(static_cast<const char*>(context));
                    },
                    (void*)name);
            }
        };
        spawn("Caller", QuorThreadPriorityHigh, &caller);
        run_for(loop, 10);
        EXPECT_EQ(r.trace, (Trace{"first", "second"}));
        quor_event_loop_free(loop);
    });
}

// Calls the handler directly instead of sending signals. It accepts QuorSignalExit by returning
// true and declines the other two, and only the accepted one stops the loop.
TEST(EventLoop, ExitSignalStopsTheLoopThatInstalledItsHandler) {
    with_loop([](Rig& r) {
        QuorThread* self = quor_thread_get_current();
        EXPECT_EQ(quor_thread_get_signal_callback(self), quor_event_loop_signal_callback);
        EXPECT_FALSE(quor_event_loop_signal_callback(QuorSignalAboutToExit, nullptr, r.loop));
        EXPECT_FALSE(quor_event_loop_signal_callback(QuorSignalCustom, nullptr, r.loop));
        EXPECT_TRUE(quor_event_loop_signal_callback(QuorSignalExit, nullptr, r.loop));
        quor_event_loop_run(r.loop);  // returns at once: the stop is pending
        // A second loop on the same thread leaves the first one's handler alone.
        QuorEventLoop* second = quor_event_loop_alloc();
        // The second loop did not install the handler, so freeing it must not remove it. Freeing
        // the first one, which did, must.
        quor_event_loop_free(second);
        EXPECT_EQ(quor_thread_get_signal_callback(self), quor_event_loop_signal_callback);
        quor_event_loop_free(r.loop);
        EXPECT_EQ(quor_thread_get_signal_callback(self), nullptr);
    });
}

TEST(EventLoop, FreeReportsEventsThatWereNeverProcessed) {
    harness::Options options;
    // The report is a debug line, marked [D], and needs this level to reach the log.
    options.log_level = QuorLogLevelDebug;
    harness::Result result = harness::run(
        [] {
            QuorEventLoop* loop = quor_event_loop_alloc();
            quor_event_loop_stop(loop);
            quor_event_loop_set_custom_event(loop, 1);
            quor_event_loop_free(loop);
            // Nothing left over: no report.
            loop = quor_event_loop_alloc();
            quor_event_loop_free(loop);
        },
        options);
    // The value shows the loop's wake-up flags, not the custom bits: stop 0x02 and custom 0x10
    // give 0x12, while the custom event value 1 does not appear in it.
    const std::string report = "[D][QuorEventLoop] \x1b[0mSome events were not processed: 0x12\r\n";
    const size_t at = result.log.find(report);
    EXPECT_NE(at, std::string::npos) << result.log;
    // Searches from just past the first report, so a match here can only be a second one.
    EXPECT_EQ(result.log.find("Some events were not processed", at + report.size()),
              std::string::npos)
        << result.log;
}

// Contract violations stop the system.
struct Misuse {
    // Becomes part of the test's name, so it must consist of letters, digits or underscores.
    const char* name;
    void (*body)();
};

// Thread body that receives the loop as context and subscribes its own queue, which makes the
// calling thread the only thing wrong with the call.
int32_t subscribe_from_here(void* context) {
    QuorMessageQueue* queue = quor_message_queue_alloc(1, 1);
    quor_event_loop_subscribe_message_queue(static_cast<QuorEventLoop*>(context), queue,
                                            QuorEventLoopEventIn, read_none, nullptr);
    return 0;
}

void noop_timer(void*) {}

// Each body is expected to halt at its last loop call or, in the thread case, during the delay.
// That is why nothing is released on the way.
const Misuse kMisuses[] = {
    {"SubscribingTwice",
     [] {
         QuorEventLoop* loop = quor_event_loop_alloc();
         QuorMessageQueue* queue = quor_message_queue_alloc(1, 1);
         quor_event_loop_subscribe_message_queue(loop, queue, QuorEventLoopEventIn, read_none,
                                                 nullptr);
         // Asks for the other direction, although a link has a slot for each: a loop accepts one
         // subscription per object, whatever its direction.
         quor_event_loop_subscribe_message_queue(loop, queue, QuorEventLoopEventOut, read_none,
                                                 nullptr);
     }},
    {"UnsubscribingAnUnknownObject",
     [] {
         QuorEventLoop* loop = quor_event_loop_alloc();
         quor_event_loop_unsubscribe(loop, quor_message_queue_alloc(1, 1));
     }},
    {"SubscribingFromAnotherThread",
     [] {
         QuorEventLoop* loop = quor_event_loop_alloc();
         quor_thread_start(quor_thread_alloc_ex("Stranger", 4096, subscribe_from_here, loop));
         // Keeps the owner waiting so that the other thread gets to run and make its call.
         quor_delay_ms(10);
     }},
    {"FreeingWithAnActiveTimer",
     [] {
         QuorEventLoop* loop = quor_event_loop_alloc();
         quor_event_loop_timer_start(
             quor_event_loop_timer_alloc(loop, noop_timer, QuorEventLoopTimerTypeOnce, nullptr),
             100);
         quor_event_loop_free(loop);
     }},
    {"FreeingWithItemsWaiting",
     [] {
         QuorEventLoop* loop = quor_event_loop_alloc();
         QuorMessageQueue* queue = quor_message_queue_alloc(1, 1);
         // An empty queue has room, so a subscription for Out is ready at once and its item starts
         // waiting. Since the loop is not run, the item is still waiting at the free; with In
         // nothing would be.
         quor_event_loop_subscribe_message_queue(loop, queue, QuorEventLoopEventOut, read_none,
                                                 nullptr);
         quor_event_loop_free(loop);
     }},
};

class EventLoopMisuse : public testing::TestWithParam<Misuse> {};

TEST_P(EventLoopMisuse, StopsTheSystem) {
    harness::Options options;
    options.expect_stop = true;
    options.nvm_debug = true;  // halt, so the report stays the last word
    harness::Result result = harness::run(GetParam().body, options);
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted) << result.report;
    // Ties the halt to a failed check, so a stop for another reason does not pass.
    EXPECT_NE(result.log.find("quor_check failed"), std::string::npos) << result.log;
}

INSTANTIATE_TEST_SUITE_P(Cases, EventLoopMisuse, testing::ValuesIn(kMisuses),
                         [](const testing::TestParamInfo<Misuse>& info) {
                             // Replaces the numeric suffix of each case, so a failure names the
                             // misuse, for example SubscribingTwice.
                             return std::string(info.param.name);
                         });

// Kept out of the table because it ends with a different message, "Fatal Error" instead of a
// failed check.
TEST(EventLoop, SubscriptionWithoutASingleDirectionIsFatal) {
    harness::Options options;
    options.expect_stop = true;
    options.nvm_debug = true;  // halt, so the report stays the last word
    harness::Result result = harness::run(
        [] {
            QuorEventLoop* loop = quor_event_loop_alloc();
            // QuorEventLoopEventMask is 0x3, both In (0x1) and Out (0x2), while a subscription
            // must name exactly one of them.
            quor_event_loop_subscribe_message_queue(loop, quor_message_queue_alloc(1, 1),
                                                    QuorEventLoopEventMask, read_none, nullptr);
        },
        options);
    EXPECT_EQ(result.stop, rtos_host::Stop::Halted) << result.report;
    EXPECT_NE(result.log.find("Fatal Error"), std::string::npos) << result.log;
}

}  // namespace
