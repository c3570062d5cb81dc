// LZSS decoder for heatshrink streams, driven by sink (compressed bytes in)
// and poll (decompressed bytes out). All memory is taken at allocation.
//
// Stream format, bits most significant first: a 1 bit is followed by an
// 8-bit literal; a 0 bit by a back-reference of window_sz2 bits (distance
// minus one) and lookahead_sz2 bits (length minus one). Trailing bits of the
// last byte are padding.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define HEATSHRINK_MIN_WINDOW_BITS 4
#define HEATSHRINK_MAX_WINDOW_BITS 15
#define HEATSHRINK_MIN_LOOKAHEAD_BITS 3

typedef struct HeatshrinkDecoder HeatshrinkDecoder;

typedef enum {
    HeatshrinkSinkOk = 0,
    HeatshrinkSinkFull = 1,  // input buffer full: poll before sinking more
    HeatshrinkSinkErrorNull = -1,
} HeatshrinkSinkResult;

typedef enum {
    HeatshrinkPollEmpty = 0,  // all input used up; sink more
    HeatshrinkPollMore = 1,   // the output filled with more pending
    HeatshrinkPollErrorNull = -1,
} HeatshrinkPollResult;

typedef enum {
    HeatshrinkFinishDone = 0,
    HeatshrinkFinishMore = 1,  // output still pending: poll again
    HeatshrinkFinishErrorNull = -1,
} HeatshrinkFinishResult;

// Null when the parameters are out of range: window_sz2 4..15, lookahead_sz2
// from 3 to window_sz2 - 1, input_buffer_size not 0.
HeatshrinkDecoder* heatshrink_decoder_alloc(uint16_t input_buffer_size, uint8_t window_sz2,
                                            uint8_t lookahead_sz2);
void heatshrink_decoder_free(HeatshrinkDecoder* hsd);
// Back to the start of a stream; the window reads as zeros again.
void heatshrink_decoder_reset(HeatshrinkDecoder* hsd);

// Takes as many of the size bytes as fit; *input_size gets that count.
HeatshrinkSinkResult heatshrink_decoder_sink(HeatshrinkDecoder* hsd, const uint8_t* in, size_t size,
                                             size_t* input_size);
// Decodes into out; *output_size gets the bytes produced.
HeatshrinkPollResult heatshrink_decoder_poll(HeatshrinkDecoder* hsd, uint8_t* out, size_t out_size,
                                             size_t* output_size);
// The input has ended: Done once nothing more can be produced.
HeatshrinkFinishResult heatshrink_decoder_finish(HeatshrinkDecoder* hsd);

#ifdef __cplusplus
}
#endif
