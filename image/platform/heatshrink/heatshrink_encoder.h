// LZSS encoder producing heatshrink streams (see heatshrink_decoder.h), for
// tools and tests: one call encodes a whole buffer.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Encodes in into out. Returns the bytes written, or 0 when the parameters
// are out of the decoder's range or out_capacity is too small (at most
// in_size * 9 / 8 + 1 is ever needed).
size_t heatshrink_encode(uint8_t window_sz2, uint8_t lookahead_sz2, const uint8_t* in,
                         size_t in_size, uint8_t* out, size_t out_capacity);

#ifdef __cplusplus
}
#endif
