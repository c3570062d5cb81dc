#include "lib/toolbox/stream/stream.h"

#include "core/check.h"
#include "lib/toolbox/stream/stream_i.h"

namespace {

constexpr size_t kSearchPiece = 32;
constexpr size_t kCopyPiece = 512;

const StreamVTable* table(Stream* stream) {
    quor_check(stream);
    return stream->vtable;
}

}  // namespace

void stream_free(Stream* stream) {
    table(stream)->free(stream);
}

bool stream_eof(Stream* stream) {
    return table(stream)->eof(stream);
}

void stream_clean(Stream* stream) {
    table(stream)->clean(stream);
}

bool stream_seek(Stream* stream, int32_t offset, StreamOffset offset_type) {
    return table(stream)->seek(stream, offset, offset_type);
}

size_t stream_tell(Stream* stream) {
    return table(stream)->tell(stream);
}

size_t stream_size(Stream* stream) {
    return table(stream)->size(stream);
}

size_t stream_write(Stream* stream, const uint8_t* data, size_t size) {
    return table(stream)->write(stream, data, size);
}

size_t stream_read(Stream* stream, uint8_t* data, size_t size) {
    return table(stream)->read(stream, data, size);
}

bool stream_delete_and_insert(Stream* stream, size_t delete_size, StreamWriteCB write_callback,
                              const void* ctx) {
    return table(stream)->delete_and_insert(stream, delete_size, write_callback, ctx);
}

void stream_rewind(Stream* stream) {
    stream_seek(stream, 0, StreamOffsetFromStart);
}

bool stream_read_line(Stream* stream, QuorString* result) {
    quor_string_reset(result);
    uint8_t piece[kSearchPiece];
    while (true) {
        size_t n = stream_read(stream, piece, sizeof piece);
        if (n == 0) {
            break;
        }
        for (size_t i = 0; i < n; i++) {
            if (piece[i] == '\r') {
                continue;
            }
            quor_string_push_back(result, (char)piece[i]);
            if (piece[i] == '\n') {
                // Give back what was read beyond the line.
                stream_seek(stream, (int32_t)(i + 1) - (int32_t)n, StreamOffsetFromCurrent);
                return true;
            }
        }
    }
    return !quor_string_empty(result);
}

namespace {

bool seek_forward_to_char(Stream* stream, char c) {
    if (!stream_seek(stream, 1, StreamOffsetFromCurrent)) {
        return false;
    }
    uint8_t piece[kSearchPiece];
    while (true) {
        size_t n = stream_read(stream, piece, sizeof piece);
        if (n == 0) {
            return false;
        }
        for (size_t i = 0; i < n; i++) {
            if (piece[i] == (uint8_t)c) {
                stream_seek(stream, (int32_t)i - (int32_t)n, StreamOffsetFromCurrent);
                return true;
            }
        }
    }
}

bool seek_backward_to_char(Stream* stream, char c) {
    uint8_t piece[kSearchPiece];
    size_t end = stream_tell(stream);  // search the bytes before this
    while (end > 0) {
        size_t start = end > kSearchPiece ? end - kSearchPiece : 0;
        size_t n = end - start;
        quor_check(stream_seek(stream, (int32_t)start, StreamOffsetFromStart));
        if (stream_read(stream, piece, n) != n) {
            return false;
        }
        for (size_t i = n; i-- > 0;) {
            if (piece[i] == (uint8_t)c) {
                quor_check(stream_seek(stream, (int32_t)(start + i), StreamOffsetFromStart));
                return true;
            }
        }
        end = start;
    }
    return false;
}

}  // namespace

bool stream_seek_to_char(Stream* stream, char c, StreamDirection direction) {
    size_t origin = stream_tell(stream);
    bool found = false;
    if (direction == StreamDirectionForward) {
        found = seek_forward_to_char(stream, c);
    } else if (direction == StreamDirectionBackward) {
        found = seek_backward_to_char(stream, c);
    }
    if (!found) {
        stream_seek(stream, (int32_t)origin, StreamOffsetFromStart);
    }
    return found;
}

size_t stream_copy(Stream* stream_from, Stream* stream_to, size_t size) {
    quor_check(stream_from && stream_to);
    uint8_t piece[kCopyPiece];
    size_t copied = 0;
    while (copied < size) {
        size_t want = size - copied < kCopyPiece ? size - copied : kCopyPiece;
        size_t got = stream_read(stream_from, piece, want);
        if (got != want || stream_write(stream_to, piece, got) != got) {
            break;
        }
        copied += got;
    }
    return copied;
}
