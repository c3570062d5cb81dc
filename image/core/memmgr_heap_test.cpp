// The heap's algorithm over a small test region, against an independent model.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "core/memmgr_heap_region.h"

namespace {

constexpr size_t kHeader = MEMMGR_HEAP_HEADER_SIZE;
constexpr size_t kAlign = MEMMGR_HEAP_ALIGNMENT;

size_t block_size_for(size_t request) {
    return (request + kHeader + kAlign - 1) / kAlign * kAlign;
}

// A test region with room for a deliberately misaligned start.
struct TestRegion {
    explicit TestRegion(size_t size, size_t offset = 0) : storage(size + 64, 0xA5) {
        uint8_t* base = storage.data();
        base += (64 - (uintptr_t)base % 64) % 64;  // known alignment, then the offset
        start = base + offset;
        this->size = size;
        memmgr_heap_region_init(&heap, start, size);
    }
    std::vector<uint8_t> storage;
    uint8_t* start;
    size_t size;
    MemmgrHeapRegion heap;
};

// First fit over an address-ordered set of free intervals, written from the
// rules rather than from the heap's code.
class Model {
  public:
    explicit Model(const MemmgrHeapRegion& heap) {
        uintptr_t first = (uintptr_t)heap.start.next_free;
        end_ = (uintptr_t)heap.end;
        free_[first] = end_ - first;
        free_bytes_ = min_ever_ = end_ - first;
    }

    // Returns the user address, 0 on failure.
    uintptr_t alloc(size_t request, MemmgrHeapStatus* status) {
        if (request == 0) {
            *status = MemmgrHeapStatusZeroSize;
            return 0;
        }
        size_t need = request >= 0x80000000u ? SIZE_MAX : block_size_for(request);
        auto it = free_.begin();
        while (it != free_.end() && it->second < need) {
            ++it;
        }
        if (need > free_bytes_ || it == free_.end()) {
            *status = MemmgrHeapStatusOutOfMemory;
            return 0;
        }
        uintptr_t block = it->first;
        size_t size = it->second;
        free_.erase(it);
        if (size - need > 2 * kHeader) {
            free_[block + need] = size - need;
            size = need;
        }
        live_[block] = {request, size};
        free_bytes_ -= size;
        min_ever_ = std::min(min_ever_, free_bytes_);
        *status = MemmgrHeapStatusOk;
        return block + kHeader;
    }

    void release(uintptr_t user) {
        uintptr_t block = user - kHeader;
        size_t size = live_.at(block).block_size;
        live_.erase(block);
        free_bytes_ += size;
        auto next = free_.lower_bound(block);
        if (next != free_.begin()) {
            auto prev = std::prev(next);
            if (prev->first + prev->second == block) {
                block = prev->first;
                size += prev->second;
                free_.erase(prev);
            }
        }
        if (next != free_.end() && block + size == next->first) {
            size += next->second;
            free_.erase(next);
        }
        free_[block] = size;
    }

    struct Live {
        size_t request;
        size_t block_size;
    };
    const std::map<uintptr_t, size_t>& free_blocks() const { return free_; }
    const std::map<uintptr_t, Live>& live() const { return live_; }
    size_t free_bytes() const { return free_bytes_; }
    size_t min_ever() const { return min_ever_; }
    uintptr_t end() const { return end_; }

