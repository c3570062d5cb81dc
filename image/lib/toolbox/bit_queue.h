// Reads bit fields most significant bit first from a caller's buffer.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    const uint8_t* buffer;
    size_t size_bytes;  // ceil(size_bits / 8)
    size_t size_bits;
    size_t byte_pos;       // current byte
    size_t bit_pos;        // bits already taken from the current byte, 0-8
    size_t bit_pos_total;  // bits taken so far
} BitQ;

void bit_queue_init(BitQ* bit_queue, const uint8_t* buffer, size_t size_bits);

// Up to 32 bits. Takes whole pieces of the current byte, so the last read
// may include bits of the final byte beyond size_bits; at the end of the
// queue the result holds only the bits read (no padding).
size_t bit_queue_read(BitQ* bit_queue, size_t width);

bool bit_queue_end(BitQ* bit_queue);

#ifdef __cplusplus
}
#endif
