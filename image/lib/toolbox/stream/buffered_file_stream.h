// A file stream behind a 1024-byte cache: small reads become large file
// reads.
#pragma once

#include "lib/storage/storage.h"
#include "lib/toolbox/stream/stream.h"

#ifdef __cplusplus
extern "C" {
#endif

Stream* buffered_file_stream_alloc(Storage* storage);
bool buffered_file_stream_open(Stream* stream, const char* path, FS_AccessMode access_mode,
                               FS_OpenMode open_mode);
bool buffered_file_stream_close(Stream* stream);
// Writes pending cached bytes to the file.
bool buffered_file_stream_sync(Stream* stream);

#ifdef __cplusplus
}
#endif