  private:
    std::map<uintptr_t, size_t> free_;
    std::map<uintptr_t, Live> live_;
    uintptr_t end_;
    size_t free_bytes_;
    size_t min_ever_;
};

// Every block of the heap, walked by size from the first one to the end
// marker, must be exactly a live block or a free block of the model; the
// free list must be the model's free set in address order; the figures must
// match.
void expect_heap_matches(const MemmgrHeapRegion& heap, const Model& model) {
    std::map<uintptr_t, size_t> listed;
    uintptr_t last = 0;
    for (const MemmgrHeapBlock* b = heap.start.next_free; b != heap.end; b = b->next_free) {
        ASSERT_NE(b, nullptr) << "free list does not reach the end marker";
        ASSERT_GT((uintptr_t)b, last) << "free list out of address order";
        ASSERT_EQ(b->size & MEMMGR_HEAP_ALLOCATED_BIT, 0u);
        if (last != 0) {
            ASSERT_NE(last + listed[last], (uintptr_t)b) << "touching free blocks not merged";
        }
        listed[(uintptr_t)b] = b->size;
        last = (uintptr_t)b;
    }
    ASSERT_EQ(listed, model.free_blocks());

    uintptr_t at = (uintptr_t)heap.region;
    while (at < model.end()) {
        const auto* b = (const MemmgrHeapBlock*)at;
        ASSERT_EQ(at % kAlign, 0u);
        auto live = model.live().find(at);
        if (live != model.live().end()) {
            ASSERT_EQ(b->next_free, nullptr);
            ASSERT_EQ(b->size, live->second.block_size | MEMMGR_HEAP_ALLOCATED_BIT);
            at += live->second.block_size;
        } else {
            ASSERT_TRUE(listed.count(at)) << "block at offset " << at - (uintptr_t)heap.region
                                          << " is neither allocated nor free";
            at += listed[at];
        }
    }
    ASSERT_EQ(at, model.end()) << "blocks overlap the end marker";
    EXPECT_EQ(heap.free_bytes, model.free_bytes());
    EXPECT_EQ(heap.min_ever_free_bytes, model.min_ever());
}

uint8_t pattern(uintptr_t user) {
    return (uint8_t)(user / kAlign * 37 + 1) | 1;
}

bool all_bytes(const void* p, size_t n, uint8_t value) {
    const uint8_t* b = (const uint8_t*)p;
    for (size_t i = 0; i < n; i++) {
        if (b[i] != value) {
            return false;
        }
    }
    return true;
}

struct RandomCase {
    uint32_t seed;
    size_t region_size;
    size_t start_offset;
};

class HeapRandomTest : public ::testing::TestWithParam<RandomCase> {};

// Allocations, frees and reallocs drawn at random, checked after every step:
// addresses and outcomes as the model predicts, contents intact (no
// overlap), new memory zeroed, freed memory wiped.
TEST_P(HeapRandomTest, FollowsTheModel) {
    const RandomCase c = GetParam();
    TestRegion region(c.region_size, c.start_offset);
    MemmgrHeapRegion& heap = region.heap;
    Model model(heap);
    std::mt19937 rng(c.seed);
    std::vector<uintptr_t> live;
    size_t out_of_memory = 0;

    auto random_size = [&]() -> size_t {
        switch (rng() % 8) {
            case 0:
                return 1 + rng() % 8;
            case 1:
                return c.region_size / 4 + rng() % (c.region_size / 2);  // often too big
            default:
                return 1 + rng() % 300;
        }
    };
    auto check_contents = [&]() {
        for (const auto& [block, l] : model.live()) {
            uintptr_t user = block + kHeader;
            ASSERT_TRUE(all_bytes((void*)user, l.request, pattern(user)))
                << "block at offset " << block - (uintptr_t)heap.region << " was overwritten";
        }
    };

    for (int step = 0; step < 3000; step++) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " step " << step);
        const uint32_t op = rng() % 10;
        if (op < 5 || live.empty()) {
            size_t request = random_size();
            MemmgrHeapStatus expected;
            MemmgrHeapStatus status;
            uintptr_t want = model.alloc(request, &expected);
            void* p = memmgr_heap_region_alloc(&heap, request, &status);
            ASSERT_EQ(status, expected);
            ASSERT_EQ((uintptr_t)p, want);
            if (p != nullptr) {
                ASSERT_TRUE(all_bytes(p, memmgr_heap_region_usable_size(p), 0));
                memset(p, pattern(want), request);
                live.push_back(want);
            } else {
                out_of_memory++;
            }
        } else if (op < 8) {
            size_t i = rng() % live.size();
            uintptr_t user = live[i];
            size_t request = model.live().at(user - kHeader).request;
            ASSERT_EQ(memmgr_heap_region_free(&heap, (void*)user), MemmgrHeapStatusOk);
            model.release(user);
            ASSERT_TRUE(all_bytes((void*)user, request, 0)) << "freed block not wiped";
            live.erase(live.begin() + (long)i);
        } else {
            size_t i = rng() % live.size();
            uintptr_t user = live[i];
            size_t old_request = model.live().at(user - kHeader).request;
            size_t request = random_size();
            MemmgrHeapStatus expected;
            MemmgrHeapStatus status;
            uintptr_t want = model.alloc(request, &expected);
            void* p = memmgr_heap_region_realloc(&heap, (void*)user, request, &status);
            ASSERT_EQ(status, expected);
            ASSERT_EQ((uintptr_t)p, want);
            if (p == nullptr) {
                out_of_memory++;  // the old block stays as it was
            } else {
                model.release(user);
                size_t kept = std::min(old_request, request);
                ASSERT_TRUE(all_bytes(p, kept, pattern(user))) << "contents not carried over";
                ASSERT_TRUE(
                    all_bytes((uint8_t*)p + kept, memmgr_heap_region_usable_size(p) - kept, 0))
                    << "stale bytes behind the carried-over contents";
                memset(p, pattern(want), request);
                live[i] = want;
            }
        }
        expect_heap_matches(heap, model);
        check_contents();
        if (HasFatalFailure() || HasFailure()) {
            return;
        }
    }
    // The sequence must have reached the interesting states.
    EXPECT_GT(out_of_memory, 0u);
    EXPECT_LT(model.min_ever(), c.region_size / 4);

    while (!live.empty()) {
        ASSERT_EQ(memmgr_heap_region_free(&heap, (void*)live.back()), MemmgrHeapStatusOk);
        model.release(live.back());
        live.pop_back();
    }
    expect_heap_matches(heap, model);
    EXPECT_EQ(model.free_blocks().size(), 1u) << "everything freed must merge into one block";
}

