// CRC-32 as in IEEE 802.3 and zlib (reflected polynomial 0xEDB88320,
// register inverted before and after).
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Progress of a file CRC in percent.
typedef void (*FileCrcProgressCb)(const uint8_t progress, void* context);

// Continues from crc; start with 0. Chained calls over the pieces of a
// buffer give the CRC of the whole.
uint32_t crc32_calc_buffer(uint32_t crc, const void* buffer, size_t size);

#ifdef __cplusplus
}
#endif
