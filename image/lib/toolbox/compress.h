// Pull decoder for compressed byte sources: heatshrink or gzip in, a
// readable, forward-seekable stream of decompressed bytes out. The
// compressed bytes come from a read callback; the decoder knows no files.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    CompressTypeHeatshrink = 0,
    CompressTypeGzip = 1,
    CompressTypeMax = 2,
} CompressType;

typedef struct {
    uint16_t window_sz2;
    uint16_t lookahead_sz2;
    uint16_t input_buffer_sz;  // compressed-input buffer, bytes
} CompressConfigHeatshrink;

// Fills up to size bytes and returns the count; 0: the source is
// exhausted; negative: an error.
typedef int32_t (*CompressIoCallback)(void* context, uint8_t* buffer, size_t size);

typedef struct CompressStreamDecoder CompressStreamDecoder;

// config: a CompressConfigHeatshrink for heatshrink, ignored for gzip. Null
// when the decoder cannot be set up (gzip refused by zlib, heatshrink
// parameters out of range).
CompressStreamDecoder* compress_stream_decoder_alloc(CompressType type, const void* config,
                                                     CompressIoCallback read_cb,
                                                     void* read_context);
void compress_stream_decoder_free(CompressStreamDecoder* instance);
// Bytes stored in data_out, or -1 on error. A heatshrink read delivers the
// whole size or fails; a gzip read returns fewer at the end of the stream.
int32_t compress_stream_decoder_read(CompressStreamDecoder* instance, uint8_t* data_out,
                                     size_t data_out_size);
// Forward to an absolute position of the decompressed stream.
bool compress_stream_decoder_seek(CompressStreamDecoder* instance, size_t position);
size_t compress_stream_decoder_tell(CompressStreamDecoder* instance);
// Back to the start of a stream; reposition the source first.
bool compress_stream_decoder_reset(CompressStreamDecoder* instance);

#ifdef __cplusplus
}
#endif