INSTANTIATE_TEST_SUITE_P(Seeds, HeapRandomTest,
                         ::testing::Values(RandomCase{1, 8192, 0}, RandomCase{2, 8192, 3},
                                           RandomCase{3, 16384, 5}, RandomCase{4, 4099, 0},
                                           RandomCase{5, 32768, 7}, RandomCase{6, 2048, 1}));

TEST(HeapRegion, TakesTheAlignedPartOfTheRegion) {
    TestRegion region(1003, 3);
    const MemmgrHeapRegion& heap = region.heap;
    EXPECT_EQ((uintptr_t)heap.region % kAlign, 0u);
    EXPECT_GE(heap.region, region.start);
    EXPECT_EQ((uintptr_t)heap.end % kAlign, 0u);
    EXPECT_LE((uint8_t*)heap.end + kHeader, region.start + region.size);
    EXPECT_GT((uint8_t*)heap.end + kHeader + kAlign, region.start + region.size);
    EXPECT_EQ(heap.free_bytes, (size_t)((uint8_t*)heap.end - heap.region));
    EXPECT_EQ(heap.min_ever_free_bytes, heap.free_bytes);
    EXPECT_EQ(heap.region_size, 1003u);
}

TEST(HeapRegion, SmallestRequestTakesOneHeaderAndOneAlignmentUnit) {
    TestRegion region(1024);
    MemmgrHeapRegion& heap = region.heap;
    const size_t before = heap.free_bytes;
    MemmgrHeapStatus status;
    void* p = memmgr_heap_region_alloc(&heap, 1, &status);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((uintptr_t)p % kAlign, 0u);
    EXPECT_EQ(before - heap.free_bytes, kHeader + kAlign);  // 16 bytes on the chip
}

