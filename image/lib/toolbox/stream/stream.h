// Byte streams over storage files: the generic operations, dispatched
// through each stream's table, and the operations common to every stream.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "core/string.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Stream Stream;

typedef enum {
    StreamOffsetFromCurrent = 0,
    StreamOffsetFromStart = 1,
    StreamOffsetFromEnd = 2,
} StreamOffset;

typedef enum {
    StreamDirectionForward = 0,
    StreamDirectionBackward = 1,
} StreamDirection;

// Writes the bytes that delete-and-insert puts in place of the deleted ones.
typedef bool (*StreamWriteCB)(Stream* stream, const void* context);

void stream_free(Stream* stream);
bool stream_eof(Stream* stream);
// Empties the stream: position 0, size 0.
void stream_clean(Stream* stream);
bool stream_seek(Stream* stream, int32_t offset, StreamOffset offset_type);
size_t stream_tell(Stream* stream);
size_t stream_size(Stream* stream);
size_t stream_write(Stream* stream, const uint8_t* data, size_t size);
size_t stream_read(Stream* stream, uint8_t* data, size_t size);
// Deletes delete_size bytes at the position and lets write_callback insert
// bytes in their place; the position ends after the inserted bytes.
bool stream_delete_and_insert(Stream* stream, size_t delete_size, StreamWriteCB write_callback,
                              const void* ctx);

void stream_rewind(Stream* stream);
// The next line with its line feed, carriage returns dropped; false at the
// end of the stream.
bool stream_read_line(Stream* stream, QuorString* result);
// Positions the stream on the next (forward, never the current byte) or the
// previous (backward) byte equal to c; false and unmoved when none.
bool stream_seek_to_char(Stream* stream, char c, StreamDirection direction);
// Bytes copied in whole pieces of up to 512 bytes.
size_t stream_copy(Stream* stream_from, Stream* stream_to, size_t size);

#ifdef __cplusplus
}
#endif
