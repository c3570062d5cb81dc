// The gzip variant, inflated by zlib with its memory on the image's heap
// (the distribution's zlib on the host, its vendored inflate on the chip).
#include <zlib.h>

#include "core/check.h"
#include "core/log.h"
#include "core/memmgr.h"
#include "lib/toolbox/compress_i.h"

#define TAG "Compress"

namespace {

constexpr size_t kInputBufferSize = 8192;
constexpr size_t kSeekScratchSize = 1024;
// Window bits 15 plus 16: a gzip wrapper is required.
constexpr int kWindowBits = 31;

struct GzDecoder {
    CompressStreamDecoder base;
    z_stream zs;
    bool is_eof;  // the source has reported its end
};

voidpf gz_zalloc(voidpf, uInt items, uInt size) {
    return calloc(items, size);
}

void gz_zfree(voidpf, voidpf address) {
    free(address);
}

int gz_init(GzDecoder* gz) {
    memset(&gz->zs, 0, sizeof gz->zs);
    gz->zs.zalloc = gz_zalloc;
    gz->zs.zfree = gz_zfree;
    return inflateInit2_(&gz->zs, kWindowBits, ZLIB_VERSION, (int)sizeof(z_stream));
}

void gz_free(CompressStreamDecoder* instance) {
    GzDecoder* gz = (GzDecoder*)instance;
    inflateEnd(&gz->zs);
    free(instance->decode_buffer);
    free(gz);
}

int32_t gz_read(CompressStreamDecoder* instance, uint8_t* data_out, size_t data_out_size) {
    GzDecoder* gz = (GzDecoder*)instance;
    z_stream* zs = &gz->zs;
    if (data_out_size > INT32_MAX) {
        data_out_size = INT32_MAX;
    }
    zs->next_out = data_out;
    zs->avail_out = (uInt)data_out_size;
    while (zs->avail_out > 0) {
        if (zs->avail_in == 0 && !gz->is_eof) {
            int32_t got = instance->read_cb(instance->read_context, instance->decode_buffer,
                                            instance->decode_buffer_size);
            if (got < 0) {
                QUOR_LOG_E(TAG, "gz_read: read_cb failed with %ld", (long)got);
                return -1;
            }
            if (got == 0) {
                gz->is_eof = true;
            }
            zs->next_in = instance->decode_buffer;
            zs->avail_in = (uInt)got;
        }
        int res = inflate(zs, Z_NO_FLUSH);
        if (res == Z_STREAM_END || res == Z_BUF_ERROR || (gz->is_eof && zs->avail_in == 0)) {
            break;
        }
        if (res != Z_OK) {
            QUOR_LOG_E(TAG, "gz_read: inflate returned %d (%s)", res,
                       zs->msg ? zs->msg : "no message");
            return -1;
        }
    }
    return (int32_t)(data_out_size - zs->avail_out);
}

bool gz_seek(CompressStreamDecoder* instance, size_t position) {
    GzDecoder* gz = (GzDecoder*)instance;
    quor_check(position >= gz->zs.total_out);
    if (position == gz->zs.total_out) {
        return true;
    }
    uint8_t* scratch = (uint8_t*)malloc(kSeekScratchSize);
    quor_check(scratch);
    bool ok = true;
    while (gz->zs.total_out < position) {
        size_t piece = position - gz->zs.total_out;
        if (piece > kSeekScratchSize) {
            piece = kSeekScratchSize;
        }
        if (gz_read(instance, scratch, piece) <= 0) {
            QUOR_LOG_E(TAG, "gz_read error");
            ok = false;
            break;
        }
    }
    free(scratch);
    return ok;
}

size_t gz_tell(CompressStreamDecoder* instance) {
    return ((GzDecoder*)instance)->zs.total_out;
}

bool gz_reset(CompressStreamDecoder* instance) {
    GzDecoder* gz = (GzDecoder*)instance;
    gz->is_eof = false;
    inflateEnd(&gz->zs);
    int res = gz_init(gz);
    if (res != Z_OK) {
        QUOR_LOG_E(TAG, "inflateInit2 returned %d", res);
        return false;
    }
    return true;
}

const CompressStreamDecoderOps gz_ops = {gz_free, gz_read, gz_seek, gz_tell, gz_reset};

}  // namespace

CompressStreamDecoder* compress_gzip_alloc(CompressIoCallback read_cb, void* read_context) {
    quor_check(read_cb);
    GzDecoder* gz = (GzDecoder*)calloc(1, sizeof(GzDecoder));
    gz->base.ops = &gz_ops;
    gz->base.decode_buffer_size = kInputBufferSize;
    gz->base.decode_buffer = (uint8_t*)malloc(kInputBufferSize);
    gz->base.read_cb = read_cb;
    gz->base.read_context = read_context;
    int res = gz_init(gz);
    if (res != Z_OK) {
        QUOR_LOG_E(TAG, "inflateInit2 returned %d", res);
        inflateEnd(&gz->zs);
        free(gz->base.decode_buffer);
        free(gz);
        return nullptr;
    }
    return &gz->base;
}