// A free block is split only when more than two headers would be left over.
TEST(HeapRegion, SplitsOnlyWhenTheRestIsLargerThanTwoHeaders) {
    struct Case {
        size_t spare;
        bool split;
    };
    for (const Case c : {Case{2 * kHeader + kAlign, true}, Case{2 * kHeader, false}}) {
        SCOPED_TRACE(c.spare);
        TestRegion region(4096);
        MemmgrHeapRegion& heap = region.heap;
        MemmgrHeapStatus status;
        void* hole = memmgr_heap_region_alloc(&heap, 200, &status);
        void* guard = memmgr_heap_region_alloc(&heap, 8, &status);
        ASSERT_NE(guard, nullptr);
        ASSERT_EQ(memmgr_heap_region_free(&heap, hole), MemmgrHeapStatusOk);
        const size_t hole_size = block_size_for(200);
        const size_t before = heap.free_bytes;

        void* p = memmgr_heap_region_alloc(&heap, hole_size - c.spare - kHeader, &status);
        ASSERT_EQ(p, hole);
        EXPECT_EQ(before - heap.free_bytes, c.split ? hole_size - c.spare : hole_size);
        EXPECT_EQ(memmgr_heap_region_usable_size(p) + kHeader,
                  c.split ? hole_size - c.spare : hole_size);
    }
}

TEST(HeapRegion, AdjacentFreedBlocksServeTheirCombinedSizeAtTheSameAddress) {
    TestRegion region(4096);
    MemmgrHeapRegion& heap = region.heap;
    MemmgrHeapStatus status;
    void* a = memmgr_heap_region_alloc(&heap, 40, &status);
    void* b = memmgr_heap_region_alloc(&heap, 72, &status);
    void* guard = memmgr_heap_region_alloc(&heap, 8, &status);
    ASSERT_NE(guard, nullptr);
    ASSERT_EQ(memmgr_heap_region_free(&heap, a), MemmgrHeapStatusOk);
    ASSERT_EQ(memmgr_heap_region_free(&heap, b), MemmgrHeapStatusOk);
    EXPECT_EQ(heap.start.next_free, (MemmgrHeapBlock*)((uint8_t*)a - kHeader));
    EXPECT_EQ(heap.start.next_free->size, block_size_for(40) + block_size_for(72));

    void* both =
        memmgr_heap_region_alloc(&heap, block_size_for(40) + block_size_for(72) - kHeader, &status);
    EXPECT_EQ(both, a);
}

TEST(HeapRegion, FailedRequests) {
    struct Case {
        const char* what;
        size_t request;
        MemmgrHeapStatus status;
    };
    const Case cases[] = {
        {"zero bytes", 0, MemmgrHeapStatusZeroSize},
        {"more than the region", 5000, MemmgrHeapStatusOutOfMemory},
        {"exactly what is free, header not counted", 0, MemmgrHeapStatusOutOfMemory},
        {"bit 31 set", 0x80000010u, MemmgrHeapStatusOutOfMemory},
        {"would wrap when the header is added", SIZE_MAX - 4, MemmgrHeapStatusOutOfMemory},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        TestRegion region(4096);
        MemmgrHeapRegion& heap = region.heap;
        if (c.request == 0 && c.status == MemmgrHeapStatusOutOfMemory) {
            c.request = heap.free_bytes;
        }
        const size_t before = heap.free_bytes;
        MemmgrHeapStatus status = MemmgrHeapStatusOk;
        EXPECT_EQ(memmgr_heap_region_alloc(&heap, c.request, &status), nullptr);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(heap.free_bytes, before);
    }
}

