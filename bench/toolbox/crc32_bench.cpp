// CRC-32 throughput of the 16-entry-table implementation against zlib's.
//   crc32_bench [megabytes]          bytes per second of both
//   crc32_bench --once ours|zlib N   one pass over N bytes; instructions per
//                                    byte under callgrind: crc32_instructions.sh
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/toolbox/crc32_calc.h"

namespace {

// The generator is a 32-bit xorshift with a fixed, nonzero seed: zero would map to itself and fill
// the buffer with zeros. Equal n gives equal bytes, so separate --once runs can be compared.
std::vector<unsigned char> random_bytes(size_t n) {
    std::vector<unsigned char> data(n);
    uint32_t x = 0x12345678u;
    for (auto& b : data) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = (unsigned char)x;
    }
    return data;
}

template <typename F>
double bytes_per_second(const std::vector<unsigned char>& data, int rounds, F&& crc,
                        uint32_t* out) {
    // Each round continues from the previous CRC, so the rounds form one checksum over the
    // repeated data and no call's result goes unused.
    uint32_t value = 0;
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; r++)
        value = crc(value, data.data(), data.size());
    auto end = std::chrono::steady_clock::now();
    *out = value;
    double seconds = std::chrono::duration<double>(end - start).count();
    // The conversion comes before the product, so many rounds cannot overflow an integer.
    return (double)data.size() * rounds / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "--once") == 0) {
        auto data = random_bytes((size_t)atol(argv[3]));
        // Only the exact word "zlib" selects zlib; another word runs crc32_calc_buffer.
        uint32_t value = strcmp(argv[2], "zlib") == 0
                             ? (uint32_t)crc32(0, data.data(), (uInt)data.size())
                             : crc32_calc_buffer(0, data.data(), data.size());
        printf("%08X\n", value);
        return 0;
    }
    int megabytes = argc > 1 ? atoi(argv[1]) : 64;
    // The buffer is 1 MiB, so the round count equals the requested size: 64 rounds cover 67108864
    // bytes.
    auto data = random_bytes(1 << 20);
    uint32_t ours_value = 0;
    uint32_t zlib_value = 0;
    double ours = bytes_per_second(data, megabytes, crc32_calc_buffer, &ours_value);
    double zlib = bytes_per_second(
        data, megabytes,
        [](uint32_t c, const unsigned char* p, size_t n) { return (uint32_t)crc32(c, p, (uInt)n); },
        &zlib_value);
    // Both sides start at 0 and chain the same rounds, so a difference means their speeds are not
    // comparable.
    if (ours_value != zlib_value) {
        fprintf(stderr, "CRC differs: %08X vs %08X\n", ours_value, zlib_value);
        return 1;
    }
    printf("crc32_calc_buffer  %8.1f MB/s\n", ours / 1e6);
    printf("zlib crc32         %8.1f MB/s\n", zlib / 1e6);
    printf("ratio              %8.3f\n", ours / zlib);
    return 0;
}
