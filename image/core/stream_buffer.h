// Byte stream buffers: one writer and one reader at a time; either side may
// be an interrupt (which never waits).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuorStreamBuffer QuorStreamBuffer;

// Holds `size` bytes. A blocked receiver wakes once `trigger_level` bytes are
// present.
QuorStreamBuffer* quor_stream_buffer_alloc(size_t size, size_t trigger_level);
void quor_stream_buffer_free(QuorStreamBuffer* stream_buffer);
// Returns the bytes written.
size_t quor_stream_buffer_send(QuorStreamBuffer* stream_buffer, const void* data, size_t length,
                               uint32_t timeout);
// Returns the bytes read, at most `length`.
size_t quor_stream_buffer_receive(QuorStreamBuffer* stream_buffer, void* data, size_t length,
                                  uint32_t timeout);
size_t quor_stream_buffer_bytes_available(QuorStreamBuffer* stream_buffer);

#ifdef __cplusplus
}
#endif
