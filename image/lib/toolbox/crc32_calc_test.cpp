#include "lib/toolbox/crc32_calc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#if defined(QUOR_TEST_WITH_ZLIB)
#include <zlib.h>
#endif

namespace {

// Bit at a time, straight from the definition.
uint32_t crc32_bitwise(uint32_t crc, const uint8_t* data, size_t size) {
    crc = ~crc;
    for (size_t i = 0; i < size; i++) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; bit++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

uint32_t reference(uint32_t crc, const uint8_t* data, size_t size) {
#if defined(QUOR_TEST_WITH_ZLIB)
    uint32_t z = (uint32_t)crc32(crc, data, (uInt)size);
    EXPECT_EQ(crc32_bitwise(crc, data, size), z);
    return z;
#else
    return crc32_bitwise(crc, data, size);
#endif
}

TEST(Crc32, KnownValues) {
    EXPECT_EQ(0x352441C2u, crc32_calc_buffer(0, "abc", 3));
    EXPECT_EQ(0xCBF43926u, crc32_calc_buffer(0, "123456789", 9));
    EXPECT_EQ(0u, crc32_calc_buffer(0, nullptr, 0));
    EXPECT_EQ(0x12345678u, crc32_calc_buffer(0x12345678u, "", 0));
    const uint8_t zeros[4] = {0, 0, 0, 0};
    EXPECT_EQ(0x2144DF1Cu, crc32_calc_buffer(0, zeros, sizeof(zeros)));
}

TEST(Crc32, MatchesTheReferenceOnRandomBuffersAndChains) {
    std::mt19937 rng(32);
    for (int round = 0; round < 300; round++) {
        size_t size = rng() % 5000;
        std::vector<uint8_t> data(size);
        for (uint8_t& b : data)
            b = (uint8_t)rng();
        uint32_t whole = crc32_calc_buffer(0, data.data(), size);
        ASSERT_EQ(reference(0, data.data(), size), whole) << "size " << size;

        // Split at random points: chained calls give the CRC of the whole.
        uint32_t chained = 0;
        size_t at = 0;
        while (at < size) {
            size_t piece = std::min(size - at, (size_t)(rng() % 700));
            chained = crc32_calc_buffer(chained, data.data() + at, piece);
            at += piece;
        }
        ASSERT_EQ(whole, chained) << "size " << size;

        // Continuing from an arbitrary register value, too.
        uint32_t seed = rng();
        ASSERT_EQ(reference(seed, data.data(), size), crc32_calc_buffer(seed, data.data(), size));
    }
}

#if defined(CRC32_CALC_TEST_FILE_SEAM) && defined(CRC32_CALC_HAS_FILE)
// A file in memory behind the storage calls the file CRC makes (linked with
// --wrap): reads hand out at most max_read bytes and stop at readable.
struct FakeFile {
    std::vector<uint8_t> data;
    size_t readable = 0;
    size_t max_read = 512;
    size_t position = 0;
    int seeks = 0;
    std::vector<size_t> read_sizes;
};

FakeFile* fake(File* file) {
    return reinterpret_cast<FakeFile*>(file);
}

struct Progress {
    std::vector<uint8_t> reports;
};

void record_progress(const uint8_t progress, void* context) {
    static_cast<Progress*>(context)->reports.push_back(progress);
}

uint32_t file_crc(FakeFile& f, Progress* progress) {
    return crc32_calc_file(reinterpret_cast<File*>(&f), progress ? record_progress : nullptr,
                           progress);
}

TEST(Crc32File, WholeFileFromTheStartWithProgressAfterFullPieces) {
    struct Case {
        size_t size;
        std::vector<uint8_t> progress;
    };
    const Case cases[] = {
        {0, {}},
        {100, {}},
        {512, {100}},
        {1300, {39, 78}},
        {1536, {33, 66, 100}},
        {5000, {10, 20, 30, 40, 51, 61, 71, 81, 92}},
    };
    std::mt19937 rng(6);
    for (const Case& c : cases) {
        FakeFile f;
        f.data.resize(c.size);
        for (uint8_t& b : f.data)
            b = (uint8_t)rng();
        f.readable = c.size;
        f.position = 77;  // left elsewhere by an earlier reader
        Progress progress;
        EXPECT_EQ(reference(0, f.data.data(), c.size), file_crc(f, &progress)) << c.size;
        EXPECT_EQ(1, f.seeks);
        EXPECT_EQ(c.progress, progress.reports) << c.size;
        for (size_t n : f.read_sizes)
            EXPECT_EQ(512u, n) << "reads ask for 512 bytes";
        EXPECT_EQ(reference(0, f.data.data(), c.size), file_crc(f, nullptr))
            << "without a progress callback";
    }
}

// A short read ends the CRC early: the result covers the bytes read, and
// progress is only reported when the count is a whole number of pieces.
TEST(Crc32File, ShortReadsEndTheCrcEarly) {
    FakeFile f;
    f.data.assign(3000, 0x5A);
    f.readable = 1100;  // then reads return 0
    Progress progress;
    EXPECT_EQ(reference(0, f.data.data(), 1100), file_crc(f, &progress));
    EXPECT_EQ((std::vector<uint8_t>{17, 34}), progress.reports);

    FakeFile g;
    g.data.assign(2000, 0xC3);
    g.readable = 2000;
    g.max_read = 300;  // totals of 300, 600, ... never a multiple of 512
    progress.reports.clear();
    EXPECT_EQ(reference(0, g.data.data(), 2000), file_crc(g, &progress));
    EXPECT_TRUE(progress.reports.empty());
}
#endif

}  // namespace

#if defined(CRC32_CALC_TEST_FILE_SEAM) && defined(CRC32_CALC_HAS_FILE)
extern "C" {

bool __wrap_storage_file_is_open(File* file) {
    return file != nullptr;
}

bool __wrap_storage_file_seek(File* file, uint32_t offset, bool from_start) {
    FakeFile* f = fake(file);
    f->seeks++;
    if (from_start)
        f->position = offset;
    else
        f->position += offset;
    return f->position <= f->data.size();
}

uint64_t __wrap_storage_file_size(File* file) {
    return fake(file)->data.size();
}

size_t __wrap_storage_file_read(File* file, void* buff, size_t to_read) {
    FakeFile* f = fake(file);
    f->read_sizes.push_back(to_read);
    size_t n = std::min({to_read, f->max_read, f->readable - std::min(f->readable, f->position)});
    memcpy(buff, f->data.data() + f->position, n);
    f->position += n;
    return n;
}

}  // extern "C"
#endif
