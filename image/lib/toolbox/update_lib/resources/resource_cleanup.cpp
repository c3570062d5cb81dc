/*
 * Deletes from the card what an earlier manifest lists, in three walks over one reader. The first
 * walk counts files and folders for the percentages, the second goes forward again removing files,
 * and the third goes backwards from where the second ended, removing folders. Files must go first,
 * and a folder listed after its parent is met before it, so folders can be empty by their turn.
 * Each removal goes through one helper, which refuses some paths and never stops the walk.
 */
#include "core/log.h"
#include "lib/toolbox/path.h"
#include "lib/toolbox/update_lib/resources/resource_manifest.h"

#define TAG "UpdExecTask"

namespace {

// Removes "/ext/<name>"; failures are logged and passed over.
void remove_listed(Storage* storage, const QuorString* name, const char* what,
                   ResourceCleanupKeepCb keep, void* context) {
    const char* text = quor_string_get_cstr(name);
    // Tested on the listed text before "/ext" is put in front. Any parent component is enough for
    // a refusal, even where the path would resolve to something inside /ext.
    if (path_has_parent_component(text)) {
        QUOR_LOG_E(TAG, "%s not removed: outside /ext", text);
        return;
    }
    QuorString* path = quor_string_alloc();
    path_concat("/ext", text, path);
    const char* full = quor_string_get_cstr(path);
    if (keep && keep(full, context)) {
        QUOR_LOG_E(TAG, "%s not removed: part of the update being installed", full);
        quor_string_free(path);
        return;
    }
    QUOR_LOG_D(TAG, what, full);
    FS_Error result = storage_common_remove(storage, full);
    if (result != FSE_OK && result != FSE_EXIST) {
        QUOR_LOG_E(TAG, "%s remove failed, cause %s", full, storage_error_get_desc(result));
    }
    quor_string_free(path);
}

}  // namespace

void resource_manifest_cleanup(Storage* storage, ResourceCleanupProgressCb progress,
                               ResourceCleanupKeepCb keep, void* context) {
    ResourceManifestReader* reader = resource_manifest_reader_alloc(storage);
    QUOR_LOG_D(TAG, "Cleaning up old manifest");
    if (!resource_manifest_reader_open(reader, RESOURCE_MANIFEST_PATH)) {
        QUOR_LOG_W(TAG, "No existing manifest");
        resource_manifest_reader_free(reader);
        return;
    }
    // One more than listed, so that the percentages stay below 100.
    uint32_t files = 1;
    uint32_t directories = 1;
    ResourceManifestEntry* entry;
    while ((entry = resource_manifest_reader_next(reader))) {
        files += entry->type == ResourceManifestEntryTypeFile;
        directories += entry->type == ResourceManifestEntryTypeDirectory;
    }

    // The counting walk left the reader at its end; without the rewind no file would be found.
    resource_manifest_rewind(reader);
    progress(ResourceCleanupStageFiles, 0, context);
    uint32_t i = 0;
    while ((entry = resource_manifest_reader_next(reader))) {
        if (entry->type == ResourceManifestEntryTypeFile) {
            // Reported before the removal and counted even if the path is then refused or fails.
            // Four files make files 5, giving 0, 20, 40 and 60.
            progress(ResourceCleanupStageFiles, (uint8_t)(i++ * 100 / files), context);
            remove_listed(storage, entry->name, "Removing %s", keep, context);
        }
    }

    // From where the forward pass ended, backwards: deepest folders first.
    progress(ResourceCleanupStageDirectories, 0, context);
    i = 0;
    while ((entry = resource_manifest_reader_previous(reader))) {
        if (entry->type == ResourceManifestEntryTypeDirectory) {
            progress(ResourceCleanupStageDirectories, (uint8_t)(i++ * 100 / directories), context);
            remove_listed(storage, entry->name, "Removing folder %s", keep, context);
        }
    }
    resource_manifest_reader_free(reader);
}
