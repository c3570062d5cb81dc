// Tar archives on the card, plain or compressed (heatshrink with a stream
// header, or gzip): open, walk and extract directories and regular files
// under a destination.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "core/string.h"
#include "lib/storage/storage.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum : uint8_t {
    TarOpenModeRead = 'r',
    TarOpenModeWrite = 'w',
    TarOpenModeReadHeatshrink = 'h',
    TarOpenModeReadGzip = 'g',
    TarOpenModeReadAuto = 'a',
} TarOpenMode;

typedef struct TarArchive TarArchive;

// Sees each entry's raw name; false skips the entry.
typedef bool (*tar_unpack_file_cb)(const char* name, bool is_directory, void* context);

// May rewrite a regular file's name before it is joined to the destination.
typedef void (*TarArchiveNameConverter)(QuorString* filename);

TarArchive* tar_archive_alloc(Storage* storage);
bool tar_archive_open(TarArchive* archive, const char* path, TarOpenMode mode);
void tar_archive_set_file_callback(TarArchive* archive, tar_unpack_file_cb callback, void* context);
// False when an entry could not be extracted, the archive is damaged, or an
// entry's name would leave the destination; earlier entries stay extracted.
bool tar_archive_unpack_to(TarArchive* archive, const char* destination,
                           TarArchiveNameConverter converter);
// Position and size of the archive file (compressed bytes for compressed
// archives); false for an archive opened for writing. Either may be null.
bool tar_archive_get_read_progress(TarArchive* archive, int32_t* processed, int32_t* total);
void tar_archive_free(TarArchive* archive);

#ifdef __cplusplus
}
#endif
