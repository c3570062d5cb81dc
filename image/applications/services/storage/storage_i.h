// Inside the storage service: the service object, the two storages, the
// registry of open handles and the backend's operation table.
#pragma once

#include "core/event_flag.h"
#include "core/message_queue.h"
#include "core/pubsub.h"
#include "core/string.h"
#include "lib/storage/storage.h"
#include "lib/storage/storage_message.h"

#ifdef __cplusplus
extern "C" {
#endif

#define STORAGE_QUEUE_SIZE 8u
#define STORAGE_PATH_RESERVE 256u
// The bit in Storage::shutdown_gate that process_shutdown clears once the files open for writing
// have been synced.
#define STORAGE_SHUTDOWN_GATE 0x1u

// ST_BKP and ST_EXT index Storage::storage. ST_MAX is both the length of that array and the answer
// for a path that names no storage, so a type must be compared with it before it is used as an
// index.
typedef enum {
    ST_BKP = 0,
    ST_EXT = 1,
    ST_MAX = 2,
} StorageType;

// Requests that resolve a path go ahead only on StorageStatusOK; the other values all reach the
// requester as FSE_NOT_READY.
typedef enum : uint8_t {
    StorageStatusOK = 0,
    StorageStatusNotReady = 1,
    StorageStatusNotMounted = 2,
    StorageStatusNoFS = 3,
    StorageStatusNotAccessible = 4,
    StorageStatusErrorInternal = 5,
    StorageStatusDamaged = 6,  // the volume is there but its structures are broken
} StorageStatus;

typedef struct StorageData StorageData;

// Calls on one file handle. The request code passes the StorageData as ctx and registers the
// handle before open, so the backend can attach its file_data during that call.
typedef struct {
    bool (*const open)(void* ctx, File* file, const char* path, FS_AccessMode access_mode,
                       FS_OpenMode open_mode);
    bool (*const close)(void* ctx, File* file);
    uint32_t (*const read)(void* ctx, File* file, void* buff, uint32_t bytes_to_read);
    uint32_t (*const write)(void* ctx, File* file, const void* buff, uint32_t bytes_to_write);
    bool (*const seek)(void* ctx, File* file, uint32_t offset, bool from_start);
    uint64_t (*const tell)(void* ctx, File* file);
    bool (*const truncate)(void* ctx, File* file);
    uint64_t (*const size)(void* ctx, File* file);
    bool (*const sync)(void* ctx, File* file);
    bool (*const eof)(void* ctx, File* file);
} FS_File_Api;

typedef struct {
    bool (*const open)(void* ctx, File* file, const char* path);
    bool (*const close)(void* ctx, File* file);
    bool (*const read)(void* ctx, File* file, FileInfo* fileinfo, char* name, uint16_t name_length);
    bool (*const rewind)(void* ctx, File* file);
} FS_Dir_Api;

// The paths given here are backend paths, made of the storage's prefix and the rest of the virtual
// path. equivalent_path differs: it takes no ctx and receives virtual paths with their aliases
// replaced.
typedef struct {
    // fileinfo may be null when the caller wants only the result code, as the check for an
    // application's data folder does.
    FS_Error (*const stat)(void* ctx, const char* path, FileInfo* fileinfo);
    FS_Error (*const remove)(void* ctx, const char* path);
    FS_Error (*const mkdir)(void* ctx, const char* path);
    FS_Error (*const fs_info)(void* ctx, const char* fs_path, uint64_t* total_space,
                              uint64_t* free_space);
    bool (*const equivalent_path)(const char* path1, const char* path2);
} FS_Common_Api;

typedef struct {
    FS_Error (*const mount)(void* ctx);
    FS_Error (*const unmount)(void* ctx);
    FS_Error (*const format)(void* ctx);
    FS_Error (*const info)(void* ctx, SDInfo* info);
    // The text put before a virtual path's remainder to form the backend path.
    const char* (*const prefix)(void* ctx);
} FS_Storage_Api;

typedef struct {
    const FS_File_Api file;
    const FS_Dir_Api dir;
    const FS_Common_Api common;
    const FS_Storage_Api storage;
} FS_Api;

typedef struct {
    void (*tick)(StorageData* storage);
} StorageApi;

typedef struct StorageFile {
    // Borrowed from the requester. It has to stay valid while the entry is listed, because the
    // shutdown sync passes it to the backend.
    File* file;
    // The backend's state for this handle, which popping the entry does not release.
    void* file_data;
    // Owned by the entry. It holds the virtual path after alias replacement, so "/data/x" and the
    // full path it stands for clash in the sharing test.
    QuorString* path;
    // 0 for a directory, which makes its path exclusive and keeps it out of the shutdown sync.
    FS_AccessMode access_mode;
    // Equal to the handle's file_id and never 0.
    uint32_t id;
    struct StorageFile* next;
} StorageFile;

typedef struct {
    StorageFile* head;
} StorageFileList;

struct StorageData {
    const FS_Api* fs_api;
    StorageApi api;
    void* data;
    StorageStatus status;
    StorageFileList files;
    // Renewed when a file is opened for writing and by requests that change the storage; the
    // timestamp request hands it out.
    uint32_t timestamp;
    // While set, changing requests are answered with FSE_DENIED. StorageCommandBackupReadOnly
    // switches it for ST_BKP.
    bool read_only;
};

struct Storage {
    // First, so that the API's view of the service is this object's start.
    StorageEndpoint endpoint;
    QuorEventFlag* shutdown_gate;
    StorageData storage[ST_MAX];
    // Scratch strings for the request in progress: the virtual path after alias replacement, then
    // the backend path made from it. Both are reset when the request ends, so no pointer into them
    // may be kept.
    QuorString* path_aliased;
    QuorString* path_storage;
};

const char* storage_data_status_text(StorageData* storage);

// ---- Registry (storage_glue.cpp) ------------------------------------------------
void storage_file_list_init(StorageFileList* list);
StorageFile* storage_push_storage_file(File* file, QuorString* path, FS_AccessMode access_mode,
                                       StorageData* storage);
StorageFile* storage_get_file(File* file, StorageData* storage);
bool storage_has_file(File* file, StorageData* storage);
bool storage_pop_storage_file(File* file, StorageData* storage);
void storage_set_storage_file_data(File* file, void* file_data, StorageData* storage);
void* storage_get_storage_file_data(File* file, StorageData* storage);
bool storage_path_already_open(QuorString* path, FS_AccessMode access_mode, StorageData* storage);

// ---- Processing (storage_processing.cpp) -----------------------------------------
void storage_process_message(Storage* app, StorageMessage* message);
StorageType storage_get_type_by_path(QuorString* path);
// Sets the storage's timestamp to the real-time clock's (0 without one).
void storage_data_timestamp_refresh(StorageData* storage);
// is_read_only must not be null once the path resolves; the function checks it before writing.
FS_Error storage_process_common_fs_info(Storage* app, const char* fs_path, uint64_t* total_space,
                                        uint64_t* free_space, bool* is_read_only,
                                        QuorThreadId thread_id);

// ---- Service (storage_srv.cpp) ------------------------------------------------------
Storage* storage_app_alloc(void);
int32_t storage_srv(void* p);
void storage_posix_api_init(Storage* storage);

#ifdef __cplusplus
}
#endif
