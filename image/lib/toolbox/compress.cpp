#include "lib/toolbox/compress.h"

#include "core/check.h"
#include "core/log.h"
#include "core/memmgr.h"
#include "lib/toolbox/compress_i.h"
#include "platform/heatshrink/heatshrink_decoder.h"

#define TAG "Compress"

CompressStreamDecoder* compress_stream_decoder_alloc(CompressType type, const void* config,
                                                     CompressIoCallback read_cb,
                                                     void* read_context) {
    switch (type) {
        case CompressTypeHeatshrink:
            return compress_heatshrink_alloc((const CompressConfigHeatshrink*)config, read_cb,
                                             read_context);
        case CompressTypeGzip:
            return compress_gzip_alloc(read_cb, read_context);
        default:
            quor_crash("Unimplemented");
    }
}

void compress_stream_decoder_free(CompressStreamDecoder* instance) {
    quor_check(instance);
    instance->ops->free(instance);
}

int32_t compress_stream_decoder_read(CompressStreamDecoder* instance, uint8_t* data_out,
                                     size_t data_out_size) {
    quor_check(instance && data_out);
    return instance->ops->read(instance, data_out, data_out_size);
}

bool compress_stream_decoder_seek(CompressStreamDecoder* instance, size_t position) {
    quor_check(instance);
    return instance->ops->seek(instance, position);
}

size_t compress_stream_decoder_tell(CompressStreamDecoder* instance) {
    quor_check(instance);
    return instance->ops->tell(instance);
}

bool compress_stream_decoder_reset(CompressStreamDecoder* instance) {
    quor_check(instance);
    return instance->ops->reset(instance);
}

// Heatshrink

namespace {

struct HsDecoder {
    CompressStreamDecoder base;
    HeatshrinkDecoder* decoder;
    size_t stream_position;
    bool source_exhausted;
};

void hs_free(CompressStreamDecoder* instance);
int32_t hs_read(CompressStreamDecoder* instance, uint8_t* data_out, size_t data_out_size);
bool hs_seek(CompressStreamDecoder* instance, size_t position);
size_t hs_tell(CompressStreamDecoder* instance);
bool hs_reset(CompressStreamDecoder* instance);

const CompressStreamDecoderOps hs_ops = {hs_free, hs_read, hs_seek, hs_tell, hs_reset};

void hs_free(CompressStreamDecoder* instance) {
    HsDecoder* hs = (HsDecoder*)instance;
    heatshrink_decoder_free(hs->decoder);
    free(instance->decode_buffer);
    free(hs);
}

// Hands the buffered compressed bytes to the decoder as far as it takes them.
bool hs_sink_buffered(HsDecoder* hs) {
    CompressStreamDecoder* d = &hs->base;
    HeatshrinkSinkResult res = HeatshrinkSinkOk;
    while (d->decode_buffer_position > 0 && res != HeatshrinkSinkFull) {
        size_t taken = 0;
        res = heatshrink_decoder_sink(hs->decoder, d->decode_buffer, d->decode_buffer_position,
                                      &taken);
        if (res < 0) {
            return false;
        }
        d->decode_buffer_position -= taken;
        memmove(d->decode_buffer, d->decode_buffer + taken, d->decode_buffer_position);
    }
    return true;
}

// Exactly data_out_size bytes, or false.
bool hs_decode_stream_chunk(HsDecoder* hs, uint8_t* data_out, size_t data_out_size) {
    CompressStreamDecoder* d = &hs->base;
    size_t produced = 0;
    while (true) {
        size_t n = 0;
        HeatshrinkPollResult res =
            heatshrink_decoder_poll(hs->decoder, data_out + produced, data_out_size - produced, &n);
        if (res < 0) {
            return false;
        }
        produced += n;
        if (produced == data_out_size) {
            return true;
        }
        if (res == HeatshrinkPollMore) {
            continue;
        }
        if (hs->source_exhausted && d->decode_buffer_position == 0) {
            return false;
        }
        if (!hs->source_exhausted && d->decode_buffer_position < d->decode_buffer_size) {
            int32_t got = d->read_cb(d->read_context, d->decode_buffer + d->decode_buffer_position,
                                     d->decode_buffer_size - d->decode_buffer_position);
            if (got < 0) {
                return false;
            }
            if (got == 0) {
                hs->source_exhausted = true;
            }
            d->decode_buffer_position += (size_t)got;
        }
        if (!hs_sink_buffered(hs)) {
            return false;
        }
    }
}

int32_t hs_read(CompressStreamDecoder* instance, uint8_t* data_out, size_t data_out_size) {
    HsDecoder* hs = (HsDecoder*)instance;
    if (data_out_size > INT32_MAX || !hs_decode_stream_chunk(hs, data_out, data_out_size)) {
        return -1;
    }
    hs->stream_position += data_out_size;
    return (int32_t)data_out_size;
}

bool hs_seek(CompressStreamDecoder* instance, size_t position) {
    HsDecoder* hs = (HsDecoder*)instance;
    quor_check(position >= hs->stream_position);
    if (position == hs->stream_position) {
        return true;
    }
    uint8_t* scratch = (uint8_t*)malloc(instance->decode_buffer_size);
    bool ok = true;
    while (ok && hs->stream_position < position) {
        size_t piece = position - hs->stream_position;
        if (piece > instance->decode_buffer_size) {
            piece = instance->decode_buffer_size;
        }
        ok = hs_read(instance, scratch, piece) == (int32_t)piece;
    }
    free(scratch);
    return ok;
}

size_t hs_tell(CompressStreamDecoder* instance) {
    return ((HsDecoder*)instance)->stream_position;
}

bool hs_reset(CompressStreamDecoder* instance) {
    HsDecoder* hs = (HsDecoder*)instance;
    heatshrink_decoder_reset(hs->decoder);
    hs->stream_position = 0;
    hs->source_exhausted = false;
    instance->decode_buffer_position = 0;
    return true;
}

}  // namespace

CompressStreamDecoder* compress_heatshrink_alloc(const CompressConfigHeatshrink* config,
                                                 CompressIoCallback read_cb, void* read_context) {
    quor_check(config && read_cb);
    // The exponents come from the archive's header: outside input.
    HeatshrinkDecoder* decoder = nullptr;
    if (config->window_sz2 <= 0xFF && config->lookahead_sz2 <= 0xFF) {
        decoder = heatshrink_decoder_alloc(config->input_buffer_sz, (uint8_t)config->window_sz2,
                                           (uint8_t)config->lookahead_sz2);
    }
    if (!decoder) {
        QUOR_LOG_E(TAG, "heatshrink parameters %u/%u refused", config->window_sz2,
                   config->lookahead_sz2);
        return nullptr;
    }
    HsDecoder* hs = (HsDecoder*)calloc(1, sizeof(HsDecoder));
    hs->base.ops = &hs_ops;
    hs->base.decode_buffer_size = config->input_buffer_sz;
    hs->base.decode_buffer = (uint8_t*)calloc(1, config->input_buffer_sz);
    hs->base.read_cb = read_cb;
    hs->base.read_context = read_context;
    hs->decoder = decoder;
    return &hs->base;
}
