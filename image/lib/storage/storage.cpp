#include "lib/storage/storage.h"

#include <stdlib.h>
#include <string.h>

#include "core/check.h"
#include "core/log.h"
#include "core/thread.h"
#include "lib/storage/storage_message.h"
#include "targets/hal/quor_hal_memory.h"

#define TAG "StorageApi"

// One request per transfer carries at most this much (a 16-bit field).
#define STORAGE_CHUNK_MAX 65535u
#define STORAGE_CLOSE_EVENT 0x1u

namespace {

// Trace lines show identities relative to the start of RAM, as on the chip.
void* trace_id(const void* pointer) {
    return (void*)(uintptr_t)(quor_hal_memory_device_address(pointer) - 0x20000000u);
}

void* trace_file_id(const File* file) {
    return (void*)(uintptr_t)file->file_id;
}

// The caller reads the result member that belongs to the command.
SAReturn storage_send(Storage* storage, StorageCommand command, SAData* data) {
    SAReturn result = {};
    QuorApiLock lock = quor_event_flag_alloc();
    StorageMessage message = {lock, command, data, &result};
    quor_check(quor_message_queue_put(storage_endpoint(storage)->message_queue, &message,
                                      QuorWaitForever) == QuorStatusOk);
    quor_event_flag_wait(lock, QUOR_API_LOCK_EVENT, QuorFlagWaitAny, QuorWaitForever);
    quor_event_flag_free(lock);
    return result;
}

Storage* storage_of(File* file) {
    quor_check(file);
    quor_check(file->storage);
    return file->storage;
}

FS_Error storage_path_command(Storage* storage, StorageCommand command, const char* path) {
    quor_check(storage);
    SAData data = {};
    data.path.path = path;
    data.path.thread_id = quor_thread_get_current_id();
    return storage_send(storage, command, &data).error_value;
}

SAReturn storage_file_command(File* file, StorageCommand command) {
    SAData data = {};
    data.file.file = file;
    return storage_send(storage_of(file), command, &data);
}

// A request carries at most STORAGE_CHUNK_MAX bytes; a short or failed one
// ends the transfer.
size_t storage_file_transfer(File* file, StorageCommand command, const void* buff, size_t size) {
    Storage* storage = storage_of(file);
    size_t total = 0;
    while (total < size) {
        uint16_t chunk =
            (uint16_t)(size - total > STORAGE_CHUNK_MAX ? STORAGE_CHUNK_MAX : size - total);
        SAData data = {};
        if (command == StorageCommandFileRead) {
            data.fread.file = file;
            data.fread.buff = (uint8_t*)buff + total;
            data.fread.bytes_to_read = chunk;
        } else {
            data.fwrite.file = file;
            data.fwrite.buff = (const uint8_t*)buff + total;
            data.fwrite.bytes_to_write = chunk;
        }
        uint16_t done = storage_send(storage, command, &data).uint16_value;
        total += done;
        if (file->error_id != FSE_OK || done < chunk) {
            break;
        }
    }
    return total;
}

void storage_close_listener(const void* message, void* context) {
    const StorageEvent* event = (const StorageEvent*)message;
    if (event->type == StorageEventTypeFileClose || event->type == StorageEventTypeDirClose) {
        quor_event_flag_set((QuorEventFlag*)context, STORAGE_CLOSE_EVENT);
    }
}

bool storage_open_once(File* file, StorageCommand command, const char* path,
                       FS_AccessMode access_mode, FS_OpenMode open_mode) {
    SAData data = {};
    if (command == StorageCommandFileOpen) {
        data.fopen.file = file;
        data.fopen.path = path;
        data.fopen.access_mode = access_mode;
        data.fopen.open_mode = open_mode;
        data.fopen.thread_id = quor_thread_get_current_id();
        file->type = FileTypeOpenFile;
    } else {
        data.dopen.file = file;
        data.dopen.path = path;
        data.dopen.thread_id = quor_thread_get_current_id();
        file->type = FileTypeOpenDir;
    }
    return storage_send(storage_of(file), command, &data).bool_value;
}

// Retries while another handle holds the path; the listener is in place
// before the first try, so a close in between is not missed.
bool storage_open_waiting(File* file, StorageCommand command, const char* path,
                          FS_AccessMode access_mode, FS_OpenMode open_mode) {
    Storage* storage = storage_of(file);
    QuorEventFlag* closed = quor_event_flag_alloc();
    QuorPubSubSubscription* subscription =
        quor_pubsub_subscribe(storage_get_pubsub(storage), storage_close_listener, closed);
    bool result;
    for (;;) {
        result = storage_open_once(file, command, path, access_mode, open_mode);
        if (result || file->error_id != FSE_ALREADY_OPEN) {
            break;
        }
        quor_event_flag_wait(closed, STORAGE_CLOSE_EVENT, QuorFlagWaitAny, QuorWaitForever);
    }
    quor_pubsub_unsubscribe(storage_get_pubsub(storage), subscription);
    quor_event_flag_free(closed);
    return result;
}

}  // namespace

