#include "lib/toolbox/stream/stream_cache.h"

#include "core/check.h"
#include "core/memmgr.h"

struct StreamCache {
    uint8_t data[STREAM_CACHE_SIZE];
    size_t data_size;
    size_t position;
};

namespace {

StreamCache* checked(StreamCache* cache) {
    quor_check(cache);
    quor_assert(cache->position <= cache->data_size);
    return cache;
}

}  // namespace

StreamCache* stream_cache_alloc(void) {
    return (StreamCache*)calloc(1, sizeof(StreamCache));
}

void stream_cache_free(StreamCache* cache) {
    free(checked(cache));
}

void stream_cache_drop(StreamCache* cache) {
    checked(cache)->data_size = 0;
    cache->position = 0;
}

bool stream_cache_at_end(StreamCache* cache) {
    return checked(cache)->position == cache->data_size;
}

size_t stream_cache_size(StreamCache* cache) {
    return checked(cache)->data_size;
}

size_t stream_cache_pos(StreamCache* cache) {
    return checked(cache)->position;
}

size_t stream_cache_fill(StreamCache* cache, Stream* stream) {
    checked(cache)->data_size = stream_read(stream, cache->data, STREAM_CACHE_SIZE);
    cache->position = 0;
    return cache->data_size;
}

bool stream_cache_flush(StreamCache* cache, Stream* stream) {
    size_t size = checked(cache)->data_size;
    bool ok = stream_write(stream, cache->data, size) == size;
    stream_cache_drop(cache);
    return ok;
}

size_t stream_cache_read(StreamCache* cache, uint8_t* data, size_t size) {
    size_t available = checked(cache)->data_size - cache->position;
    size_t n = size < available ? size : available;
    memcpy(data, cache->data + cache->position, n);
    cache->position += n;
    return n;
}

size_t stream_cache_write(StreamCache* cache, const uint8_t* data, size_t size) {
    size_t room = STREAM_CACHE_SIZE - checked(cache)->position;
    size_t n = size < room ? size : room;
    memcpy(cache->data + cache->position, data, n);
    cache->position += n;
    if (cache->position > cache->data_size) {
        cache->data_size = cache->position;
    }
    return n;
}

int32_t stream_cache_seek(StreamCache* cache, int32_t offset) {
    int64_t target = (int64_t)checked(cache)->position + offset;
    if (target < 0) {
        target = 0;
    } else if (target > (int64_t)cache->data_size) {
        target = (int64_t)cache->data_size;
    }
    int32_t moved = (int32_t)(target - (int64_t)cache->position);
    cache->position = (size_t)target;
    return moved;
}
