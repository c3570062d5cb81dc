// The system heap: host routing, statistics and the pool from host threads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "core/memmgr.h"
#include "core/memmgr_heap_region.h"
#include "core/memmgr_host.h"
#include "harness/harness.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "platform/rtos/rtos.h"
#include "targets/stm32u5/reg.h"

namespace {

constexpr size_t kHeader = MEMMGR_HEAP_HEADER_SIZE;
constexpr size_t kAlign = MEMMGR_HEAP_ALIGNMENT;

size_t block_for(size_t request) {
    return (request + kHeader + kAlign - 1) / kAlign * kAlign;
}

// The heap takes its region on the first allocation.
void take_heap() {
    vPortFree(pvPortMalloc(1));
}

bool in_heap(const void* p) {
    return (const uint8_t*)p >= __heap_start__ &&
           (const uint8_t*)p < __heap_start__ + memmgr_host_heap_size;
}

// Runs fn as a simulated interrupt handler of the running task's core.
void in_interrupt(std::function<void()> fn) {
    constexpr int irqn = 40;
    mcu::irq_set_handler(irqn, std::move(fn));
    quor_reg_write32(0xE000E100u + 4 * (irqn / 32), 1u << (irqn % 32));  // NVIC_ISER
    mcu::irq_raise(irqn);
    taskYIELD();  // taken at the next kernel call
    mcu::irq_set_handler(irqn, nullptr);
}

// The whole text a stopped run left: its report and the log.
std::string stop_text(const harness::Result& result) {
    return result.report + "\n" + result.log;
}

TEST(MemmgrHost, RegionStandsForTheBoardRam) {
    EXPECT_EQ(memmgr_host_heap_size, 0x1F8638u);
    EXPECT_EQ(xPortGetTotalHeapSize(), 0x1F8638u);
}

#if !defined(QUOR_SANITIZE)
// Code that is not the image's keeps the host allocator, whatever it uses.
TEST(MemmgrHost, HostThreadsKeepTheHostAllocator) {
    auto check = [] {
        void* m = malloc(100);
        void* c = calloc(10, 10);
        char* d = strdup("text");
        void* r = realloc(nullptr, 50);
        std::string* s = new std::string(200, 'x');
        EXPECT_FALSE(in_heap(m));
        EXPECT_FALSE(in_heap(c));
        EXPECT_FALSE(in_heap(d));
        EXPECT_FALSE(in_heap(r));
        EXPECT_FALSE(in_heap(s->data()));
        EXPECT_STREQ(d, "text");
        r = realloc(r, 5000);
        EXPECT_FALSE(in_heap(r));
        delete s;
        free(m);
        free(c);
        free(d);
        free(r);
    };
    take_heap();
    const size_t free_before = xPortGetFreeHeapSize();
    check();
    std::thread(check).join();
    EXPECT_EQ(xPortGetFreeHeapSize(), free_before);
}

// A heap block goes back to the heap whoever frees it; realloc by host code
// moves it to the host allocator with its contents.
TEST(MemmgrHost, HeapBlocksReturnToTheHeapFromAnyThread) {
    take_heap();
    char* a = (char*)pvPortMalloc(40);
    const size_t free_before = xPortGetFreeHeapSize();
    char* b = (char*)pvPortMalloc(40);
    char* c = (char*)pvPortMalloc(300);
    ASSERT_TRUE(in_heap(a) && in_heap(b) && in_heap(c));
    strcpy(c, "contents survive the move");

    free(b);
    EXPECT_EQ(xPortGetFreeHeapSize(), free_before - block_for(300));
    char* moved = (char*)realloc(c, 1000);
    EXPECT_FALSE(in_heap(moved));
    EXPECT_STREQ(moved, "contents survive the move");
    EXPECT_EQ(xPortGetFreeHeapSize(), free_before);
    free(moved);

    std::thread([a] { free(a); }).join();
    EXPECT_EQ(xPortGetFreeHeapSize(), free_before + block_for(40));
}
#endif

TEST(MemmgrHeap, StatisticsFollowAllocations) {
    void* first = pvPortMalloc(1);  // takes the region on first use
    const size_t free_before = xPortGetFreeHeapSize();
    const size_t min_before = xPortGetMinimumEverFreeHeapSize();
    ASSERT_LE(min_before, free_before);
    ASSERT_GT(free_before, xPortGetTotalHeapSize() - 4096);

    void* p = pvPortMalloc(1);
    EXPECT_EQ(free_before - xPortGetFreeHeapSize(), kHeader + kAlign);
    void* big = pvPortMalloc(100000);
    const size_t low = xPortGetFreeHeapSize();
    EXPECT_EQ(xPortGetMinimumEverFreeHeapSize(), std::min(min_before, low));
    vPortFree(big);
    vPortFree(p);
    vPortFree(nullptr);
    EXPECT_EQ(xPortGetFreeHeapSize(), free_before);
    EXPECT_EQ(xPortGetMinimumEverFreeHeapSize(), std::min(min_before, low));
    vPortFree(first);
}

// A power-on gives the next run the whole region again.
TEST(MemmgrHost, PowerOnForgetsEveryBlock) {
    take_heap();
    void* kept = pvPortMalloc(5000);
    (void)kept;
    memmgr_host_heap_power_on();
    // One free block from the region start to the last aligned header slot.
    const uintptr_t start = (uintptr_t)__heap_start__;
    const size_t initial =
        ((start + memmgr_host_heap_size - kHeader) & ~(uintptr_t)(kAlign - 1)) - start;
    void* first = pvPortMalloc(1);
    EXPECT_EQ(__heap_start__ + kHeader, first);
    EXPECT_EQ(initial - block_for(1), xPortGetFreeHeapSize());
    EXPECT_EQ(xPortGetFreeHeapSize(), xPortGetMinimumEverFreeHeapSize());
}

// The pool is empty on this board, so the heap serves, zeroed as ever.
TEST(MemmgrHeap, PoolFallsBackToTheHeap) {
    take_heap();
    const size_t free_before = xPortGetFreeHeapSize();
    uint8_t* p = (uint8_t*)memmgr_alloc_from_pool(256);
    ASSERT_TRUE(in_heap(p));
    for (size_t i = 0; i < 256; i++) {
        ASSERT_EQ(p[i], 0) << i;
    }
    EXPECT_EQ(free_before - xPortGetFreeHeapSize(), block_for(256));
}

#if !defined(QUOR_SANITIZE)
// Image tasks take every allocation from the heap region, whichever name
// they use; host code on the same thread (a host scope) keeps the host's.
TEST(MemmgrHost, ImageTasksAllocateFromTheHeap) {
    bool from_heap[6] = {};
    bool host_scope_in_heap = true;
    bool zeroed = false;
    size_t drop = 0, leftover = 1;
    harness::run([&] {
        const size_t before = xPortGetFreeHeapSize();
        void* m = malloc(100);
        uint8_t* c = (uint8_t*)calloc(10, 10);
        char* d = strdup("text");
        void* r = realloc(nullptr, 50);
        std::string* s = new std::string(200, 'x');
        void* p = pvPortMalloc(10);
        drop = before - xPortGetFreeHeapSize();
        const void* blocks[6] = {m, c, d, r, s->data(), p};
        for (int i = 0; i < 6; i++) {
            from_heap[i] = in_heap(blocks[i]);
        }
        zeroed = c[0] == 0 && c[99] == 0;
        {
            mcu::processor::HostScope host;
            void* h = malloc(100);
            host_scope_in_heap = in_heap(h);
            free(h);
        }
        free(m);
        free(c);
        free(d);
        r = realloc(r, 0);
        delete s;
        vPortFree(p);
        leftover = before - xPortGetFreeHeapSize();
    });
    for (int i = 0; i < 6; i++) {
        EXPECT_TRUE(from_heap[i]) << "allocation " << i;
    }
    EXPECT_FALSE(host_scope_in_heap);
    EXPECT_TRUE(zeroed);
    EXPECT_GE(drop, block_for(100) + block_for(100) + block_for(5) + block_for(50) +
                        block_for(201) + block_for(10));
    EXPECT_EQ(0u, leftover);
}
#endif

// Per-thread accounting: requested sizes of the traced thread's live blocks;
// a block freed elsewhere stays listed but no longer counts.
TEST(MemmgrHeap, ThreadAccounting) {
    size_t untraced = 0, after_allocs = 0, after_own_free = 0, after_foreign_free = 0,
           after_disable = 0;
    harness::run([&] {
        QuorThreadId self = (QuorThreadId)xTaskGetCurrentTaskHandle();
        untraced = memmgr_heap_get_thread_memory(self);
        memmgr_heap_enable_thread_trace(self);
        void* a = pvPortMalloc(10);
        void* b = pvPortMalloc(30);
        void* c = pvPortMalloc(100);
        after_allocs = memmgr_heap_get_thread_memory(self);
        vPortFree(c);
        after_own_free = memmgr_heap_get_thread_memory(self);
        {
            MemmgrHostAllocatorScope elsewhere;
            vPortFree(b);
        }
        after_foreign_free = memmgr_heap_get_thread_memory(self);
        memmgr_heap_disable_thread_trace(self);
        after_disable = memmgr_heap_get_thread_memory(self);
        vPortFree(a);
    });
    EXPECT_EQ((size_t)-1, untraced);
    EXPECT_EQ(140u, after_allocs);
    EXPECT_EQ(40u, after_own_free);
    EXPECT_EQ(10u, after_foreign_free);
    EXPECT_EQ((size_t)-1, after_disable);
}

// Failures never reach the caller: each stops the system with its message,
// and the report shows the heap's figures. One boot per case: the crash path
// keeps its state for a debugger.
struct FailureCase {
    const char* name;
    void (*body)();
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class MemmgrHeapFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(MemmgrHeapFailure, StopsTheSystemWithItsMessage) {
    harness::Options options;
    options.expect_stop = true;
    options.nvm_debug = true;  // halt rather than reboot
    harness::Result result = harness::run(GetParam().body, options);
    EXPECT_EQ(rtos_host::Stop::Halted, result.stop) << stop_text(result);
    EXPECT_NE(std::string::npos, result.log.find(std::string("] ") + GetParam().message))
        << stop_text(result);
    EXPECT_NE(std::string::npos, result.log.find("heap total: 2065976")) << result.log;
}

const FailureCase failure_cases[] = {
    {"ZeroSizeRequest", [] { pvPortMalloc(0); }, "malloc(0)"},
    {"MoreThanTheHeapHolds", [] { pvPortMalloc(memmgr_host_heap_size); }, "out of memory"},
    {"DoubleFree",
     [] {
         void* p = pvPortMalloc(24);
         vPortFree(p);
         vPortFree(p);
     },
     "FreeRTOS Assert"},
    {"PointerThatIsNoHeapBlock",
     [] {
         static uint64_t not_heap[4];
         vPortFree(&not_heap[2]);
     },
     "FreeRTOS Assert"},
    {"AllocationInAnInterrupt", [] { in_interrupt([] { pvPortMalloc(16); }); }, "memmgt in ISR"},
    {"FreeInAnInterrupt",
     [] {
         static void* p = pvPortMalloc(16);
         in_interrupt([] { vPortFree(p); });
     },
     "memmgt in ISR"},
    {"TracingAThreadTwice",
     [] {
         QuorThreadId self = (QuorThreadId)xTaskGetCurrentTaskHandle();
         memmgr_heap_enable_thread_trace(self);
         memmgr_heap_enable_thread_trace(self);
     },
     "quor_check failed"},
    {"UntracingAThreadNeverTraced",
     [] { memmgr_heap_disable_thread_trace((QuorThreadId)xTaskGetCurrentTaskHandle()); },
     "quor_check failed"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MemmgrHeapFailure, ::testing::ValuesIn(failure_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
