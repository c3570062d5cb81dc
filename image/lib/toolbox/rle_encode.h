// Run-length decoding of blocks of blk_size bytes. Each run starts with a
// header byte: bit 7 set means (header & 0x7F) literal blocks follow;
// clear means one block follows, to be written (header & 0x7F) times.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// False when the output would exceed dest_len or a run is cut short by the
// end of src (never read past src_len). *result_len is set only on success.
bool rle_decompress(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len,
                    size_t blk_size, size_t* result_len);

#ifdef __cplusplus
}
#endif