TEST(HeapRegion, FragmentedHeapRefusesWhatNoSingleBlockHolds) {
    TestRegion region(4096);
    MemmgrHeapRegion& heap = region.heap;
    MemmgrHeapStatus status;
    std::vector<void*> blocks;
    while (void* p = memmgr_heap_region_alloc(&heap, 64, &status)) {
        blocks.push_back(p);
    }
    for (size_t i = 0; i < blocks.size(); i += 2) {
        ASSERT_EQ(memmgr_heap_region_free(&heap, blocks[i]), MemmgrHeapStatusOk);
    }
    ASSERT_GT(heap.free_bytes, 2 * block_size_for(64));
    EXPECT_EQ(memmgr_heap_region_alloc(&heap, 2 * block_size_for(64) - kHeader, &status), nullptr);
    EXPECT_EQ(status, MemmgrHeapStatusOutOfMemory);
    EXPECT_EQ(memmgr_heap_region_alloc(&heap, 64, &status), blocks[0]);
}

TEST(HeapRegion, RefusesToFreeWhatIsNotAnAllocatedBlock) {
    TestRegion region(4096);
    MemmgrHeapRegion& heap = region.heap;
    MemmgrHeapStatus status;
    uint8_t* p = (uint8_t*)memmgr_heap_region_alloc(&heap, 100, &status);
    uint8_t* q = (uint8_t*)memmgr_heap_region_alloc(&heap, 100, &status);
    uint8_t outside[64] = {};

    EXPECT_EQ(memmgr_heap_region_free(&heap, p + kAlign), MemmgrHeapStatusNotAllocated);
    EXPECT_EQ(memmgr_heap_region_free(&heap, p + 1), MemmgrHeapStatusNotAllocated);
    EXPECT_EQ(memmgr_heap_region_free(&heap, outside + 32), MemmgrHeapStatusNotAllocated);
    ASSERT_EQ(memmgr_heap_region_free(&heap, p), MemmgrHeapStatusOk);
    const size_t free_after_one = heap.free_bytes;
    EXPECT_EQ(memmgr_heap_region_free(&heap, p), MemmgrHeapStatusNotAllocated);
    EXPECT_EQ(heap.free_bytes, free_after_one) << "a refused free changed the heap";

    // A header overwritten by a neighbour's overflow.
    ((MemmgrHeapBlock*)(q - kHeader))->size = MEMMGR_HEAP_ALLOCATED_BIT | 8192;
    EXPECT_EQ(memmgr_heap_region_free(&heap, q), MemmgrHeapStatusCorrupt);
    ((MemmgrHeapBlock*)(q - kHeader))->size = MEMMGR_HEAP_ALLOCATED_BIT | (kHeader - kAlign);
    EXPECT_EQ(memmgr_heap_region_free(&heap, q), MemmgrHeapStatusCorrupt);
}

TEST(HeapRegion, ReallocEdges) {
    TestRegion region(4096);
    MemmgrHeapRegion& heap = region.heap;
    const size_t empty = heap.free_bytes;
    MemmgrHeapStatus status;

    // Null just allocates.
    void* p = memmgr_heap_region_realloc(&heap, nullptr, 20, &status);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(status, MemmgrHeapStatusOk);
    EXPECT_EQ(empty - heap.free_bytes, block_size_for(20));

    // Size 0 frees and returns null.
    EXPECT_EQ(memmgr_heap_region_realloc(&heap, p, 0, &status), nullptr);
    EXPECT_EQ(status, MemmgrHeapStatusOk);
    EXPECT_EQ(heap.free_bytes, empty);

    // A freed block is refused before anything is allocated.
    EXPECT_EQ(memmgr_heap_region_realloc(&heap, p, 20, &status), nullptr);
    EXPECT_EQ(status, MemmgrHeapStatusNotAllocated);
    EXPECT_EQ(heap.free_bytes, empty);

    // Even the same size moves.
    void* a = memmgr_heap_region_alloc(&heap, 20, &status);
    void* b = memmgr_heap_region_realloc(&heap, a, 20, &status);
    EXPECT_NE(a, b);
    EXPECT_EQ(empty - heap.free_bytes, block_size_for(20));
}

}  // namespace
