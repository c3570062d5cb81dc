#include "lib/toolbox/stream/buffered_file_stream.h"

#include "core/check.h"
#include "core/memmgr.h"
#include "lib/toolbox/stream/file_stream.h"
#include "lib/toolbox/stream/stream_cache.h"
#include "lib/toolbox/stream/stream_i.h"

namespace {

struct BufferedFileStream {
    Stream stream_base;
    Stream* file_stream;
    StreamCache* cache;
    // The cache holds bytes written at the logical position that the file
    // does not have yet; otherwise it holds read-ahead and the file sits at
    // its end.
    bool sync_pending;
};

void bfs_free(Stream* stream);
bool bfs_eof(Stream* stream);
void bfs_clean(Stream* stream);
bool bfs_seek(Stream* stream, int32_t offset, StreamOffset offset_type);
size_t bfs_tell(Stream* stream);
size_t bfs_size(Stream* stream);
size_t bfs_write(Stream* stream, const uint8_t* data, size_t size);
size_t bfs_read(Stream* stream, uint8_t* data, size_t size);
bool bfs_delete_and_insert(Stream* stream, size_t delete_size, StreamWriteCB write_callback,
                           const void* ctx);

const StreamVTable buffered_file_stream_vtable = {
    bfs_free,  bfs_eof,  bfs_clean,
    bfs_seek,  bfs_tell, bfs_size,
    bfs_write, bfs_read, bfs_delete_and_insert,
};

BufferedFileStream* as_buffered(Stream* stream) {
    quor_check(stream && stream->vtable == &buffered_file_stream_vtable);
    return (BufferedFileStream*)stream;
}

// Writes the pending bytes and leaves the file at the logical position.
bool flush(BufferedFileStream* s) {
    size_t beyond = stream_cache_size(s->cache) - stream_cache_pos(s->cache);
    bool ok = stream_cache_flush(s->cache, s->file_stream);
    if (ok && beyond > 0) {
        ok = stream_seek(s->file_stream, -(int32_t)beyond, StreamOffsetFromCurrent);
    }
    s->sync_pending = false;
    return ok;
}

// Moves the file back to the logical position and forgets the read-ahead.
bool unread(BufferedFileStream* s) {
    size_t ahead = stream_cache_size(s->cache) - stream_cache_pos(s->cache);
    bool ok = ahead == 0 || stream_seek(s->file_stream, -(int32_t)ahead, StreamOffsetFromCurrent);
    stream_cache_drop(s->cache);
    return ok;
}

bool flush_or_unread(BufferedFileStream* s) {
    return s->sync_pending ? flush(s) : unread(s);
}

void bfs_free(Stream* stream) {
    BufferedFileStream* s = as_buffered(stream);
    buffered_file_stream_sync(stream);
    stream_free(s->file_stream);
    stream_cache_free(s->cache);
    free(s);
}

bool bfs_eof(Stream* stream) {
    BufferedFileStream* s = as_buffered(stream);
    if (s->sync_pending) {
        return stream_cache_at_end(s->cache) &&
               stream_tell(s->file_stream) + stream_cache_size(s->cache) >=
                   stream_size(s->file_stream);
    }
    return stream_eof(s->file_stream) && stream_cache_at_end(s->cache);
}

void bfs_clean(Stream* stream) {
    BufferedFileStream* s = as_buffered(stream);
    s->sync_pending = false;
    stream_cache_drop(s->cache);
    stream_clean(s->file_stream);
}

bool bfs_seek(Stream* stream, int32_t offset, StreamOffset offset_type) {
    BufferedFileStream* s = as_buffered(stream);
    if (offset_type == StreamOffsetFromCurrent) {
        offset -= stream_cache_seek(s->cache, offset);
        if (offset == 0) {
            return true;
        }
        if (offset < 0 && !s->sync_pending) {
            offset -= (int32_t)stream_cache_size(s->cache);
        }
    }
    if (s->sync_pending) {
        if (!flush(s)) {
            return false;
        }
    } else {
        stream_cache_drop(s->cache);
    }
    return stream_seek(s->file_stream, offset, offset_type);
}

size_t bfs_tell(Stream* stream) {
    BufferedFileStream* s = as_buffered(stream);
    size_t position = stream_tell(s->file_stream) + stream_cache_pos(s->cache);
    if (!s->sync_pending) {
        position -= stream_cache_size(s->cache);
    }
    return position;
}

size_t bfs_size(Stream* stream) {
    BufferedFileStream* s = as_buffered(stream);
    size_t size = stream_size(s->file_stream);
    if (s->sync_pending) {
        size_t reach = stream_tell(s->file_stream) + stream_cache_size(s->cache);
        size = reach > size ? reach : size;
    }
    return size;
}

size_t bfs_write(Stream* stream, const uint8_t* data, size_t size) {
    BufferedFileStream* s = as_buffered(stream);
    if (!s->sync_pending && !unread(s)) {
        return 0;
    }
    size_t done = 0;
    while (done < size) {
        done += stream_cache_write(s->cache, data + done, size - done);
        s->sync_pending = true;
        if (stream_cache_pos(s->cache) == STREAM_CACHE_SIZE) {
            s->sync_pending = false;
            if (!stream_cache_flush(s->cache, s->file_stream)) {
                break;
            }
        }
    }
    return done;
}

size_t bfs_read(Stream* stream, uint8_t* data, size_t size) {
    BufferedFileStream* s = as_buffered(stream);
    size_t done = stream_cache_read(s->cache, data, size);
    while (done < size) {
        if (s->sync_pending && !flush(s)) {
            break;
        }
        if (stream_cache_fill(s->cache, s->file_stream) == 0) {
            break;
        }
        done += stream_cache_read(s->cache, data + done, size - done);
    }
    return done;
}

bool bfs_delete_and_insert(Stream* stream, size_t delete_size, StreamWriteCB write_callback,
                           const void* ctx) {
    BufferedFileStream* s = as_buffered(stream);
    return flush_or_unread(s) &&
           stream_delete_and_insert(s->file_stream, delete_size, write_callback, ctx);
}

}  // namespace

Stream* buffered_file_stream_alloc(Storage* storage) {
    BufferedFileStream* s = (BufferedFileStream*)calloc(1, sizeof(BufferedFileStream));
    s->stream_base.vtable = &buffered_file_stream_vtable;
    s->file_stream = file_stream_alloc(storage);
    s->cache = stream_cache_alloc();
    return &s->stream_base;
}

bool buffered_file_stream_open(Stream* stream, const char* path, FS_AccessMode access_mode,
                               FS_OpenMode open_mode) {
    BufferedFileStream* s = as_buffered(stream);
    stream_cache_drop(s->cache);
    s->sync_pending = false;
    return file_stream_open(s->file_stream, path, access_mode, open_mode);
}

bool buffered_file_stream_close(Stream* stream) {
    BufferedFileStream* s = as_buffered(stream);
    bool ok = flush_or_unread(s);
    return file_stream_close(s->file_stream) && ok;
}

bool buffered_file_stream_sync(Stream* stream) {
    BufferedFileStream* s = as_buffered(stream);
    return s->sync_pending ? flush(s) : true;
}
