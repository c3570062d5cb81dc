// Carries out the requests on the service thread: path resolution, the
// sharing rule, the read-only rule, and the calls into the backend.
#include <string.h>

#include "applications/services/storage/storage_i.h"
#include "applications/services/storage/storages/storage_ext.h"
#include "core/check.h"
#include "core/log.h"

#define TAG "StorageProcessing"

// The real-time clock's driver is not in every build; without it the
// storages keep timestamp 0.
extern "C" uint32_t quor_hal_rtc_get_timestamp(void) __attribute__((weak));

namespace {

void refresh_timestamp(StorageData* storage) {
    storage_data_timestamp_refresh(storage);
}

// "/data" and "/assets" name the requesting application's own folders.
void apply_alias(QuorString* path, QuorThreadId thread_id, bool* is_data) {
    *is_data = false;
    // Threads without an appid share the folders named "system".
    const char* appid = quor_thread_get_appid(thread_id);
    if (!appid) {
        appid = "system";
    }
    // Only the leading alias is replaced and the remainder stays. For appid "foo", "/data/a.txt"
    // becomes "/ext/apps_data/foo/a.txt".
    if (quor_string_start_with_str(path, STORAGE_APP_DATA_PATH_PREFIX)) {
        QuorString* replacement = quor_string_alloc_printf("/ext/apps_data/%s", appid);
        quor_string_replace_at(path, 0, strlen(STORAGE_APP_DATA_PATH_PREFIX),
                               quor_string_get_cstr(replacement));
        quor_string_free(replacement);
        *is_data = true;
    } else if (quor_string_start_with_str(path, STORAGE_APP_ASSETS_PATH_PREFIX)) {
        // is_data stays false here, so an assets folder is not created on demand as a data folder
        // is.
        QuorString* replacement = quor_string_alloc_printf("/ext/apps_assets/%s", appid);
        quor_string_replace_at(path, 0, strlen(STORAGE_APP_ASSETS_PATH_PREFIX),
                               quor_string_get_cstr(replacement));
        quor_string_free(replacement);
    }
}

FS_Error storage_get_data(Storage* app, StorageType type, StorageData** storage) {
    // This test has to come before the array access, since ST_MAX is one past the last storage. On
    // either error *storage is left as it was, so callers may use it only after FSE_OK.
    if (type == ST_MAX) {
        return FSE_INVALID_NAME;
    }
    if (app->storage[type].status != StorageStatusOK) {
        return FSE_NOT_READY;
    }
    *storage = &app->storage[type];
    return FSE_OK;
}

// prefix + the virtual path without its root ("/ext/a" -> "1://a").
void cstr_storage_path(StorageData* storage, StorageType type, const QuorString* virtual_path,
                       QuorString* out) {
    // Callers get here after storage_get_data has accepted the type, so another value means a
    // programming error and not a bad request.
    if (type != ST_BKP && type != ST_EXT) {
        quor_crash("Invalid storage type");
    }
    quor_string_set_str(out, storage->fs_api->storage.prefix(storage));
    const char* path = quor_string_get_cstr(virtual_path);
    size_t length = quor_string_size(virtual_path);
    // The virtual roots are four characters long, so the remainder starts at index 4 with its
    // slash. For a bare root such as "/ext" there is no remainder, and the result is the prefix
    // alone.
    quor_string_cat_str(out, length > 4 ? path + 4 : "");
}

// Backend stat/mkdir on a virtual path, for the alias folders.
FS_Error direct_path_call(Storage* app, const char* virtual_path, bool mkdir) {
    // Local strings are used because resolve calls this while app->path_aliased already holds the
    // request's own path; writing to the shared strings would destroy it. The path passed in
    // carries no alias, so none is looked for.
    QuorString* path = quor_string_alloc_set_str(virtual_path);
    QuorString* backend = quor_string_alloc();
    StorageType type = storage_get_type_by_path(path);
    StorageData* storage = nullptr;
    FS_Error result = storage_get_data(app, type, &storage);
    if (result == FSE_OK) {
        cstr_storage_path(storage, type, path, backend);
        const char* cpath = quor_string_get_cstr(backend);
        result = mkdir ? storage->fs_api->common.mkdir(storage, cpath)
                       : storage->fs_api->common.stat(storage, cpath, nullptr);
    }
    quor_string_free(backend);
    quor_string_free(path);
    return result;
}

// Makes the requesting application's data folder if a stat does not find it. Errors are dropped,
// because the request that follows meets the same storage and reports its own result.
void ensure_app_data_folder(Storage* app, QuorThreadId thread_id) {
    const char* appid = quor_thread_get_appid(thread_id);
    if (!appid) {
        appid = "system";
    }
    QuorString* folder = quor_string_alloc_printf("/ext/apps_data/%s", appid);
    if (direct_path_call(app, quor_string_get_cstr(folder), false) != FSE_OK) {
        // The parent comes first, since the application's folder is created inside it. If the
        // parent exists already, the error from this call does not matter.
        direct_path_call(app, "/ext/apps_data", true);
        direct_path_call(app, quor_string_get_cstr(folder), true);
    }
    quor_string_free(folder);
}

// Resolves a request's path into app->path_aliased / path_storage.
FS_Error resolve(Storage* app, const char* path, QuorThreadId thread_id, bool create_folders,
                 StorageType* type, StorageData** storage) {
    // A null path is replaced here so that the string call is not given a null pointer.
    quor_string_set_str(app->path_aliased, path ? path : "");
    bool is_data = false;
    apply_alias(app->path_aliased, thread_id, &is_data);
    // Opens and mkdir ask for this so that the data folder exists before the backend works inside
    // it. It must run after the alias step, which sets is_data.
    if (create_folders && is_data) {
        ensure_app_data_folder(app, thread_id);
    }
    *type = storage_get_type_by_path(app->path_aliased);
    *storage = nullptr;
    // path_storage is filled only on FSE_OK. After an error it does not hold this request's path,
    // so backend_path may be used only when resolve has succeeded.
    FS_Error result = storage_get_data(app, *type, storage);
    if (result == FSE_OK) {
        cstr_storage_path(*storage, *type, app->path_aliased, app->path_storage);
    }
    return result;
}

const char* backend_path(Storage* app) {
    return quor_string_get_cstr(app->path_storage);
}

// The last storage whose registry holds the handle.
StorageData* get_storage_by_file(Storage* app, File* file) {
    // Stays null when neither registry knows the handle, as with id 0 before an open or an id that
    // has been popped.
    StorageData* found = nullptr;
    for (int type = ST_BKP; type < ST_MAX; type++) {
        if (storage_has_file(file, &app->storage[type])) {
            found = &app->storage[type];
        }
    }
    return found;
}

// Serves both close commands: the handle's own type, not the command, picks the backend call and
// the event. The backend closes first, while the entry and its file_data can still be looked up,
// and the entry is popped after that. A backend close that fails still drops the entry and marks
// the handle closed; the failure shows only in the returned value.
bool storage_do_close(Storage* app, StorageData* storage, File* file) {
    bool result;
    StorageEvent event;
    if (file->type == FileTypeOpenDir) {
        result = storage->fs_api->dir.close(storage, file);
        event.type = StorageEventTypeDirClose;
    } else if (file->type == FileTypeOpenFile) {
        result = storage->fs_api->file.close(storage, file);
        event.type = StorageEventTypeFileClose;
    } else {
        file->error_id = FSE_INVALID_PARAMETER;
        return false;
    }
    // The caller found the storage through this same registry, so a missing entry here would mean
    // that the registry was changed during the close.
    quor_check(storage_pop_storage_file(file, storage));
    quor_pubsub_publish(app->endpoint.pubsub, &event);
    file->type = FileTypeClosed;
    return result;
}

bool process_file_open(Storage* app, SADataFOpen* data) {
    File* file = data->file;
    StorageType type;
    StorageData* storage;
    // Folder creation is on, so opening a file under "/data" works for an application that has no
    // data folder yet.
    FS_Error error = resolve(app, data->path, data->thread_id, true, &type, &storage);
    if (error != FSE_OK) {
        file->error_id = error;
        return false;
    }
    // The sharing rule is tested before the read-only rule, so a path that breaks both reports
    // FSE_ALREADY_OPEN. It compares virtual paths after alias replacement, the form the registry
    // stores.
    if (storage_path_already_open(app->path_aliased, data->access_mode, storage)) {
        file->error_id = FSE_ALREADY_OPEN;
        return false;
    }
    // A bit test and not a comparison, so a mode that combines reading and writing is treated as
    // writing too.
    if (data->access_mode & FSAM_WRITE) {
        if (storage->read_only) {
            file->error_id = FSE_DENIED;
            return false;
        }
        refresh_timestamp(storage);
    }
    // The entry must exist before the backend's open runs, since storage_set_storage_file_data
    // stops on a handle that is not registered.
    storage_push_storage_file(file, app->path_aliased, data->access_mode, storage);
    return storage->fs_api->file.open(storage, file, backend_path(app), data->access_mode,
                                      data->open_mode);
}

bool process_dir_open(Storage* app, SADataDOpen* data) {
    File* file = data->file;
    StorageType type;
    StorageData* storage;
    FS_Error error = resolve(app, data->path, data->thread_id, true, &type, &storage);
    if (error != FSE_OK) {
        file->error_id = error;
        return false;
    }
    // Mode 0 fails the read-with-read exception, so a directory that is already open cannot be
    // opened again, not even by the same requester.
    if (storage_path_already_open(app->path_aliased, (FS_AccessMode)0, storage)) {
        file->error_id = FSE_ALREADY_OPEN;
        return false;
    }
    storage_push_storage_file(file, app->path_aliased, (FS_AccessMode)0, storage);
    return storage->fs_api->dir.open(storage, file, backend_path(app));
}

// Commands on an open handle; null when the handle is in no registry.
StorageData* storage_for_handle(Storage* app, File* file) {
    // The failure is recorded in the handle itself, because the command's result only carries
    // false or 0. Callers test for null before they touch the backend.
    StorageData* storage = get_storage_by_file(app, file);
    if (!storage) {
        file->error_id = FSE_INVALID_PARAMETER;
    }
    return storage;
}

// Gate for write, truncate and sync. The timestamp is renewed before the backend runs, so it moves
// on even when the backend call then fails.
bool writable_handle(StorageData* storage, File* file) {
    if (storage->read_only) {
        file->error_id = FSE_DENIED;
        return false;
    }
    refresh_timestamp(storage);
    return true;
}

// Syncs the files open for writing on both storages and leaves them open: handles keep their type
// and entries stay listed.
void process_shutdown(Storage* app) {
    for (int type = ST_BKP; type < ST_MAX; type++) {
        StorageData* storage = &app->storage[type];
        // On a read-only storage writes are refused, so its files are left alone.
        if (storage->read_only) {
            continue;
        }
        for (StorageFile* entry = storage->files.head; entry; entry = entry->next) {
            // Directories have mode 0 and files open only for reading lack the write bit, so both
            // are passed over.
            if (entry->access_mode & FSAM_WRITE) {
                refresh_timestamp(storage);
                // The result is ignored so that one failing file does not keep the others from
                // being synced.
                storage->fs_api->file.sync(storage, entry->file);
            }
        }
    }
    // Must follow the loop: whoever watches the gate may take the cleared bit to mean that the
    // syncs have been made.
    quor_event_flag_clear(app->shutdown_gate, STORAGE_SHUTDOWN_GATE);
    QUOR_LOG_I(TAG, "Storage shutdown done");
}

void strip_trailing_slashes(QuorString* path) {
    // The size test guards the index, since size minus 1 would wrap around on an empty string.
    // "/ext/a//" becomes "/ext/a", while a lone "/" ends up empty.
    while (quor_string_size(path) > 0 &&
           quor_string_get_char(path, quor_string_size(path) - 1) == '/') {
        quor_string_left(path, quor_string_size(path) - 1);
    }
}

// Tells whether two virtual paths name the same place or, with check_subdir, whether path2 is
// path1 or lies below it. It works on its own strings, so the requester's paths stay unchanged.
bool process_equivalent_path(Storage* app, SADataCEquivPath* data) {
    QuorString* path1 = quor_string_alloc_set_str(data->path1);
    QuorString* path2 = quor_string_alloc_set_str(data->path2);
    strip_trailing_slashes(path1);
    strip_trailing_slashes(path2);
    bool unused;
    apply_alias(path1, data->thread_id, &unused);
    apply_alias(path2, data->thread_id, &unused);
    // Cutting path2 to the length of path1 turns the subfolder test into an equality test. For
    // "/ext/a" and "/ext/a/b" both sides become "/ext/a/" and match. The added slash keeps names
    // apart that merely start alike: "/ext/ab/" is cut to "/ext/ab", which differs from "/ext/a/".
    if (data->check_subdir) {
        quor_string_push_back(path1, '/');
        quor_string_push_back(path2, '/');
        if (quor_string_size(path2) > quor_string_size(path1)) {
            quor_string_left(path2, quor_string_size(path1));
        }
    }
    bool result = false;
    StorageType type1 = storage_get_type_by_path(path1);
    StorageType type2 = storage_get_type_by_path(path2);
    StorageData* storage = nullptr;
    // Two paths that name no storage have equal types, ST_MAX, but storage_get_data refuses that
    // type and the answer stays false. A storage that is not ready gives false as well.
    if (type1 == type2 && storage_get_data(app, type1, &storage) == FSE_OK) {
        result = storage->fs_api->common.equivalent_path(quor_string_get_cstr(path1),
                                                         quor_string_get_cstr(path2));
    }
    quor_string_free(path2);
    quor_string_free(path1);
    return result;
}

// Does not go through resolve: the only path accepted is "/", which belongs to no storage and
// would be turned down there. The storages' status is therefore not looked at.
FS_Error process_make_partitions(Storage* app, SADataPath* data) {
    quor_string_set_str(app->path_aliased, data->path ? data->path : "");
    bool unused;
    apply_alias(app->path_aliased, data->thread_id, &unused);
    if (quor_string_cmp_str(app->path_aliased, "/") != 0) {
        return FSE_INVALID_NAME;
    }
    // The partitioning concerns both storages, so either one being read-only is enough to refuse
    // it.
    if (app->storage[ST_BKP].read_only || app->storage[ST_EXT].read_only) {
        return FSE_DENIED;
    }
    FS_Error result = storage_ext_mk_partititons();
    // Both timestamps are renewed whatever the result.
    refresh_timestamp(&app->storage[ST_BKP]);
    refresh_timestamp(&app->storage[ST_EXT]);
    return result;
}

// Commands that change the storage a path names: they obey the read-only
// rule and renew its timestamp.
FS_Error process_path_change(Storage* app, SADataPath* data, StorageCommand command) {
    StorageType type;
    StorageData* storage;
    // Only mkdir asks for the data folder to be created. Removing or mounting must not bring a
    // folder into being as a side effect.
    FS_Error result = resolve(app, data->path, data->thread_id,
                              command == StorageCommandCommonMkDir, &type, &storage);
    if (result != FSE_OK) {
        return result;
    }
    // With mode 0 an entry on this path always clashes, so a file open only for reading also
    // blocks its removal.
    if (command == StorageCommandCommonRemove &&
        storage_path_already_open(app->path_aliased, (FS_AccessMode)0, storage)) {
        return FSE_ALREADY_OPEN;
    }
    if (storage->read_only) {
        return FSE_DENIED;
    }
    switch (command) {
        case StorageCommandCommonRemove:
            // Remove and mkdir renew the timestamp before the backend call and return at once; the
            // storage-wide commands below leave the switch and renew it afterwards.
            refresh_timestamp(storage);
            return storage->fs_api->common.remove(storage, backend_path(app));
        case StorageCommandCommonMkDir:
            refresh_timestamp(storage);
            return storage->fs_api->common.mkdir(storage, backend_path(app));
        case StorageCommandSDFormat:
            result = storage->fs_api->storage.format(storage);
            break;
        case StorageCommandSDUnmount:
            result = storage->fs_api->storage.unmount(storage);
            break;
        // Stands for StorageCommandSDMount, the one other command that storage_process_message
        // passes here. A new command routed to this function needs its own case, or it would
        // mount.
        default:
            result = storage->fs_api->storage.mount(storage);
            break;
    }
    // Runs after format, unmount and mount alike, including when they fail.
    refresh_timestamp(storage);
    return result;
}

}  // namespace

