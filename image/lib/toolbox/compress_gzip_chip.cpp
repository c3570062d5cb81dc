// The chip build has no zlib: gzip archives cannot be opened there.
#include "core/log.h"
#include "lib/toolbox/compress_i.h"

CompressStreamDecoder* compress_gzip_alloc(CompressIoCallback read_cb, void* read_context) {
    QUOR_LOG_E("Compress", "gzip is not supported in this build");
    return nullptr;
}
