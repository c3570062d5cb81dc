// The system heap: host routing, statistics and the pool from host threads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "core/memmgr.h"
#include "core/memmgr_heap_region.h"
#include "core/memmgr_host.h"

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

}  // namespace
