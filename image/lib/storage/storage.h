// The file API: every call is a request to the storage service, answered on
// its thread. Paths are virtual: "/ext", "/bkp" and the aliases "/data" and
// "/assets". Callable from any thread, never from an interrupt.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "core/pubsub.h"
#include "core/string.h"
#include "lib/storage/sd_info.h"

#ifdef __cplusplus
extern "C" {
#endif

#define RECORD_STORAGE "storage"

#define STORAGE_EXT_PATH_PREFIX "/ext"
#define STORAGE_INT_PATH_PREFIX "/bkp"
#define STORAGE_APP_DATA_PATH_PREFIX "/data"
#define STORAGE_APP_ASSETS_PATH_PREFIX "/assets"

typedef enum : uint8_t {
    FSE_OK = 0,
    FSE_NOT_READY = 1,
    FSE_EXIST = 2,
    FSE_NOT_EXIST = 3,
    FSE_INVALID_PARAMETER = 4,
    FSE_DENIED = 5,
    FSE_INVALID_NAME = 6,
    FSE_INTERNAL = 7,
    FSE_NOT_IMPLEMENTED = 8,
    FSE_ALREADY_OPEN = 9,
} FS_Error;

typedef enum : uint8_t {
    FSAM_READ = 1,
    FSAM_WRITE = 2,
    FSAM_READ_WRITE = 3,
} FS_AccessMode;

typedef enum : uint8_t {
    FSOM_OPEN_EXISTING = 1,
    FSOM_OPEN_ALWAYS = 2,
    FSOM_OPEN_APPEND = 4,
    FSOM_CREATE_NEW = 8,
    FSOM_CREATE_ALWAYS = 16,
    FSOM_NONBLOCKING = 32,
} FS_OpenMode;

typedef enum : uint8_t {
    FileTypeClosed = 0,
    FileTypeOpenDir = 1,
    FileTypeOpenFile = 2,
} FileType;

typedef struct Storage Storage;

typedef struct {
    // Identity of the handle's entry in the service's registry; 0 until the
    // first open.
    uint32_t file_id;
    FileType type;
    FS_Error error_id;
    int32_t internal_error_id;
    Storage* storage;
} File;

#define FSF_DIRECTORY 1u

typedef struct {
    uint8_t flags;
    uint64_t size;
} FileInfo;

typedef enum : uint8_t {
    StorageEventTypeCardMount = 0,
    StorageEventTypeCardUnmount = 1,
    StorageEventTypeCardMountError = 2,
    StorageEventTypeFileClose = 3,
    StorageEventTypeDirClose = 4,
} StorageEventType;

typedef struct {
    StorageEventType type;
} StorageEvent;

bool file_info_is_dir(const FileInfo* file_info);

const char* storage_error_get_desc(FS_Error error_id);
const char* filesystem_api_error_get_desc(FS_Error error_id);

// ---- Handles --------------------------------------------------------------------
File* storage_file_alloc(Storage* storage);
// Closes an open handle first.
void storage_file_free(File* file);
bool storage_file_is_open(File* file);
bool storage_file_is_dir(File* file);
FS_Error storage_file_get_error(File* file);

// ---- Files ------------------------------------------------------------------------
// Waits while another handle holds the path in a conflicting mode, unless
// open_mode has FSOM_NONBLOCKING (then false with FSE_ALREADY_OPEN).
bool storage_file_open(File* file, const char* path, FS_AccessMode access_mode,
                       FS_OpenMode open_mode);
bool storage_file_close(File* file);
size_t storage_file_read(File* file, void* buff, size_t to_read);
size_t storage_file_write(File* file, const void* buff, size_t to_write);
bool storage_file_seek(File* file, uint32_t offset, bool from_start);
uint64_t storage_file_tell(File* file);
bool storage_file_truncate(File* file);
uint64_t storage_file_size(File* file);
bool storage_file_sync(File* file);
bool storage_file_eof(File* file);
bool storage_file_exists(Storage* storage, const char* path);

// ---- Directories ----------------------------------------------------------------
bool storage_dir_open(File* file, const char* path);
bool storage_dir_close(File* file);
// False with FSE_NOT_EXIST at the end of the directory.
bool storage_dir_read(File* file, FileInfo* fileinfo, char* name, uint16_t name_length);
bool storage_dir_rewind(File* file);

// ---- Paths ----------------------------------------------------------------------------
FS_Error storage_common_timestamp(Storage* storage, const char* path, uint32_t* timestamp);
FS_Error storage_common_stat(Storage* storage, const char* path, FileInfo* fileinfo);
FS_Error storage_common_remove(Storage* storage, const char* path);
FS_Error storage_common_mkdir(Storage* storage, const char* path);
FS_Error storage_common_fs_info(Storage* storage, const char* fs_path, uint64_t* total_space,
                                uint64_t* free_space);
void storage_common_resolve_path_and_ensure_app_directory(Storage* storage, QuorString* path);
bool storage_common_equivalent_path(Storage* storage, const char* path1, const char* path2,
                                    bool check_subdir);
bool storage_simply_mkdir(Storage* storage, const char* path);
bool storage_simply_mkpath(Storage* storage, const char* path);
void storage_get_next_filename(Storage* storage, const char* dirname, const char* filename,
                               const char* fileextension, QuorString* nextfilename,
                               uint8_t max_len);

// ---- Card ----------------------------------------------------------------------------
FS_Error storage_sd_format(Storage* storage, const char* path);
FS_Error storage_sd_status(Storage* storage, const char* path);
// Volume figures and the card's identity of the storage the path names.
FS_Error storage_sd_info(Storage* storage, const char* path, SDInfo* info);
// The path must be "/": re-partitions and formats the whole card.
FS_Error storage_sd_make_partitions(Storage* storage);
bool storage_backup_set_read_only(Storage* storage, bool read_only);

// ---- Service ----------------------------------------------------------------------------
// Syncs every file open for writing; the service then serves nothing more.
void storage_common_shutdown(Storage* storage);
QuorPubSub* storage_get_pubsub(Storage* storage);

#ifdef __cplusplus
}
#endif
