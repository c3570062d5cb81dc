/*
 * Computes a bit-reflected CRC-32 one nibble at a time, using a table built at compile time.
 */
#include "lib/toolbox/crc32_calc.h"

#include <array>

namespace {

constexpr uint32_t crc32_polynomial = 0xEDB88320u;

// Four bits per step: 64 bytes of table instead of 1 KiB.
constexpr std::array<uint32_t, 16> crc32_nibble_table = [] {
    std::array<uint32_t, 16> table{};
    for (uint32_t i = 0; i < 16; i++) {
        // For example, i = 1 shifts out one set bit and ends as 0x1DB71064.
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
    // Cancels the inversion done on return, so passing an earlier result as crc continues it over
    // the next chunk; a new checksum starts from 0.
    crc = ~crc;
    for (size_t i = 0; i < size; i++) {
        crc ^= bytes[i];
        crc = (crc >> 4) ^ crc32_nibble_table[crc & 0xFu];
        crc = (crc >> 4) ^ crc32_nibble_table[crc & 0xFu];
    }
    return ~crc;
}

}  // extern "C"
