// The decoder's shared part and the two variants' constructors.
#pragma once

#include "lib/toolbox/compress.h"

typedef struct {
    void (*free)(CompressStreamDecoder* instance);
    int32_t (*read)(CompressStreamDecoder* instance, uint8_t* data_out, size_t data_out_size);
    bool (*seek)(CompressStreamDecoder* instance, size_t position);
    size_t (*tell)(CompressStreamDecoder* instance);
    bool (*reset)(CompressStreamDecoder* instance);
} CompressStreamDecoderOps;

// The first member of each variant's object.
struct CompressStreamDecoder {
    const CompressStreamDecoderOps* ops;
    size_t decode_buffer_size;
    size_t decode_buffer_position;  // compressed bytes held (heatshrink)
    uint8_t* decode_buffer;
    CompressIoCallback read_cb;
    void* read_context;
};

CompressStreamDecoder* compress_heatshrink_alloc(const CompressConfigHeatshrink* config,
                                                 CompressIoCallback read_cb, void* read_context);
CompressStreamDecoder* compress_gzip_alloc(CompressIoCallback read_cb, void* read_context);
