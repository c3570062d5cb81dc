// The resource manifest "/ext/Manifest": one entry per line, read forwards
// and backwards, and the clean-up that removes what it lists.
//
//   V:<version>   T:<timestamp>   D:<directory>
//   F:<32 hex digits of hash>:<size>:<file>     paths relative to "/ext"
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "core/string.h"
#include "lib/storage/storage.h"

#ifdef __cplusplus
extern "C" {
#endif

#define RESOURCE_MANIFEST_PATH "/ext/Manifest"

typedef enum {
    ResourceManifestEntryTypeUnknown = 0,
    ResourceManifestEntryTypeVersion = 1,
    ResourceManifestEntryTypeTimestamp = 2,
    ResourceManifestEntryTypeDirectory = 3,
    ResourceManifestEntryTypeFile = 4,
} ResourceManifestEntryType;

typedef struct {
    ResourceManifestEntryType type;
    QuorString* name;
    uint32_t size;     // files only
    uint8_t hash[16];  // files only
} ResourceManifestEntry;

typedef struct ResourceManifestReader ResourceManifestReader;

ResourceManifestReader* resource_manifest_reader_alloc(Storage* storage);
void resource_manifest_reader_free(ResourceManifestReader* reader);
bool resource_manifest_reader_open(ResourceManifestReader* reader, const char* filename);
// The next entry, or null at the end (or at a file line with a bad size).
// The entry stays valid until the next read.
ResourceManifestEntry* resource_manifest_reader_next(ResourceManifestReader* reader);
// The entry before the one last returned; from the end of the file, the
// last entry. Null at the start.
ResourceManifestEntry* resource_manifest_reader_previous(ResourceManifestReader* reader);
bool resource_manifest_rewind(ResourceManifestReader* reader);

typedef enum {
    ResourceCleanupStageFiles,        // the files the manifest lists
    ResourceCleanupStageDirectories,  // then its folders, deepest first
} ResourceCleanupStage;

// progress: percent within the stage; 0 when a stage begins.
typedef void (*ResourceCleanupProgressCb)(ResourceCleanupStage stage, uint8_t progress,
                                          void* context);

// True for a path ("/ext/...") the clean-up must leave alone.
typedef bool (*ResourceCleanupKeepCb)(const char* path, void* context);

// Removes what the manifest RESOURCE_MANIFEST_PATH lists: files first, then
// folders from the last listed backwards. Without a manifest nothing is
// reported. Removal errors are logged and passed over, and so are the paths
// keep (may be null) answers true for. Both callbacks get context.
void resource_manifest_cleanup(Storage* storage, ResourceCleanupProgressCb progress,
                               ResourceCleanupKeepCb keep, void* context);

#ifdef __cplusplus
}
#endif