extern "C" {

bool file_info_is_dir(const FileInfo* file_info) {
    quor_check(file_info);
    return file_info->flags & FSF_DIRECTORY;
}

const char* storage_error_get_desc(FS_Error error_id) {
    switch (error_id) {
        case FSE_OK:
            return "OK";
        case FSE_NOT_READY:
            return "filesystem not ready";
        case FSE_EXIST:
            return "file/dir already exist";
        case FSE_NOT_EXIST:
            return "file/dir not exist";
        case FSE_INVALID_PARAMETER:
            return "invalid parameter";
        case FSE_DENIED:
            return "access denied";
        case FSE_INVALID_NAME:
            return "invalid name/path";
        case FSE_INTERNAL:
            return "internal error";
        case FSE_NOT_IMPLEMENTED:
            return "function not implemented";
        case FSE_ALREADY_OPEN:
            return "file is already open";
    }
    return "unknown error";
}

const char* filesystem_api_error_get_desc(FS_Error error_id) {
    return storage_error_get_desc(error_id);
}

File* storage_file_alloc(Storage* storage) {
    quor_check(storage);
    File* file = (File*)calloc(1, sizeof(File));
    file->type = FileTypeClosed;
    file->storage = storage;
    QUOR_LOG_T(TAG, "File/Dir %p alloc", trace_id(file));
    return file;
}

void storage_file_free(File* file) {
    quor_check(file);
    if (storage_file_is_open(file)) {
        if (storage_file_is_dir(file)) {
            storage_dir_close(file);
        } else {
            storage_file_close(file);
        }
    }
    QUOR_LOG_T(TAG, "File/Dir %p free", trace_id(file));
    free(file);
}

bool storage_file_is_open(File* file) {
    quor_check(file);
    return file->type != FileTypeClosed;
}

bool storage_file_is_dir(File* file) {
    quor_check(file);
    return file->type == FileTypeOpenDir;
}

FS_Error storage_file_get_error(File* file) {
    quor_check(file);
    return file->error_id;
}

bool storage_file_open(File* file, const char* path, FS_AccessMode access_mode,
                       FS_OpenMode open_mode) {
    storage_of(file);
    bool result;
    if (open_mode & FSOM_NONBLOCKING) {
        result = storage_open_once(file, StorageCommandFileOpen, path, access_mode, open_mode);
    } else {
        result = storage_open_waiting(file, StorageCommandFileOpen, path, access_mode, open_mode);
    }
    QUOR_LOG_T(TAG, "File %p - %p open (%s)", trace_id(file), trace_file_id(file), path);
    return result;
}

bool storage_file_close(File* file) {
    SAReturn result = storage_file_command(file, StorageCommandFileClose);
    QUOR_LOG_T(TAG, "File %p - %p closed", trace_id(file), trace_file_id(file));
    return result.bool_value;
}

size_t storage_file_read(File* file, void* buff, size_t to_read) {
    return storage_file_transfer(file, StorageCommandFileRead, buff, to_read);
}

size_t storage_file_write(File* file, const void* buff, size_t to_write) {
    return storage_file_transfer(file, StorageCommandFileWrite, buff, to_write);
}

bool storage_file_seek(File* file, uint32_t offset, bool from_start) {
    SAData data = {};
    data.fseek.file = file;
    data.fseek.offset = offset;
    data.fseek.from_start = from_start;
    return storage_send(storage_of(file), StorageCommandFileSeek, &data).bool_value;
}

uint64_t storage_file_tell(File* file) {
    return storage_file_command(file, StorageCommandFileTell).uint64_value;
}

bool storage_file_truncate(File* file) {
    return storage_file_command(file, StorageCommandFileTruncate).bool_value;
}

uint64_t storage_file_size(File* file) {
    return storage_file_command(file, StorageCommandFileSize).uint64_value;
}

bool storage_file_sync(File* file) {
    return storage_file_command(file, StorageCommandFileSync).bool_value;
}

bool storage_file_eof(File* file) {
    return storage_file_command(file, StorageCommandFileEof).bool_value;
}

bool storage_file_exists(Storage* storage, const char* path) {
    FileInfo info = {};
    return storage_common_stat(storage, path, &info) == FSE_OK && !file_info_is_dir(&info);
}

bool storage_dir_open(File* file, const char* path) {
    storage_of(file);
    bool result =
        storage_open_waiting(file, StorageCommandDirOpen, path, (FS_AccessMode)0, (FS_OpenMode)0);
    QUOR_LOG_T(TAG, "Dir %p - %p open (%s)", trace_id(file), trace_file_id(file), path);
    return result;
}

bool storage_dir_close(File* file) {
    SAReturn result = storage_file_command(file, StorageCommandDirClose);
    QUOR_LOG_T(TAG, "Dir %p - %p closed", trace_id(file), trace_file_id(file));
    return result.bool_value;
}

bool storage_dir_read(File* file, FileInfo* fileinfo, char* name, uint16_t name_length) {
    SAData data = {};
    data.dread.file = file;
    data.dread.fileinfo = fileinfo;
    data.dread.name = name;
    data.dread.name_length = name_length;
    return storage_send(storage_of(file), StorageCommandDirRead, &data).bool_value;
}

bool storage_dir_rewind(File* file) {
    return storage_file_command(file, StorageCommandDirRewind).bool_value;
}

FS_Error storage_common_timestamp(Storage* storage, const char* path, uint32_t* timestamp) {
    quor_check(storage);
    SAData data = {};
    data.ctimestamp.path = path;
    data.ctimestamp.timestamp = timestamp;
    data.ctimestamp.thread_id = quor_thread_get_current_id();
    return storage_send(storage, StorageCommandCommonTimestamp, &data).error_value;
}

FS_Error storage_common_stat(Storage* storage, const char* path, FileInfo* fileinfo) {
    quor_check(storage);
    SAData data = {};
    data.cstat.path = path;
    data.cstat.fileinfo = fileinfo;
    data.cstat.thread_id = quor_thread_get_current_id();
    return storage_send(storage, StorageCommandCommonStat, &data).error_value;
}

FS_Error storage_common_remove(Storage* storage, const char* path) {
    return storage_path_command(storage, StorageCommandCommonRemove, path);
}

FS_Error storage_common_mkdir(Storage* storage, const char* path) {
    return storage_path_command(storage, StorageCommandCommonMkDir, path);
}

FS_Error storage_common_fs_info(Storage* storage, const char* fs_path, uint64_t* total_space,
                                uint64_t* free_space) {
    quor_check(storage);
    bool read_only = false;
    SAData data = {};
    data.cfsinfo.fs_path = fs_path;
    data.cfsinfo.total_space = total_space;
    data.cfsinfo.free_space = free_space;
    data.cfsinfo.is_read_only = &read_only;
    data.cfsinfo.thread_id = quor_thread_get_current_id();
    return storage_send(storage, StorageCommandCommonFSInfo, &data).error_value;
}

void storage_common_resolve_path_and_ensure_app_directory(Storage* storage, QuorString* path) {
    quor_check(storage);
    SAData data = {};
    data.cresolvepath.path = path;
    data.cresolvepath.thread_id = quor_thread_get_current_id();
    storage_send(storage, StorageCommandCommonResolvePath, &data);
}

bool storage_common_equivalent_path(Storage* storage, const char* path1, const char* path2,
                                    bool check_subdir) {
    quor_check(storage);
    SAData data = {};
    data.cequivpath.path1 = path1;
    data.cequivpath.path2 = path2;
    data.cequivpath.check_subdir = check_subdir;
    data.cequivpath.thread_id = quor_thread_get_current_id();
    return storage_send(storage, StorageCommandCommonEquivalentPath, &data).bool_value;
}

bool storage_simply_mkdir(Storage* storage, const char* path) {
    FS_Error result = storage_common_mkdir(storage, path);
    return result == FSE_OK || result == FSE_EXIST;
}

bool storage_simply_mkpath(Storage* storage, const char* path) {
    quor_check(path);
    if (storage_simply_mkdir(storage, path)) {
        return true;
    }
    QuorString* full = quor_string_alloc_set_str(path);
    QuorString* prefix = quor_string_alloc();
    size_t length = quor_string_size(full);
    bool ok = true;
    for (size_t index = 1; index < length;) {
        size_t end = quor_string_search_char(full, '/', index);
        if (end == QUOR_STRING_FAILURE) {
            end = length;
        }
        quor_string_set_strn(prefix, path, end);
        if (!storage_simply_mkdir(storage, quor_string_get_cstr(prefix))) {
            ok = false;
            break;
        }
        index = end + 1;
    }
    quor_string_free(prefix);
    quor_string_free(full);
    return ok;
}

void storage_get_next_filename(Storage* storage, const char* dirname, const char* filename,
                               const char* fileextension, QuorString* nextfilename,
                               uint8_t max_len) {
    QuorString* candidate = quor_string_alloc_printf("%s/%s%s", dirname, filename, fileextension);
    uint16_t n = 0;
    while (storage_common_stat(storage, quor_string_get_cstr(candidate), NULL) == FSE_OK) {
        n++;
        quor_string_printf(candidate, "%s/%s%d%s", dirname, filename, n, fileextension);
    }
    if (n != 0 && strlen(filename) < max_len) {
        quor_string_printf(nextfilename, "%s%d", filename, n);
    } else {
        quor_string_printf(nextfilename, "%s", filename);
    }
    quor_string_free(candidate);
}

FS_Error storage_sd_format(Storage* storage, const char* path) {
    return storage_path_command(storage, StorageCommandSDFormat, path);
}

FS_Error storage_sd_status(Storage* storage, const char* path) {
    return storage_path_command(storage, StorageCommandSDStatus, path);
}

FS_Error storage_sd_info(Storage* storage, const char* path, SDInfo* info) {
    quor_check(storage);
    quor_check(info);
    SAData data = {};
    data.sdinfo.path = path;
    data.sdinfo.info = info;
    data.sdinfo.thread_id = quor_thread_get_current_id();
    return storage_send(storage, StorageCommandSDInfo, &data).error_value;
}

FS_Error storage_sd_make_partitions(Storage* storage) {
    return storage_path_command(storage, StorageCommandSDMakePartitions, "/");
}

bool storage_backup_set_read_only(Storage* storage, bool read_only) {
    quor_check(storage);
    SAData data = {};
    data.readonly.readonly = read_only;
    return storage_send(storage, StorageCommandBackupReadOnly, &data).bool_value;
}

void storage_common_shutdown(Storage* storage) {
    quor_check(storage);
    SAData data = {};
    storage_send(storage, StorageCommandCommonShutdown, &data);
}

QuorPubSub* storage_get_pubsub(Storage* storage) {
    quor_check(storage);
    return storage_endpoint(storage)->pubsub;
}
}
