#include "lib/toolbox/crc32_calc.h"

#include <array>

#include <stdlib.h>
#include "core/check.h"

namespace {

constexpr uint32_t crc32_polynomial = 0xEDB88320u;

// Four bits per step: 64 bytes of table instead of 1 KiB.
constexpr std::array<uint32_t, 16> crc32_nibble_table = [] {
    std::array<uint32_t, 16> table{};
    for (uint32_t i = 0; i < 16; i++) {
        uint32_t crc = i;
        for (int bit = 0; bit < 4; bit++)
            crc = (crc >> 1) ^ ((crc & 1u) ? crc32_polynomial : 0u);
        table[i] = crc;
    }
    return table;
}();

}  // namespace

extern "C" {

uint32_t crc32_calc_buffer(uint32_t crc, const void* buffer, size_t size) {
    const uint8_t* bytes = (const uint8_t*)buffer;
    crc = ~crc;
    for (size_t i = 0; i < size; i++) {
        crc ^= bytes[i];
        crc = (crc >> 4) ^ crc32_nibble_table[crc & 0xFu];
        crc = (crc >> 4) ^ crc32_nibble_table[crc & 0xFu];
    }
    return ~crc;
}

#if defined(CRC32_CALC_HAS_FILE)
uint32_t crc32_calc_file(File* file, FileCrcProgressCb progress_cb, void* context) {
    quor_check(storage_file_is_open(file));
    quor_check(storage_file_seek(file, 0, true));

    const size_t chunk = 512;
    uint8_t* buffer = (uint8_t*)malloc(chunk);
    const uint64_t size = storage_file_size(file);
    uint32_t crc = 0;
    uint64_t bytes_read = 0;
    while (bytes_read < size) {
        size_t n = storage_file_read(file, buffer, chunk);
        if (n == 0)
            break;
        bytes_read += n;
        if (progress_cb && bytes_read % chunk == 0)
            progress_cb((uint8_t)(bytes_read * 100 / size), context);
        crc = crc32_calc_buffer(crc, buffer, n);
    }
    free(buffer);
    return crc;
}
#endif

}  // extern "C"
