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

// The file CRC needs the storage API; programs that measure the buffer CRC
// alone define CRC32_CALC_BUFFER_ONLY.
#if !defined(CRC32_CALC_BUFFER_ONLY)
#define CRC32_CALC_HAS_FILE 1
#include "lib/storage/storage.h"

// CRC of a whole open file, read from its start in 512-byte pieces;
// progress_cb (may be null) gets the percentage after every full piece. A
// short read ends the CRC early: the result covers the bytes read.
uint32_t crc32_calc_file(File* file, FileCrcProgressCb progress_cb, void* context);
#endif

#ifdef __cplusplus
}
#endif