extern "C" {

void storage_data_timestamp_refresh(StorageData* storage) {
    // The driver function is a weak symbol, so its address is null when no driver is linked in and
    // has to be tested before the call.
    storage->timestamp = quor_hal_rtc_get_timestamp ? quor_hal_rtc_get_timestamp() : 0;
}

// Looks only at the first path component, which must be exactly four characters long. "/ext" and
// "/ext/a" give ST_EXT, but "/external" has 'e' at index 4 where a slash is needed and gives
// ST_MAX. Aliases are not known here, so they must be replaced beforehand.
StorageType storage_get_type_by_path(QuorString* path) {
    const char* cpath = quor_string_get_cstr(path);
    size_t length = quor_string_size(path);
    // The length test comes first, as a bare root has no character at index 4.
    if (length >= 5 && cpath[4] != '/') {
        return ST_MAX;
    }
    if (strncmp(cpath, STORAGE_EXT_PATH_PREFIX, 4) == 0) {
        return ST_EXT;
    }
    if (strncmp(cpath, STORAGE_INT_PATH_PREFIX, 4) == 0) {
        return ST_BKP;
    }
    return ST_MAX;
}

FS_Error storage_process_common_fs_info(Storage* app, const char* fs_path, uint64_t* total_space,
                                        uint64_t* free_space, bool* is_read_only,
                                        QuorThreadId thread_id) {
    StorageType type;
    StorageData* storage;
    // Asking for space figures must not change the storage, so no data folder is created.
    FS_Error result = resolve(app, fs_path, thread_id, false, &type, &storage);
    if (result != FSE_OK) {
        return result;
    }
    // Checked only now, so a path that fails to resolve returns its error before the pointer
    // matters. The flag is filled in even if the backend's fs_info then fails.
    quor_check(is_read_only);
    *is_read_only = storage->read_only;
    return storage->fs_api->common.fs_info(storage, backend_path(app), total_space, free_space);
}

// Runs one request to its end on the service thread. The shared path strings rely on this: a
// second request handled in the middle of the first would overwrite them.
void storage_process_message(Storage* app, StorageMessage* message) {
    SAData* data = message->data;
    SAReturn* result = message->return_data;
    StorageType type;
    StorageData* storage = nullptr;

    switch (message->command) {
        case StorageCommandFileOpen:
            result->bool_value = process_file_open(app, &data->fopen);
            break;
        case StorageCommandDirOpen:
            result->bool_value = process_dir_open(app, &data->dopen);
            break;
        case StorageCommandFileClose:
        case StorageCommandDirClose:
            storage = storage_for_handle(app, data->file.file);
            // The left side of && guards the backend call: a handle in no registry gives false,
            // with the error already stored in it. The other handle commands follow the same
            // pattern and answer false or 0.
            result->bool_value = storage && storage_do_close(app, storage, data->file.file);
            break;
        case StorageCommandFileRead:
            storage = storage_for_handle(app, data->fread.file);
            result->uint16_value = storage ? (uint16_t)storage->fs_api->file.read(
                                                 storage, data->fread.file, data->fread.buff,
                                                 data->fread.bytes_to_read)
                                           : 0;
            break;
        case StorageCommandFileWrite:
            storage = storage_for_handle(app, data->fwrite.file);
            // The order matters, as writable_handle reads the storage and must not be given null.
            // A read-only storage yields 0 bytes written, with FSE_DENIED in the handle.
            result->uint16_value = storage && writable_handle(storage, data->fwrite.file)
                                       ? (uint16_t)storage->fs_api->file.write(
                                             storage, data->fwrite.file, data->fwrite.buff,
                                             data->fwrite.bytes_to_write)
                                       : 0;
            break;
        case StorageCommandFileSeek:
            storage = storage_for_handle(app, data->fseek.file);
            result->bool_value =
                storage && storage->fs_api->file.seek(storage, data->fseek.file, data->fseek.offset,
                                                      data->fseek.from_start);
            break;
        case StorageCommandFileTell:
            storage = storage_for_handle(app, data->file.file);
            result->uint64_value =
                storage ? storage->fs_api->file.tell(storage, data->file.file) : 0;
            break;
        case StorageCommandFileTruncate:
            storage = storage_for_handle(app, data->file.file);
            result->bool_value = storage && writable_handle(storage, data->file.file) &&
                                 storage->fs_api->file.truncate(storage, data->file.file);
            break;
        case StorageCommandFileSize:
            storage = storage_for_handle(app, data->file.file);
            result->uint64_value =
                storage ? storage->fs_api->file.size(storage, data->file.file) : 0;
            break;
        case StorageCommandFileSync:
            storage = storage_for_handle(app, data->file.file);
            // Sync counts as a change: it is refused on a read-only storage and renews the
            // timestamp, even if nothing was written since the last one.
            result->bool_value = storage && writable_handle(storage, data->file.file) &&
                                 storage->fs_api->file.sync(storage, data->file.file);
            break;
        case StorageCommandFileEof:
            storage = storage_for_handle(app, data->file.file);
            result->bool_value = storage && storage->fs_api->file.eof(storage, data->file.file);
            break;
        case StorageCommandDirRead:
            storage = storage_for_handle(app, data->dread.file);
            result->bool_value = storage && storage->fs_api->dir.read(
                                                storage, data->dread.file, data->dread.fileinfo,
                                                data->dread.name, data->dread.name_length);
            break;
        case StorageCommandDirRewind:
            storage = storage_for_handle(app, data->file.file);
            result->bool_value = storage && storage->fs_api->dir.rewind(storage, data->file.file);
            break;
        case StorageCommandCommonTimestamp:
            result->error_value = resolve(app, data->ctimestamp.path, data->ctimestamp.thread_id,
                                          false, &type, &storage);
            // A null timestamp pointer is accepted; the requester then learns only whether the
            // path resolves.
            if (result->error_value == FSE_OK && data->ctimestamp.timestamp) {
                *data->ctimestamp.timestamp = storage->timestamp;
            }
            break;
        case StorageCommandCommonStat:
            result->error_value =
                resolve(app, data->cstat.path, data->cstat.thread_id, false, &type, &storage);
            if (result->error_value == FSE_OK) {
                result->error_value =
                    storage->fs_api->common.stat(storage, backend_path(app), data->cstat.fileinfo);
            }
            break;
        case StorageCommandCommonRemove:
        case StorageCommandCommonMkDir:
            result->error_value = process_path_change(app, &data->path, message->command);
            break;
        case StorageCommandCommonFSInfo:
            result->error_value = storage_process_common_fs_info(
                app, data->cfsinfo.fs_path, data->cfsinfo.total_space, data->cfsinfo.free_space,
                data->cfsinfo.is_read_only, data->cfsinfo.thread_id);
            break;
        case StorageCommandSDFormat:
        case StorageCommandSDUnmount:
        case StorageCommandSDMount:
            result->error_value = process_path_change(app, &data->path, message->command);
            break;
        case StorageCommandSDInfo:
            result->error_value =
                resolve(app, data->sdinfo.path, data->sdinfo.thread_id, false, &type, &storage);
            if (result->error_value == FSE_OK) {
                result->error_value = storage->fs_api->storage.info(storage, data->sdinfo.info);
                // Renewed even though info only reports, and also when the backend returns an
                // error.
                refresh_timestamp(storage);
            }
            break;
        // Resolving the path is the whole answer: FSE_OK for a usable storage, FSE_NOT_READY for
        // another status and FSE_INVALID_NAME for a path outside both storages. The backend is not
        // asked.
        case StorageCommandSDStatus:
            result->error_value =
                resolve(app, data->path.path, data->path.thread_id, false, &type, &storage);
            break;
        case StorageCommandSDMakePartitions:
            result->error_value = process_make_partitions(app, &data->path);
            break;
        case StorageCommandCommonResolvePath: {
            bool is_data = false;
            // Edits the requester's own string in place, so the answer is the changed path and
            // nothing is written to result. A path without an alias comes back as it was.
            apply_alias(data->cresolvepath.path, data->cresolvepath.thread_id, &is_data);
            if (is_data) {
                ensure_app_data_folder(app, data->cresolvepath.thread_id);
            }
            break;
        }
        case StorageCommandCommonEquivalentPath:
            result->bool_value = process_equivalent_path(app, &data->cequivpath);
            break;
        // Handles that are already open are affected too, because writable_handle reads the flag
        // on each write, truncate and sync.
        case StorageCommandBackupReadOnly:
            app->storage[ST_BKP].read_only = data->readonly.readonly;
            result->bool_value = true;
            break;
        case StorageCommandCommonShutdown:
            process_shutdown(app);
            break;
    }

    // Clears the scratch paths so that no request can pick up the path of an earlier one.
    quor_string_reset(app->path_aliased);
    quor_string_reset(app->path_storage);
    // Has to stay the last step. It wakes the requester, which may then read the result and reuse
    // the message's memory, so the result must be complete and nothing of the message may be
    // touched afterwards.
    quor_event_flag_set(message->lock, QUOR_API_LOCK_EVENT);
}
}
